// The property list each module carries, against sizes and bytes worked out by hand.
#include <gtest/gtest.h>

#include <string>

#include "effects/blink/identity.h"
#include "effects/emitter/identity.h"
#include "effects/flare/identity.h"
#include "effects/highlights/identity.h"
#include "effects/rays/identity.h"
#include "framework/pipl.h"

namespace {

std::string Bytes(const std::vector<uint8_t>& v, size_t at, size_t n) {
    return std::string(reinterpret_cast<const char*>(v.data()) + at, n);
}

TEST(PiPLTest, EachModulesListHasTheSizeWorkedOutByHand) {
    // 10 header bytes; 16 bytes of property header each; strings padded to 4 inside their data.
    const struct {
        const CModuleIdentity* identity;
        size_t size;
    } cases[] = {{&kEmitterIdentity, 302}, {&kRaysIdentity, 294}, {&kFlareIdentity, 298},
                 {&kHighlightsIdentity, 302}, {&kBlinkIdentity, 298}};
    for (const auto& c : cases) EXPECT_EQ(BuildPiPL(*c.identity).size(), c.size) << c.identity->displayName;
}

TEST(PiPLTest, RaysListBytes) {
    const std::vector<uint8_t> p = BuildPiPL(kRaysIdentity);
    const uint8_t header[] = {1, 0, 0, 0, 0, 0, 12, 0, 0, 0};
    EXPECT_EQ(Bytes(p, 0, 10), std::string(reinterpret_cast<const char*>(header), 10));
    // kind: vendor and key stored reversed, id 0, length 4, "eFKT" reversed.
    EXPECT_EQ(Bytes(p, 10, 8), "MIB8dnik");
    EXPECT_EQ(Bytes(p, 18, 8), std::string("\0\0\0\0\4\0\0\0", 8));
    EXPECT_EQ(Bytes(p, 26, 4), "TKFe");
    // name: length 16 = 1 + 14 characters + 1 zero.
    EXPECT_EQ(Bytes(p, 30, 8), "MIB8eman");
    EXPECT_EQ(p[38 + 4], 16);
    EXPECT_EQ(p[46], 14);
    EXPECT_EQ(Bytes(p, 47, 14), "Kelvane - Rays");
    EXPECT_EQ(p[61], 0);
    // catg "Vantorel": 1 + 8 -> 12.
    EXPECT_EQ(Bytes(p, 62, 8), "MIB8gtac");
    EXPECT_EQ(p[74], 12);
    EXPECT_EQ(p[78], 8);
    EXPECT_EQ(Bytes(p, 79, 8), "Vantorel");
    // 8664: "EntryPointFunc" zero-padded to 16.
    EXPECT_EQ(Bytes(p, 90, 8), "MIB84668");
    EXPECT_EQ(p[102], 16);
    EXPECT_EQ(Bytes(p, 106, 16), std::string("EntryPointFunc\0\0", 16));
    // ePVR 2.0, eSVR 13.2, eVER, eINF (length 2 + 2 pad), eGLO, eGL2.
    EXPECT_EQ(Bytes(p, 122, 8), "MIB8RVPe");
    EXPECT_EQ(Bytes(p, 138, 4), std::string("\2\0\0\0", 4));
    EXPECT_EQ(Bytes(p, 142, 8), "MIB8RVSe");
    EXPECT_EQ(Bytes(p, 158, 4), std::string("\x0d\0\2\0", 4));
    EXPECT_EQ(Bytes(p, 162, 8), "MIB8REVe");
    EXPECT_EQ(Bytes(p, 178, 4), std::string("\x01\x00\x10\x00", 4));
    EXPECT_EQ(Bytes(p, 182, 8), "MIB8FNIe");
    EXPECT_EQ(p[194], 2);
    EXPECT_EQ(Bytes(p, 198, 4), std::string("\0\0\0\0", 4));
    EXPECT_EQ(Bytes(p, 202, 8), "MIB8OLGe");
    EXPECT_EQ(Bytes(p, 218, 4), std::string("\x54\x84\x00\x06", 4));
    EXPECT_EQ(Bytes(p, 222, 8), "MIB82LGe");
    EXPECT_EQ(Bytes(p, 238, 4), std::string("\x08\0\0\0", 4));
    // eMNA "Ruvudi (Rays)": 1 + 13 -> 16; then aeFL 0.
    EXPECT_EQ(Bytes(p, 242, 8), "MIB8ANMe");
    EXPECT_EQ(p[254], 16);
    EXPECT_EQ(p[258], 13);
    EXPECT_EQ(Bytes(p, 259, 13), "Ruvudi (Rays)");
    EXPECT_EQ(Bytes(p, 272, 2), std::string("\0\0", 2));
    EXPECT_EQ(Bytes(p, 274, 8), "MIB8LFea");
    EXPECT_EQ(Bytes(p, 290, 4), std::string("\0\0\0\0", 4));
}

TEST(PiPLTest, LensFlareMatchNameNeedsNoPadByte) {
    const std::vector<uint8_t> p = BuildPiPL(kFlareIdentity);
    // The match name is the second last property: its 20 data bytes end where aeFL's header starts.
    const size_t aeFL = p.size() - 20;
    EXPECT_EQ(Bytes(p, aeFL, 8), "MIB8LFea");
    EXPECT_EQ(Bytes(p, aeFL - 19, 19), "Ruvudi (Lens Flare)");
    EXPECT_EQ(p[aeFL - 20], 19);
}

TEST(PiPLTest, TheCarriedResourceIsTheBuiltList) {
    // The test programs carry the lens-flare module's resources.
    size_t size = 0;
    const uint8_t* data = platform::FindRawResource(platform::ThisModule(), "PiPL", kPiPLResourceId, &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(data, data + size), BuildPiPL(kFlareIdentity));
}

}  // namespace
