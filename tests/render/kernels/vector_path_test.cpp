// The switch that chooses the path of the kernel table: its names, the paths this processor runs,
// and the path a process starts on.
#include "render/kernels/vector_path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "render/kernels/raster_lanes.h"

namespace {

TEST(VectorPathSwitch, NamesSayWhatEachPathRuns) {
    const struct {
        const char* name;
        bool known;
        EVectorPath path;
    } rows[] = {{"reference", true, EVectorPath::kReference}, {"scalar", true, EVectorPath::kScalar},
                {"plain", true, EVectorPath::kScalar},        {"sse2", true, EVectorPath::kSse2},
                {"avx2", true, EVectorPath::kAvx2},           {"AVX2", false, EVectorPath::kReference},
                {"", false, EVectorPath::kReference},         {"avx512", false, EVectorPath::kReference}};
    for (const auto& row : rows) {
        EVectorPath path = EVectorPath::kReference;
        EXPECT_EQ(VectorPathNamed(row.name, path), row.known) << row.name;
        EXPECT_EQ(path, row.path) << row.name;
        if (row.known && std::strcmp(row.name, "plain") != 0) {
            EXPECT_STREQ(VectorPathName(path), row.name);
        }
    }
}

TEST(VectorPathSwitch, TakesOnlyPathsTheProcessorRuns) {
    EXPECT_TRUE(ProcessorRuns(EVectorPath::kReference));
    EXPECT_TRUE(ProcessorRuns(EVectorPath::kScalar));
    const EVectorPath starting = ActiveVectorPath();
    EXPECT_TRUE(ForceVectorPath(EVectorPath::kReference));
    EXPECT_EQ(ActiveVectorPath(), EVectorPath::kReference);
    EXPECT_EQ(&ActiveKernels(), ReferenceKernels());
    EXPECT_TRUE(ForceVectorPath(EVectorPath::kScalar));
    EXPECT_EQ(&ActiveKernels(), ScalarKernels());
    EXPECT_EQ(ForceVectorPath(EVectorPath::kAvx2), ProcessorRuns(EVectorPath::kAvx2));
    EXPECT_FALSE(ForceVectorPath(static_cast<EVectorPath>(9)));
    ResetVectorPath();
    EXPECT_EQ(ActiveVectorPath(), starting);
}

// Run by the tests under each value of FX_VECTOR_PATH: the process starts on the path it names
// where the processor runs that, else on the widest the processor runs.
TEST(VectorPathSwitch, StartsOnThePathTheEnvironmentNames) {
    EVectorPath widest = EVectorPath::kReference;
    for (int k = 0; k < VectorPathCount(); ++k)
        if (ProcessorRuns(static_cast<EVectorPath>(k))) widest = static_cast<EVectorPath>(k);
    const char* name = std::getenv("FX_VECTOR_PATH");
    EVectorPath named = EVectorPath::kReference;
    const bool runs = name != nullptr && VectorPathNamed(name, named) && ProcessorRuns(named);
    ResetVectorPath();
    EXPECT_EQ(ActiveVectorPath(), runs ? named : widest) << (name != nullptr ? name : "(unset)");
    EXPECT_EQ(&ActiveKernels(), KernelsOf(ActiveVectorPath()));
}

}  // namespace
