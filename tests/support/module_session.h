// A built module loaded as the host loads it, taken through global, parameter and per-instance
// set-up for a layer of a given size; the set-downs and the leak checks run at the end.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tools/fxhost/host_sim.h"
#include "tools/fxhost/module_loader.h"

class CModuleSession : public ::testing::Test {
protected:
    // The module file in the built plug-in folder and the layer the defaults are made for.
    void Open(const std::string& moduleFile, int width, int height) {
        ASSERT_EQ(module.Load(std::string(FX_PLUGIN_DIR) + "/" + moduleFile), "");
        entry = module.Entry();
        ASSERT_EQ(host.Call(entry, PF_Cmd_GLOBAL_SETUP), PF_Err_NONE);
        ASSERT_EQ(host.Call(entry, PF_Cmd_PARAMS_SETUP), PF_Err_NONE);
        for (PF_ParamDef& def : host.Params()) SetDefaultValue(def, width, height);
        host.in.width = width;
        host.in.height = height;
        ASSERT_EQ(host.Call(entry, PF_Cmd_SEQUENCE_SETUP), PF_Err_NONE);
    }
    void TearDown() override {
        if (entry == nullptr) return;
        EXPECT_EQ(host.Call(entry, PF_Cmd_SEQUENCE_SETDOWN), PF_Err_NONE);
        EXPECT_EQ(host.Call(entry, PF_Cmd_GLOBAL_SETDOWN), PF_Err_NONE);
        EXPECT_EQ(host.HandlesOutstanding(), 0);
        EXPECT_EQ(host.SuitesHeld(), 0);
    }

    CLoadedModule module;
    PF_EntryPointFunc entry = nullptr;
    CHostSim host;
};
