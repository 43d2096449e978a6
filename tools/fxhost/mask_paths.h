// Mask paths of the layer for the reference host: a small text file, and the two path suites
// ("PF Path Query Suite" and "PF Path Data Suite", version 1) that hand its paths to a module.
//
// File format (UTF-8 or ASCII text, one item per line):
//
//   # a comment: '#' starts a comment anywhere on a line; blank lines are ignored
//   path ID [open|closed] [inverted]
//   x y inx iny outx outy
//   ...
//
// - "path" begins a block. ID is the path's identifier, a whole number from 1 to 2147483647
//   that no other path of the file uses; it is the value the effect's "Path" parameter takes
//   (0 means "no mask" there). A path is closed unless "open" is given; "inverted" marks an
//   inverted mask. The two words may come in either order, each at most once.
// - Every following line up to the next "path" line is one vertex: its position (x, y), its
//   in-tangent (inx, iny) and its out-tangent (outx, outy), all in pixels of the layer. The
//   tangents are absolute positions, not offsets: a corner without handles repeats x y.
//   Numbers are decimal ("12", "-3.5", "1e2"); non-finite values are refused.
// - A closed path of n vertices has n segments, an open one n - 1. A path may have no vertex.
//
// Example: a closed 100 x 50 rectangle and an open curve.
//
//   path 1
//   10 10   10 10   10 10
//   110 10  110 10  110 10
//   110 60  110 60  110 60
//   10 60   10 60   10 60
//   path 2 open
//   0 0     0 0     40 0
//   100 100 100 60  100 100
//
// A malformed file is refused as a whole, with a message that names the line.
#pragma once

#include <istream>
#include <string>
#include <vector>

#include "host/pf_api.h"

struct CMaskPath {
    PF_PathID id = 0;
    bool open = false;
    bool inverted = false;
    std::vector<PF_PathVertex> vertices;
};

// False, with "line N: what is wrong" in *error, when the text is malformed.
bool ReadMaskPaths(std::istream& in, std::vector<CMaskPath>* paths, std::string* error);
bool ReadMaskPathFile(const std::string& fileName, std::vector<CMaskPath>* paths, std::string* error);

// The paths the suites serve; replacing them is only allowed while none is checked out.
void SetMaskPaths(std::vector<CMaskPath> paths);

// Whether one of the served paths has this ID.
bool HasMaskPath(PF_PathID id);

const PF_PathQuerySuite1* MaskPathQuerySuite();
const PF_PathDataSuite1* MaskPathDataSuite();

// Checkouts not yet checked in, for the host's leak checks.
long MaskPathsCheckedOut();
