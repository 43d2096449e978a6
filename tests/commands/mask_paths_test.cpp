// The emitters' "Path" set to one of the layer's masks with fxhost --mask FILE --set Path=ID: the
// particles and the rays start on the mask's sides and leave them to the side their orientation
// rule gives; an ID the layer has no mask of, or a mask without vertices, falls back on the Bezier
// curve of the control points.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/commands/fxhost_run.h"

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 160;

// A 150 x 90 rectangle drawn clockwise on screen (its top side left to right) and a straight
// segment, as they are (1, 2) and inverted (3, 4). Every side is a cubic with its tangents at a
// third of the side, so that it runs evenly and has a direction at its ends too.
const char kMasks[] =
    "path 1\n"
    "40 40     40 70     90 40\n"
    "190 40    140 40    190 70\n"
    "190 130   190 100   140 130\n"
    "40 130    90 130    40 100\n"
    "path 2 open\n"
    "30 85     30 85     90 85\n"
    "210 85    150 85    210 85\n"
    "path 3 inverted\n"
    "40 40     40 70     90 40\n"
    "190 40    140 40    190 70\n"
    "190 130   190 100   140 130\n"
    "40 130    90 130    40 100\n"
    "path 4 open inverted\n"
    "30 85     30 85     90 85\n"
    "210 85    150 85    210 85\n"
    "path 5 open\n";

// One straight side of an emitter, from (ax, ay) to (bx, by) in the direction the emitter runs.
struct CSide {
    double ax, ay, bx, by;
};

// An inverted closed path keeps its first vertex and runs through the others backwards.
const std::vector<CSide> kRectangle = {{40, 40, 190, 40}, {190, 40, 190, 130}, {190, 130, 40, 130}, {40, 130, 40, 40}};
const std::vector<CSide> kRectangleInverted = {
    {40, 40, 40, 130}, {40, 130, 190, 130}, {190, 130, 190, 40}, {190, 40, 40, 40}};
const std::vector<CSide> kSegment = {{30, 85, 210, 85}};
const std::vector<CSide> kSegmentInverted = {{210, 85, 30, 85}};
// The control points below lie evenly on y = 70, so their Bezier curve is that line.
const std::vector<CSide> kControlCurve = {{30, 70, 210, 70}};

// The path angle of a side: atan(dy / dx), plus pi when dx < 0; a mask side with dx = 0 has
// pi / 2 whichever way it runs, so an upward side of the rectangle takes a downward one's angle.
double PathAngle(const CSide& side) {
    const double dx = side.bx - side.ax, dy = side.by - side.ay;
    if (dx == 0) return std::acos(0.0);
    return std::atan(dy / dx) + (dx < 0 ? std::acos(-1.0) : 0.0);
}

// Where each module sends what it emits at path angle a with "Orientation" "Perpendicularly":
// a particle moves along (sin a, -cos a), the direction (vx, vy) = (cos a, sin a) turned to
// (vy, -vx); a ray at angle a (degrees, as a) is drawn along (-sin a, cos a).
struct CPush {
    double x, y;
};
CPush ParticlePush(double a) { return {std::sin(a), -std::cos(a)}; }
CPush RayPush(double a) { return {-std::sin(a), std::cos(a)}; }

struct CEmitterModule {
    const char* name;
    std::vector<std::string> settings;
    CPush (*push)(double);
    double alongSlack;  // how far past a side's ends a mark may reach
};

// What a frame shows against the sides: every lit pixel's centre must lie beside one side, no
// further than `slack` behind it or `reach + slack` in front of it (in the push direction).
struct CBand {
    int lit = 0;
    std::vector<int> perSide;
    double offsetSum = 0;
    std::string stray;  // the first lit pixel beside no side
};

CBand CheckBand(const std::vector<uint8_t>& raw, const std::vector<CSide>& sides, CPush (*push)(double),
                double reach, double alongSlack, double slack) {
    CBand band;
    band.perSide.assign(sides.size(), 0);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint8_t* p = &raw[(static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4];
            if (raw.size() < static_cast<size_t>(kWidth * kHeight * 4) || (p[1] | p[2] | p[3]) == 0) continue;
            ++band.lit;
            bool placed = false;
            for (size_t k = 0; k < sides.size() && !placed; ++k) {
                const CSide& s = sides[k];
                const double length = std::hypot(s.bx - s.ax, s.by - s.ay);
                const double ux = (s.bx - s.ax) / length, uy = (s.by - s.ay) / length;
                const CPush n = push(PathAngle(s));
                const double px = x + 0.5 - s.ax, py = y + 0.5 - s.ay;
                const double along = px * ux + py * uy, offset = px * n.x + py * n.y;
                placed = along >= -alongSlack && along <= length + alongSlack && offset >= -slack &&
                         offset <= reach + slack;
                if (!placed) continue;
                ++band.perSide[k];
                band.offsetSum += offset;
            }
            if (!placed && band.stray.empty()) {
                char where[32];
                std::snprintf(where, sizeof where, "%d,%d", x, y);
                band.stray = where;
            }
        }
    return band;
}

struct CMaskCase {
    const char* name;
    bool maskFile;
    const char* path;
    const std::vector<CSide>* sides;
    const char* note;  // what fxhost says about the ID, if anything
};

class MaskPaths : public CFxhostRun {};

TEST_F(MaskPaths, EmissionFollowsTheChosenMask) {
    // Both modules keep their standard path "Circle" around Start, so that only the fallback
    // to the Bezier curve (the kind a chosen mask forces) puts the emission on y = 70.
    const std::vector<std::string> controls = {"Standard path=Circle", "Start=30,70", "Control start=90,70",
                                               "End=150,70", "Control end=210,70"};
    // Particles: one-pixel dots moving 1 pixel a step ("Initial speed" 10 / 10), 5 born a step
    // with births within the step, none dying. Rays: triangles 12 pixels long (10 % of 240 / 2)
    // with a base half width of 1.8 (15 % of the length).
    const CEmitterModule modules[] = {
        {"TervoWaterFall64",
         {"Type=Dots", "Initial speed=10", "Speed dispersion=0", "Direction dispersion=0", "Terminate type=Infinity",
          "Intensity=10"},
         ParticlePush, 1.0},
        {"TervoRays64",
         {"Size=10", "Size dispersion=0", "Size jittering=0", "Size amplitude of oscillation=0", "Angle dispersion=0",
          "Amplitude of oscillation=0", "Orientation=Perpendicularly", "Value=100"},
         RayPush, 3.0},
    };
    const CMaskCase cases[] = {
        {"closed", true, "1", &kRectangle, nullptr},
        {"open", true, "2", &kSegment, nullptr},
        {"inverted", true, "3", &kRectangleInverted, nullptr},
        {"inverted open", true, "4", &kSegmentInverted, nullptr},
        {"open without vertices", true, "5", &kControlCurve, nullptr},
        {"unknown ID", true, "9", &kControlCurve, "fxhost: note: the layer has no mask with ID 9;"},
        {"layer without masks", false, "2", &kControlCurve, "the layer has no mask with ID 2 (no --mask file)"},
    };
    const std::string layer = WriteLayer("black.pam", kWidth, kHeight);
    const std::string masks = WriteText("masks.txt", kMasks);
    for (const CEmitterModule& module : modules) {
        const bool particles = module.push == ParticlePush;
        for (const CMaskCase& c : cases) {
            SCOPED_TRACE(std::string(module.name) + ", " + c.name);
            std::vector<std::string> arguments = {"render", Module(module.name), "--input", layer, "--output",
                                                  Path("out.pam"), "--raw", Path("frame%02d.raw"), "--quality", "lo",
                                                  "--frames", particles ? "30" : "1", "--set", std::string("Path=") + c.path};
            if (c.maskFile) arguments.insert(arguments.end(), {"--mask", masks});
            for (const std::vector<std::string>* list : {&controls, &module.settings})
                for (const std::string& setting : *list) arguments.insert(arguments.end(), {"--set", setting});
            ASSERT_EQ(Run(arguments), 0) << errors;
            if (c.note != nullptr) {
                EXPECT_NE(errors.find(c.note), std::string::npos) << errors;
            } else {
                EXPECT_EQ(errors, "");
            }

            // The particles of the first step sit where they were born, on the path; after 29
            // more steps the oldest are 29 pixels off it. Rays reach 12 pixels off it.
            struct CFrameCheck {
                const char* file;
                double reach;
                bool whole;  // enough marks to find every side
            };
            const std::vector<CFrameCheck> frames =
                particles ? std::vector<CFrameCheck>{{"frame00.raw", 0, false}, {"frame29.raw", 29, true}}
                          : std::vector<CFrameCheck>{{"frame00.raw", 12, true}};
            for (const CFrameCheck& frame : frames) {
                SCOPED_TRACE(frame.file);
                const CBand band =
                    CheckBand(ReadRaw(frame.file, kWidth, kHeight), *c.sides, module.push, frame.reach, module.alongSlack, 1.5);
                EXPECT_GT(band.lit, 0);
                EXPECT_EQ(band.stray, "") << "a lit pixel off the expected band";
                if (!frame.whole) continue;
                for (size_t k = 0; k < band.perSide.size(); ++k) EXPECT_GE(band.perSide[k], 3) << "side " << k;
                // They leave the path to the pushed side, not just lie on it.
                EXPECT_GT(band.offsetSum / band.lit, frame.reach / 5);
            }
        }
    }
}

TEST_F(MaskPaths, AChosenMaskGreysTheStandardPathAndNoPresetChoosesOne) {
    // A preset names "Path" like any parameter, but the preset reader stores no path value; only
    // the user (here --set, after the preset) chooses a mask.
    const std::string masks = WriteText("masks.txt", kMasks);
    const std::string preset = WriteText("preset.txt", "Vantorel parameters\r\nPath\t3\r\nDensity\t7\r\n");
    struct Row {
        std::vector<std::string> choice;
        const char* path;
        bool greyed;
    };
    const Row rows[] = {{{}, "path 0", false}, {{"--set", "Path=3"}, "path 3", true}, {{"--set", "Path=0"}, "path 0", false}};
    for (const Row& row : rows) {
        std::vector<std::string> arguments = {"params", Module("TervoRays64"), "--mask", masks, "--preset", preset};
        arguments.insert(arguments.end(), row.choice.begin(), row.choice.end());
        ASSERT_EQ(Run(arguments), 0) << errors;
        EXPECT_NE(output.find("\"Density\"                          7 "), std::string::npos) << output;
        const size_t path = output.find("\"Path\"");
        ASSERT_NE(path, std::string::npos);
        const std::string pathLine = output.substr(path, output.find('\n', path) - path);
        EXPECT_NE(pathLine.find(row.path), std::string::npos) << pathLine;
        const size_t standard = output.find("\"Standard path\"");
        const std::string standardLine = output.substr(standard, output.find('\n', standard) - standard);
        EXPECT_EQ(standardLine.find("[greyed]") != std::string::npos, row.greyed) << standardLine;
    }
    EXPECT_NE(Run({"params", Module("TervoRays64"), "--set", "Path=-3"}), 0);
    EXPECT_NE(errors.find("\"Path\" takes a mask ID: 0 (no mask) or a whole number up to 4294967295, not \"-3\""),
              std::string::npos)
        << errors;
}

}  // namespace
