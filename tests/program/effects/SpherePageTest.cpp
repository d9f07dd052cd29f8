// The Sphere page: its "Enabled" box and what the surface shows.
#include "EffectPages.h"

#include "effects/SphereEffect.h"
#include "resources/SpherePageTemplate.h"

#include <cmath>

namespace effecttest {
namespace {

using namespace spherepage;

class SpherePageTest : public EffectPageTest {
  protected:
    void SetUp() override {
        EffectPageTest::SetUp();
        sphere = NewEffect<SphereEffect>("Sphere", "Sphere Properties");
    }
    bool Ticked() const { return ButtonIsChecked(Item(EnabledCheckBox)); }
    bool SurfaceIsFlat() const {
        for (std::size_t k = 0; k < surface->Vertices.size(); ++k) {
            const GridVector& v = surface->Vertices[k];
            if (v.x != surface->GridCoords[k].x || v.y != 0 || v.z != surface->GridCoords[k].z)
                return false;
        }
        return !surface->Vertices.empty();
    }
    bool GridIsFinite() const {
        for (const auto* grid : {&surface->Vertices, &surface->Normals})
            for (const GridVector& v : *grid)
                if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
                    return false;
        return true;
    }
    SphereEffect* sphere = nullptr;
};

TEST_F(SpherePageTest, TheEnabledBoxSwitchesBetweenTheFlatSurfaceAndTheBall) {
    EXPECT_TRUE(Ticked());
    Settle();
    EXPECT_FALSE(SurfaceIsFlat());
    ClickButton(Item(EnabledCheckBox));
    EXPECT_FALSE(Ticked());
    EXPECT_EQ(sphere->CurrentValues[SphereEnablement], 0.0);
    Settle();
    EXPECT_TRUE(SurfaceIsFlat());
    ClickButton(Item(EnabledCheckBox));
    EXPECT_EQ(sphere->CurrentValues[SphereEnablement], 1.0);
    Settle();
    EXPECT_NEAR(surface->Vertices[8 + 8 * 17].y, -1.0f, 1e-6) << "centre at the bottom";
}

// Gliding from Enablement 0 to 1 the box is ticked as soon as the value is
// above 0, and cleared again only when it is back at 0.
TEST_F(SpherePageTest, DuringAGlideTheBoxIsTickedWhileEnablementIsAboveZero) {
    ClickButton(Item(EnabledCheckBox));
    Click(hw::NewPresetButton);
    Click(hw::ApplyPresetButton); // Position 1: Enablement 0
    ClickButton(Item(EnabledCheckBox));
    Click(hw::NewPresetButton);
    Click(hw::ApplyPresetButton); // Position 2: Enablement 1

    ChooseComboEntry(Control(hw::PresetCombo), 0);
    const double& e = sphere->CurrentValues[SphereEnablement];
    ASSERT_TRUE(testsupport::PumpUntilFor([&] { return e > 0 && e < 0.9; }, 3.0));
    EXPECT_TRUE(Ticked());
    ASSERT_TRUE(testsupport::PumpUntilFor([] { return !TransitionActive; }, 3.0));
    EXPECT_EQ(e, 0.0);
    EXPECT_FALSE(Ticked());

    ChooseComboEntry(Control(hw::PresetCombo), 1);
    ASSERT_TRUE(testsupport::PumpUntilFor([&] { return e > 0; }, 3.0));
    EXPECT_LT(e, 1.0);
    EXPECT_TRUE(Ticked());
}

// Y Position 0 at the middle of its trackbar would divide every height by
// zero: the surface stays flat instead, and comes back as a ball after.
TEST_F(SpherePageTest, YPositionZeroLeavesTheSurfaceFlat) {
    DragTrackbar(Item(pagecontrols::YTrackbar), 2000, 4);
    EXPECT_EQ(FieldText(page, pagecontrols::YField), "0.");
    Settle();
    EXPECT_TRUE(SurfaceIsFlat());
    EXPECT_TRUE(GridIsFinite());
    ClickButton(Item(EnabledCheckBox)); // Enablement 0 as well
    Settle();
    EXPECT_TRUE(SurfaceIsFlat());
    EXPECT_TRUE(GridIsFinite());
    ClickButton(Item(EnabledCheckBox));
    DragTrackbar(Item(pagecontrols::YTrackbar), 1000);
    Settle();
    EXPECT_NEAR(surface->Vertices[8 + 8 * 17].y, -1.0f, 1e-6);
}

} // namespace
} // namespace effecttest
