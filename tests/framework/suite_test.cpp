// Host suites by name and version: a refusal or a missing basic suite leaves the pointer null,
// and only a suite that was obtained is released.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/module.h"

namespace {

std::vector<std::string> g_events;
const int kSuite = 7;

int32_t Acquire(const char* name, int32_t version, const void** suite) {
    g_events.push_back(std::string("acquire ") + name + " " + std::to_string(version));
    if (std::string(name) == "known" && version == 2) {
        *suite = &kSuite;
        return 0;
    }
    return 1;  // refused; the out pointer stays as the caller left it
}

int32_t Release(const char* name, int32_t version) {
    g_events.push_back(std::string("release ") + name + " " + std::to_string(version));
    return 0;
}

TEST(HostSuiteTest, AcquireAndReleaseFollowWhatTheHostGave) {
    SPBasicSuite basic{};
    basic.AcquireSuite = Acquire;
    basic.ReleaseSuite = Release;
    PF_InData in{};
    in.pica_basicP = &basic;
    const struct {
        const char* name;
        int32_t version;
        bool obtained;
    } cases[] = {{"known", 2, true}, {"known", 1, false}, {"other", 2, false}};
    for (const auto& c : cases) {
        g_events.clear();
        const void* suite = &in;  // stale value: must be cleared
        AcquireHostSuite(&in, c.name, c.version, &suite);
        EXPECT_EQ(suite != nullptr, c.obtained) << c.name << " " << c.version;
        ReleaseHostSuite(&in, c.name, c.version, suite);
        EXPECT_EQ(g_events.size(), c.obtained ? 2u : 1u);
    }
}

TEST(HostSuiteTest, NoBasicSuiteMeansNoSuite) {
    PF_InData in{};
    const void* suite = &in;
    AcquireHostSuite(&in, "known", 2, &suite);
    EXPECT_EQ(suite, nullptr);
    ReleaseHostSuite(&in, "known", 2, &kSuite);  // nothing to call, and no crash
}

}  // namespace
