// Folders built from the module's path: cut by the file name's length, never past a buffer.
#include <gtest/gtest.h>

#include <string>

#include "effects/emitter/identity.h"
#include "effects/rays/identity.h"
#include "framework/module.h"

namespace {

struct CPathCase {
    const CModuleIdentity* identity;
    std::string modulePath;
    const char* pluginFolder;
    const char* familyFolder;
    const char* effectFolder;
    const char* indexPath;
};

TEST(PluginPathsTest, FoldersFollowTheModulePath) {
    const CPathCase cases[] = {
        {&kRaysIdentity, "C:\\P\\TervoRays64.AEX", "C:\\P\\", "C:\\P\\Kelvane", "C:\\P\\Kelvane\\Rays\\",
         "C:\\P\\Kelvane\\Rays\\Rays.prs"},
        // Another name of the same length gives the same folders: the name is not compared.
        {&kRaysIdentity, "C:\\P\\TervoRays65.AEX", "C:\\P\\", "C:\\P\\Kelvane", "C:\\P\\Kelvane\\Rays\\",
         "C:\\P\\Kelvane\\Rays\\Rays.prs"},
        // A shorter name cuts at the wrong place (21 - 15 = 6 characters kept).
        {&kRaysIdentity, "C:\\Plugins\\X\\Rays.AEX", "C:\\Plu", "C:\\PluKelvane", "C:\\PluKelvane\\Rays\\",
         "C:\\PluKelvane\\Rays\\Rays.prs"},
        {&kEmitterIdentity, "/opt/fx/plugins/TervoWaterFall64.AEX", "/opt/fx/plugins/", "/opt/fx/plugins/Kelvane",
         "/opt/fx/plugins/Kelvane\\Waterfall\\", "/opt/fx/plugins/Kelvane\\Waterfall\\Waterfall.prs"},
        // A path shorter than the file name leaves every folder empty: presets read as missing.
        {&kRaysIdentity, "C:\\x.AEX", "", "", "", ""},
        {&kRaysIdentity, "", "", "", "", ""},
        // A folder that would not fit its buffer does the same.
        {&kRaysIdentity, std::string(300, 'a') + "\\TervoRays64.AEX", "", "", "", ""},
        {&kRaysIdentity, std::string(1200, 'b'), "", "", "", ""},
    };
    for (const CPathCase& c : cases) {
        CPluginPaths paths;
        BuildPluginPaths(paths, c.modulePath.c_str(), *c.identity);
        EXPECT_STREQ(paths.pluginFolder, c.pluginFolder) << c.modulePath;
        EXPECT_STREQ(paths.familyFolder, c.familyFolder) << c.modulePath;
        EXPECT_STREQ(paths.effectFolder, c.effectFolder) << c.modulePath;
        EXPECT_STREQ(paths.presetIndexPath, c.indexPath) << c.modulePath;
        EXPECT_STREQ(paths.familyName, "Kelvane");
    }
}

TEST(PluginPathsTest, ModulePathIsReplacedByThePluginFolder) {
    CPluginPaths paths;
    BuildPluginPaths(paths, "C:\\P\\TervoRays64.AEX", kRaysIdentity);
    EXPECT_STREQ(paths.modulePath, "C:\\P\\");
}

}  // namespace
