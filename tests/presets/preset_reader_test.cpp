// The text reader of preset and index files, on byte strings.
#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cstring>
#include <string>

#include "framework/preset_library.h"

namespace {

// The reader borrows the text: it must outlive the reader.
CPresetReader Reader(const std::string& text) {
    return CPresetReader(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}
// Deleting the rvalue overload rejects a temporary string, whose bytes would be gone before the
// reader uses them.
CPresetReader Reader(std::string&& text) = delete;

// A value no case expects, so finding it afterwards means the reader stored nothing.
constexpr float kUntouched = -12345.0f;

// result is 0 for a number read, -1 for the end of text without one, -2 when a ']' is met.
struct CNumberCase {
    std::string text;
    int result;
    float value;  // kUntouched: nothing stored
    size_t position;
};

// Non-number bytes before a number are skipped ('x ' and 'abc'), and a ']' met before the number
// ends returns -2 without storing, even after digits as in '7]'; the position then sits just past
// the ']'.
TEST(PresetReader, ReadsNumbersAsTheFormatDefinesThem) {
    const std::string zeros(70, '0');
    const CNumberCase cases[] = {
        {"\t50\r\n", 0, 50.0f, 4},          // the CR of a CR LF pair is consumed
        {"\t50\n", 0, 50.0f, 3},            // a lone LF stays for the line reader
        {"\t50\r", 0, 50.0f, 3},            // so does a lone CR
        {".5 ", 0, 5.0f, 3},                // '.' is skipped before the number starts
        {"-0.5 ", 0, -0.5f, 5},
        {"1,5 ", 0, 1.0f, 4},               // ',' belongs to the number but ends the conversion
        {"1e3 ", 0, 1000.0f, 4},
        {"x ee\r\n", 0, 0.0f, 5},           // no digits: 0
        {"--5 ", 0, 0.0f, 4},
        {"12", 0, 12.0f, 2},                // the end of the text ends the number
        {"7]", -2, kUntouched, 2},
        {"]5", -2, kUntouched, 1},
        {"", -1, kUntouched, 0},
        {"abc", -1, kUntouched, 3},
        {"1e999 ", 0, FLT_MAX, 6},          // beyond the float range: the largest float
        {"-1e999 ", 0, -FLT_MAX, 7},
        {"1e-999 ", 0, 0.0f, 7},
        {zeros + "5", 0, 0.0f, 64},         // 64 characters at most, the 65th stays unread
    };
    for (const CNumberCase& c : cases) {
        SCOPED_TRACE(c.text);
        CPresetReader reader = Reader(c.text);
        float value = kUntouched;
        EXPECT_EQ(reader.ReadPresetNumber(&value), c.result);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(reader.Position(), c.position);
    }
}

// The first call stops after 64 zeros; the second continues with the 6 zeros and '5' left, so the
// long number's tail reads as 5.
TEST(PresetReader, ReadsTheRestOfALongNumberNext) {
    const std::string text = std::string(70, '0') + "5\r\n";
    CPresetReader reader = Reader(text);
    float value = 0.0f;
    reader.ReadPresetNumber(&value);
    EXPECT_EQ(reader.ReadPresetNumber(&value), 0);
    EXPECT_EQ(value, 5.0f);
}

// Tries several names for a decimal-comma locale, keeping the last one setlocale accepted; under
// it a locale-aware conversion would stop '0.25' at the '.'.
TEST(PresetReader, NumbersDoNotDependOnTheLocale) {
    const char* comma = nullptr;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
        if (std::setlocale(LC_ALL, name) != nullptr) comma = name;
    if (comma == nullptr) GTEST_SKIP() << "no locale with a decimal comma on this machine";
    const std::string text = "0.25 ";
    CPresetReader reader = Reader(text);
    float value = 0.0f;
    reader.ReadPresetNumber(&value);
    // The C locale is restored before any check, so a failing expectation leaves no other test
    // under the comma locale.
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(value, 0.25f);
}

struct CFieldCase {
    std::string text;
    bool result;
    std::string field;
    size_t position;
};

// A field ends at a tab, a line end or a byte from 128 up; a tab or high byte is consumed, a line
// end only as far as the CR of a CR LF pair, and leading spaces stay in the field.
TEST(PresetReader, ReadsFieldsUpToAControlByte) {
    const CFieldCase cases[] = {
        {"Size   \t50", true, "Size", 8},      // trailing spaces go
        {"Name\r\nX", true, "Name", 5},
        {"Name\nX", true, "Name", 4},
        {"Name\rX", true, "Name", 4},
        {"Na\xE9me\t", true, "Na", 3},         // bytes from 128 up end a field
        {" lead\t", true, " lead", 6},
        {"Name", false, "Name", 4},
    };
    for (const CFieldCase& c : cases) {
        SCOPED_TRACE(c.text);
        CPresetReader reader = Reader(c.text);
        char buffer[kPresetNameCapacity];
        EXPECT_EQ(reader.ReadPresetField(buffer, sizeof buffer), c.result);
        EXPECT_EQ(std::string(buffer), c.field);
        EXPECT_EQ(reader.Position(), c.position);
    }
}

// The buffer gets kPresetNameCapacity - 1 characters and a terminator, yet reading goes on past
// all 2000 bytes and the tab, to position 2001, so the next read starts at 'next'.
TEST(PresetReader, CutsAnOverlongFieldAndReadsOnToItsEnd) {
    const std::string text = std::string(2000, 'a') + "\tnext";
    CPresetReader reader = Reader(text);
    char buffer[kPresetNameCapacity];
    ASSERT_TRUE(reader.ReadPresetField(buffer, sizeof buffer));
    EXPECT_EQ(std::strlen(buffer), kPresetNameCapacity - 1);
    EXPECT_EQ(reader.Position(), 2001u);
}

struct CTokenCase {
    std::string text;
    int result;
    std::string token;  // "old": the buffer was not touched
    size_t position;
};

// Blanks before a token are skipped and the blank after it is consumed ('  spiral.txt ' ends at
// 13); after a token a CR LF yields position 10 because only its CR is taken, while a lone LF
// stays. A line of blanks only returns -1 with its whole line end passed, position 5, and the
// buffer untouched.
TEST(PresetReader, ReadsBlankSeparatedTokens) {
    const CTokenCase cases[] = {
        {"  spiral.txt spiral.bmp", 0, "spiral.txt", 13},
        {"\tring.txt\r\n", 0, "ring.txt", 10},
        {"ring.txt\n", 0, "ring.txt", 8},
        {"abc]def", -2, "abc", 4},
        {"abc", -1, "abc", 3},
        {"   \r\n", -1, "old", 5},
        {"]x", -2, "old", 1},
        {"\t \xE9x ", 0, "x", 5},  // bytes from 128 up count as blanks
    };
    for (const CTokenCase& c : cases) {
        SCOPED_TRACE(c.text);
        CPresetReader reader = Reader(c.text);
        char buffer[kPresetTokenCapacity] = "old";
        bool cut = false;
        EXPECT_EQ(reader.ReadPresetToken(buffer, sizeof buffer, &cut), c.result);
        EXPECT_EQ(std::string(buffer), c.token);
        EXPECT_EQ(reader.Position(), c.position);
        EXPECT_FALSE(cut);
    }
}

// A 300-byte token fills the buffer to capacity - 1, sets cut and still reads on to 301, past the
// space.
TEST(PresetReader, MarksAnOverlongTokenAsCut) {
    const std::string text = std::string(300, 'a') + " b";
    CPresetReader reader = Reader(text);
    char buffer[kPresetTokenCapacity];
    bool cut = false;
    EXPECT_EQ(reader.ReadPresetToken(buffer, sizeof buffer, &cut), 0);
    EXPECT_TRUE(cut);
    EXPECT_EQ(std::strlen(buffer), kPresetTokenCapacity - 1);
    EXPECT_EQ(reader.Position(), 301u);
}

struct CLineCase {
    std::string text;
    bool result;
    char first;
    size_t position;
};

// The call moves past the current line and any empty or ';' lines, returns the first byte of the
// next other line and leaves the position on that byte: in the second case lines start at 0, 3, 5,
// 7, 11 and 15, so 'x' sits at 15. With no such line it returns false at the end of the text.
TEST(PresetReader, NextLineSkipsBlankAndCommentLines) {
    const CLineCase cases[] = {
        {"line1\r\nline2", true, 'l', 7},  // called at 0 it finishes line 1
        {"a\r\n\r\n\r\n;c\r\n;d\r\nx\r\n", true, 'x', 15},
        {"a\nb", true, 'b', 2},
        {"\r\nb", true, 'b', 2},           // the first byte read may finish the line
        {"only one line\r\n", false, 0, 15},
        {"a\r\n;last comment\r\n", false, 0, 18},
    };
    for (const CLineCase& c : cases) {
        SCOPED_TRACE(c.text);
        CPresetReader reader = Reader(c.text);
        char first = 0;
        EXPECT_EQ(reader.NextPresetLine(&first), c.result);
        if (c.result) {
            EXPECT_EQ(first, c.first);
        }
        EXPECT_EQ(reader.Position(), c.position);
    }
}

// 200000 comment lines must all be passed in one call.
TEST(PresetReader, SkipsLongRunsOfCommentLines) {
    std::string text = "title\n";
    for (int i = 0; i < 200000; ++i) text += ";\n";
    text += "x\n";
    CPresetReader reader = Reader(text);
    char first = 0;
    EXPECT_TRUE(reader.NextPresetLine(&first));
    EXPECT_EQ(first, 'x');
}

// Copying stops at the NUL and the rest of the 5 bytes is zero-filled, yet all 5 are consumed and
// buffer[5] keeps 'z': no terminator is added beyond the count.
TEST(PresetReader, CopiesCharactersAsAStringCopyDoes) {
    const std::string text("ab\0cd!", 6);
    CPresetReader reader = Reader(text);
    char buffer[8];
    std::memset(buffer, 'z', sizeof buffer);
    size_t count = 0;
    ASSERT_TRUE(reader.ReadPresetChars(buffer, 5, &count));
    EXPECT_EQ(count, 5u);
    EXPECT_EQ(std::string(buffer, 6), std::string("ab\0\0\0z", 6));
    EXPECT_TRUE(reader.ReadPresetChars(buffer, 5, &count));
    EXPECT_EQ(count, 1u);  // the last byte is read too
    EXPECT_FALSE(reader.ReadPresetChars(buffer, 5, &count));
}

// The first call starts on the [A] line and finds [B] at position 10, the '[' of the next section
// line; no section follows, so the second call fails.
TEST(PresetReader, FindsTheNextSectionLine) {
    const std::string text = "[A]\r\nfoo\r\n[B]\r\n";
    CPresetReader reader = Reader(text);
    EXPECT_TRUE(reader.FindPresetSection());
    EXPECT_EQ(reader.Position(), 10u);
    EXPECT_FALSE(reader.FindPresetSection());
}

}  // namespace
