// File names of successive frames: the text the user gave for --output or --raw, with one
// printf-style integer conversion (%d, %04d, %i, %x ...) standing for the frame number and %%
// for a percent sign. The user's text is never handed to printf as a format.
#pragma once

#include <string>

// Empty when the pattern is usable, otherwise what is wrong with it.
std::string CheckFrameNamePattern(const std::string& pattern);
// The name of frame `frame` (0 and up) from a pattern that passed the check.
std::string FrameFileName(const std::string& pattern, int frame);
