// Preset index files: sections, entries and their thumbnails.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/module.h"
#include "framework/preset_strip.h"
#include "platform/platform.h"
#include "tests/presets/preset_test_host.h"

namespace {

struct CExpectedEntry {
    std::string preset;  // name after the folder; "" for an empty path
    int width;
    int height;
};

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

TEST(PresetIndex, ReadsSectionsOfIndexesWithCrLfAndLfLinesAlike) {
    for (const char* file : {"index_crlf.prs", "index_lf.prs"})
        for (const CSectionCase& c : kIndexSections) {
            SCOPED_TRACE(testing::Message() << file << " " << c.set);
            CPresetStrip strip;
            LoadFromIndex(strip, file, c.set);
            ExpectEntries(strip, FixtureFolder(), c.entries);
        }
}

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

TEST(PresetIndex, ParsesIndexTexts) {
    const std::string longName(300, 'n');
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
    ASSERT_EQ(strip.entryCount, 2);
    EXPECT_STREQ(strip.entries[0].path, "");
    EXPECT_EQ(std::string(strip.entries[1].path), folder + "short.txt");
}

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

TEST(PresetIndex, AThumbnailOutsideTheFolderIsNotRead) {
    // The bitmap exists, but only by climbing out of the effect folder.
    std::strcpy(g_pluginPaths.effectFolder, (FixtureFolder() + "thumbs\\").c_str());
    const std::string text = "t\r\n[A]\r\na.txt ..\\thumbs\\pil24_5x3.bmp\r\nb.txt pil24_5x3.bmp\r\n";
    CPresetStrip strip;
    CPresetReader reader(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    ParsePresetSection(reader, strip, "A", g_pluginPaths.effectFolder);
    ExpectEntries(strip, g_pluginPaths.effectFolder, {{"a.txt", 0, 0}, {"b.txt", 5, 3}});
}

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
    platform::SetPageAllocFailure(0);
    LoadFromIndex(strip, "index_crlf.prs", "Emmiter");
    platform::SetPageAllocFailure(-1);
    EXPECT_EQ(strip.entryCount, 0);
}

}  // namespace
