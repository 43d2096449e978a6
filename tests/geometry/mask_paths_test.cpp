// The reference host's mask path file and the path suites serving it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tools/fxhost/mask_paths.h"

namespace {
bool Read(const std::string& text, std::vector<CMaskPath>* paths, std::string* error) {
    std::istringstream in(text);
    return ReadMaskPaths(in, paths, error);
}
}  // namespace

// Blank lines and '#' comments are skipped, including one after the numbers. Each "path" line
// takes an ID and optional flags, and each later line of six numbers adds a vertex in the order x
// y inx iny outx outy. So "110 10 100 10 120 10.5" gives tan_in_x 100 and tan_out_y 10.5, and
// "-1e2" is read as -100. A path with no vertex lines, such as "path 8 closed", keeps an empty
// vertex list.
TEST(MaskPathFile, ReadsPathsWithTheirFlagsAndVertices) {
    const std::string text =
        "# two paths\n"
        "path 1\n"
        "10 10 10 10 10 10\n"
        "110 10   100 10 120 10.5  # trailing comment\n"
        "\n"
        "path 7 inverted open\n"
        "0 0 0 0 40 0\n"
        "-1e2 100 100 60 100 100\n"
        "path 8 closed\n";
    std::vector<CMaskPath> paths;
    std::string error;
    ASSERT_TRUE(Read(text, &paths, &error)) << error;
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_EQ(paths[0].id, 1);
    EXPECT_FALSE(paths[0].open);
    EXPECT_FALSE(paths[0].inverted);
    ASSERT_EQ(paths[0].vertices.size(), 2u);
    EXPECT_EQ(paths[0].vertices[1].tan_in_x, 100);
    EXPECT_EQ(paths[0].vertices[1].tan_out_y, 10.5);
    EXPECT_EQ(paths[1].id, 7);
    EXPECT_TRUE(paths[1].open);
    EXPECT_TRUE(paths[1].inverted);
    EXPECT_EQ(paths[1].vertices[1].x, -100);
    EXPECT_EQ(paths[2].vertices.size(), 0u);
}

TEST(MaskPathFile, MalformedLinesAreRefusedByNumber) {
    struct Row {
        const char* text;
        const char* error;
    };
    const Row rows[] = {
        {"1 2 3 4 5 6\n", "line 1: a vertex before the first \"path\" line"},
        {"path\n", "line 1: \"path\" needs an ID from 1 to 2147483647"},
        {"# c\npath 0\n", "line 2: \"path\" needs an ID from 1 to 2147483647"},
        {"path 2147483648\n", "line 1: \"path\" needs an ID from 1 to 2147483647"},
        {"path 3x\n", "line 1: \"path\" needs an ID from 1 to 2147483647"},
        {"path 1\npath 1\n", "line 2: path ID 1 is used twice"},
        {"path 1 open closed\n", "line 1: unexpected \"closed\" (expected open, closed or inverted, each at most once)"},
        {"path 1 sideways\n", "line 1: unexpected \"sideways\" (expected open, closed or inverted, each at most once)"},
        {"path 1\n1 2 3 4 5\n", "line 2: a vertex needs six numbers: x y inx iny outx outy"},
        {"path 1\n1 2 3 4 5 6 7\n", "line 2: a vertex needs six numbers: x y inx iny outx outy"},
        {"path 1\n1 2 3 4 5 nan\n", "line 2: \"nan\" is not a finite number"},
        {"path 1\n1 2 3 4 5 1e999\n", "line 2: \"1e999\" is not a finite number"},
        {"path 1\n1 2 3 4 5 6,\n", "line 2: \"6,\" is not a finite number"},
        {"path 1\npath 2\npath 01\n", "line 3: path ID 1 is used twice"},
        // A bad word is quoted short, and bytes that are not printable never reach the message.
        {"path 1\n1 2 3 4 5 abcdefghijklmnopqrstuvwxyz0123\n",
         "line 2: \"abcdefghijklmnopqrstuvwx\"... is not a finite number"},
        {"path 1 in\x01ver\xE9\n", "line 1: unexpected \"in\\x01ver\\xE9\" (expected open, closed or inverted, each at most once)"},
    };
    for (const Row& row : rows) {
        // The vector starts with one element, so a read that cleared or appended would change its
        // size; the check needs a refused read to leave it exactly as it was.
        std::vector<CMaskPath> paths{CMaskPath{}};
        std::string error;
        EXPECT_FALSE(Read(row.text, &paths, &error)) << row.text;
        EXPECT_EQ(error, row.error) << row.text;
        EXPECT_EQ(paths.size(), 1u) << "a refused file leaves the paths alone";
    }
    std::vector<CMaskPath> paths;
    std::string error;
    // When a file cannot be opened, the message names the path given.
    EXPECT_FALSE(ReadMaskPathFile("/nonexistent/masks.txt", &paths, &error));
    EXPECT_EQ(error, "cannot open mask path file /nonexistent/masks.txt");
}

// Bytes that are not printable, including NUL, are shown as \xNN escapes. The 4096-character limit
// holds for any line, even a comment line with no newline at the end.
TEST(MaskPathFile, HostileTextIsRefusedWithAShortMessage) {
    using namespace std::string_literals;
    struct Row {
        const char* what;
        std::string text;
        std::string error;
    };
    const Row rows[] = {
        {"a NUL in a number", "path 1\n1 2 3 4 5 6\0\0\0x\n"s, "line 2: \"6\\x00\\x00\\x00x\" is not a finite number"},
        {"a line beyond the limit", "path 1\n" + std::string(4097, '1') + "\n", "line 2: longer than 4096 characters"},
        {"a long line without a break", "# " + std::string(100000, 'x'), "line 1: longer than 4096 characters"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<CMaskPath> paths;
        std::string error;
        EXPECT_FALSE(Read(row.text, &paths, &error));
        EXPECT_EQ(error, row.error);
    }
    // A line of exactly the limit is read.
    std::vector<CMaskPath> paths;
    std::string error;
    EXPECT_TRUE(Read("path 1\n1 2 3 4 5 6" + std::string(4096 - 11, ' ') + "\n", &paths, &error)) << error;
}

TEST(MaskPathFile, AFolderIsRefused) {
    std::vector<CMaskPath> paths;
    std::string error;
    // TempDir names a folder, which must be refused with " (a folder)" added to the usual message.
    EXPECT_FALSE(ReadMaskPathFile(::testing::TempDir(), &paths, &error));
    EXPECT_EQ(error, "cannot open mask path file " + ::testing::TempDir() + " (a folder)");
}

TEST(MaskPathFile, ManyPathsWithDistinctIdsAreRead) {
    // Far more paths than a layer has masks; the IDs are checked against each other as they come.
    std::string text;
    for (int id = 1; id <= 20000; ++id) text += "path " + std::to_string(id) + "\n0 0 0 0 0 0\n";
    std::vector<CMaskPath> paths;
    std::string error;
    EXPECT_FALSE(Read(text + "path 19999\n", &paths, &error));
    EXPECT_EQ(error, "line 40001: path ID 19999 is used twice");
    // The vector that the refused read left empty is reused, and the paths come back in file
    // order, so the last one has ID 20000.
    ASSERT_TRUE(Read(text, &paths, &error)) << error;
    EXPECT_EQ(paths.size(), 20000u);
    EXPECT_EQ(paths.back().id, 20000);
}

TEST(MaskPathSuites, ServeTheStoredPaths) {
    // CMaskPath's fields go in the order id, open, inverted, vertices. The segment counts below
    // follow from this data: path 3 is open with two vertices and has 1 segment, path 4 is closed
    // with one vertex and has 1, and path 5 has no vertices and has 0.
    SetMaskPaths({CMaskPath{3, true, true, {PF_PathVertex{1, 2, 3, 4, 5, 6}, PF_PathVertex{7, 8, 9, 10, 11, 12}}},
                  CMaskPath{4, false, false, {PF_PathVertex{}}}, CMaskPath{5, true, false, {}}});
    const PF_PathQuerySuite1* query = MaskPathQuerySuite();
    const PF_PathDataSuite1* data = MaskPathDataSuite();
    // The checkout count is compared against this starting value, so checkouts held elsewhere do
    // not matter: each checkout adds one and each checkin takes one away.
    const long base = MaskPathsCheckedOut();
    struct Row {
        PF_PathID id;
        A_long segments;
        PF_Boolean open, inverted;
    };
    const Row rows[] = {{3, 1, 1, 1}, {4, 1, 0, 0}, {5, 0, 1, 0}};
    for (const Row& row : rows) {
        PF_PathOutlinePtr handle = nullptr;
        ASSERT_EQ(query->PF_CheckoutPath(nullptr, row.id, 0, 1, 1, &handle), PF_Err_NONE);
        EXPECT_EQ(MaskPathsCheckedOut(), base + 1);
        A_long segments = -1;
        // The starting value 9 is neither 0 nor 1, so a call that returned without writing its
        // answer is caught.
        PF_Boolean open = 9, inverted = 9;
        EXPECT_EQ(data->PF_PathNumSegments(nullptr, handle, &segments), PF_Err_NONE);
        EXPECT_EQ(data->PF_PathIsOpen(nullptr, handle, &open), PF_Err_NONE);
        // PF_PathIsInverted is given the path ID, not the checked-out handle.
        EXPECT_EQ(data->PF_PathIsInverted(nullptr, row.id, &inverted), PF_Err_NONE);
        EXPECT_EQ(segments, row.segments) << row.id;
        EXPECT_EQ(open, row.open) << row.id;
        EXPECT_EQ(inverted, row.inverted) << row.id;
        EXPECT_EQ(query->PF_CheckinPath(nullptr, row.id, 0, handle), PF_Err_NONE);
    }
    EXPECT_EQ(MaskPathsCheckedOut(), base);

    PF_PathOutlinePtr handle = nullptr;
    ASSERT_EQ(query->PF_CheckoutPath(nullptr, 3, 0, 1, 1, &handle), PF_Err_NONE);
    PF_PathVertex vertex{};
    // Index 1 is the second vertex, {7, 8, 9, 10, 11, 12}, so tan_in_x is 9 and tan_out_y is 12;
    // indices 2 and -1 fall outside the two vertices and are refused.
    EXPECT_EQ(data->PF_PathVertexInfo(nullptr, handle, 1, &vertex), PF_Err_NONE);
    EXPECT_EQ(vertex.tan_in_x, 9);
    EXPECT_EQ(vertex.tan_out_y, 12);
    EXPECT_NE(data->PF_PathVertexInfo(nullptr, handle, 2, &vertex), PF_Err_NONE);
    EXPECT_NE(data->PF_PathVertexInfo(nullptr, handle, -1, &vertex), PF_Err_NONE);
    EXPECT_EQ(query->PF_CheckinPath(nullptr, 3, 0, handle), PF_Err_NONE);

    // Unknown paths and foreign handles are refused.
    EXPECT_NE(query->PF_CheckoutPath(nullptr, 99, 0, 1, 1, &handle), PF_Err_NONE);
    // The handle still held the value from the earlier checkout, so this checks that a refused
    // checkout writes nullptr.
    EXPECT_EQ(handle, nullptr);
    int foreign = 0;
    A_long segments = 0;
    // This pointer to a local int never came from a checkout, so the data suite must tell it apart
    // from its own handles.
    EXPECT_NE(data->PF_PathNumSegments(nullptr, reinterpret_cast<PF_PathOutlinePtr>(&foreign), &segments), PF_Err_NONE);
    EXPECT_NE(query->PF_CheckinPath(nullptr, 3, 0, nullptr), PF_Err_NONE);
    EXPECT_EQ(MaskPathsCheckedOut(), base);
    // The stored paths are cleared so that later tests start with none.
    SetMaskPaths({});
}
