// Sampling the path emitters, with mask paths served by the reference host's path suites.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "geometry/contour_emitter.h"
#include "geometry/emitter_path.h"
#include "platform/platform.h"
#include "render/render_state.h"
#include "tools/fxhost/mask_paths.h"

namespace {
// One GetEmitterPoint result; weight holds the value it returns.
struct CSample {
    float x, y, dirX, dirY, angle, weight;
};

// Checks the five geometric fields; the weight is left out.
bool Finite(const CSample& s) {
    return std::isfinite(s.x) && std::isfinite(s.y) && std::isfinite(s.dirX) && std::isfinite(s.dirY) &&
           std::isfinite(s.angle);
}

// A basic suite that serves the path suites (each may be withheld), counts what is acquired
// and released, and logs the path calls in order. One path call may be refused: it answers
// PF_Err_BAD_CALLBACK_PARAM and writes nothing.
struct CFakeHost {
    // All state is static so that the plain function pointers placed in the suites can reach it;
    // SetUp resets it for each test.
    static inline std::string refuse;
    static inline bool withholdQuery = false;
    static inline bool withholdData = false;
    static inline int acquired = 0;
    static inline int released = 0;
    static inline std::vector<std::string> calls;
    static inline A_long times[3] = {};

    // Only version 1 of the two path suites is served; a withheld suite, another version or
    // another name answers 1 with a null suite. Only successful acquisitions are counted, so
    // acquired == released checks that each suite handed out was given back.
    static int32_t Acquire(const char* name, int32_t version, const void** suite) {
        *suite = nullptr;
        if (version != 1) return 1;
        if (std::strcmp(name, kPFPathQuerySuite) == 0 && !withholdQuery) *suite = &kQuery;
        if (std::strcmp(name, kPFPathDataSuite) == 0 && !withholdData) *suite = &kData;
        if (*suite == nullptr) return 1;
        ++acquired;
        return 0;
    }
    // Counts every release without checking the name, so the balance is by number only.
    static int32_t Release(const char*, int32_t) {
        ++released;
        return 0;
    }
    static PF_Err Checkout(PF_ProgPtr ref, PF_PathID id, A_long time, A_long step, A_u_long scale, PF_PathOutlinePtr* p) {
        calls.push_back("checkout");
        // Records time, step and scale so tests can see they came from in_data; a refusal returns
        // before the host's suite is asked, so no path is checked out.
        times[0] = time, times[1] = step, times[2] = static_cast<A_long>(scale);
        if (refuse == "checkout") return PF_Err_BAD_CALLBACK_PARAM;
        return MaskPathQuerySuite()->PF_CheckoutPath(ref, id, time, step, scale, p);
    }
    static PF_Err Checkin(PF_ProgPtr ref, PF_PathID id, PF_Boolean changed, PF_PathOutlinePtr p) {
        calls.push_back("checkin");
        return MaskPathQuerySuite()->PF_CheckinPath(ref, id, changed, p);
    }
    static PF_Err IsOpen(PF_ProgPtr ref, PF_PathOutlinePtr p, PF_Boolean* open) {
        calls.push_back("open");
        if (refuse == "open") return PF_Err_BAD_CALLBACK_PARAM;
        return MaskPathDataSuite()->PF_PathIsOpen(ref, p, open);
    }
    static PF_Err NumSegments(PF_ProgPtr ref, PF_PathOutlinePtr p, A_long* n) {
        calls.push_back("segments");
        if (refuse == "segments") return PF_Err_BAD_CALLBACK_PARAM;
        return MaskPathDataSuite()->PF_PathNumSegments(ref, p, n);
    }
    static PF_Err VertexInfo(PF_ProgPtr ref, PF_PathOutlinePtr p, A_long which, PF_PathVertex* v) {
        // Vertex queries are not logged, so calls lists only the per-path queries; only vertex 1
        // can be refused.
        if (refuse == "vertex 1" && which == 1) return PF_Err_BAD_CALLBACK_PARAM;
        return MaskPathDataSuite()->PF_PathVertexInfo(ref, p, which, v);
    }
    static PF_Err IsInverted(PF_ProgPtr ref, PF_PathID id, PF_Boolean* inverted) {
        calls.push_back("inverted");
        if (refuse == "inverted") return PF_Err_BAD_CALLBACK_PARAM;
        return MaskPathDataSuite()->PF_PathIsInverted(ref, id, inverted);
    }
    static inline const PF_PathQuerySuite1 kQuery = [] {
        // Built once; entries the code does not use stay zero.
        PF_PathQuerySuite1 suite{};
        suite.PF_CheckoutPath = Checkout;
        suite.PF_CheckinPath = Checkin;
        return suite;
    }();
    static inline const PF_PathDataSuite1 kData = [] {
        PF_PathDataSuite1 suite{};
        suite.PF_PathIsOpen = IsOpen;
        suite.PF_PathNumSegments = NumSegments;
        suite.PF_PathVertexInfo = VertexInfo;
        suite.PF_PathIsInverted = IsInverted;
        return suite;
    }();
};

// A corner without handles: both tangents on the vertex.
PF_PathVertex Corner(double x, double y) { return PF_PathVertex{x, y, x, y, x, y}; }

class EmitterPath : public testing::Test {
protected:
    void SetUp() override {
        // The host's state is static and outlives each test, so everything it holds is reset here.
        path_ = CEmitterPath{};
        CFakeHost::withholdQuery = CFakeHost::withholdData = false;
        CFakeHost::acquired = CFakeHost::released = 0;
        CFakeHost::calls.clear();
        CFakeHost::refuse.clear();
        basic_ = SPBasicSuite{};
        basic_.AcquireSuite = CFakeHost::Acquire;
        basic_.ReleaseSuite = CFakeHost::Release;
        inData_.pica_basicP = &basic_;
        // Time 7, step 2 and scale 30 are what the checkout is expected to receive.
        inData_.current_time = 7;
        inData_.time_step = 2;
        inData_.time_scale = 30;
        // Outstanding page blocks and mask checkouts at the start, which TearDown must find again.
        blocks_ = platform::PageAllocOutstanding();
        checkouts_ = MaskPathsCheckedOut();
    }
    void TearDown() override {
        // Released before the balances are checked; SetMaskPaths({}) then empties the host's paths
        // for the next test.
        ReleaseEmitterPath(path_, &inData_);
        EXPECT_EQ(CFakeHost::acquired, CFakeHost::released);
        EXPECT_EQ(MaskPathsCheckedOut(), checkouts_);
        EXPECT_EQ(platform::PageAllocOutstanding(), blocks_);
        SetMaskPaths({});
    }
    CSample Sample(float t) const {
        CSample s{};
        s.weight = GetEmitterPoint(path_, t, &s.x, &s.y, &s.dirX, &s.dirY, &s.angle);
        return s;
    }
    void Shape(EEmitterKind kind, std::vector<std::pair<float, float>> points) {
        path_.emitterKind = kind;
        // Fewer than four points are padded with the last one: {{3, 4}} sets all four control
        // points to (3, 4), and a circle's centre and rim leave control points 2 and 3 on the rim.
        for (size_t i = 0; i < 4; ++i) {
            path_.controlX[i] = points[i < points.size() ? i : points.size() - 1].first;
            path_.controlY[i] = points[i < points.size() ? i : points.size() - 1].second;
        }
        PrepareEmitterPath(path_, &inData_);
    }
    // Chooses mask path `id` as the render does: the kind becomes the Bezier curve.
    void UseMaskPath(PF_PathID id) {
        // Preparing with a path id makes PrepareEmitterPath check out and read the host path; each
        // test releases it before the next UseMaskPath.
        path_.pathId = id;
        path_.emitterKind = EEmitterKind::kBezier;
        PrepareEmitterPath(path_, &inData_);
    }

    CEmitterPath path_;
    SPBasicSuite basic_{};
    PF_InData inData_{};
    long blocks_ = 0;
    long checkouts_ = 0;
};
}  // namespace

TEST_F(EmitterPath, CompletenessRemapAndShiftMoveT) {
    struct Row {
        float completeness, shiftTurns, t, mapped;
    };
    // x / 100 is the mapped t along the line from (0, 0) to (100, 0). A completeness in (0, 1]
    // scales t (0.3 × 0.5 = 0.15), and a negative one counts back from the end (t 0.5 at -0.3 maps
    // to 1 - 0.15 = 0.85). The shift adds turns and wraps: 0.9 + 0.25 = 1.15 gives 0.15, and 0.1 -
    // 1.25 = -1.15 gives 0.85.
    const Row rows[] = {
        {1, 0, 0.4f, 0.4f},   {0.3f, 0, 0.5f, 0.15f},   {-0.3f, 0, 0, 1},       {-0.3f, 0, 0.5f, 0.85f},
        {1.3f, 0, 0, 0.3f},   {-1.3f, 0, 0, 0.7f},      {1, 0.25f, 0.9f, 0.15f}, {1, -1.25f, 0.1f, 0.85f},
        {1, 0.25f, 0.75f, 1}, // t = 1 stays 1
    };
    for (const Row& row : rows) {
        SetPathCompleteness(path_, row.completeness);
        path_.pathShift = row.shiftTurns;
        Shape(EEmitterKind::kLine, {{0, 0}, {0, 0}, {0, 0}, {100, 0}});
        const CSample s = Sample(row.t);
        EXPECT_NEAR(s.x / 100, row.mapped, 1e-6) << row.completeness << " " << row.shiftTurns << " " << row.t;
        // Without completenessWeight every remapped sample weighs 1.
        EXPECT_EQ(s.weight, 1.0f);
    }
}

TEST_F(EmitterPath, RaysModuleWeightsInsteadOfRemapping) {
    path_.completenessWeight = true;
    struct Row {
        float completeness, shiftTurns, t, weight;
    };
    // A t inside the share that completeness keeps weighs between 0 and 1, and one outside it
    // weighs 0: at 0.3, t 0.1 weighs 0.76 and t 0.5 nothing; at -0.3 the share sits at the end, so
    // t 0.8 weighs 0.53 and t 0.5 nothing. The last row equals the second with a shift of 0.5, so
    // the weight follows the unshifted t.
    const Row rows[] = {
        {1, 0, 0.7f, 1},      {0.3f, 0, 0.1f, 0.76f},  {0.3f, 0, 0.5f, 0},   {1.3f, 0, 0.5f, 0.84f},
        {1.3f, 0, 0.9f, 1},   {1.3f, 0, 0.2f, 0},      {-0.3f, 0, 0.8f, 0.53f}, {-0.3f, 0, 0.5f, 0},
        {-1.3f, 0, 0.5f, 0.84f}, {-1.3f, 0, 0.8f, 0}, {0.3f, 0.5f, 0.1f, 0.76f},
    };
    for (const Row& row : rows) {
        SetPathCompleteness(path_, row.completeness);
        path_.pathShift = row.shiftTurns;
        Shape(EEmitterKind::kLine, {{0, 0}, {0, 0}, {0, 0}, {100, 0}});
        const CSample s = Sample(row.t);
        EXPECT_NEAR(s.weight, row.weight, 1e-6) << row.completeness << " " << row.t;
        // t itself is only shifted.
        EXPECT_NEAR(s.x / 100, row.t + row.shiftTurns, 1e-6) << row.completeness << " " << row.t;
    }

    // The contour kind yields the weight too.
    const std::vector<unsigned char> opaque(100, 255);
    path_.pathShift = 0;
    SetPathCompleteness(path_, 0.3f);
    path_.emitterKind = EEmitterKind::kContour;
    SetupContourEmitter(path_, 10, 10, opaque.data(), 1);
    // The same weights as the line gives at completeness 0.3.
    EXPECT_NEAR(Sample(0.1f).weight, 0.76f, 1e-6);
    EXPECT_EQ(Sample(0.5f).weight, 0.0f);
    FreeContourEmitter(path_);
}

TEST_F(EmitterPath, ShapesFromFourControlPoints) {
    const float kHalfPi = 1.5707964f;
    struct Row {
        const char* name;
        EEmitterKind kind;
        std::vector<std::pair<float, float>> points;
        float t;
        CSample expected;
    };
    // On a line only points 0 and 3 matter here: (0, 0) to (30, 40) is 50 long, so the direction
    // is (0.6, 0.8) at every t and the angle is atan2(0.8, 0.6) = 0.9273. The polyline's three
    // sides of 10 put t = 0.5 at 15 along, 5 into the second side, at (10, 5). The point kind runs
    // a unit step to the right, from (4, 6) to (5, 6). Controls at thirds of (0, 0)-(10, 0) make a
    // Bezier of constant speed, yet its middle lands at 4.9902, as the note in BezierByArcLength
    // explains.
    const Row rows[] = {
        {"line", EEmitterKind::kLine, {{0, 0}, {9, 9}, {9, 9}, {30, 40}}, 0.5f, {15, 20, 0.6f, 0.8f, 0.9272952f, 1}},
        {"line start", EEmitterKind::kLine, {{0, 0}, {9, 9}, {9, 9}, {30, 40}}, 0, {0, 0, 0.6f, 0.8f, 0.9272952f, 1}},
        {"line end", EEmitterKind::kLine, {{0, 0}, {9, 9}, {9, 9}, {30, 40}}, 1, {30, 40, 0.6f, 0.8f, 0.9272952f, 1}},
        {"line backwards", EEmitterKind::kLine, {{30, 40}, {9, 9}, {9, 9}, {0, 0}}, 0.5f, {15, 20, -0.6f, -0.8f, 4.0688879f, 1}},
        {"vertical line down", EEmitterKind::kLine, {{5, 0}, {0, 0}, {0, 0}, {5, 10}}, 0.5f, {5, 5, 0, 1, kHalfPi, 1}},
        {"vertical line up", EEmitterKind::kLine, {{5, 10}, {0, 0}, {0, 0}, {5, 0}}, 0.5f, {5, 5, 0, -1, -kHalfPi, 1}},
        {"polyline middle", EEmitterKind::kPolyline, {{0, 0}, {10, 0}, {10, 10}, {20, 10}}, 0.5f, {10, 5, 0, 1, kHalfPi, 1}},
        {"polyline start", EEmitterKind::kPolyline, {{0, 0}, {10, 0}, {10, 10}, {20, 10}}, 0, {0, 0, 1, 0, 0, 1}},
        {"polyline end", EEmitterKind::kPolyline, {{0, 0}, {10, 0}, {10, 10}, {20, 10}}, 1, {20, 10, 1, 0, 0, 1}},
        {"circle start", EEmitterKind::kCircle, {{100, 100}, {110, 100}}, 0, {110, 100, 0, -1, 1.5707964f, 1}},
        {"circle quarter", EEmitterKind::kCircle, {{100, 100}, {110, 100}}, 0.25f, {100, 110, 1, 0, 3.1415927f, 1}},
        {"circle end", EEmitterKind::kCircle, {{100, 100}, {110, 100}}, 1, {110, 100, 0, -1, 7.8539816f, 1}},
        {"point start", EEmitterKind::kPoint, {{4, 6}}, 0, {4, 6, 0, -1, 0, 1}},
        {"point middle", EEmitterKind::kPoint, {{4, 6}}, 0.5f, {4.5f, 6, 0, -1, 0, 1}},
        {"point end", EEmitterKind::kPoint, {{4, 6}}, 1, {5, 6, 0, -1, 0, 1}},
        {"bezier start", EEmitterKind::kBezier, {{0, 0}, {10.0f / 3, 0}, {20.0f / 3, 0}, {10, 0}}, 0, {0, 0, 1, 0, 0, 1}},
        {"bezier middle", EEmitterKind::kBezier, {{0, 0}, {10.0f / 3, 0}, {20.0f / 3, 0}, {10, 0}}, 0.5f,
         {4.9902344f, 0, 1, 0, 0, 1}},
        {"bezier end", EEmitterKind::kBezier, {{0, 0}, {10.0f / 3, 0}, {20.0f / 3, 0}, {10, 0}}, 1, {10, 0, 1, 0, 0, 1}},
    };
    for (const Row& row : rows) {
        path_.emitterDirection = 0;  // "Direction" 90 degrees
        Shape(row.kind, row.points);
        // The circle's angle is not wrapped: it grows from π/2 at t = 0 to 5π/2 at t = 1, though
        // the position returns to the rim point (110, 100); at the quarter the sample is at (100,
        // 110), a quarter turn toward +y.
        const CSample s = Sample(row.t);
        EXPECT_NEAR(s.x, row.expected.x, 1e-4) << row.name;
        EXPECT_NEAR(s.y, row.expected.y, 1e-4) << row.name;
        EXPECT_NEAR(s.dirX, row.expected.dirX, 1e-6) << row.name;
        EXPECT_NEAR(s.dirY, row.expected.dirY, 1e-6) << row.name;
        EXPECT_NEAR(s.angle, row.expected.angle, 1e-6) << row.name;
    }
}

TEST_F(EmitterPath, TheCircleStartsOnItsRimPoint) {
    // Rims on and off the axes, at radii 10, 8.06 and 9.43 from (100, 100): the t = 0 sample lands
    // on each, so both the radius and the starting angle come from the rim point.
    const std::pair<float, float> rims[] = {{110, 100}, {90, 100}, {100, 110}, {100, 90}, {107, 96}, {95, 108}};
    for (const auto& rim : rims) {
        Shape(EEmitterKind::kCircle, {{100, 100}, rim});
        const CSample s = Sample(0);
        EXPECT_NEAR(s.x, rim.first, 1e-4) << rim.first << "," << rim.second;
        EXPECT_NEAR(s.y, rim.second, 1e-4) << rim.first << "," << rim.second;
    }
}

TEST_F(EmitterPath, BezierByArcLength) {
    const float x[4] = {0, 10.0f / 3, 20.0f / 3, 10}, y[4] = {0, 0, 0, 0};
    // s outside [0, 1] is clamped, as the fmin and fmax in the expectation show; with controls at
    // thirds the derivative is 3 × 10/3 = 10 everywhere.
    for (float s : {-1.0f, 0.0f, 0.1f, 0.25f, 0.5f, 0.75f, 0.9f, 1.0f, 2.0f}) {
        float px, py, dx, dy;
        BezierAtLength(s, x, y, &px, &py, &dx, &dy);
        EXPECT_NEAR(px, 10 * std::fmin(std::fmax(s, 0.0f), 1.0f), 0.01) << s;
        EXPECT_EQ(py, 0) << s;
        EXPECT_NEAR(dx, 10, 1e-4) << s;
    }
    // The lengths at s = 0.5 compare equal first, so the bisection ends just below the middle.
    float px, py, dx, dy;
    BezierAtLength(0.5f, x, y, &px, &py, &dx, &dy);
    EXPECT_NEAR(px, 4.990234375f, 1e-5);
    float q[4];
    // Splitting at 0.5 gives the first half: q[1] = (0 + 10/3) / 2 = 5/3, and q[3] is the curve's
    // middle, 5.
    BezierSubCurve(0.5f, x, q);
    EXPECT_NEAR(q[3], 5, 1e-6);
    EXPECT_NEAR(q[1], 5.0f / 3, 1e-6);
}

TEST_F(EmitterPath, DegenerateShapesGiveFiniteSamples) {
    struct Row {
        const char* name;
        EEmitterKind kind;
        std::vector<std::pair<float, float>> points;
    };
    const Row rows[] = {
        {"line of one point", EEmitterKind::kLine, {{3, 4}}},
        {"polyline of one point", EEmitterKind::kPolyline, {{3, 4}}},
        {"polyline ending in a repeated point", EEmitterKind::kPolyline, {{0, 0}, {7, 1}, {3, 9}, {3, 9}}},
        {"bezier with its control on its start", EEmitterKind::kBezier, {{3, 4}, {3, 4}, {9, 9}, {12, 4}}},
        {"bezier of one point", EEmitterKind::kBezier, {{3, 4}}},
        {"circle of radius 0", EEmitterKind::kCircle, {{3, 4}}},
    };
    for (const Row& row : rows) {
        Shape(row.kind, row.points);
        for (float t : {0.0f, 0.3f, 0.99999994f, 1.0f}) {
            const CSample s = Sample(t);
            EXPECT_TRUE(Finite(s)) << row.name << " t " << t;
            // Even a shape of no length must give a unit-length direction.
            EXPECT_NEAR(std::hypot(s.dirX, s.dirY), 1, 1e-6) << row.name << " t " << t;
        }
    }
    // With control 1 on the start the curve has no tangent at t = 0, and the angle there is
    // exactly π/2.
    Shape(EEmitterKind::kBezier, {{3, 4}, {3, 4}, {9, 9}, {12, 4}});
    EXPECT_EQ(Sample(0).angle, 1.5707964f);
}

TEST_F(EmitterPath, KindsThatAreNotSampledAnswerZeros) {
    // Kind 0, the raster mask, the whole field and the values 9 and 255 all sample as zeros; the
    // weight is not checked.
    for (int kind : {0, static_cast<int>(EEmitterKind::kRasterMask), static_cast<int>(EEmitterKind::kWholeField), 9, 255}) {
        Shape(static_cast<EEmitterKind>(kind), {{3, 4}, {5, 6}});
        const CSample s = Sample(0.5f);
        EXPECT_TRUE(s.x == 0 && s.y == 0 && s.dirX == 0 && s.dirY == 0 && s.angle == 0) << kind;
    }
}

TEST_F(EmitterPath, OpenMaskPathIsSampledByLength) {
    CMaskPath path{5, true, false, {Corner(0, 0), Corner(10, 0), Corner(10, 10)}};
    SetMaskPaths({path});
    UseMaskPath(5);
    ASSERT_NE(path_.pathHandle, nullptr);
    // Checkout comes first and the openness query last; the host saw in_data's time, step and
    // scale.
    EXPECT_EQ(CFakeHost::calls, (std::vector<std::string>{"checkout", "segments", "inverted", "open"}));
    EXPECT_EQ(CFakeHost::times[0], 7);
    EXPECT_EQ(CFakeHost::times[1], 2);
    EXPECT_EQ(CFakeHost::times[2], 30);
    EXPECT_EQ(path_.pathVertexCount, 3);
    EXPECT_NEAR(path_.totalLength, 20.1f, 1e-4);  // each segment 10.05 by ten samples
    // Each fraction is a segment's share of the total, 10.05 / 20.1 = 0.5.
    EXPECT_FLOAT_EQ(path_.fractions[0], 0.5f);
    EXPECT_FLOAT_EQ(path_.fractions[1], 0.5f);

    CSample s = Sample(0);
    EXPECT_EQ(s.x, 0);
    EXPECT_EQ(s.y, 0);
    EXPECT_EQ(s.angle, 1.5707964f);  // no tangent: vx = 0
    s = Sample(1);
    EXPECT_EQ(s.x, 10);
    EXPECT_EQ(s.y, 10);
    s = Sample(0.25f);
    // 5 only within 0.05, since the length is measured by samples rather than exactly.
    EXPECT_NEAR(s.x, 5, 0.05);
    EXPECT_EQ(s.y, 0);
    EXPECT_NEAR(s.dirX, 1, 1e-6);
    EXPECT_NEAR(s.dirY, 0, 1e-6);
    s = Sample(0.75f);
    EXPECT_EQ(s.x, 10);
    EXPECT_NEAR(s.y, 5, 0.05);
    EXPECT_NEAR(s.angle, 1.5707964f, 1e-6);
}

TEST_F(EmitterPath, ClosedAndInvertedMaskPaths) {
    // Vertices with handles, so a reversed path must also swap each vertex's in and out tangents.
    const PF_PathVertex v0{0, 0, -1, 0, 1, 0}, v1{10, 0, 9, 0, 11, 1}, v2{10, 10, 11, 10, 9, 10};
    SetMaskPaths({CMaskPath{1, false, false, {v0, v1, v2}}, CMaskPath{2, false, true, {v0, v1, v2}},
                  CMaskPath{3, true, true, {v0, v1, v2}}});
    // Path 1 is closed: t = 0 and t = 1 give the same point and angle.
    UseMaskPath(1);
    const CSample start = Sample(0), end = Sample(1);
    EXPECT_EQ(start.x, end.x);
    EXPECT_EQ(start.y, end.y);
    EXPECT_EQ(start.angle, end.angle);
    ReleaseEmitterPath(path_, &inData_);

    struct Row {
        PF_PathID id;
        PF_PathVertex order[3];
    };
    // Closed and inverted keeps v0 first and reverses the rest; open and inverted reverses all
    // three.
    const Row rows[] = {{2, {v0, v2, v1}}, {3, {v2, v1, v0}}};
    for (const Row& row : rows) {
        UseMaskPath(row.id);
        ASSERT_EQ(path_.pathVertexCount, 3);
        for (int i = 0; i < 3; ++i) {
            const CPathVertex& v = path_.pathVertices[i];
            EXPECT_EQ(v.x, row.order[i].x) << row.id << " " << i;
            // A reversed vertex takes its in tangent from the host's out tangent and its out
            // tangent from the in one.
            EXPECT_EQ(v.inX, row.order[i].tan_out_x) << row.id << " " << i;
            EXPECT_EQ(v.outY, row.order[i].tan_in_y) << row.id << " " << i;
        }
        // Released on each pass, so the next checkout starts clean and the host's balance holds.
        ReleaseEmitterPath(path_, &inData_);
    }
}

TEST_F(EmitterPath, DegenerateMaskPathsAnswerTheirFirstVertex) {
    SetMaskPaths({CMaskPath{1, false, false, {PF_PathVertex{4, 5, 4, 5, 6, 5}}},  // one segment
                  CMaskPath{2, false, false, {Corner(4, 5), Corner(4, 5), Corner(4, 5)}}});
    // Both paths are degenerate and answer their first vertex, (4, 5), at every t; only path 1
    // reads as open.
    for (PF_PathID id : {1, 2}) {
        UseMaskPath(id);
        EXPECT_TRUE(path_.pathDegenerate) << id;
        EXPECT_EQ(path_.pathOpen, id == 1) << id;
        for (float t : {0.0f, 0.5f, 1.0f}) {
            const CSample s = Sample(t);
            EXPECT_EQ(s.x, 4) << id << " " << t;
            EXPECT_EQ(s.y, 5) << id << " " << t;
            EXPECT_TRUE(Finite(s));
        }
        ReleaseEmitterPath(path_, &inData_);
    }
}

TEST_F(EmitterPath, WithoutAUsablePathTheControlPointsAreTheCurve) {
    // A closed path of no segment, an open one of no vertex, and a path usable on its own whose
    // ends are away from the curve's end (10, 0) whether it is taken as open or as closed.
    SetMaskPaths({CMaskPath{1, false, false, {}}, CMaskPath{2, true, false, {}},
                  CMaskPath{3, true, false, {Corner(0, 0), Corner(20, 0), Corner(20, 20)}}});
    // Only the last control point is set, so the control-point curve ends at (10, 0), and
    // Sample(1) tells which curve is sampled.
    path_.controlX[3] = 10;
    struct Row {
        const char* name;
        PF_PathID id;
        bool withholdQuery, withholdData;
        const char* refuse;
    };
    // Path 3 is usable on its own, so in its rows the refusal alone must send the sample back to
    // the curve; id 9 is not among the host's paths.
    const Row rows[] = {{"no segment", 1, false, false, ""},
                        {"open without vertices", 2, false, false, ""},
                        {"unknown path", 9, false, false, ""},
                        {"no query suite", 1, true, false, ""},
                        {"no data suite", 1, false, true, ""},
                        {"checkout refused", 3, false, false, "checkout"},
                        {"segment count refused", 3, false, false, "segments"},
                        {"inversion refused", 3, false, false, "inverted"},
                        {"openness refused", 3, false, false, "open"},
                        {"a vertex refused", 3, false, false, "vertex 1"}};
    for (const Row& row : rows) {
        CFakeHost::withholdQuery = row.withholdQuery;
        CFakeHost::withholdData = row.withholdData;
        CFakeHost::refuse = row.refuse;
        UseMaskPath(row.id);
        // Whatever failed, no handle may be kept and no checkout left open.
        EXPECT_EQ(path_.pathHandle, nullptr) << row.name;
        EXPECT_EQ(MaskPathsCheckedOut(), checkouts_) << row.name;
        EXPECT_NEAR(Sample(1).x, 10, 1e-6) << row.name;
        EXPECT_NEAR(Sample(1).y, 0, 1e-6) << row.name;
        ReleaseEmitterPath(path_, &inData_);
        // Suites acquired before a refusal must be released too.
        EXPECT_EQ(CFakeHost::acquired, CFakeHost::released) << row.name;
    }
}

TEST_F(EmitterPath, FramesWithAndWithoutPathsReleaseEverythingOnce) {
    SetMaskPaths({CMaskPath{4, true, false, {Corner(0, 0), Corner(10, 0)}}});
    struct Frame {
        PF_PathID id;
        bool withhold;
    };
    // Id 0 chooses no mask path; the frames alternate with and without one, one of them with the
    // data suite withheld.
    const Frame frames[] = {{4, false}, {0, false}, {4, false}, {4, true}, {0, false}};
    for (const Frame& frame : frames) {
        CFakeHost::withholdData = frame.withhold;
        UseMaskPath(frame.id);
        Sample(0.5f);
        ReleaseEmitterPath(path_, &inData_);
        ReleaseEmitterPath(path_, &inData_);  // a second release finds nothing left
        // Both releases leave the vertex array and the suite pointer null and the host's counts
        // balanced.
        EXPECT_EQ(path_.pathVertices, nullptr);
        EXPECT_EQ(path_.querySuite, nullptr);
        EXPECT_EQ(CFakeHost::acquired, CFakeHost::released);
        EXPECT_EQ(MaskPathsCheckedOut(), checkouts_);
        EXPECT_EQ(platform::PageAllocOutstanding(), blocks_);
    }
    // Frames with id 0 acquire no suite: the total is the two suites of each of the first two
    // frames with a path and one suite of the third.
    EXPECT_EQ(CFakeHost::acquired, 2 + 2 + 1);  // the data suite is withheld in the third frame with a path
}

TEST_F(EmitterPath, FailedPathArraysFallBackToTheCurve) {
    SetMaskPaths({CMaskPath{4, true, false, {Corner(0, 0), Corner(10, 0)}}});
    // Failing the page allocation at 0 or 1 while the path's arrays are made must leave no handle,
    // no vertices and no checkout.
    for (long after : {0L, 1L}) {
        platform::SetPageAllocFailure(after);
        UseMaskPath(4);
        platform::SetPageAllocFailure(-1);
        EXPECT_EQ(path_.pathHandle, nullptr) << after;
        EXPECT_EQ(path_.pathVertices, nullptr) << after;
        EXPECT_EQ(MaskPathsCheckedOut(), checkouts_) << after;
        ReleaseEmitterPath(path_, &inData_);
    }
}

// The search for the segment that holds t answers what the walk from the start answers, bit for
// bit: at every segment end and the floats beside it, between them, at the path's ends and for a
// t no end reaches (NaN), on paths with segments of no length and with shares beyond float.
TEST_F(EmitterPath, TheSegmentSearchMatchesTheWalk) {
    // 1000 points around (500, 400) at radius 300, 2π / 1000 apart, with every seventh doubled.
    std::vector<PF_PathVertex> circle;
    for (int i = 0; i < 1000; ++i) {
        const double a = i * 0.0062831853, x = 500 + 300 * std::cos(a), y = 400 + 300 * std::sin(a);
        circle.push_back(Corner(x, y));
        if (i % 7 == 0) circle.push_back(Corner(x, y));  // a segment of no length
    }
    // Lengths of no float (their shares NaN) after two short segments.
    const std::vector<PF_PathVertex> huge = {Corner(0, 0), Corner(1, 0), Corner(2, 0), Corner(3e38, 0),
                                             Corner(-3e38, 0), Corner(1e39, 5), Corner(4, 4)};
    // Paths 1 and 2 take the circle closed and open; paths 3 and 4 take the huge points open and
    // closed-inverted.
    SetMaskPaths({CMaskPath{1, false, false, circle}, CMaskPath{2, true, false, circle},
                  CMaskPath{3, true, false, huge}, CMaskPath{4, false, true, huge}});
    const auto same = [](const CMaskSegmentAt& a, const CMaskSegmentAt& b) {
        // memcmp rather than ==, so NaN starts match bit for bit and -0 differs from 0.
        return a.segment == b.segment && std::memcmp(&a.start, &b.start, sizeof a.start) == 0;
    };
    for (PF_PathID id : {1, 2, 3, 4}) {
        UseMaskPath(id);
        ASSERT_NE(path_.pathHandle, nullptr) << id;
        // The middle, the floats next to both ends and NaN, then each segment end and its two
        // neighbours.
        std::vector<float> ts = {0.5f, std::nextafter(0.0f, 1.0f), std::nextafter(1.0f, 0.0f), std::nanf("")};
        for (int i = 0; i < path_.pathVertexCount; ++i) {
            const float end = path_.fractionEnds[i];
            ts.insert(ts.end(), {end, std::nextafter(end, 0.0f), std::nextafter(end, 2.0f)});
        }
        for (int k = 1; k < 5000; ++k) ts.push_back(static_cast<float>(k) / 5000);
        int checked = 0;
        for (float t : ts) {
            // Only a t strictly inside (0, 1), or NaN, is checked; segment ends at 0 or 1 and
            // values beyond are skipped.
            if (!(t > 0 && t < 1) && !std::isnan(t)) continue;
            const CMaskSegmentAt found = FindMaskSegment(path_, t), walked = FindMaskSegmentByWalk(path_, t);
            EXPECT_TRUE(same(found, walked)) << "path " << id << ", t " << t << ": segment " << found.segment
                                             << " from " << found.start << ", walked " << walked.segment << " from "
                                             << walked.start;
            ++checked;
        }
        // More than 5000 checks shows that the 4999 grid values and more were not skipped.
        EXPECT_GT(checked, 5000) << id;
        ReleaseEmitterPath(path_, &inData_);
    }
}
