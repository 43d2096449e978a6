/*
 * Turns an emitter's parameters into positions along a path for one frame. ReadEmitterShape and
 * SetPathCompleteness fill the parameter fields. PrepareEmitterPath then does one of two things:
 * it keeps a checked-out mask path and copies its vertices, scaled to the frame, with each
 * segment's share of the arc length and the running ends of those shares, or it measures the
 * kind's four-point shape. GetEmitterPoint maps t, after completeness and shift, to a position, a
 * direction and an angle. It reads the mask copy while pathHandle is set and the control points
 * otherwise. ReleaseEmitterPath gives back what the preparation took.
 */
#include "geometry/emitter_path.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "framework/host_interrupt.h"
#include "framework/module.h"
#include "framework/numeric.h"
#include "framework/param_table.h"
#include "geometry/contour_emitter.h"
#include "platform/platform.h"

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr float kHalfPi = 1.5707964f;

float Distance(const CEmitterPath& path, int a, int b) {
    const float dx = path.controlX[b] - path.controlX[a];
    const float dy = path.controlY[b] - path.controlY[a];
    return std::sqrt(dx * dx + dy * dy);
}

// The control points of the cubic from vertex i to the next one.
struct CMaskSegment {
    float x[4], y[4];
};

// The inner control points are vertex i's out tangent and vertex i + 1's in tangent. On a closed
// path the modulo wraps the last segment back to vertex 0.
CMaskSegment LoadMaskSegment(const CEmitterPath& path, int i) {
    const CPathVertex& a = path.pathVertices[i];
    const CPathVertex& b = path.pathVertices[(i + 1) % path.pathVertexCount];
    const double xs[4] = {a.x, a.outX, b.inX, b.x};
    const double ys[4] = {a.y, a.outY, b.inY, b.y};
    CMaskSegment segment;
    for (int k = 0; k < 4; ++k) {
        segment.x[k] = static_cast<float>(xs[k]);
        segment.y[k] = static_cast<float>(ys[k]);
    }
    return segment;
}

// The angle of the vector (vx, vy) for vx != 0.
float AtanAngle(float vx, float vy) {
    // atan gives (-pi/2, pi/2), and adding pi for vx < 0 moves the angle into the left half-plane,
    // so the result lies in (-pi/2, 3pi/2). Example: (-1, 1) gives -pi/4 + pi = 3pi/4.
    double a = std::atan(static_cast<double>(vy / vx));
    if (vx < 0) a += kPi;
    return static_cast<float>(a);
}

// The angle of a mask path tangent: a vertical or vanishing one points at +pi/2.
float TangentAngle(float vx, float vy) { return vx == 0 ? kHalfPi : AtanAngle(vx, vy); }

void DropPathHandle(PF_InData* in_data, CEmitterPath& path) {
    if (path.pathHandle != nullptr && path.querySuite != nullptr)
        path.querySuite->PF_CheckinPath(in_data->effect_ref, path.pathId, false, path.pathHandle);
    path.pathHandle = nullptr;
}

void FreePathArrays(CEmitterPath& path) {
    platform::PageFree(path.pathVertices);
    platform::PageFree(path.fractions);
    platform::PageFree(path.fractionEnds);
    path.pathVertices = nullptr;
    path.fractions = nullptr;
    path.fractionEnds = nullptr;
    path.pathVertexCount = 0;
}

// The share of the full layer that a render's frame has along one axis: the host gives mask
// vertices in pixels of the full layer, point values already in pixels of the frame. A factor
// the host cannot mean (no denominator, not positive) is taken as full resolution.
double FrameScale(const PF_RationalScale& downsample) {
    if (downsample.den == 0 || downsample.num <= 0) return 1.0;
    // Example: a half-resolution render with num 1 and den 2 scales the mask by 0.5.
    return static_cast<double>(downsample.num) / static_cast<double>(downsample.den);
}

void ScaleToFrame(PF_PathVertex& v, double sx, double sy) {
    v.x *= sx, v.tan_in_x *= sx, v.tan_out_x *= sx;
    v.y *= sy, v.tan_in_y *= sy, v.tan_out_y *= sy;
}

// Copies the checked-out mask path. False (path checked in again) when it has no vertex, the
// host refuses one of the path calls, the arrays cannot be had or the host asks the render to
// stop meanwhile (a path may have millions of vertices); the kind's own shape is used then, as
// for a closed path of no segment.
bool CopyMaskPath(PF_InData* in_data, CEmitterPath& path) {
    const PF_ProgPtr ref = in_data->effect_ref;
    A_long count = 0;
    PF_Boolean inverted = 0, open = 0;
    if (path.dataSuite->PF_PathNumSegments(ref, path.pathHandle, &count) != PF_Err_NONE ||
        path.dataSuite->PF_PathIsInverted(ref, path.pathId, &inverted) != PF_Err_NONE ||
        path.dataSuite->PF_PathIsOpen(ref, path.pathHandle, &open) != PF_Err_NONE)
        return false;
    path.pathInverted = inverted != 0;
    path.pathOpen = open != 0;
    // A closed path of one segment is taken as an open path of one vertex: count drops to 0 here
    // and becomes 1 below, which leaves no segment and ends as a degenerate path.
    if (!path.pathOpen && count == 1) {
        path.pathOpen = true;
        count = 0;
    }
    // An open path of n segments has n + 1 vertices and a closed one has n. The INT_MAX check
    // keeps the increment within an int.
    if (path.pathOpen && count >= 0 && count < INT_MAX) count += 1;
    if (count < 1) return false;

    FreePathArrays(path);
    path.pathVertices = static_cast<CPathVertex*>(platform::PageAlloc(static_cast<size_t>(count) * sizeof(CPathVertex)));
    path.fractions = static_cast<float*>(platform::PageAlloc(static_cast<size_t>(count) * sizeof(float)));
    path.fractionEnds = static_cast<float*>(platform::PageAlloc(static_cast<size_t>(count) * sizeof(float)));
    if (path.pathVertices == nullptr || path.fractions == nullptr || path.fractionEnds == nullptr) {
        FreePathArrays(path);
        return false;
    }
    path.pathVertexCount = count;
    path.totalLength = 0;

    CHostInterrupt& interrupt = ModuleInterrupt();
    // o sets how an inverted path is reversed. With count 4, a closed path (o 0) stores the
    // vertices at 0, 3, 2, 1 and keeps vertex 0 first, while an open path (o 1) stores them at 3,
    // 2, 1, 0. In and out tangents swap because the direction of travel turns.
    const int o = path.pathOpen ? 1 : 0;
    const double sx = FrameScale(in_data->downsample_x), sy = FrameScale(in_data->downsample_y);
    for (int i = 0; i < count; ++i) {
        PF_PathVertex v{};
        if (interrupt.Poll() || path.dataSuite->PF_PathVertexInfo(ref, path.pathHandle, i, &v) != PF_Err_NONE) {
            FreePathArrays(path);
            return false;
        }
        ScaleToFrame(v, sx, sy);
        if (path.pathInverted) {
            path.pathVertices[(count - i - o) % count] = CPathVertex{v.x, v.y, v.tan_out_x, v.tan_out_y, v.tan_in_x, v.tan_in_y};
        } else {
            path.pathVertices[i] = CPathVertex{v.x, v.y, v.tan_in_x, v.tan_in_y, v.tan_out_x, v.tan_out_y};
        }
    }

    // An open path's last vertex starts no segment, so its share stays 0. On a closed path the
    // loop below overwrites it with the wrapping segment.
    path.fractions[count - 1] = 0;
    const int segments = path.pathOpen ? count - 1 : count;
    for (int i = 0; i < segments; ++i) {
        if (interrupt.Poll()) {
            FreePathArrays(path);
            return false;
        }
        const CMaskSegment segment = LoadMaskSegment(path, i);
        path.fractions[i] = BezierArcLength(segment.x, segment.y);
        path.totalLength += path.fractions[i];
    }
    // A path shorter than 1e-5 pixels gets a nominal length of 0.01, all of it in segment 0, so
    // the division below never divides by zero and segment 0's share becomes 1.
    path.pathDegenerate = path.totalLength < 1e-5;
    if (path.pathDegenerate) {
        path.totalLength = 0.01f;
        path.fractions[0] = 0.01f;
    }
    // Shares become fractions of 1 and their running sums become the ends. Segments of 30 and 10
    // pixels give shares 0.75 and 0.25 and ends 0.75 and 1.
    float end = 0;
    for (int i = 0; i < count; ++i) {
        path.fractions[i] /= path.totalLength;
        end += path.fractions[i];
        path.fractionEnds[i] = end;
    }
    return true;
}

void PrepareShape(CEmitterPath& path) {
    switch (path.emitterKind) {
        case EEmitterKind::kLine:
            path.totalLength = Distance(path, 0, 3);
            break;
        case EEmitterKind::kPolyline: {
            const float l0 = Distance(path, 0, 1), l1 = Distance(path, 1, 2), l2 = Distance(path, 2, 3);
            path.totalLength = l0 + l1 + l2;
            // Four equal points: the whole (empty) path is the first segment.
            const float total = path.totalLength != 0 ? path.totalLength : 1.0f;
            path.fraction0 = path.totalLength != 0 ? l0 / total : 1.0f;
            path.fraction1 = l1 / total;
            path.fraction2 = l2 / total;
            break;
        }
        // P0 is the centre and the distance to P1 is the radius, and the phase, in turns, puts t =
        // 0 on P1. Example: P1 straight right of P0 gives phase 0.25, so t = 0 gives theta -pi/2
        // and the point (x0 + r, y0).
        case EEmitterKind::kCircle: {
            const float* x = path.controlX;
            const float* y = path.controlY;
            path.circleRadius = Distance(path, 0, 1);
            if (std::fabs(y[0] - y[1]) < 1e-4f) {
                path.circlePhase = x[1] > x[0] ? 0.25f : -0.25f;
            } else {
                double phase = std::atan(static_cast<double>((x[0] - x[1]) / (y[0] - y[1]))) / kTwoPi;
                if (y[0] > y[1]) phase += 0.5;
                path.circlePhase = static_cast<float>(phase);
            }
            break;
        }
        default:
            path.totalLength = 1;
            break;
    }
}

// f is completeness's fractional part and the parity is that of its integer part. Parity 0 maps t
// from [0, 1] onto [0, f], any other parity onto [f, 1], and a negative completeness counts from
// the end. Example: 0.3 takes t = 0.5 to 0.15, and 1.3 takes it to 0.5 × 0.7 + 0.3 = 0.65.
float RemapCompleteness(const CEmitterPath& path, float t) {
    const float f = path.completenessFraction;
    const bool even = path.completenessParity == 0;
    if (path.completeness >= 0) return even ? t * f : t * (1 - f) + f;
    return even ? 1 + t * f : 1 - (t * (1 + f) - f);
}

float CompletenessWeight(const CEmitterPath& path, float t) {
    // At exactly 1 every point has full weight, and the parity, which is not derived then, is
    // never read.
    if (path.completeness == 1) return 1;
    const float f = path.completenessFraction;
    const bool even = path.completenessParity == 0;
    float w;
    if (path.completeness >= 0) {
        // Points outside the covered part weigh 0, and inside the weight drops linearly to 0.3 at
        // its edge. Example: 0.3 with t = 0.1 gives (0.3 - 0.1) × 2.3 + 0.3 = 0.76.
        if (even ? t > f : t < f) return 0;
        w = even ? (f - t) * (2 + f) + 0.3f : (t - f) * (3 - f) + 0.3f;
    } else {
        const float o = 1 + f;
        if (even ? t < o : t > o) return 0;
        w = even ? (t - o) * (2 - f) + 0.3f : (o - t) * (3 + f) + 0.3f;
    }
    if (w <= 0) return 0.5f;
    return w > 1 ? 1.0f : w;
}

void SampleMaskPath(const CEmitterPath& path, float t, float* x, float* y, float* dirX, float* dirY, float* angle) {
    // A closed path repeats, so t keeps only its fractional part: 1.25 samples at 0.25 and 1
    // samples at the first vertex. An open path clamps to its ends instead.
    if (!path.pathOpen) t -= std::trunc(t);
    const int last = path.pathVertexCount - 1;
    float vx, vy;
    // A degenerate path has no inner points: it answers its first vertex.
    if (t <= 0 || (t < 1 && path.pathDegenerate)) {
        const CPathVertex& v = path.pathVertices[0];
        *x = static_cast<float>(v.x);
        *y = static_cast<float>(v.y);
        vx = static_cast<float>(v.outX - v.x);
        vy = static_cast<float>(v.outY - v.y);
    } else if (t >= 1) {
        const CPathVertex& v = path.pathVertices[last];
        *x = static_cast<float>(v.x);
        *y = static_cast<float>(v.y);
        vx = static_cast<float>(v.inX - v.x);
        vy = static_cast<float>(v.inY - v.y);
    } else {
        const CMaskSegmentAt at = FindMaskSegment(path, t);
        const CMaskSegment curve = LoadMaskSegment(path, at.segment);
        // The share inside the found segment goes to BezierAtLength. With ends 0.75 and 1, t =
        // 0.875 falls in segment 1 at (0.875 - 0.75) / 0.25 = 0.5 of its length.
        BezierAtLength((t - at.start) / path.fractions[at.segment], curve.x, curve.y, x, y, &vx, &vy);
    }
    *angle = TangentAngle(vx, vy);
    *dirX = std::cos(*angle);
    *dirY = std::sin(*angle);
}

void SampleStraight(const CEmitterPath& path, float t, float* x, float* y, float* dirX, float* dirY, float* angle) {
    int a = 0, b = 3;
    float h = 1, s0 = 0;
    if (path.emitterKind == EEmitterKind::kPolyline) {
        // Pieces are picked by running shares. With fraction0 0.5 and fraction1 0.25, t = 0.6 lies
        // on P1 to P2 at (0.6 - 0.5) / 0.25 = 0.4 of its way.
        if (t < path.fraction0) {
            a = 0, b = 1, h = path.fraction0, s0 = 0;
        } else if (t < path.fraction0 + path.fraction1) {
            a = 1, b = 2, h = path.fraction1, s0 = path.fraction0;
        } else {
            a = 2, b = 3, h = path.fraction2, s0 = path.fraction0 + path.fraction1;
        }
    }
    const float* px = path.controlX;
    const float* py = path.controlY;
    // A piece of no length is its start point.
    const float dX = h != 0 ? (px[b] - px[a]) / h : 0.0f;
    const float dY = h != 0 ? (py[b] - py[a]) / h : 0.0f;
    *x = px[a] + (t - s0) * dX;
    *y = py[a] + (t - s0) * dY;
    if (std::fabs(px[a] - px[b]) < 1e-4f) {
        *angle = py[b] > py[a] ? kHalfPi : -kHalfPi;
    } else {
        *angle = AtanAngle(px[b] - px[a], py[b] - py[a]);
    }
    // dX is the piece's vector divided by its share h = length / totalLength, so dividing by
    // totalLength again leaves the unit vector along the piece. A piece or a path of no length
    // falls back to the angle's cosine and sine.
    if (h != 0 && path.totalLength != 0) {
        *dirX = dX / path.totalLength;
        *dirY = dY / path.totalLength;
    } else {
        *dirX = std::cos(*angle);
        *dirY = std::sin(*angle);
    }
}
}  // namespace

bool IsEmitterKind(EEmitterKind kind) { return kind >= EEmitterKind::kPoint && kind <= EEmitterKind::kContour; }

void ReadEmitterShape(CEmitterPath& path, PF_ParamDef* params[], const CEmitterParamIndices& k) {
    path.pathId = params[k.path]->u.path_d.path_id;
    path.emitterKind = PopupParamChoice<EEmitterKind>(params, k.standardPath);
    const int points[4] = {k.start, k.controlStart, k.end, k.controlEnd};
    for (int i = 0; i < 4; ++i) {
        path.controlX[i] = PointParamX(params, points[i]);
        path.controlY[i] = PointParamY(params, points[i]);
    }
}

void SetPathCompleteness(CEmitterPath& path, float c) {
    path.completeness = c;
    if (c == 1) {
        path.completenessFraction = 1;
        return;
    }
    // Example: 2.4 gives a fraction of about 0.4, and -0.3 gives -0.3 because std::trunc rounds
    // toward zero.
    path.completenessFraction = c - std::trunc(c);
    path.completenessParity = TruncToInt(c) % 2;
}

void PrepareEmitterPath(CEmitterPath& path, PF_InData* in_data) {
    path.pathHandle = nullptr;
    if (path.pathId != 0) {
        path.querySuite = AcquireSuite<PF_PathQuerySuite1>(in_data, kPFPathQuerySuite, kPFPathQuerySuiteVersion1);
        path.dataSuite = AcquireSuite<PF_PathDataSuite1>(in_data, kPFPathDataSuite, kPFPathDataSuiteVersion1);
        // A refused checkout hands out nothing to check in.
        if (path.querySuite != nullptr && path.dataSuite != nullptr &&
            path.querySuite->PF_CheckoutPath(in_data->effect_ref, path.pathId, in_data->current_time,
                                             in_data->time_step, in_data->time_scale,
                                             &path.pathHandle) != PF_Err_NONE)
            path.pathHandle = nullptr;
    }
    if (path.pathHandle != nullptr) {
        // A copied mask replaces the kind's shape, so PrepareShape is skipped. A failed copy
        // checks the path in and falls back to the shape.
        if (CopyMaskPath(in_data, path)) return;
        DropPathHandle(in_data, path);
    }
    PrepareShape(path);
}

float GetEmitterPoint(const CEmitterPath& path, float t, float* x, float* y, float* dirX, float* dirY, float* angle) {
    *x = *y = *dirX = *dirY = *angle = 0;
    float weight = 1;
    if (path.completenessWeight) {
        weight = CompletenessWeight(path, t);
    } else if (path.completeness != 1) {
        t = RemapCompleteness(path, t);
    }
    // The shift wraps t back into [0, 1]: 1.2 becomes 0.2 and -0.3 becomes 0.7, while exactly 1 is
    // kept.
    if (path.pathShift != 0) {
        t += path.pathShift;
        if (t > 1) t -= std::trunc(t);
        if (t < 0) t = t - std::trunc(t) + 1;
    }

    if (path.pathHandle != nullptr) {
        SampleMaskPath(path, t, x, y, dirX, dirY, angle);
        return weight;
    }
    const float* px = path.controlX;
    const float* py = path.controlY;
    switch (path.emitterKind) {
        case EEmitterKind::kContour:
            SampleContourEmitter(path, t, x, y, dirX, dirY, angle);
            break;
        case EEmitterKind::kLine:
        case EEmitterKind::kPolyline:
            SampleStraight(path, t, x, y, dirX, dirY, angle);
            break;
        case EEmitterKind::kCircle: {
            // theta is 0 at t = circlePhase, where the point sits at (x0, y0 + r). dir is (cos
            // theta, sin theta) and angle is theta + pi.
            const double theta = (t - path.circlePhase) * kTwoPi;
            *x = px[0] - path.circleRadius * static_cast<float>(std::sin(theta));
            *y = py[0] + path.circleRadius * static_cast<float>(std::cos(theta));
            *angle = static_cast<float>((t - path.circlePhase + 0.5f) * kTwoPi);
            *dirX = static_cast<float>(std::cos(theta));
            *dirY = static_cast<float>(std::sin(theta));
            break;
        }
        case EEmitterKind::kBezier: {
            float vx = 0, vy = 0;
            // t is taken as a share of the curve's arc length through P0 to P3, not as its
            // parameter.
            BezierAtLength(t, px, py, x, y, &vx, &vy);
            // A vanishing derivative (a control point on its end point) has no direction of
            // its own: it points at +pi/2, as a mask path does.
            *angle = vx == 0 && vy == 0 ? kHalfPi : AtanAngle(vx, vy);
            *dirX = std::cos(*angle);
            *dirY = std::sin(*angle);
            break;
        }
        case EEmitterKind::kPoint: {
            // The point moves t pixels from P0 along phi. dir is phi's direction turned a quarter
            // turn, (sin phi, -cos phi).
            const float phi = path.emitterDirection;
            *x = px[0] + t * std::cos(phi);
            *y = py[0] + t * std::sin(phi);
            *angle = phi;
            *dirX = std::sin(phi);
            *dirY = -std::cos(phi);
            break;
        }
        default:
            break;  // raster and whole-field kinds are spawned elsewhere
    }
    return weight;
}

void ReleaseEmitterPath(CEmitterPath& path, PF_InData* in_data) {
    // The path is checked in before the suites go, because DropPathHandle calls through
    // querySuite.
    DropPathHandle(in_data, path);
    ReleaseHostSuite(in_data, kPFPathQuerySuite, kPFPathQuerySuiteVersion1, path.querySuite);
    ReleaseHostSuite(in_data, kPFPathDataSuite, kPFPathDataSuiteVersion1, path.dataSuite);
    path.querySuite = nullptr;
    path.dataSuite = nullptr;
    FreePathArrays(path);
}

CMaskSegmentAt FindMaskSegment(const CEmitterPath& path, float t) {
    const float* ends = path.fractionEnds;
    const int32_t count = path.pathVertexCount;
    // The ends grow with i, up to a NaN share (a path too long for float) from which on every end
    // is NaN and reaches no t: only the ends before it are searched.
    const float* searched = std::partition_point(ends, ends + count, [](float e) { return !std::isnan(e); });
    // This finds the first end that reaches t. With ends 0.75 and 1, t = 0.75 gives segment 0
    // starting at 0, and t = 0.8 gives segment 1 starting at 0.75.
    const float* found = std::partition_point(ends, searched, [t](float e) { return !(e >= t); });
    if (found == searched) return {0, ends[count - 1]};
    const int32_t segment = static_cast<int32_t>(found - ends);
    return {segment, segment == 0 ? 0.0f : ends[segment - 1]};
}

CMaskSegmentAt FindMaskSegmentByWalk(const CEmitterPath& path, float t) {
    float s = 0;
    for (int32_t i = 0; i < path.pathVertexCount; ++i) {
        if (s + path.fractions[i] >= t) return {i, s};
        s += path.fractions[i];
    }
    return {0, s};
}

float BezierDerivative(float u, const float p[4]) {
    return 3 * (u * u * (p[3] - 3 * p[2] + 3 * p[1] - p[0]) + 2 * u * (p[2] - 2 * p[1] + p[0]) + (p[1] - p[0]));
}

float BezierSpeed(float u, const float x[4], const float y[4]) {
    const float dx = BezierDerivative(u, x);
    const float dy = BezierDerivative(u, y);
    return std::sqrt(dx * dx + dy * dy);
}

float BezierArcLength(const float x[4], const float y[4]) {
    float sum = 0;
    // Midpoint rule: the speed averaged at u = 0.05, 0.15, ..., 0.95 stands for the length.
    // Example: x = 0, 1, 2, 3 with y = 0 has speed 3 everywhere and length 3.
    for (int k = 0; k < 10; ++k) sum += BezierSpeed((static_cast<float>(k) + 0.5f) / 10, x, y);
    return sum / 10;
}

void BezierSubCurve(float u, const float p[4], float q[4]) {
    // These are the control points of the curve's part from 0 to u, de Casteljau's left half, so
    // its arc length is the original's length up to u. q3 is the point at u.
    q[0] = p[0];
    q[1] = p[0] + u * (p[1] - p[0]);
    q[2] = p[0] + 2 * u * (p[1] - p[0]) + u * u * (p[2] - 2 * p[1] + p[0]);
    q[3] = p[0] + 3 * u * (p[1] - p[0]) + 3 * u * u * (p[2] - 2 * p[1] + p[0]) +
           u * u * u * (p[3] - 3 * p[2] + 3 * p[1] - p[0]);
}

void BezierAtLength(float s, const float x[4], const float y[4], float* px, float* py, float* dx, float* dy) {
    float u;
    if (s <= 0) {
        u = 0;
    } else if (s >= 1) {
        u = 1;
    } else {
        const float target = BezierArcLength(x, y) * s;
        u = 0.5f;
        float step = 0.5f;
        // Each pass compares the length up to u with the target and moves u up or down by a step
        // that halves, starting from 0.5. After 10 passes u lands on a multiple of 1/1024.
        for (int i = 0; i < 10; ++i) {
            float qx[4], qy[4];
            BezierSubCurve(u, x, qx);
            BezierSubCurve(u, y, qy);
            const float d = BezierArcLength(qx, qy);
            u += target > d ? step : -step;
            step /= 2;
        }
    }
    const float v = 1 - u;
    *px = v * v * v * x[0] + 3 * v * v * u * x[1] + 3 * v * u * u * x[2] + u * u * u * x[3];
    *py = v * v * v * y[0] + 3 * v * v * u * y[1] + 3 * v * u * u * y[2] + u * u * u * y[3];
    *dx = BezierDerivative(u, x);
    *dy = BezierDerivative(u, y);
}
