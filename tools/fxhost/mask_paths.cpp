/*
 * Parses the mask path text format into CMaskPath records and serves the set installed by
 * SetMaskPaths to modules through two tables. The query table checks paths out and in, and the
 * data table reports openness, segment count, vertices and inversion. A handle given to a module
 * is the address of an element of g_maskPaths, and every handle-based call maps it back by
 * scanning that vector. So a handle stops resolving once the vector is replaced. g_checkedOut
 * counts successful checkouts minus accepted checkins. Reading is all or nothing: the caller's
 * vector is written only when the whole text parsed.
 */
#include "tools/fxhost/mask_paths.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <unordered_set>

#include "tools/fxhost/text_lines.h"

namespace {
// Longer lines are no vertex or path line a person writes.
constexpr size_t kMaxMaskLine = 4096;

// The paths the suites serve, in the order they were read; element addresses double as handles.
std::vector<CMaskPath> g_maskPaths;
// Rises on each successful checkout and falls on each checkin whose handle resolves.
long g_checkedOut = 0;

// Everything from the first '#' on is dropped; find yields npos when there is none, and substr
// then keeps the whole line. The rest is split on whitespace, so a blank or comment-only line
// gives no tokens.
std::vector<std::string> Tokens(const std::string& line) {
    std::istringstream words(line.substr(0, line.find('#')));
    std::vector<std::string> tokens;
    for (std::string word; words >> word;) tokens.push_back(word);
    return tokens;
}

// The whole token must be consumed, so "12px" fails. from_chars takes no leading '+', and "inf" or
// "nan" parse but are refused by the finiteness check.
bool ParseNumber(const std::string& token, double* value) {
    const char* end = token.data() + token.size();
    const auto result = std::from_chars(token.data(), end, *value);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(*value);
}

// Parsing into 64 bits lets an ID such as 3000000000 be read and then refused by the range check
// instead of overflowing. 0, negatives and trailing characters are refused too.
bool ParseId(const std::string& token, PF_PathID* id) {
    int64_t value = 0;
    const char* end = token.data() + token.size();
    const auto result = std::from_chars(token.data(), end, value);
    if (result.ec != std::errc() || result.ptr != end || value < 1 || value > INT32_MAX) return false;
    *id = static_cast<PF_PathID>(value);
    return true;
}

// Reads the words after the ID of a "path" line; false with a message when one is wrong.
bool ParseAttributes(const std::vector<std::string>& tokens, CMaskPath* path, std::string* what) {
    bool sawOpenness = false, sawInverted = false;
    // Index 2 skips the word "path" and the ID. A repeated or conflicting word fails, so "open
    // closed" and "inverted inverted" are errors. Absent words leave the defaults: closed and not
    // inverted.
    for (size_t i = 2; i < tokens.size(); ++i) {
        const std::string& word = tokens[i];
        if ((word == "open" || word == "closed") && !sawOpenness) {
            path->open = word == "open";
            sawOpenness = true;
        } else if (word == "inverted" && !sawInverted) {
            path->inverted = true;
            sawInverted = true;
        } else {
            *what = "unexpected " + QuotedPrefix(word) + " (expected open, closed or inverted, each at most once)";
            return false;
        }
    }
    return true;
}

// Linear scan; the first path with the ID wins.
const CMaskPath* FindById(PF_PathID id) {
    for (const CMaskPath& path : g_maskPaths)
        if (path.id == id) return &path;
    return nullptr;
}

// Only handles this file handed out are accepted.
const CMaskPath* FromHandle(PF_PathOutlinePtr handle) {
    for (const CMaskPath& path : g_maskPaths)
        if (reinterpret_cast<PF_PathOutlinePtr>(const_cast<CMaskPath*>(&path)) == handle) return &path;
    return nullptr;
}

// Example: four vertices give 4 segments closed and 3 open; an open path with no vertex gives 0
// rather than -1.
A_long SegmentCount(const CMaskPath& path) {
    const A_long n = static_cast<A_long>(path.vertices.size());
    return path.open ? (n > 0 ? n - 1 : 0) : n;
}

// The handle is nulled for an unknown ID so the caller never keeps a stale value, and the count
// rises only on success. The trailing arguments are not used.
PF_Err CheckoutPath(PF_ProgPtr, PF_PathID id, A_long, A_long, A_u_long, PF_PathOutlinePtr* handle) {
    if (handle == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
    const CMaskPath* path = FindById(id);
    *handle = path == nullptr ? nullptr : reinterpret_cast<PF_PathOutlinePtr>(const_cast<CMaskPath*>(path));
    if (path == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
    ++g_checkedOut;
    return PF_Err_NONE;
}

// Only the handle identifies the path; the ID and the flag are ignored.
PF_Err CheckinPath(PF_ProgPtr, PF_PathID, PF_Boolean, PF_PathOutlinePtr handle) {
    if (FromHandle(handle) == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
    --g_checkedOut;
    return PF_Err_NONE;
}

PF_Err PathIsOpen(PF_ProgPtr, PF_PathOutlinePtr handle, PF_Boolean* open) {
    const CMaskPath* path = FromHandle(handle);
    if (path == nullptr || open == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
    *open = path->open ? 1 : 0;
    return PF_Err_NONE;
}

PF_Err PathNumSegments(PF_ProgPtr, PF_PathOutlinePtr handle, A_long* count) {
    const CMaskPath* path = FromHandle(handle);
    if (path == nullptr || count == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
    *count = SegmentCount(*path);
    return PF_Err_NONE;
}

// The index is checked against the vertex count, not the segment count.
PF_Err PathVertexInfo(PF_ProgPtr, PF_PathOutlinePtr handle, A_long which, PF_PathVertex* vertex) {
    const CMaskPath* path = FromHandle(handle);
    if (path == nullptr || vertex == nullptr || which < 0 || static_cast<size_t>(which) >= path->vertices.size())
        return PF_Err_BAD_CALLBACK_PARAM;
    *vertex = path->vertices[static_cast<size_t>(which)];
    return PF_Err_NONE;
}

// Unlike the other data calls, this one looks the path up by ID, so it needs no handle.
PF_Err PathIsInverted(PF_ProgPtr, PF_PathID id, PF_Boolean* inverted) {
    const CMaskPath* path = FindById(id);
    if (path == nullptr || inverted == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
    *inverted = path->inverted ? 1 : 0;
    return PF_Err_NONE;
}

// The tables as the host lays them out; members the modules never call stay null.
const PF_PathQuerySuite1 kQuerySuite = [] {
    // The immediately invoked lambda value-initializes the table, so every member not assigned
    // here is null.
    PF_PathQuerySuite1 suite{};
    suite.PF_CheckoutPath = CheckoutPath;
    suite.PF_CheckinPath = CheckinPath;
    return suite;
}();
const PF_PathDataSuite1 kDataSuite = [] {
    PF_PathDataSuite1 suite{};
    suite.PF_PathIsOpen = PathIsOpen;
    suite.PF_PathNumSegments = PathNumSegments;
    suite.PF_PathVertexInfo = PathVertexInfo;
    suite.PF_PathIsInverted = PathIsInverted;
    return suite;
}();
}  // namespace

// Lines are numbered from 1, counting blank and comment lines, so the message matches the text as
// written. The first error ends the read; on failure *paths is left as it was, and error may be
// null. A vertex line attaches to the most recent "path" block.
bool ReadMaskPaths(std::istream& in, std::vector<CMaskPath>* paths, std::string* error) {
    std::vector<CMaskPath> read;
    std::unordered_set<PF_PathID> ids;
    std::string line, what;
    for (long number = 1;; ++number) {
        const ELineRead status = ReadLimitedLine(in, &line, kMaxMaskLine);
        if (status == ELineRead::kEnd) break;
        if (status == ELineRead::kTooLong) {
            what = "longer than " + std::to_string(kMaxMaskLine) + " characters";
        } else if (const std::vector<std::string> tokens = Tokens(line); tokens.empty()) {
            continue;
        } else if (tokens[0] == "path") {
            CMaskPath path;
            if (tokens.size() < 2 || !ParseId(tokens[1], &path.id)) {
                what = "\"path\" needs an ID from 1 to 2147483647";
            } else if (!ids.insert(path.id).second) {
                what = "path ID " + std::to_string(path.id) + " is used twice";
            } else {
                // ParseAttributes reports through `what`, so its result need not be checked. A
                // path with a bad attribute is not stored, because `what` is then non-empty.
                ParseAttributes(tokens, &path, &what);
            }
            if (what.empty()) read.push_back(path);
        } else if (read.empty()) {
            what = "a vertex before the first \"path\" line";
        } else if (tokens.size() != 6) {
            what = "a vertex needs six numbers: x y inx iny outx outy";
        } else {
            double v[6];
            // Stops at the first token that fails, so the message names that one.
            for (int i = 0; i < 6 && what.empty(); ++i)
                if (!ParseNumber(tokens[static_cast<size_t>(i)], &v[i]))
                    what = QuotedPrefix(tokens[static_cast<size_t>(i)]) + " is not a finite number";
            if (what.empty()) read.back().vertices.push_back(PF_PathVertex{v[0], v[1], v[2], v[3], v[4], v[5]});
        }
        if (!what.empty()) {
            if (error != nullptr) *error = "line " + std::to_string(number) + ": " + what;
            return false;
        }
    }
    // Tells a read error of the stream apart from the ordinary end of the text.
    if (in.bad()) {
        if (error != nullptr) *error = "cannot read the text";
        return false;
    }
    *paths = std::move(read);
    return true;
}

bool ReadMaskPathFile(const std::string& fileName, std::vector<CMaskPath>* paths, std::string* error) {
    std::error_code code;
    // A folder opens for reading on some systems and reads as no text at all.
    const bool folder = std::filesystem::is_directory(fileName, code);
    std::ifstream file;
    if (!folder) file.open(fileName);
    if (folder || !file) {
        if (error != nullptr) *error = "cannot open mask path file " + fileName + (folder ? " (a folder)" : "");
        return false;
    }
    return ReadMaskPaths(file, paths, error);
}

void SetMaskPaths(std::vector<CMaskPath> paths) {
    // Handles handed out earlier no longer resolve after this, since they pointed into the old
    // vector.
    g_maskPaths = std::move(paths);
}

// The tables are file-scope constants, so these pointers stay valid for the life of the program.
const PF_PathQuerySuite1* MaskPathQuerySuite() { return &kQuerySuite; }
const PF_PathDataSuite1* MaskPathDataSuite() { return &kDataSuite; }
long MaskPathsCheckedOut() { return g_checkedOut; }
bool HasMaskPath(PF_PathID id) { return FindById(id) != nullptr; }
