// The plug-in property list (resource "PiPL" 16000) the host reads before it loads a module.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/module.h"

constexpr int kPiPLResourceId = 16000;

std::vector<uint8_t> BuildPiPL(const CModuleIdentity& identity);
