// Every modifier kind from the modifiers menu, listed newest first under its
// effect and deleted with it, and the pages of the modifiers and of the Midi
// effect edited through their controls.
#include "ModifierProgram.h"

#include "effects/MidiEffect.h"
#include "input/MidiInputDevice.h"
#include "modifiers/FrequencyModifier.h"
#include "modifiers/MidiModifier.h"
#include "modifiers/MoveModifier.h"
#include "modifiers/OrbitModifier.h"
#include "pagekit/NumberText.h"
#include "resources/FrequencyPageTemplate.h"
#include "resources/MidiEffectPageTemplate.h"
#include "resources/MidiModifierPageTemplate.h"
#include "resources/MovePageTemplate.h"
#include "resources/OrbitPageTemplate.h"

namespace modifiertest {
namespace {

// "Disabled" takes the first place, so a parameter's index is its place in this list less one: "Y
// Position" stands at 2 and is parameter 1.
const Strings SineCurveParameters = {"Disabled",   "X Position", "Y Position", "Z position",
                                     "Wavelength", "Angle",      "Rate"};

// The helpers of the base class select an item before they act on it, so what is selected changes
// with almost each step. A test that goes on to use the New or Delete button has to know which
// item the last helper left selected.
class ModifierPagesTest : public ModifierProgramTest {};

// Makes one modifier of each kind under a single effect and compares two orders: the tree, newest
// first, and the effect's own list, oldest first. It ends by deleting the effect while one of its
// modifiers still listens to an input.
TEST_F(ModifierPagesTest, EveryKindComesFromTheMenuNewestFirstAndGoesWithItsEffect) {
    const TreeItem sineItem = NewSurfaceWith("Sine Curve");
    Effect* sine = ObjectOf<Effect>(sineItem);
    ASSERT_TRUE(sine);
    // The menu text and the tree text are kept apart because they can differ: "Frequency" in the
    // menu becomes "Wave Frequency" in the tree. Captions are not unique either, as Midi and
    // Frequency share one.
    struct Kind {
        const char* MenuText;
        const char* TreeText;
        const char* Caption;
        bool HasParameterList;
    };
    // The entries stand in the order of creation, which both order checks after the loop depend
    // on.
    const Kind kinds[] = {
        {"Midi", "Midi", "Midi Properties", true},
        {"Orbit", "Orbit", "Orbit Properties", false},
        {"Frequency", "Wave Frequency", "Midi Properties", true},
        {"Move", "Move", "Move Properties", true},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.MenuText);
        // NewModifier answers the first child of the effect, so the text check that follows fails
        // if a new item is put anywhere but on top.
        const TreeItem item = NewModifier(sineItem, kind.MenuText);
        EXPECT_EQ(TreeGetItemText(Tree(), item), kind.TreeText) << "the newest is listed first";
        const WindowHandle page = OpenPage(item, kind.Caption);
        if (!kind.HasParameterList)
            continue;
        EXPECT_EQ(ListOf(page, pagecontrols::ParameterList), SineCurveParameters);
        EXPECT_EQ(ChosenIn(page, pagecontrols::ParameterList), "Disabled");
    }
    // A fifth is appended at the end like the others.
    NewModifier(sineItem, "Move");
    EXPECT_EQ(Texts(Children(sineItem)),
              (Strings{"Move", "Move", "Wave Frequency", "Orbit", "Midi"}));
    Strings order;
    // The list is walked from its head, and Next leads from older to newer, the reverse of the
    // tree. The index 255 lies beyond the parameters and yields the name of the modifier itself.
    for (Modifier* m = sine->Modifiers; m; m = m->Next)
        order.emplace_back(m->ParameterName(255));
    EXPECT_EQ(order, (Strings{"Midi", "Orbit", "Wave Frequency", "Move", "Move"}));
    EXPECT_EQ(TreeGetChildCount(Tree(), sineItem), 5);

    // The Midi modifier listens to an input; deleting the effect destroys
    // it, and with it its place among the input's listeners.
    const WindowHandle midiPage = OpenPage(Children(sineItem).back(), "Midi Properties");
    Choose(midiPage, pagecontrols::InputPicker, "USB Keys");
    MidiInputDevice* keys = MidiInputList->Next; // id 0, listed after id 1
    ASSERT_EQ(keys->Name, "USB Keys");
    // Without a listener seen here, the null check after the deletion would pass even if nothing
    // had ever been attached.
    ASSERT_NE(keys->Listeners.load(), nullptr);
    // OpenPage left the Midi modifier selected, so the effect must be selected again for the
    // button to delete it with all its modifiers. From then on sine must not be dereferenced, and
    // the checks go through the surface and the device.
    Select(sineItem);
    Click(hierarchywindow::DeleteButton);
    EXPECT_EQ(SurfaceList->Effects, nullptr);
    EXPECT_TRUE(Children(surfaceItem).empty());
    EXPECT_EQ(keys->Listeners.load(), nullptr);
}

// Follows one Move modifier from its defaults through a target, a swing, a frozen cycle and back
// to no target. Added compares working with current values, so it shows what the last frame
// contributed without the effect's own value.
TEST_F(ModifierPagesTest, TheMovePageSetsTheCycleAndItsTarget) {
    using namespace movepage;
    const TreeItem sineItem = NewSurfaceWith("Sine Curve");
    const TreeItem item = NewModifier(sineItem, "Move");
    auto* move = ObjectOf<MoveModifier>(item);
    Effect* sine = ObjectOf<Effect>(sineItem);
    const WindowHandle page = OpenPage(item, "Move Properties");
    EXPECT_EQ(FieldText(page, MinimumField), "0.");
    EXPECT_EQ(FieldText(page, MaximumField), "1.");
    EXPECT_EQ(FieldText(page, RateField), "0.5");
    // The trackbar has its zero at 1000 and 1000 steps to a unit: Rate 0.5 gives 1000 + 500 =
    // 1500, and a thumb at 2000 gives Rate 1.
    EXPECT_EQ(ThumbOf(page, RateTrackbar), 1500);
    EXPECT_FALSE(ButtonIsChecked(GetDialogItem(page, OscillateCheckBox)));

    // Nothing is driven yet, and the phase stands still.
    Settle();
    // Rate is already 0.5 here, so it is the missing target that keeps both the contribution and
    // the phase at 0.
    EXPECT_EQ(Added(*sine, 1), 0);
    EXPECT_EQ(move->Phase, 0);

    Choose(page, pagecontrols::ParameterList, "Y Position");
    EXPECT_EQ(move->TargetParameter, 1);
    Type(page, MinimumField, "0.5");
    Type(page, MaximumField, "1.5");
    DragTrackbar(GetDialogItem(page, RateTrackbar), 2000);
    EXPECT_EQ(FieldText(page, RateField), "1.");
    // The stored order is Maximum, Minimum, Rate, which is not the order in which the fields were
    // typed.
    EXPECT_EQ(move->CurrentValues, (std::vector<double>{1.5, 0.5, 1.0}));
    ClickButton(GetDialogItem(page, OscillateCheckBox));
    EXPECT_EQ(move->Oscillate, 1);
    // Each frame adds the swing at the phase it reached.
    for (int frame = 0; frame < 3; ++frame) {
        // The phase is read before Settle because the frame moves it. Rate is 1 at this point, so
        // the expected step is FrameSeconds unscaled.
        const double before = move->Phase;
        Settle();
        EXPECT_NEAR(move->Phase, AdvancePhase(before, FrameSeconds), 1e-12);
        EXPECT_DOUBLE_EQ(Added(*sine, 1), move->ContributionAt(move->Phase));
        // Parameter 0 is checked as well, to show that the swing reaches the target alone.
        EXPECT_EQ(Added(*sine, 0), 0);
    }

    // A Rate typed beyond the trackbar is kept; the thumb stops at its end.
    Type(page, RateField, "-7");
    EXPECT_EQ(move->CurrentValues[MoveRate], -7);
    // The left end of the trackbar stands for Rate -1. Moving the thumb there must not write -1
    // back over the typed -7.
    EXPECT_EQ(ThumbOf(page, RateTrackbar), 0);
    Type(page, RateField, "0");
    EXPECT_EQ(ThumbOf(page, RateTrackbar), 1000);
    const double frozen = move->Phase;
    Settle();
    EXPECT_EQ(move->Phase, frozen) << "Rate 0 freezes the cycle";

    // Letters store 0; "Disabled" drives nothing.
    Type(page, MaximumField, "max");
    EXPECT_EQ(move->CurrentValues[MoveMaximum], 0);
    Choose(page, pagecontrols::ParameterList, "Disabled");
    EXPECT_EQ(move->TargetParameter, NoTargetParameter);
    // One more frame is needed before the check, since the working values still hold the last
    // contribution until they are computed again.
    Settle();
    EXPECT_EQ(Added(*sine, 1), 0);
}

// Drives the pad with real mouse messages, then checks the turning frame by frame against the
// angle the modifier holds. The pad covers X and Z, so Y must keep its 0 throughout.
TEST_F(ModifierPagesTest, TheOrbitPadSetsItsPointAndItsSpeedTurnsTheEffect) {
    using namespace orbitpage;
    const TreeItem bulgeItem = NewSurfaceWith("Bulge");
    Effect* bulge = ObjectOf<Effect>(bulgeItem);
    const TreeItem item = NewModifier(bulgeItem, "Orbit");
    auto* orbit = ObjectOf<OrbitModifier>(item);
    const WindowHandle page = OpenPage(item, "Orbit Properties");
    EXPECT_FALSE(GetDialogItem(page, pagecontrols::ParameterList)) << "no Parameter list";
    EXPECT_FALSE(GetDialogItem(page, pagecontrols::YTrackbar)) << "no Y trackbar";
    EXPECT_EQ(FieldText(page, SpeedField), "0.25");
    EXPECT_EQ(ThumbOf(page, SpeedTrackbar), 1250);

    // A drag from the pad's centre to a quarter of its width right and to
    // its top edge: X 0.5, Z -1.
    const Rect r = GetWindowRect(GetDialogItem(page, pagecontrols::PositionPad));
    const Point centre{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    // Half sizes in whole pixels serve as the unit of the pad: a distance of hx from the centre is
    // 1 in X, and hy upwards is -1 in Z.
    const int hx = (r.Right - r.Left) / 2;
    const int hy = (r.Bottom - r.Top) / 2;
    const Point end{centre.X + hx / 2, centre.Y - hy};
    MouseDown(centre, MouseButton::Left);
    MouseMoveTo(end);
    MouseUp(end, MouseButton::Left);
    // The integer division is repeated here on purpose, as the drag ended on a whole pixel. With
    // hx 51 the drag covers 25 pixels and x is 25 / 51, about 0.4902, not 0.5.
    const double x = static_cast<double>(hx / 2) / hx;
    EXPECT_EQ(FieldText(page, pagecontrols::XField), FormatNumber(x));
    EXPECT_EQ(FieldText(page, pagecontrols::ZField), "-1.");
    // The stored value matches the rounded text of the field, not the exact pointer position, so
    // the expectation takes the same way through text: 0.4902 becomes 0.49.
    EXPECT_DOUBLE_EQ(orbit->CurrentValues[OrbitX], ParseNumber(FormatNumber(x)));
    EXPECT_EQ(orbit->CurrentValues[OrbitZ], -1);
    EXPECT_EQ(orbit->CurrentValues[OrbitY], 0);

    // This trackbar also has its zero at 1000: (500 - 1000) / 1000 = -0.5, a turn in the negative
    // direction.
    DragTrackbar(GetDialogItem(page, SpeedTrackbar), 500);
    EXPECT_EQ(FieldText(page, SpeedField), "-0.5");
    EXPECT_EQ(orbit->CurrentValues[OrbitSpeed], -0.5);

    // Every frame moves the Bulge's working X and Z by the angle reached.
    Type(page, pagecontrols::XField, "0.25");
    Type(page, pagecontrols::ZField, "0");
    for (int frame = 0; frame < 3; ++frame) {
        const double before = orbit->OrbitAngle;
        Settle();
        // Speed counts turns per second, so half a turn per second is taken off. The factor is
        // close to two pi but not equal to it, and at a tolerance of 1e-12 a more exact constant
        // would fail for frames longer than a couple of microseconds.
        EXPECT_NEAR(orbit->OrbitAngle, before - 0.5 * FrameSeconds * 6.283184, 1e-12);
        // The Bulge sits at X 0, Z 0.
        EXPECT_NEAR(bulge->WorkingValues[0], std::cos(orbit->OrbitAngle) * -0.25, 1e-12);
        // The distance from the orbit's point to the Bulge is 0 - 0.25 = -0.25 in X and 0 in Z, so
        // the cosine scales X while Z stays at 0.
        EXPECT_NEAR(bulge->WorkingValues[2], 0, 1e-12);
    }
}

TEST_F(ModifierPagesTest, TheFrequencyPageReadsItsRangesAndChoosesAnInput) {
    using namespace frequencypage;
    const TreeItem item = NewModifier(NewSurfaceWith("Sine Curve"), "Frequency");
    auto* frequency = ObjectOf<FrequencyModifier>(item);
    const WindowHandle page = OpenPage(item, "Midi Properties");
    EXPECT_EQ(FieldText(page, LowFreqField), "100");
    // Numbers are shown to three significant digits, so 1000 needs the exponent form while 100
    // does not. The "2e3" typed below shows that such a form is also read back.
    EXPECT_EQ(FieldText(page, HighFreqField), "1.e+003");
    EXPECT_EQ(FieldText(page, LowParamField), "-1.");
    EXPECT_EQ(FieldText(page, HighParamField), "1.");
    // "< none >" comes last in this list, unlike on the page of the Midi effect, so entries are
    // chosen by text and not by index.
    EXPECT_EQ(ListOf(page, pagecontrols::InputPicker), (Strings{"Line In", "< none >"}));
    EXPECT_EQ(ChosenIn(page, pagecontrols::InputPicker), "< none >");

    Type(page, LowFreqField, "250.5");
    Type(page, HighFreqField, "2e3");
    Type(page, LowParamField, "-0.25");
    // At most 11 characters count.
    Type(page, HighParamField, "1.0000000009");
    EXPECT_EQ(frequency->LowFreq, 250.5);
    EXPECT_EQ(frequency->HighFreq, 2000);
    EXPECT_EQ(frequency->LowParam, -0.25);
    // The typed text has 12 characters, so its final 9 is cut off and exactly 1 remains.
    EXPECT_EQ(frequency->HighParam, 1.000000000);

    // Choosing the input binds it without starting its capture.
    Choose(page, pagecontrols::InputPicker, "Line In");
    // There is a single wave input, so the head of the list must be the one chosen.
    EXPECT_EQ(frequency->Input, WaveInputList);
    EXPECT_FALSE(headless::WaveInputStarted(0));
    Choose(page, pagecontrols::InputPicker, "< none >");
    EXPECT_EQ(frequency->Input, nullptr);
}

TEST_F(ModifierPagesTest, TheMidiModifierPageReadsNotesAsWholeNumbers) {
    using namespace midimodifierpage;
    const TreeItem item = NewModifier(NewSurfaceWith("Sine Curve"), "Midi");
    auto* midi = ObjectOf<MidiModifier>(item);
    const WindowHandle page = OpenPage(item, "Midi Properties");
    EXPECT_EQ(FieldText(page, LowNoteField), "36");
    EXPECT_EQ(FieldText(page, HighNoteField), "84");
    EXPECT_EQ(FieldText(page, LowParamField), "-1.");
    EXPECT_EQ(FieldText(page, HighParamField), "1.");
    EXPECT_EQ(ListOf(page, pagecontrols::InputPicker),
              (Strings{"Drum Pads", "USB Keys", "< none >"}));

    // Stored is the low byte of the whole number the text begins with, after leading spaces and a
    // sign: 300 - 256 = 44, and -1 wraps to 255. Text without leading digits gives 0. The very
    // long number ends in a byte of 255 whether it is first limited to the largest int or not.
    struct Case {
        const char* Text;
        int Stored;
    };
    for (const Case c : {Case{"300", 44}, Case{"-1", 255}, Case{" 60 keys", 60}, Case{"keys", 0},
                         Case{"+72", 72}, Case{"99999999999999", 255}}) {
        SCOPED_TRACE(c.Text);
        Type(page, LowNoteField, c.Text);
        EXPECT_EQ(midi->LowNote, c.Stored);
    }
    Type(page, HighNoteField, "96");
    EXPECT_EQ(midi->HighNote, 96);
    Type(page, HighParamField, "2.5");
    EXPECT_EQ(midi->HighParam, 2.5);

    // Choosing an input attaches the listener; it does not enable the input.
    Choose(page, pagecontrols::InputPicker, "USB Keys");
    // The device is looked up by its listener, which proves the attachment from the side of the
    // input.
    MidiInputDevice* keys = InputOfListener(midi);
    ASSERT_TRUE(keys);
    EXPECT_EQ(keys->Name, "USB Keys");
    EXPECT_FALSE(headless::MidiInputStarted(0));
    // Opened again, the page shows the input and the notes as stored.
    Select(surfaceItem);
    const WindowHandle again = OpenPage(item, "Midi Properties");
    EXPECT_EQ(ChosenIn(again, pagecontrols::InputPicker), "USB Keys");
    EXPECT_EQ(FieldText(again, HighNoteField), "96");
    Choose(again, pagecontrols::InputPicker, "< none >");
    EXPECT_EQ(InputOfListener(midi), nullptr);
}

// The type, the four ring values and the input are set through the page and checked in the effect.
// The type is stored as its place in the list, so "Pluck" is 2.
TEST_F(ModifierPagesTest, TheMidiEffectPageSetsItsTypeInputAndRings) {
    using namespace midieffectpage;
    const TreeItem item = NewSurfaceWith("Midi");
    auto* midi = ObjectOf<MidiEffect>(item);
    // ObjectOf casts dynamically and answers null for another kind of object, so this also proves
    // that the menu made a Midi effect.
    ASSERT_TRUE(midi);
    EXPECT_EQ(Texts(Children(surfaceItem)), Strings{"Midi"});
    const WindowHandle page = OpenPage(item, "Midi Properties");
    EXPECT_EQ(ListOf(page, TypeList), (Strings{"Ripples", "Bulges", "Pluck"}));
    EXPECT_EQ(ChosenIn(page, TypeList), "Ripples");
    // The input list is sorted.
    EXPECT_EQ(ListOf(page, pagecontrols::InputPicker),
              (Strings{"< none >", "Drum Pads", "USB Keys"}));
    EXPECT_EQ(ChosenIn(page, pagecontrols::InputPicker), "< none >");
    // The trackbars do not share one scale. Height can be negative and has its zero at 1000, so
    // 0.25 gives 1250; the others start at 0, so a Length of 0.5 gives 500.
    struct Shown {
        int Field, Trackbar;
        const char* Text;
        int Thumb;
    };
    for (const Shown s : {Shown{FalloffField, FalloffTrackbar, "1.", 1000},
                          Shown{HeightField, HeightTrackbar, "0.25", 1250},
                          Shown{LengthField, LengthTrackbar, "0.5", 500},
                          Shown{RateField, RateTrackbar, "1.", 1000}}) {
        EXPECT_EQ(FieldText(page, s.Field), s.Text);
        EXPECT_EQ(ThumbOf(page, s.Trackbar), s.Thumb);
    }

    Choose(page, TypeList, "Pluck");
    EXPECT_EQ(midi->MidiEffectType, 2);
    DragTrackbar(GetDialogItem(page, HeightTrackbar), 500);
    EXPECT_EQ(FieldText(page, HeightField), "-0.5");
    DragTrackbar(GetDialogItem(page, FalloffTrackbar), 4000);
    EXPECT_EQ(FieldText(page, FalloffField), "4.");
    Type(page, LengthField, "0.75");
    EXPECT_EQ(ThumbOf(page, LengthTrackbar), 750);
    Type(page, RateField, "3");
    // The stored order is Length, Height, Rate, Falloff, which differs from the order on the page.
    EXPECT_EQ(midi->CurrentValues, (std::vector<double>{0.75, -0.5, 3, 4}));

    Choose(page, pagecontrols::InputPicker, "Drum Pads");
    ASSERT_TRUE(InputOfListener(midi));
    EXPECT_EQ(InputOfListener(midi)->Name, "Drum Pads");
    // Drum Pads is the second input handed to the backend, hence index 1.
    EXPECT_FALSE(headless::MidiInputStarted(1));
    // Opened again: the type as chosen.
    Select(surfaceItem);
    EXPECT_EQ(ChosenIn(OpenPage(item, "Midi Properties"), TypeList), "Pluck");
}

} // namespace
} // namespace modifiertest
