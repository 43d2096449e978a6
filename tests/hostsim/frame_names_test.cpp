// File names of successive frames from the user's --output and --raw text.
#include <gtest/gtest.h>

#include <string>

#include "tools/fxhost/frame_names.h"

namespace {

// A pattern paired with the name it must give frame 7; a null frame7 marks a pattern that
// CheckFrameNamePattern must refuse, and FrameFileName is then not called with it.
struct CNameCase {
    const char* pattern;
    const char* frame7;  // the name of frame 7; null when the pattern is refused
};

// Per the cases: width, left justification, precision and %x are taken, with %% giving a literal
// percent sign. %s, %n, length modifiers, a star width, a second conversion, a width of 999 and a
// lone or trailing % are refused. A pattern with no conversion names every frame the same.
TEST(FrameNames, OneIntegerConversionIsTheFrameNumber) {
    const CNameCase cases[] = {
        {"out/frame.png", "out/frame.png"},
        {"out/frame_%03d.png", "out/frame_007.png"},
        {"f%d.pam", "f7.pam"},
        {"f%i.pam", "f7.pam"},
        {"f%4d|", "f   7|"},
        {"f%-4d|", "f7   |"},
        {"f%x%%.pam", "f7%.pam"},
        {"100%%_%02d.png", "100%_07.png"},
        {"%%only.png", "%only.png"},
        {"f%.3d.png", "f007.png"},
        {"y_%s.pam", nullptr},
        {"y_%n.pam", nullptr},
        {"y_%ld.pam", nullptr},
        {"y_%*d.pam", nullptr},
        {"y_%d_%d.pam", nullptr},
        {"y_%999d.pam", nullptr},
        {"trailing %", nullptr},
        {"%", nullptr},
        {"%p", nullptr},
    };
    for (const CNameCase& c : cases) {
        SCOPED_TRACE(c.pattern);
        const std::string problem = CheckFrameNamePattern(c.pattern);
        if (c.frame7 == nullptr) {
            EXPECT_NE(problem, "");
        } else {
            EXPECT_EQ(problem, "");
            // Only a pattern the check accepted reaches FrameFileName.
            EXPECT_EQ(FrameFileName(c.pattern, 7), c.frame7);
        }
    }
}

TEST(FrameNames, ARefusalShowsTheConversionAndHowToWriteOne) {
    // The refusal quotes the pattern from the offending conversion to its end ("%s.pam"), not the
    // whole pattern.
    EXPECT_EQ(CheckFrameNamePattern("y_%s.pam"),
              "takes one frame number such as %04d (and %% for a percent sign); \"%s.pam\" is not one");
    // A second conversion gets its own message, giving the count found.
    EXPECT_EQ(CheckFrameNamePattern("a%db%d"), "takes at most one frame number, not 2");
}

}  // namespace
