// The entry point sends every command to its handler and answers the host's global set-up.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/module.h"
#include "tests/support/test_module.h"

namespace {

// The interface version hosts of these tests report (that of host SDK 17.1.2).
constexpr PF_SpecVersion kHostVersion = {13, 20};

// Names of the handlers that ran, in order. Cases clear it first, so a single entry means exactly
// one handler ran.
std::vector<std::string> g_calls;
A_long g_lastIndex = -1;
PF_Err g_setupResult = PF_Err_NONE;

// Handlers return distinct results (7, 5, 3) so the tests can tell whether the entry point passes
// a handler's result on or answers with its own.
PF_Err Record(const char* name, PF_Err result = PF_Err_NONE) {
    g_calls.push_back(name);
    return result;
}

// The host's handle functions, as a host hands them in every input record; the handlers of these
// tests never call them.
const PF_UtilCallbacks kHostUtils = [] {
    // Value-initialized, so every callback not set below is null.
    PF_UtilCallbacks utils{};
    utils.host_new_handle = [](A_u_longlong) -> PF_Handle { return nullptr; };
    utils.host_lock_handle = [](PF_Handle) -> void* { return nullptr; };
    utils.host_unlock_handle = [](PF_Handle) {};
    utils.host_dispose_handle = [](PF_Handle) {};
    return utils;
}();

class DispatchTest : public ::testing::Test {
protected:
    // Each test starts from fresh handlers and a clean log. The input record carries a version and
    // a full utility table so the entry point's checks pass.
    void SetUp() override {
        ResetTestHandlers();
        g_calls.clear();
        g_lastIndex = -1;
        g_setupResult = PF_Err_NONE;
        g_testHandlers.globalSetup = [](PF_InData*, PF_OutData*, PF_ParamDef*[], PF_LayerDef*) { return Record("globalSetup"); };
        g_testHandlers.paramsSetup = [](PF_InData*, PF_OutData*, PF_ParamDef*[], PF_LayerDef*) { return Record("paramsSetup", 7); };
        g_testHandlers.sequenceSetup = [](PF_InData*, PF_OutData*, PF_ParamDef*[], PF_LayerDef*) {
            return Record("sequenceSetup", g_setupResult);
        };
        g_testHandlers.sequenceSetdown = [](PF_InData*, PF_OutData*, PF_ParamDef*[], PF_LayerDef*) { return Record("sequenceSetdown"); };
        g_testHandlers.render = [](PF_InData*, PF_OutData*, PF_ParamDef*[], PF_LayerDef*) { return Record("render"); };
        g_testHandlers.userChangedParam = [](PF_InData*, PF_OutData*, PF_ParamDef*[], PF_LayerDef*, A_long i) {
            g_lastIndex = i;
            return Record("userChangedParam", 5);
        };
        g_testHandlers.clickEvent = [](PF_InData*, PF_OutData*, PF_ParamDef*[], PF_LayerDef*, PF_EventExtra*) { return Record("click", 3); };
        g_testHandlers.drawEvent = [](PF_InData*, PF_OutData*, PF_ParamDef*[], PF_LayerDef*, PF_EventExtra*) { return Record("draw", 3); };
        g_testHandlers.adjustCursorEvent = [](PF_InData*, PF_OutData*, PF_ParamDef*[], PF_LayerDef*, PF_EventExtra*) { return Record("cursor", 3); };
        in.version = kHostVersion;
        // The const_cast only fits the field's type; nothing here writes through it.
        in.utils = const_cast<PF_UtilCallbacks*>(&kHostUtils);
    }
    void TearDown() override { ResetTestHandlers(); }

    PF_InData in{};
    PF_OutData out{};
};

struct CDispatchCase {
    PF_Cmd cmd;
    const char* handler;  // nullptr: nothing runs
    PF_Err result;
};

TEST_F(DispatchTest, EachCommandReachesItsHandlerAndPassesItsResultOn) {
    // Flatten and set-down share the set-down handler. About, global set-down, unnamed commands
    // and out-of-range ones, negative included, run nothing and answer 0. Parameters set-up's 7
    // shows that a handler's result is passed on.
    const CDispatchCase cases[] = {
        {PF_Cmd_ABOUT, nullptr, 0},
        {PF_Cmd_GLOBAL_SETUP, "globalSetup", 0},
        {2, nullptr, 0},
        {PF_Cmd_GLOBAL_SETDOWN, nullptr, 0},
        {PF_Cmd_PARAMS_SETUP, "paramsSetup", 7},
        {PF_Cmd_SEQUENCE_SETUP, "sequenceSetup", 0},
        {PF_Cmd_SEQUENCE_FLATTEN, "sequenceSetdown", 0},
        {PF_Cmd_SEQUENCE_SETDOWN, "sequenceSetdown", 0},
        {9, nullptr, 0},
        {10, nullptr, 0},
        {PF_Cmd_RENDER, "render", 0},
        {12, nullptr, 0},
        {16, nullptr, 0},
        {0x7FFFFFFF, nullptr, 0},
        {-1, nullptr, 0},
        {-108, nullptr, 0},
    };
    for (const CDispatchCase& c : cases) {
        g_calls.clear();
        // The output record is filled with 0xAB before each command, so a command with no handler
        // can be shown, byte by byte, to leave it untouched.
        std::memset(&out, 0xAB, sizeof out);
        const PF_OutData before = out;
        EXPECT_EQ(EntryPointFunc(c.cmd, &in, &out, nullptr, nullptr, nullptr), c.result) << c.cmd;
        if (c.handler == nullptr) {
            EXPECT_TRUE(g_calls.empty()) << c.cmd;
            EXPECT_EQ(std::memcmp(&before, &out, sizeof out), 0) << "command " << c.cmd << " touched the output record";
        } else {
            ASSERT_EQ(g_calls.size(), 1u) << c.cmd;
            EXPECT_EQ(g_calls[0], c.handler) << c.cmd;
        }
    }
}

// Resetup calls sequence set-up only when the input holds no record. With a record it answers 0
// without calling, even where set-up would fail. A kSequenceHandleFailure from set-up comes out as
// -108, and the input's record pointer is left as it was in every case.
TEST_F(DispatchTest, ResetupBuildsARecordOnlyWhenThereIsNone) {
    // The address of out serves only as some non-null handle.
    PF_Handle existing = reinterpret_cast<PF_Handle>(&out);
    struct CCase {
        PF_Handle record;
        PF_Err setupResult;
        bool setupRuns;
        PF_Err expected;
    } cases[] = {
        {nullptr, 0, true, 0},
        {nullptr, kSequenceHandleFailure, true, -108},
        {existing, kSequenceHandleFailure, false, 0},
    };
    for (const CCase& c : cases) {
        g_calls.clear();
        g_setupResult = c.setupResult;
        in.sequence_data = c.record;
        EXPECT_EQ(EntryPointFunc(PF_Cmd_SEQUENCE_RESETUP, &in, &out, nullptr, nullptr, nullptr), c.expected);
        EXPECT_EQ(!g_calls.empty(), c.setupRuns);
        EXPECT_EQ(in.sequence_data, c.record);
    }
}

// The handler gets its index from the extra record, 42 here, and its result 5 is passed on.
TEST_F(DispatchTest, ChangedParameterTakesTheIndexFromTheExtraRecord) {
    PF_UserChangedParamExtra extra{42};
    EXPECT_EQ(EntryPointFunc(PF_Cmd_USER_CHANGED_PARAM, &in, &out, nullptr, nullptr, &extra), 5);
    EXPECT_EQ(g_lastIndex, 42);
    // Without an extra record there is no parameter to name.
    g_calls.clear();
    EXPECT_EQ(EntryPointFunc(PF_Cmd_USER_CHANGED_PARAM, &in, &out, nullptr, nullptr, nullptr), 0);
    EXPECT_TRUE(g_calls.empty());
}

// The refresh runs the changed-parameter handler once per index from 2 to count minus one. It
// ignores the extra record's index and answers 0 despite each call's 5. The lambda captures
// nothing and reaches the local vector through the static pointer.
TEST_F(DispatchTest, InterfaceRefreshRunsTheRulesForIndicesTwoToCountMinusOne) {
    std::vector<A_long> seen;
    static std::vector<A_long>* s_seen;
    s_seen = &seen;
    g_testHandlers.userChangedParam = [](PF_InData*, PF_OutData*, PF_ParamDef*[], PF_LayerDef*, A_long i) {
        s_seen->push_back(i);
        return PF_Err(5);
    };
    PF_UserChangedParamExtra ignored{3};
    EXPECT_EQ(EntryPointFunc(PF_Cmd_UPDATE_PARAMS_UI, &in, &out, nullptr, nullptr, &ignored), 0);
    // The test row is the rays module's: 59 parameters, rules run for 2..58.
    ASSERT_EQ(seen.size(), 57u);
    EXPECT_EQ(seen.front(), 2);
    EXPECT_EQ(seen.back(), 58);
}

// Each event type reaches one handler and types 0 and 7 reach none. The answer is 0 even though
// every event handler returns 3. An event command with no extra record runs nothing.
TEST_F(DispatchTest, EventsGoByTypeAndAlwaysAnswerSuccess) {
    struct CCase {
        A_long type;
        const char* handler;
    } cases[] = {{PF_Event_DO_CLICK, "click"}, {PF_Event_DRAW, "draw"}, {PF_Event_ADJUST_CURSOR, "cursor"}, {0, nullptr}, {7, nullptr}};
    for (const CCase& c : cases) {
        g_calls.clear();
        PF_EventExtra event{};
        event.e_type = c.type;
        EXPECT_EQ(EntryPointFunc(PF_Cmd_EVENT, &in, &out, nullptr, nullptr, &event), 0);
        if (c.handler == nullptr) {
            EXPECT_TRUE(g_calls.empty());
        } else {
            ASSERT_EQ(g_calls.size(), 1u);
            EXPECT_EQ(g_calls[0], c.handler);
        }
    }
    g_calls.clear();
    EXPECT_EQ(EntryPointFunc(PF_Cmd_EVENT, &in, &out, nullptr, nullptr, nullptr), 0);
    EXPECT_TRUE(g_calls.empty());
}

// With a null input record, each listed command answers PF_Err_INTERNAL_STRUCT_DAMAGED before any
// handler runs.
TEST_F(DispatchTest, WithoutAnInputRecordNoHandlerRuns) {
    for (PF_Cmd cmd : {PF_Cmd_ABOUT, PF_Cmd_GLOBAL_SETUP, PF_Cmd_SEQUENCE_SETUP, PF_Cmd_RENDER, PF_Cmd_EVENT}) {
        g_calls.clear();
        EXPECT_EQ(EntryPointFunc(cmd, nullptr, &out, nullptr, nullptr, nullptr), PF_Err_INTERNAL_STRUCT_DAMAGED) << cmd;
        EXPECT_TRUE(g_calls.empty()) << cmd;
    }
    // Commands without a handler answer 0 as always; global set-down reads no record and runs.
    EXPECT_EQ(EntryPointFunc(PF_Cmd_FRAME_SETUP, nullptr, &out, nullptr, nullptr, nullptr), PF_Err_NONE);
    EXPECT_EQ(EntryPointFunc(PF_Cmd_GLOBAL_SETDOWN, nullptr, &out, nullptr, nullptr, nullptr), PF_Err_NONE);
}

// Without the utility table, or without one of its handle functions, the commands that reach the
// instance's record through them are refused before their handlers run; the others run as ever,
// global set-down included.
TEST_F(DispatchTest, WithoutTheHostsHandleFunctionsTheInstanceRecordIsNotReached) {
    // Two spoiled tables, one missing entirely and one with only its lock function null; both must
    // give the same refusals.
    PF_UtilCallbacks withoutLock = kHostUtils;
    withoutLock.host_lock_handle = nullptr;
    const PF_UtilCallbacks* const spoiled[] = {nullptr, &withoutLock};
    const CDispatchCase cases[] = {
        {PF_Cmd_SEQUENCE_SETUP, nullptr, PF_Err_INTERNAL_STRUCT_DAMAGED},
        {PF_Cmd_SEQUENCE_RESETUP, nullptr, PF_Err_INTERNAL_STRUCT_DAMAGED},
        {PF_Cmd_SEQUENCE_FLATTEN, nullptr, PF_Err_INTERNAL_STRUCT_DAMAGED},
        {PF_Cmd_SEQUENCE_SETDOWN, nullptr, PF_Err_INTERNAL_STRUCT_DAMAGED},
        {PF_Cmd_RENDER, nullptr, PF_Err_INTERNAL_STRUCT_DAMAGED},
        {PF_Cmd_GLOBAL_SETUP, "globalSetup", 0},
        {PF_Cmd_PARAMS_SETUP, "paramsSetup", 7},
        {PF_Cmd_GLOBAL_SETDOWN, nullptr, 0},
    };
    for (const PF_UtilCallbacks* utils : spoiled)
        for (const CDispatchCase& c : cases) {
            g_calls.clear();
            in.utils = const_cast<PF_UtilCallbacks*>(utils);
            EXPECT_EQ(EntryPointFunc(c.cmd, &in, &out, nullptr, nullptr, nullptr), c.result) << c.cmd;
            EXPECT_EQ(g_calls, c.handler == nullptr ? std::vector<std::string>{} : std::vector<std::string>{c.handler})
                << c.cmd;
        }
    // The interface rules and the events read no record through them.
    in.utils = nullptr;
    PF_UserChangedParamExtra extra{4};
    EXPECT_EQ(EntryPointFunc(PF_Cmd_USER_CHANGED_PARAM, &in, &out, nullptr, nullptr, &extra), 5);
    PF_EventExtra event{};
    event.e_type = PF_Event_DRAW;
    g_calls.clear();
    EXPECT_EQ(EntryPointFunc(PF_Cmd_EVENT, &in, &out, nullptr, nullptr, &event), 0);
    EXPECT_EQ(g_calls, std::vector<std::string>{"draw"});
}

// A thrown std::bad_alloc and a thrown int both come back as a non-zero error rather than leaving
// the entry point as exceptions.
TEST_F(DispatchTest, NoExceptionCrossesTheEntryPoint) {
    g_testHandlers.render = [](PF_InData*, PF_OutData*, PF_ParamDef*[], PF_LayerDef*) -> PF_Err { throw std::bad_alloc(); };
    EXPECT_NE(EntryPointFunc(PF_Cmd_RENDER, &in, &out, nullptr, nullptr, nullptr), 0);
    g_testHandlers.render = [](PF_InData*, PF_OutData*, PF_ParamDef*[], PF_LayerDef*) -> PF_Err { throw 1; };
    EXPECT_NE(EntryPointFunc(PF_Cmd_RENDER, &in, &out, nullptr, nullptr, nullptr), 0);
}

// Global set-up through the real handler: version, flags, the main window asked twice.
int g_mainWindowCalls = 0;
// Answers main-window requests with a marker pointer and counts them; other requests succeed
// untouched. This lets the test tell exactly how often set-up asked.
PF_Err FakePlatformData(PF_ProgPtr, A_long which, void* data) {
    if (which == PF_PlatData_MAIN_WND) {
        ++g_mainWindowCalls;
        *static_cast<void**>(data) = reinterpret_cast<void*>(0x1234);
    }
    return PF_Err_NONE;
}

// With the test handlers reset, global set-up runs the real handler. The version and flag words
// are checked as whole values.
TEST(GlobalSetupTest, AnswersVersionFlagsAndKeepsTheMainWindow) {
    ResetTestHandlers();
    PF_UtilCallbacks utils{};
    utils.get_platform_data = FakePlatformData;
    PF_InData in{};
    in.version = kHostVersion;
    in.utils = &utils;
    PF_OutData out{};
    g_mainWindowCalls = 0;
    EXPECT_EQ(EntryPointFunc(PF_Cmd_GLOBAL_SETUP, &in, &out, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(out.my_version, 0x100001u);
    EXPECT_EQ(out.out_flags, 0x06008454);
    EXPECT_EQ(out.out_flags2, 8);
    EXPECT_EQ(g_mainWindowCalls, 2);
    EXPECT_EQ(g_hostMainWindow, reinterpret_cast<void*>(0x1234));
    // The test program carries the bitmaps, so its row's textures load.
    EXPECT_EQ(g_modulationTexture.width, 30);
    EXPECT_EQ(g_largeSprite.width, 200);
    EXPECT_EQ(g_smallSprite.height, 100);
    // A second global set-up replaces the textures rather than leaking them.
    const long outstanding = platform::PageAllocOutstanding();
    EXPECT_EQ(EntryPointFunc(PF_Cmd_GLOBAL_SETUP, &in, &out, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(platform::PageAllocOutstanding(), outstanding);
    // The set-down pairs with the two set-ups above and must also answer 0.
    EXPECT_EQ(EntryPointFunc(PF_Cmd_GLOBAL_SETDOWN, &in, &out, nullptr, nullptr, nullptr), 0);
}

}  // namespace
