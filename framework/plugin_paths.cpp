/*
 * Builds the plug-in's folders and preset index path into the fixed buffers of a CPluginPaths,
 * from the module's path and identity. BuildPluginPaths zeroes the record, copies the module path
 * and family name, then derives each path from the one before: plugin folder, family folder,
 * effect folder, index path. A failed step leaves the four derived paths empty.
 */
#include <cstring>

#include "framework/module.h"

CPluginPaths g_pluginPaths;

namespace {

// Copies `length` characters of `source` and a terminator into `target`; false when they do not fit.
bool CopyBounded(char* target, size_t capacity, const char* source, size_t length) {
    // The terminator counts, so a 10-character source needs a capacity of at least 11.
    if (length + 1 > capacity) return false;
    std::memcpy(target, source, length);
    target[length] = '\0';
    return true;
}

// Adds the source after the target's current text, terminator included; on failure the target is
// left unchanged.
bool AppendBounded(char* target, size_t capacity, const char* source) {
    const size_t used = std::strlen(target);
    const size_t length = std::strlen(source);
    if (used + length + 1 > capacity) return false;
    std::memcpy(target + used, source, length + 1);
    return true;
}

}  // namespace

void BuildPluginPaths(CPluginPaths& paths, const char* modulePath, const CModuleIdentity& identity) {
    std::memset(&paths, 0, sizeof paths);
    // strnlen caps the length at capacity minus one, so an overlong module path is cut rather than
    // refused.
    CopyBounded(paths.modulePath, sizeof paths.modulePath, modulePath,
                strnlen(modulePath, sizeof paths.modulePath - 1));
    CopyBounded(paths.familyName, sizeof paths.familyName, kFamilyName, std::strlen(kFamilyName));
    // The folder is found by cutting the file name's length off the path, without comparing it.
    const size_t pathLength = std::strlen(paths.modulePath);
    // For example, a 20-character path and an 8-character file name give a 12-character plugin
    // folder.
    const size_t nameLength = std::strlen(identity.moduleFileName);
    // The && chain stops at the first step that does not fit.
    const bool ok =
        pathLength >= nameLength &&
        CopyBounded(paths.pluginFolder, sizeof paths.pluginFolder, paths.modulePath, pathLength - nameLength) &&
        CopyBounded(paths.modulePath, sizeof paths.modulePath, paths.pluginFolder,
                    std::strlen(paths.pluginFolder)) &&
        CopyBounded(paths.familyFolder, sizeof paths.familyFolder, paths.pluginFolder,
                    std::strlen(paths.pluginFolder)) &&
        AppendBounded(paths.familyFolder, sizeof paths.familyFolder, paths.familyName) &&
        CopyBounded(paths.effectFolder, sizeof paths.effectFolder, paths.familyFolder,
                    std::strlen(paths.familyFolder)) &&
        AppendBounded(paths.effectFolder, sizeof paths.effectFolder, identity.effectFolder) &&
        CopyBounded(paths.presetIndexPath, sizeof paths.presetIndexPath, paths.effectFolder,
                    std::strlen(paths.effectFolder)) &&
        AppendBounded(paths.presetIndexPath, sizeof paths.presetIndexPath, identity.presetIndexFile);
    // Callers thus see either every derived path or none.
    if (!ok) {
        paths.pluginFolder[0] = '\0';
        paths.familyFolder[0] = '\0';
        paths.effectFolder[0] = '\0';
        paths.presetIndexPath[0] = '\0';
    }
}

