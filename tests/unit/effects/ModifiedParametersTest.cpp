// Every effect kind reads every parameter from the working values its
// modifiers act on: a modifier that adds d to a parameter gives the grid that
// the same d added to the stored value gives. The Ripple's phase is the one
// exception: it advances by the stored Rate.
#include "effects/BulgeEffect.h"
#include "effects/HeightMapEffect.h"
#include "effects/MidiEffect.h"
#include "effects/RippleEffect.h"
#include "effects/SineCurveEffect.h"
#include "effects/SphereEffect.h"
#include "effects/TwirlEffect.h"

#include "EffectSurface.h"
#include "platform/Messages.h"
#include "textures/Texture.h"
#include "unit/scene/SceneTestObjects.h"

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace effecttest {
namespace {

// What a modifier on the parameter should give.
enum class Outcome {
    // The grid of the same change made to the stored value.
    AsStored,
    // The grid without any change: the parameter counts only where the
    // stored value is read.
    AsUnchanged,
};

struct Case {
    const char* Kind;
    int Parameter;
    double Amount;
    Outcome Expected = Outcome::AsStored;
    // False for a parameter the deformation does not use at all.
    bool Shapes = true;
};

// Test names show the case by its kind and parameter.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.Kind << " parameter " << c.Parameter;
}

enum class Change { None, ByModifier, Stored };

class ModifiedParameters : public EffectSurfaceTest, public ::testing::WithParamInterface<Case> {
  protected:
    void SetUp() override {
        EffectSurfaceTest::SetUp();
        texture = AddGradedTexture();
    }

    // The kind under test, with values away from its defaults where a
    // default would hide a parameter (the Sine Curve's X at Angle 0), after
    // a Bulge where incoming heights count (the Sphere's Y Position).
    Effect* AddKind(const std::string& kind) {
        if (kind == "Sine Curve") {
            auto* sine = Add<SineCurveEffect>();
            sine->CurrentValues[SineCurveAngle] = 30;
            return sine;
        }
        if (kind == "Ripple")
            return Add<RippleEffect>();
        if (kind == "Bulge")
            return Add<BulgeEffect>();
        if (kind == "Sphere") {
            Add<BulgeEffect>()->CurrentValues[BulgeY] = 0.3;
            return Add<SphereEffect>();
        }
        if (kind == "Twirl") {
            auto* twirl = Add<TwirlEffect>();
            twirl->CurrentValues[TwirlFalloff] = 1;
            return twirl;
        }
        if (kind == "Height Map") {
            auto* map = Add<HeightMapEffect>();
            map->HeightTexture = texture;
            return map;
        }
        return Add<MidiEffect>();
    }

    // Frames of a quarter second; the Midi effect gets a note held for two
    // frames, its ring centred off the middle, then released for two more.
    void RunFrames(Effect& effect) {
        auto* midi = dynamic_cast<MidiEffect*>(&effect);
        if (!midi) {
            for (int frame = 0; frame < 3; ++frame)
                Frame(0.3);
            return;
        }
        midi->Queue.Push(platform::MIM_DATA, 0x90 | 60 << 8 | 100 << 16, 0);
        Frame(0);
        midi->EventList->X = 0.25;
        midi->EventList->Z = -0.125;
        Frame(0.25);
        Frame(0.25);
        midi->Queue.Push(platform::MIM_DATA, 0x80 | 60 << 8 | 64 << 16, 0);
        Frame(0.25);
        Frame(0.25);
    }

    // The grid after the frames, with the case's change made one way.
    std::vector<GridVector> GridAfter(const Case& c, Change change) {
        while (Effect* effect = surface->Effects) {
            surface->RemoveEffect(effect);
            delete static_cast<ParameterSet*>(effect);
        }
        Effect* effect = AddKind(c.Kind);
        const auto parameter = static_cast<std::uint8_t>(c.Parameter);
        if (change == Change::ByModifier)
            effect->AddModifier(new AddingModifier(parameter, c.Amount)); // owned by the effect
        else if (change == Change::Stored)
            effect->CurrentValues[parameter] += c.Amount;
        RunFrames(*effect);
        return Vertices();
    }

    Texture* texture = nullptr;
};

TEST_P(ModifiedParameters, AModifierGivesTheGridOfTheSameChangeStored) {
    const Case& c = GetParam();
    const std::vector<GridVector> unchanged = GridAfter(c, Change::None);
    const std::vector<GridVector> stored = GridAfter(c, Change::Stored);
    const std::vector<GridVector> modified = GridAfter(c, Change::ByModifier);
    ExpectFiniteGrid();
    if (c.Shapes) {
        ASSERT_FALSE(SameVertices(stored, unchanged)) << "the change shows in the grid";
    }
    if (c.Expected == Outcome::AsStored)
        EXPECT_TRUE(SameVertices(modified, stored));
    else
        EXPECT_TRUE(SameVertices(modified, unchanged));
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, ModifiedParameters,
    ::testing::Values(
        Case{"Sine Curve", SineCurveX, 0.2}, Case{"Sine Curve", SineCurveY, 0.4},
        Case{"Sine Curve", SineCurveZ, -0.3}, Case{"Sine Curve", SineCurveWavelength, 0.5},
        Case{"Sine Curve", SineCurveAngle, 40},
        // The Sine Curve's phase runs at the working Rate.
        Case{"Sine Curve", SineCurveRate, 0.5}, Case{"Ripple", RippleX, 0.2},
        Case{"Ripple", RippleY, 0.4}, Case{"Ripple", RippleZ, -0.3},
        Case{"Ripple", RippleWavelength, 0.5}, Case{"Ripple", RippleFalloff, 1.5},
        // The Ripple's phase runs at the stored Rate, which no
        // modifier changes.
        Case{"Ripple", RippleRate, 0.5, Outcome::AsUnchanged}, Case{"Bulge", BulgeX, 0.2},
        Case{"Bulge", BulgeY, 0.4}, Case{"Bulge", BulgeZ, -0.3}, Case{"Bulge", BulgeRadius, 0.3},
        Case{"Sphere", SphereX, 0.2}, Case{"Sphere", SphereY, 0.5}, Case{"Sphere", SphereZ, -0.3},
        Case{"Sphere", SphereRadius, 0.4}, Case{"Sphere", SphereAngle, -60},
        Case{"Sphere", SphereEnablement, -0.5}, Case{"Twirl", TwirlX, 0.2},
        // Shown and carried, but the turn does not use it.
        Case{"Twirl", TwirlY, 0.5, Outcome::AsStored, false}, Case{"Twirl", TwirlZ, -0.3},
        Case{"Twirl", TwirlFalloff, 1.5}, Case{"Twirl", TwirlAngle, 45},
        Case{"Height Map", HeightMapX, 0.6}, Case{"Height Map", HeightMapY, 0.5},
        Case{"Height Map", HeightMapZ, 0.6}, Case{"Midi", MidiLength, 0.25},
        Case{"Midi", MidiHeight, 0.5}, Case{"Midi", MidiRate, 0.5}, Case{"Midi", MidiFalloff, 0.8}),
    [](const auto& info) {
        std::string name =
            std::string(info.param.Kind) + "_" + std::to_string(info.param.Parameter);
        for (char& ch : name)
            if (ch == ' ')
                ch = '_';
        return name;
    });

} // namespace
} // namespace effecttest
