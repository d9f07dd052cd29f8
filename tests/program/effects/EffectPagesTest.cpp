// What the five new effect pages share: made from the menu and listed in the
// tree, opening with their defaults, trackbar drags, the pad and the Method
// list.
#include "EffectPages.h"

#include "effects/BulgeEffect.h"
#include "effects/HeightMapEffect.h"
#include "effects/RippleEffect.h"
#include "effects/SphereEffect.h"
#include "effects/TwirlEffect.h"
#include "pagekit/NumberText.h"
#include "resources/BulgePageTemplate.h"
#include "resources/HeightMapPageTemplate.h"
#include "resources/RipplePageTemplate.h"
#include "resources/SpherePageTemplate.h"
#include "resources/TwirlPageTemplate.h"

#include <vector>

namespace effecttest {
namespace {

using Strings = std::vector<std::string>;

// A trackbar's range, which starts at 0 on these pages, and where its thumb stands when the page
// opens.
struct Thumb {
    int Trackbar;
    int Maximum;
    int Position;
};
// A field and the exact text it opens with. A whole number below three digits keeps its point
// ("1."), while "180" has none.
struct Text {
    int Field;
    const char* Shown;
};
// Dragging Trackbar to Position must show Shown in Field and put Stored into the effect's
// CurrentValues at index Parameter. Shown and Stored are separate because a page may keep more
// digits than it displays.
struct Drag {
    int Trackbar;
    int Position;
    int Field;
    int Parameter;
    const char* Shown;
    double Stored;
};
struct PageCase {
    const char* MenuText;
    const char* Caption;
    std::vector<Text> Texts;
    std::vector<Thumb> Thumbs;
    // False means that the page has no Method list at all, not a disabled one.
    bool HasMethod;
    std::vector<Drag> Drags;
    // The Curl page keeps what its trackbars and pad give; the others store
    // the 3-digit text.
    bool FullResolution;
};

// The order of the rows matters: the tests make the effects in this order and then use one index
// for the row, the tree item and the effect. A row added or moved here also changes the names and
// types that EachKindIsMadeFromTheMenuAndListedInOrder expects.
const std::vector<PageCase>& Pages() {
    using namespace pagecontrols;
    // Trackbars hold whole steps from 0, and each value follows from its position. Y falls as the
    // position rises, (2000 - position) / 1000, so 1500 is 0.5 and 3000 is -1. Wavelength, radius
    // and falloff are position / 1000. Rate is (position - 1000) / 1000, so 567 is -0.433. The
    // Sphere's angle is position / 10, the Curl's is position / 10 - 360, so 5400 is 180 and 1 is
    // -359.9. Several drags end where three digits lose something: 1234 shows as "1.23" and 2549
    // as "255".
    static const std::vector<PageCase> pages = {
        {"Ripple",
         "Ripple Properties",
         {{XField, "0."},
          {YField, "0.5"},
          {ZField, "0."},
          {ripplepage::WavelengthField, "1.5"},
          {ripplepage::FalloffField, "1."},
          {ripplepage::RateField, "0.25"}},
         {{YTrackbar, 4000, 1500},
          {ripplepage::WavelengthTrackbar, 2000, 1500},
          {ripplepage::FalloffTrackbar, 2000, 1000},
          {ripplepage::RateTrackbar, 2000, 1250}},
         true,
         {{YTrackbar, 500, YField, RippleY, "1.5", 1.5},
          {ripplepage::WavelengthTrackbar, 1234, ripplepage::WavelengthField, RippleWavelength,
           "1.23", 1.23},
          {ripplepage::FalloffTrackbar, 1777, ripplepage::FalloffField, RippleFalloff, "1.78",
           1.78},
          {ripplepage::RateTrackbar, 567, ripplepage::RateField, RippleRate, "-0.433", -0.433}},
         false},
        {"Bulge",
         "Bulge Properties",
         {{XField, "0."}, {YField, "1."}, {ZField, "0."}, {bulgepage::RadiusField, "0.5"}},
         {{YTrackbar, 4000, 1000}, {bulgepage::RadiusTrackbar, 2000, 500}},
         true,
         {{YTrackbar, 3000, YField, BulgeY, "-1.", -1.0},
          {bulgepage::RadiusTrackbar, 1234, bulgepage::RadiusField, BulgeRadius, "1.23", 1.23}},
         false},
        {"Sphere",
         "Sphere Properties",
         {{XField, "0."},
          {YField, "1."},
          {ZField, "0."},
          {spherepage::RadiusField, "1."},
          {spherepage::AngleField, "180"}},
         {{YTrackbar, 4000, 1000},
          {spherepage::RadiusTrackbar, 2000, 1000},
          {spherepage::AngleTrackbar, 2550, 1800}},
         false,
         {{YTrackbar, 500, YField, SphereY, "1.5", 1.5},
          {spherepage::RadiusTrackbar, 1999, spherepage::RadiusField, SphereRadius, "2.", 2.0},
          {spherepage::AngleTrackbar, 2549, spherepage::AngleField, SphereAngle, "255", 255.0}},
         false},
        {"Twirl",
         "Curl Properties",
         {{XField, "0."},
          {YField, "1."},
          {ZField, "0."},
          {twirlpage::FalloffField, "4."},
          {twirlpage::AngleField, "180"}},
         {{YTrackbar, 4000, 1000},
          {twirlpage::FalloffTrackbar, 5000, 4000},
          {twirlpage::AngleTrackbar, 7200, 5400}},
         false,
         {{YTrackbar, 1111, YField, TwirlY, "0.889", 0.889},
          {twirlpage::FalloffTrackbar, 1234, twirlpage::FalloffField, TwirlFalloff, "1.23", 1.234},
          {twirlpage::AngleTrackbar, 1, twirlpage::AngleField, TwirlAngle, "-360", -359.9}},
         true},
        {"Height Map",
         "Bulge Properties",
         {{XField, "-1."}, {YField, "1."}, {ZField, "-1."}},
         {{YTrackbar, 4000, 1000}},
         true,
         {{YTrackbar, 1234, YField, HeightMapY, "0.766", 0.766}},
         false},
    };
    return pages;
}

class EffectPagesTest : public EffectPageTest {
  protected:
    // One surface with every new kind, in menu order; answers the effects.
    std::vector<Effect*> NewEveryKind() {
        NewSelectedSurface();
        for (const PageCase& c : Pages()) {
            // The surface is selected again before each menu choice, so each effect goes under it
            // whatever item the previous choice left selected.
            Select(surfaceItem);
            NewFromMenu(c.MenuText);
        }
        std::vector<Effect*> effects;
        // New effects join the end of the surface's list, so following Next gives them in the
        // order they were made, the same as the tree items.
        for (Effect* e = surface->Effects; e; e = e->Next)
            effects.push_back(e);
        return effects;
    }
};

TEST_F(EffectPagesTest, EachKindIsMadeFromTheMenuAndListedInOrder) {
    const std::vector<Effect*> effects = NewEveryKind();
    // Fatal, because the casts below index the vector up to 4.
    ASSERT_EQ(effects.size(), Pages().size());
    EXPECT_EQ(Texts(Children(surfaceItem)),
              (Strings{"Ripple", "Bulge", "Sphere", "Twirl", "Height Map"}));
    EXPECT_EQ(TreeGetChildCount(Tree(), surfaceItem), 5);
    // The tree texts could be right over a wrong object, so each position is also checked for its
    // actual class.
    EXPECT_NE(dynamic_cast<RippleEffect*>(effects[0]), nullptr);
    EXPECT_NE(dynamic_cast<BulgeEffect*>(effects[1]), nullptr);
    EXPECT_NE(dynamic_cast<SphereEffect*>(effects[2]), nullptr);
    EXPECT_NE(dynamic_cast<TwirlEffect*>(effects[3]), nullptr);
    EXPECT_NE(dynamic_cast<HeightMapEffect*>(effects[4]), nullptr);
}

TEST_F(EffectPagesTest, EachPageOpensWithItsDefaultsAsThreeDigitTexts) {
    NewEveryKind();
    const std::vector<TreeItem> items = Children(surfaceItem);
    // The loop indexes Pages() by the item's position; a surplus item would run past the table.
    ASSERT_EQ(items.size(), Pages().size());
    for (std::size_t k = 0; k < items.size(); ++k) {
        const PageCase& c = Pages()[k];
        // The menu text names the failing row. The caption couldn't: Bulge and Height Map both
        // open a page called "Bulge Properties".
        SCOPED_TRACE(c.MenuText);
        OpenPageOf(items[k], c.Caption);
        for (const Text& t : c.Texts)
            EXPECT_EQ(FieldText(page, t.Field), t.Shown) << "field " << t.Field;
        for (const Thumb& t : c.Thumbs) {
            EXPECT_EQ(TrackbarGetMin(Item(t.Trackbar)), 0) << "trackbar " << t.Trackbar;
            EXPECT_EQ(TrackbarGetMax(Item(t.Trackbar)), t.Maximum) << "trackbar " << t.Trackbar;
            EXPECT_EQ(ThumbOf(page, t.Trackbar), t.Position) << "trackbar " << t.Trackbar;
        }
        const WindowHandle methods = Item(pagecontrols::MethodList);
        if (c.HasMethod) {
            EXPECT_EQ(ComboTexts(methods),
                      (Strings{"Disabled", "Addition", "Multiplication", "Maximum", "Minimum"}));
            // Entry 1 is "Addition", the method a new effect starts with.
            EXPECT_EQ(ComboGetCurSel(methods), 1);
        } else {
            // On the Sphere and Curl pages the lookup finds no such control and gives an empty
            // handle.
            EXPECT_FALSE(methods);
        }
    }
}

TEST_F(EffectPagesTest, TrackbarDragsStoreAndEchoTheirValues) {
    const std::vector<Effect*> effects = NewEveryKind();
    const std::vector<TreeItem> items = Children(surfaceItem);
    for (std::size_t k = 0; k < items.size(); ++k) {
        const PageCase& c = Pages()[k];
        SCOPED_TRACE(c.MenuText);
        OpenPageOf(items[k], c.Caption);
        for (const Drag& d : c.Drags) {
            DragTrackbar(Item(d.Trackbar), d.Position, 3);
            EXPECT_EQ(FieldText(page, d.Field), d.Shown) << "trackbar " << d.Trackbar;
            const double stored = effects[k]->CurrentValues[d.Parameter];
            // The tolerance covers rounding in the step from position to value; it is far too
            // small to hide a lost digit.
            EXPECT_NEAR(stored, d.Stored, 1e-12) << "trackbar " << d.Trackbar;
            if (!c.FullResolution) {
                // Here the match is exact: the stored number must be the one read back from the
                // text. Wavelength at 1234 is therefore 1.23 and not 1.234, while the Curl page,
                // exempt from this check, keeps 1.234 behind the same text.
                EXPECT_EQ(stored, ParseNumber(d.Shown)) << "trackbar " << d.Trackbar;
            }
        }
    }
}

// X across, Z down: the drag ends half the pad's width left of its centre and
// on its bottom edge.
TEST_F(EffectPagesTest, ThePadMovesXAndZ) {
    const std::vector<Effect*> effects = NewEveryKind();
    const std::vector<TreeItem> items = Children(surfaceItem);
    for (std::size_t k = 0; k < items.size(); ++k) {
        const PageCase& c = Pages()[k];
        SCOPED_TRACE(c.MenuText);
        OpenPageOf(items[k], c.Caption);
        // Parameters 0, 1 and 2 are X, Y and Z for all five kinds. Y is remembered because the pad
        // must leave it as it was.
        const double y = effects[k]->CurrentValues[1];
        const Rect r = GetWindowRect(Item(pagecontrols::PositionPad));
        const Point centre{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
        const int hx = (r.Right - r.Left) / 2;
        const int hy = (r.Bottom - r.Top) / 2;
        // Screen Y grows downwards, so the bottom edge is the largest Z, 1.
        const Point end{centre.X - hx / 2, centre.Y + hy};
        MouseDown(centre, MouseButton::Left);
        MouseMoveTo(end);
        MouseUp(end, MouseButton::Left);
        // The expected X is built from the same whole pixels as the drag, since hx / 2 drops a
        // remainder. With hx 50 it is -25 / 50 = -0.5, but with hx 51 it is -25 / 51, about
        // -0.4902.
        const double x = static_cast<double>(-(hx / 2)) / hx;
        EXPECT_EQ(FieldText(page, pagecontrols::XField), FormatNumber(x));
        EXPECT_EQ(FieldText(page, pagecontrols::ZField), "1.");
        // Pages that store their text keep the rounded number, so -0.4902 becomes -0.49; the Curl
        // page keeps the full quotient.
        const double storedX = c.FullResolution ? x : ParseNumber(FormatNumber(x));
        EXPECT_DOUBLE_EQ(effects[k]->CurrentValues[0], storedX);
        EXPECT_DOUBLE_EQ(effects[k]->CurrentValues[2], 1.0);
        EXPECT_EQ(effects[k]->CurrentValues[1], y) << "Y moved";
    }
}

// Ripple and Bulge; the Height Map's list is seen with a texture in its own
// test.
TEST_F(EffectPagesTest, TheMethodListChangesTheCombination) {
    for (const char* kind : {"Ripple", "Bulge"}) {
        SCOPED_TRACE(kind);
        // A null surface makes NewEffect start a new one, so the second kind works alone on a flat
        // grid and not on top of the first.
        surface = nullptr;
        auto* effect = NewEffect<Effect>(kind, std::string(kind) + " Properties");
        // Method is read through the concrete class, so the cast has to match the kind that was
        // made.
        auto method = [&] {
            return kind == std::string("Ripple") ? static_cast<RippleEffect*>(effect)->Method
                                                 : static_cast<BulgeEffect*>(effect)->Method;
        };
        Settle();
        // Some vertex must be raised under Addition first; otherwise the zero heights expected
        // below would prove nothing.
        bool raised = false;
        for (const GridVector& v : surface->Vertices)
            raised = raised || v.y != 0;
        EXPECT_TRUE(raised);

        // The Method constants double as list indexes, so the order of the list's entries and the
        // constants have to agree.
        ChooseComboEntry(Item(pagecontrols::MethodList), MethodMultiplication);
        EXPECT_EQ(method(), MethodMultiplication);
        Settle();
        // The effect's heights are multiplied by those of the flat grid, which are 0, so the whole
        // surface drops to 0.
        for (const GridVector& v : surface->Vertices)
            ASSERT_EQ(v.y, 0.0f);
        ChooseComboEntry(Item(pagecontrols::MethodList), MethodMinimum);
        EXPECT_EQ(method(), MethodMinimum);
        ChooseComboEntry(Item(pagecontrols::MethodList), MethodDisabled);
        EXPECT_EQ(method(), MethodDisabled);
    }
}

} // namespace
} // namespace effecttest
