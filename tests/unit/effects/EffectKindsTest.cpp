// What the effect kinds share: their names, the Method combination, and a
// grid that stays finite whatever the parameters.
#include "effects/BulgeEffect.h"
#include "effects/HeightMapEffect.h"
#include "effects/MidiEffect.h"
#include "effects/RippleEffect.h"
#include "effects/SineCurveEffect.h"
#include "effects/SphereEffect.h"
#include "effects/TwirlEffect.h"

#include "EffectSurface.h"
#include "platform/Messages.h"
#include "scene/DeformationPath.h"
#include "scene/GridKernels.h"
#include "textures/Texture.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace effecttest {
namespace {

using Names = std::vector<std::string>;

// Asks for names from index 0 upwards and stops at the first null, so a gap in the numbering would
// cut the list short. The loop ends before 255, the index that yields the kind's own name instead
// of a parameter's.
Names NamesOf(const Effect& effect) {
    Names names;
    for (int i = 0; i < 255; ++i) {
        const char* name = effect.ParameterName(static_cast<std::uint8_t>(i));
        if (!name)
            break;
        names.emplace_back(name);
    }
    return names;
}

// What modifier pages list and the tree shows.
TEST(EffectKinds, NameTheirParametersAndThemselves) {
    struct Case {
        std::unique_ptr<Effect> Kind;
        Names Parameters;
        const char* Own;
    };
    Case cases[] = {
        {std::make_unique<RippleEffect>(),
         {"X Position", "Y Position", "Z position", "Wavelength", "Falloff", "Rate"},
         "Ripple"},
        {std::make_unique<BulgeEffect>(),
         {"X Position", "Y Position", "Z position", "Radius"},
         "Bulge"},
        {std::make_unique<SphereEffect>(),
         {"X Position", "Y Position", "Z position", "Radius", "Angle", "Enablement"},
         "Sphere"},
        {std::make_unique<TwirlEffect>(),
         {"X Position", "Y Position", "Z position", "Rate of Falloff", "Angle"},
         "Twirl"},
        {std::make_unique<HeightMapEffect>(),
         {"X Position", "Y Position", "Z position"},
         "Height Map"},
        {std::make_unique<MidiEffect>(), {"Length", "Height", "Rate", "Falloff"}, "Midi"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NamesOf(*c.Kind), c.Parameters) << c.Own;
        EXPECT_STREQ(c.Kind->ParameterName(255), c.Own);
        // Names and values share their index, so a parameter listed without a value, or a value
        // without a name, shows up as a size mismatch.
        EXPECT_EQ(c.Kind->CurrentValues.size(), c.Parameters.size()) << c.Own;
    }
}

// Lets one test body run over several effect kinds by creating each through a callback and handing
// back only its Method. Tests call RemoveAllEffects between kinds, so each starts with an empty
// effect list on the same surface.
class EffectMethodTest : public EffectSurfaceTest {
  protected:
    void SetUp() override {
        EffectSurfaceTest::SetUp();
        texture = AddGradedTexture();
    }

    // Every kind with a Method, and where it keeps it.
    struct Kind {
        const char* Name;
        // Adds the effect to the surface and returns the address of its Method. The pointer refers
        // into the effect itself, so it is valid only until RemoveAllEffects deletes that effect.
        std::function<std::uint8_t*(EffectMethodTest&)> Add;
    };
    std::vector<Kind> Kinds() {
        return {
            {"Sine Curve", [](EffectMethodTest& t) { return &t.Add<SineCurveEffect>()->Method; }},
            {"Ripple", [](EffectMethodTest& t) { return &t.Add<RippleEffect>()->Method; }},
            {"Bulge", [](EffectMethodTest& t) { return &t.Add<BulgeEffect>()->Method; }},
            {"Height Map",
             [](EffectMethodTest& t) {
                 HeightMapEffect* map = t.Add<HeightMapEffect>();
                 map->HeightTexture = t.texture;
                 return &map->Method;
             }},
        };
    }
    void RemoveAllEffects() {
        // Takes the head of the list until none is left. Each effect is unlinked before it is
        // deleted, so the surface does not keep a pointer to freed memory and the loop moves on to
        // the next head.
        while (Effect* effect = surface->Effects) {
            surface->RemoveEffect(effect);
            delete static_cast<ParameterSet*>(effect);
        }
    }

    Texture* texture = nullptr;
};

TEST_F(EffectMethodTest, MultiplicationAsTheFirstEffectLeavesEveryHeightZero) {
    for (const Kind& kind : Kinds()) {
        RemoveAllEffects();
        std::uint8_t* method = kind.Add(*this);
        Frame(0.4);
        bool raised = false;
        for (const GridVector& v : surface->Vertices)
            raised = raised || v.y != 0;
        // Proves that the effect does raise the grid at its default Method. Without this, an
        // effect that did nothing would pass the zero check below.
        EXPECT_TRUE(raised) << kind.Name << " adds nothing under Addition";

        *method = MethodMultiplication;
        // The first effect meets heights of 0, and 0 times any finite value is 0.
        Frame(0.4);
        for (const GridVector& v : surface->Vertices)
            ASSERT_EQ(v.y, 0.0f) << kind.Name;
    }
}

// Each kind's value v joins the height a Bulge before it left, by its Method.
TEST_F(EffectMethodTest, EveryMethodJoinsTheValueWithTheHeightBefore) {
    for (const Kind& kind : Kinds()) {
        RemoveAllEffects();
        kind.Add(*this);
        // A frame of zero length keeps moving waves where they are, so the values measured alone
        // are the same ones the kind contributes after the bulge.
        Frame(0);
        const std::vector<GridVector> alone = Vertices();
        RemoveAllEffects();
        Add<BulgeEffect>();
        Frame(0);
        const std::vector<GridVector> bulge = Vertices();
        // Added after the bulge, so the bulge's heights are what this kind finds as the height
        // before.
        std::uint8_t* method = kind.Add(*this);
        for (std::uint8_t m :
             {MethodDisabled, MethodAddition, MethodMultiplication, MethodMaximum, MethodMinimum}) {
            *method = m;
            Frame(0);
            int mixed = 0;
            for (std::size_t k = 0; k < bulge.size(); ++k) {
                const float expected = CombineHeight(m, bulge[k].y, alone[k].y);
                ASSERT_NEAR(surface->Vertices[k].y, expected, 1e-6)
                    << kind.Name << ", method " << int(m) << ", vertex " << k;
                // Counts the vertices whose result equals neither input. From 0.5 and 0.25,
                // addition gives 0.75 and multiplication 0.125, while maximum and minimum just
                // pick one of the two.
                mixed += expected != bulge[k].y && expected != alone[k].y;
            }
            if (m == MethodAddition || m == MethodMultiplication) {
                // Requires a place where both shapes are non-zero. If they did not overlap, each
                // sum would equal one input and each product would be 0, and the comparison above
                // would prove little about joining.
                EXPECT_GT(mixed, 0) << kind.Name << ", method " << int(m);
            }
        }
    }
}

// Parameters far beyond what the page offers, reachable by typing: no NaN or
// infinity reaches the vertices or the normals.
TEST_F(EffectMethodTest, ExtremeParametersKeepTheGridFinite) {
    struct Case {
        const char* Name;
        std::function<Effect*()> Add;
        int Parameter;
        double Value;
    };
    auto sine = [this]() -> Effect* { return Add<SineCurveEffect>(); };
    auto ripple = [this]() -> Effect* { return Add<RippleEffect>(); };
    auto bulge = [this]() -> Effect* { return Add<BulgeEffect>(); };
    auto sphere = [this]() -> Effect* { return Add<SphereEffect>(); };
    auto twirl = [this]() -> Effect* { return Add<TwirlEffect>(); };
    auto map = [this]() -> Effect* {
        HeightMapEffect* effect = Add<HeightMapEffect>();
        effect->HeightTexture = texture;
        return effect;
    };
    // With two rings started, one of them released.
    auto midi = [this]() -> Effect* {
        MidiEffect* effect = Add<MidiEffect>();
        // The low byte is the MIDI status, then come note and velocity: 0x403C90 starts note 0x3C,
        // 0x403E90 starts 0x3E, and 0x403C80 releases 0x3C while 0x3E stays held.
        for (std::uint32_t message : {0x403C90u, 0x403E90u, 0x403C80u})
            effect->Queue.Push(platform::MIM_DATA, message, 0);
        return effect;
    };
    // Each case changes one parameter and leaves the rest at their defaults. The values strain
    // different steps: 1e300 does not fit a float, 1e200 squared overflows a double, 1 divided by
    // 1e-320 is infinite, and 1e25 fits a float although its square does not.
    const Case cases[] = {
        {"Sine Curve, huge amplitude", sine, SineCurveY, 1e300},
        {"Sine Curve, tiny wavelength", sine, SineCurveWavelength, 1e-300},
        {"Sine Curve, phase falling without limit", sine, SineCurveRate, -1e300},
        {"Ripple, huge amplitude", ripple, RippleY, 1e300},
        {"Ripple, tiny wavelength", ripple, RippleWavelength, 1e-300},
        {"Ripple, huge falloff", ripple, RippleFalloff, -1e300},
        {"Ripple, huge rate", ripple, RippleRate, 1.7e308},
        {"Bulge, huge height", bulge, BulgeY, 1e300},
        {"Bulge, huge radius", bulge, BulgeRadius, 1e200},
        {"Sphere, tiny height scale", sphere, SphereY, 1e-320},
        {"Sphere, huge radius", sphere, SphereRadius, 1e300},
        {"Sphere, huge enablement", sphere, SphereEnablement, 1e300},
        {"Sphere, a ball beyond the normals' float range", sphere, SphereRadius, 1e25},
        {"Twirl, huge centre", twirl, TwirlX, 1e300},
        {"Twirl, huge angle", twirl, TwirlAngle, 1e308},
        {"Height Map, huge height", map, HeightMapY, 1.7e308},
        {"Midi, huge height", midi, MidiHeight, 1.7e308},
        {"Midi, huge length", midi, MidiLength, 1e300},
        {"Midi, tiny length", midi, MidiLength, 1e-320},
        {"Midi, huge rate", midi, MidiRate, -1.7e308},
        {"Midi, huge falloff", midi, MidiFalloff, -1.7e308},
    };
    // The guards hold on both deformation paths, with every kernel set.
    struct Path {
        DeformationPath Deformation;
        int Kernels;
    };
    // The plain formulas need one run; the loop below adds a run for each kernel set that is
    // available.
    std::vector<Path> paths = {{DeformationPath::PlainFormulas, 0}};
    for (int k = 0; k < AvailableGridKernelCount(); ++k)
        paths.push_back({DeformationPath::Kernels, k});
    for (const Path& path : paths) {
        ActiveDeformationPath = path.Deformation;
        UseGridKernels(AvailableGridKernels(path.Kernels));
        for (const Case& c : cases) {
            // The finiteness checks sit in a helper that does not know the case, so the trace adds
            // the case and path to its failure messages.
            SCOPED_TRACE(std::string(c.Name) +
                         (path.Deformation == DeformationPath::Kernels
                              ? std::string(", kernels ") + AvailableGridKernels(path.Kernels).Name
                              : ", plain formulas"));
            RemoveAllEffects();
            // A hump before, so the incoming heights are not all 0.
            Add<BulgeEffect>();
            // The value is set before the first frame, so no frame runs with the default first.
            c.Add()->CurrentValues[c.Parameter] = c.Value;
            // Several frames are needed because some values grow with time: at a rate of 1.7e308
            // one second still fits a double, but the sum of two does not.
            for (int frame = 0; frame < 3; ++frame) {
                Frame(1.0);
                ExpectFiniteGrid();
            }
        }
    }
}

} // namespace
} // namespace effecttest
