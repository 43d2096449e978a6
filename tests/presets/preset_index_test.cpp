// Preset index files: sections, entries and their thumbnails.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "framework/module.h"
#include "framework/preset_strip.h"
#include "platform/platform.h"
#include "tests/presets/preset_test_host.h"

namespace {

// width and height 0 stand for an entry without thumbnail.
struct CExpectedEntry {
    std::string preset;  // name after the folder; "" for an empty path
    int width;
    int height;
};

// Asserts the count first so the loop never indexes past entries; each entry must carry its
// position as index, folder plus name as path or an empty path, and tightly packed 3-byte pixels,
// non-null exactly when it has a width.
void ExpectEntries(const CPresetStrip& strip, const std::string& folder, const std::vector<CExpectedEntry>& expected) {
    ASSERT_EQ(strip.entryCount, static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const CPresetEntry& entry = strip.entries[i];
        EXPECT_EQ(entry.index, static_cast<int>(i));
        EXPECT_EQ(std::string(entry.path), expected[i].preset.empty() ? "" : folder + expected[i].preset);
        EXPECT_EQ(entry.width, expected[i].width);
        EXPECT_EQ(entry.height, expected[i].height);
        EXPECT_EQ(entry.stride, expected[i].width * 3);
        EXPECT_EQ(entry.pixels != nullptr, expected[i].width > 0);
    }
}

// Sets the global effect folder and index path, which stay set for later tests, then loads the
// named set through LoadPresetSection.
void LoadFromIndex(CPresetStrip& strip, const std::string& indexFile, const char* setName) {
    std::strcpy(g_pluginPaths.effectFolder, FixtureFolder().c_str());
    std::strcpy(g_pluginPaths.presetIndexPath, FixturePath(indexFile).c_str());
    LoadPresetSection(strip, setName);
}

struct CSectionCase {
    const char* set;
    std::vector<CExpectedEntry> entries;
};

// Worked out from the index text: the title line is never a section; "[Emmiter presets]"
// answers the set "Emmiter"; the line of blanks in [Geometry] takes the tokens of the line after
// it, so the third counted entry of that section stays empty.
const std::vector<CSectionCase> kIndexSections = {
    {"Emmiter", {{"spiral.txt", 0, 0}, {"ring.txt", 5, 3}}},
    {"Geometry", {{"all_types.txt", 7, 3}, {"lf_no_final_newline.txt", 0, 0}, {"", 0, 0}}},
    {"Galo", {}},
    {"Rays", {}},
};

// Each section must come out the same from the CR LF and the LF copy of the index; Galo and Rays
// are expected empty.
TEST(PresetIndex, ReadsSectionsOfIndexesWithCrLfAndLfLinesAlike) {
    for (const char* file : {"index_crlf.prs", "index_lf.prs"})
        for (const CSectionCase& c : kIndexSections) {
            SCOPED_TRACE(testing::Message() << file << " " << c.set);
            CPresetStrip strip;
            LoadFromIndex(strip, file, c.set);
            ExpectEntries(strip, FixtureFolder(), c.entries);
        }
}

// The first load fills two entries so the second can show that a failed load clears them, both the
// count and the array pointer.
TEST(PresetIndex, MissingIndexOrFolderLeavesTheStripEmpty) {
    for (const char* name : {"no_such_index.prs", "thumbs", ""}) {
        SCOPED_TRACE(name);
        CPresetStrip strip;
        LoadFromIndex(strip, "index_crlf.prs", "Emmiter");
        ASSERT_EQ(strip.entryCount, 2);
        LoadFromIndex(strip, name, "Emmiter");  // reloading drops the old entries
        EXPECT_EQ(strip.entryCount, 0);
        EXPECT_EQ(strip.entries, nullptr);
    }
}

struct CTextCase {
    const char* what;
    std::string text;
    const char* set;
    std::vector<CExpectedEntry> entries;
};

// Each text is parsed directly with a folder that does not exist, so no thumbnail can be read and
// every expected size is 0; only paths and entry counts are compared.
TEST(PresetIndex, ParsesIndexTexts) {
    const std::string longName(300, 'n');
    // The 300-byte name exceeds the token buffer, so it is cut, and a cut name gives an entry with
    // an empty path rather than a shortened one; the line of blanks likewise still counts as an
    // entry.
    const CTextCase cases[] = {
        {"section on line 1 is never found", "[A]\r\na.txt a.bmp\r\n", "A", {}},
        {"section on line 2 is found", "title\r\n[A]\r\na.txt a.bmp\r\n", "A", {{"a.txt", 0, 0}}},
        {"the last line needs no line break", "title\r\n[A]\r\na.txt a.bmp", "A", {{"a.txt", 0, 0}}},
        {"mixed line ends", "t\n[A]\r\na.txt a.bmp\rb.txt b.bmp\nc.txt c.bmp\r\n", "A",
         {{"a.txt", 0, 0}, {"b.txt", 0, 0}, {"c.txt", 0, 0}}},
        {"a set name matches a longer section", "t\r\n[Emmiter presets]\r\nx.txt y.bmp\r\n", "Emmiter",
         {{"x.txt", 0, 0}}},
        {"a longer set name does not match", "t\r\n[Emm]\r\nx.txt y.bmp\r\n", "Emmiter", {}},
        {"the second matching section is not read", "t\r\n[A]\r\na.txt a\r\n[A]\r\nb.txt b\r\n", "A",
         {{"a.txt", 0, 0}}},
        {"a blank-only last line gets no stale names", "t\r\n[A]\r\na.txt a.bmp\r\n  \t \r\n", "A",
         {{"a.txt", 0, 0}, {"", 0, 0}}},
        {"an over-long name gives an empty path", "t\r\n[A]\r\n" + longName + " a.bmp\r\nb.txt b.bmp\r\n", "A",
         {{"", 0, 0}, {"b.txt", 0, 0}}},
        {"']' ends a token", "t\r\n[A]\r\na.txt]b.bmp\r\n", "A", {{"a.txt", 0, 0}}},
        {"one token only", "t\r\n[A]\r\nsolo.txt\r\n", "A", {{"solo.txt", 0, 0}}},
        {"empty text", "", "A", {}},
        {"section header at the very end", "t\r\n[A]", "A", {}},
    };
    for (const CTextCase& c : cases) {
        SCOPED_TRACE(c.what);
        CPresetStrip strip;
        // c.text lives in the cases array for the whole loop, as the borrowed text must.
        CPresetReader reader(reinterpret_cast<const uint8_t*>(c.text.data()), c.text.size());
        ParsePresetSection(reader, strip, c.set, "/no/such/folder/");
        ExpectEntries(strip, "/no/such/folder/", c.entries);
    }
}

TEST(PresetIndex, RefusesAPathLongerThanItsBuffer) {
    // 200 characters of folder and 60 of name do not fit 255: no path rather than a cut one.
    const std::string folder(200, 'f');
    const std::string text = "t\r\n[A]\r\n" + std::string(60, 'n') + " " + std::string(60, 't') + "\r\nshort.txt s\r\n";
    CPresetStrip strip;
    CPresetReader reader(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    ParsePresetSection(reader, strip, "A", folder.c_str());
    // Both lines still count as entries; only the first loses its path, and short.txt gives 209
    // characters, which fit.
    ASSERT_EQ(strip.entryCount, 2);
    EXPECT_STREQ(strip.entries[0].path, "");
    EXPECT_EQ(std::string(strip.entries[1].path), folder + "short.txt");
}

// Each name serves as both preset and thumbnail token, so every case yields exactly one entry and
// a refused name only empties its path. Climbs with either slash, absolute and network paths,
// drive letters and any colon are refused, while '..' inside a name, './' and a dot at the start
// or end of a plain name are kept.
TEST(PresetIndex, NamesThatLeaveThePresetFolderNameNothing) {
    struct CNameCase {
        const char* name;
        bool kept;
    };
    const CNameCase cases[] = {
        {"../../../x.txt", false},      {"..\\..\\x.txt", false},   {"sub/../../x.txt", false},
        {"sub\\..\\x.txt", false},   {"..", false},                {".../x.txt", false},
        {"/etc/passwd", false},         {"\\\\server\\share\\x.txt", false},
        {"\\x.txt", false},            {"C:\\x.txt", false},         {"c:x.txt", false},
        {"x.txt:stream", false},        {"thumbs\\ring.bmp", true},  {"sub/x.txt", true},
        {"./x.txt", true},              {"a..b.txt", true},           {".hidden.txt", true},
        {"x.txt.", true},
    };
    for (const CNameCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = std::string("t\r\n[A]\r\n") + c.name + " " + c.name + "\r\n";
        CPresetStrip strip;
        CPresetReader reader(reinterpret_cast<const uint8_t*>(text.data()), text.size());
        ParsePresetSection(reader, strip, "A", "/no/such/folder/");
        ExpectEntries(strip, "/no/such/folder/", {{c.kept ? c.name : "", 0, 0}});
    }
}

TEST(PresetIndex, ThumbnailsNotToBeReadGiveEntriesWithoutPicture) {
    const struct {
        const char* what;
        const char* thumbnail;
    } cases[] = {
        {"a bitmap reached only by climbing out of the effect folder", "..\\thumbs\\pil24_5x3.bmp"},
        {"a run-length-compressed bitmap", "rle8_16x4.bmp"},
    };
    // The effect folder is the thumbs subfolder, so the first case's '..\thumbs\' climbs out and
    // back in; the second line's valid bitmap must still load after the first fails.
    std::strcpy(g_pluginPaths.effectFolder, (FixtureFolder() + "thumbs\\").c_str());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = std::string("t\r\n[A]\r\na.txt ") + c.thumbnail + "\r\nb.txt pil24_5x3.bmp\r\n";
        CPresetStrip strip;
        CPresetReader reader(reinterpret_cast<const uint8_t*>(text.data()), text.size());
        ParsePresetSection(reader, strip, "A", g_pluginPaths.effectFolder);
        ExpectEntries(strip, g_pluginPaths.effectFolder, {{"a.txt", 0, 0}, {"b.txt", 5, 3}});
    }
}

// A bottom-up 24-bit bitmap of the given size, all black but for its top-left pixel (blue 1,
// green 2, red 3); the rows are a hole in the file, so a large one costs no disk.
void WriteLargeBitmap(const std::string& path, int32_t side) {
    // Rows of 24-bit pixels are padded to a multiple of 4 bytes, and side % 4 is that padding:
    // side 5 gives 15 + 1 = 16, while 100 and 2000 need none.
    const uint32_t rowBytes = static_cast<uint32_t>(side * 3 + side % 4);
    // 54 bytes of file and info header come before the pixels.
    const uint32_t size = 54 + rowBytes * static_cast<uint32_t>(side);
    uint8_t header[54] = {'B', 'M'};
    // Stores v little-endian at byte at.
    const auto put32 = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i) header[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    // BMP header offsets: 2 file size, 10 pixel offset, 14 info header size, 18 and 22 width and
    // height, 26 planes, 28 bits per pixel; the positive height makes the rows bottom-up and the
    // zeroed compression field means uncompressed.
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(side));
    put32(22, static_cast<uint32_t>(side));
    header[26] = 1;
    header[28] = 24;
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(header), sizeof header);
    }
    // Growing the file fills it with zero bytes, the black pixels.
    std::filesystem::resize_file(path, size);
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    // In a bottom-up bitmap the last row in the file is the top row, so this offset reaches the
    // top-left pixel; its bytes go in blue, green, red order.
    file.seekp(54 + static_cast<std::streamoff>(rowBytes) * (side - 1));
    file.write("\x01\x02\x03", 3);
}

// prefix, i, suffix (appended one by one: GCC 12 misreads the chained + here as an overlap).
std::string Numbered(const char* prefix, int i, const char* suffix) {
    std::string text(prefix);
    text.append(std::to_string(i)).append(suffix);
    return text;
}

// An index of `count` entries: "p<i>.txt" with the thumbnail thumbnailOf(i).
std::string IndexText(int count, const std::function<std::string(int)>& thumbnailOf) {
    // The title line comes first because a section on the first line is never found.
    std::string text = "t\r\n[A]\r\n";
    for (int i = 0; i < count; ++i) text.append(Numbered("p", i, ".txt ")).append(thumbnailOf(i)).append("\r\n");
    return text;
}

// 800 entries naming one 2000 x 2000 bitmap must add exactly one page allocation, so the file is
// decoded once and shared; each pointer equals the first entry's.
TEST(PresetIndex, ManyEntriesNamingOneLargeBitmapShareOneSmallCopy) {
    const std::string folder = ::testing::TempDir() + "large_thumbs/";
    std::filesystem::create_directories(folder);
    WriteLargeBitmap(folder + "large.bmp", 2000);
    const std::string text = IndexText(800, [](int) { return "large.bmp"; });
    const long before = platform::PageAllocOutstanding();
    {
        CPresetStrip strip;
        CPresetReader reader(reinterpret_cast<const uint8_t*>(text.data()), text.size());
        ParsePresetSection(reader, strip, "A", folder.c_str());
        ASSERT_EQ(strip.entryCount, 800);
        // One decoded copy of the part a slot shows, 91 x 69 pixels.
        EXPECT_EQ(platform::PageAllocOutstanding(), before + 1);
        for (int i = 0; i < strip.entryCount; ++i) {
            const CPresetEntry& entry = strip.entries[i];
            ASSERT_EQ(entry.pixels, strip.entries[0].pixels) << i;
            ASSERT_EQ(entry.width, 91);
            ASSERT_EQ(entry.height, 69);
            ASSERT_EQ(entry.stride, 91 * 3);
        }
        // The copy is RGB and top-down: its first pixel is the file's top-left pixel (blue 1,
        // green 2, red 3) read out as 3, 2, 1, and the next pixel is black.
        EXPECT_EQ(strip.entries[0].pixels[0], 3);
        EXPECT_EQ(strip.entries[0].pixels[1], 2);
        EXPECT_EQ(strip.entries[0].pixels[2], 1);
        EXPECT_EQ(strip.entries[0].pixels[3], 0);
    }
    // Destroying the strip gives the shared copy back once.
    EXPECT_EQ(platform::PageAllocOutstanding(), before);
}

TEST(PresetIndex, AStripReadsThumbnailsUpToItsBudget) {
    // 500 names of one bitmap of at least a slot's size: 8 MiB hold 8388608 / (91 x 69 x 3)
    // = 445.3 of them, so the first 445 files are read and the others give no picture.
    const std::string folder = ::testing::TempDir() + "budget_thumbs/";
    // Cleared first because create_symlink fails where a link from an earlier run remains.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    WriteLargeBitmap(folder + "large.bmp", 100);
    // 500 different names for one file: unlike the 800 identical names above, each is read as its
    // own thumbnail, so the budget runs out.
    for (int i = 0; i < 500; ++i)
        std::filesystem::create_symlink("large.bmp", folder + Numbered("t", i, ".bmp"));
    const std::string text = IndexText(500, [](int i) { return Numbered("t", i, ".bmp"); });
    CPresetStrip strip;
    CPresetReader reader(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    ParsePresetSection(reader, strip, "A", folder.c_str());
    ASSERT_EQ(strip.entryCount, 500);
    for (int i = 0; i < strip.entryCount; ++i) {
        // Entries past the budget keep their paths and lose only the picture.
        ASSERT_EQ(strip.entries[i].pixels != nullptr, i < 445) << i;
        ASSERT_EQ(std::string(strip.entries[i].path), folder + Numbered("p", i, ".txt"));
    }
}

// Of the Geometry entries only all_types.txt has a thumbnail, 7 x 3, so the strip holds one page
// allocation until it is destroyed.
TEST(PresetIndex, EntriesReleaseTheirThumbnails) {
    const long before = platform::PageAllocOutstanding();
    {
        CPresetStrip strip;
        LoadFromIndex(strip, "index_crlf.prs", "Geometry");
        EXPECT_EQ(platform::PageAllocOutstanding(), before + 1);
    }
    EXPECT_EQ(platform::PageAllocOutstanding(), before);
}

TEST(PresetIndex, FailedAllocationOfTheIndexLeavesTheStripEmpty) {
    CPresetStrip strip;
    // The failure setting is put back to -1 straight after the load so it cannot reach later
    // tests; a failed allocation must leave no entries behind.
    platform::SetPageAllocFailure(0);
    LoadFromIndex(strip, "index_crlf.prs", "Emmiter");
    platform::SetPageAllocFailure(-1);
    EXPECT_EQ(strip.entryCount, 0);
}

}  // namespace
