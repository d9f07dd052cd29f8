// Each property page's template against the page's table: caption, size and
// font, then every control in template order with its id, class, text, place
// and style; and the range the page gives each trackbar when it opens.
#include "effects/BulgeEffect.h"
#include "effects/EffectsState.h"
#include "effects/HeightMapEffect.h"
#include "effects/MidiEffect.h"
#include "effects/RippleEffect.h"
#include "effects/SineCurveEffect.h"
#include "effects/SphereEffect.h"
#include "effects/TwirlEffect.h"
#include "modifiers/MoveModifier.h"
#include "modifiers/OrbitModifier.h"
#include "platform/Dialog.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "resources/BulgePageTemplate.h"
#include "resources/FrequencyPageTemplate.h"
#include "resources/HeightMapPageTemplate.h"
#include "resources/MidiEffectPageTemplate.h"
#include "resources/MidiModifierPageTemplate.h"
#include "resources/MidiSourcesPageTemplate.h"
#include "resources/MovePageTemplate.h"
#include "resources/OrbitPageTemplate.h"
#include "resources/RipplePageTemplate.h"
#include "resources/SineCurvePageTemplate.h"
#include "resources/SpherePageTemplate.h"
#include "resources/SurfacePageTemplate.h"
#include "resources/TexturePageTemplate.h"
#include "resources/TwirlPageTemplate.h"
#include "resources/WaveSourcesPageTemplate.h"
#include "scene/PageDialogProc.h"
#include "scene/SceneState.h"
#include "scene/Surface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using namespace platform;

// The control kinds of the pages' tables.
enum Kind {
    // The ordinary edit box of the property pages. It differs from Edit further down in how
    // strictly it is checked: StyleOf wants exactly a border, a tab stop and horizontal scrolling
    // here, so one extra style bit fails the row.
    Field,
    // Field plus ES_NUMBER. Only the Surface page's 1033 uses it, the field on the line of
    // trackbar 1032, which runs from 1 to 64.
    WholeField,
    // VTrack and HTrack share one window class, so only the style bits in StyleOf hold them apart.
    // A row of either kind also carries the range that the second test reads back from the opened
    // page.
    VTrack,
    HTrack,
    Label,
    // Pad and Frame expect the same class and the same styles; the two names only keep the tables
    // readable. The Pad rows have id 1026 and cover an area such as 55 by 55, while the Frame rows
    // have no id and are one unit wide or high, so they draw a dividing line.
    Pad,
    Frame,
    // The three drop-down kinds have the same class and differ in style alone. List keeps the
    // order in which its entries are added, SortedList adds CBS_SORT, and ParameterList has
    // CBS_AUTOHSCROLL in place of the vertical scroll bar.
    List,
    SortedList,
    ParameterList,
    Check,
    // A check box with its text to the left of the box. BS_LEFTTEXT is the only difference from
    // Check, and since both are compared exactly, neither kind can stand in for the other.
    LeftCheck,
    // The kinds of the texture and sources pages, whose tables name only
    // some of their styles.
    Push,
    // A list box that is always open, unlike SortedList, which is a drop-down. The two have
    // different window classes, so mixing them up fails on the class before the styles matter.
    SortedListBox,
    Edit,
    // Same class and same style bit as Label, but checked loosely: further bits on the control are
    // accepted here and would fail a Label row.
    CentredText,
    Group,
};

// Gives the window class a control of this kind must have. Several kinds share a class, so the
// class alone does not settle the kind; ExpectControl checks the styles as well. FindControl uses
// the same mapping when it looks for a control that has no id. The names are string literals, so
// the returned view stays valid for the whole run.
std::string_view ClassOf(Kind kind) {
    // Lists every enumerator and has no default, so a compiler that warns about incomplete
    // switches points here, and at StyleOf, when a kind is added.
    switch (kind) {
    case Field:
    case WholeField:
    case Edit:
        return "Edit";
    case VTrack:
    case HTrack:
        // The Win32 class name of the trackbar common control. The comparison in ExpectControl is
        // by characters, so a template has to spell it in this case.
        return "msctls_trackbar32";
    case Label:
    case Pad:
    case Frame:
    // Labels, pads and frames are all static controls. That is why a control without an id cannot
    // be found by its class alone and FindControl goes on to its text or its place.
    case CentredText:
        return "Static";
    case List:
    case SortedList:
    case ParameterList:
        return "ComboBox";
    case Check:
    case LeftCheck:
    case Push:
    // In Win32 a group box is a button class window too, told from push buttons and check boxes by
    // its style only.
    case Group:
        return "Button";
    case SortedListBox:
        return "ListBox";
    }
    // Reached only by a value that is none of the enumerators.
    return "";
}

// What StyleOf expects of a control: a set of style bits and how strictly to hold the control to
// them. ExpectControl turns the pair into either an equality or a mask test.
struct Styles {
    std::uint32_t Bits;
    // True when the control has exactly these styles; false when it has at
    // least them.
    bool Exact;
};

// Fields, trackbars, lists and check boxes are tab stops; labels centred.
Styles StyleOf(Kind kind) {
    // The exact sets leave out WS_CHILD and WS_VISIBLE, so a template that stores those bits in a
    // control's Style fails here. When a template's style changes on purpose, the set below has to
    // change for every row of that kind at once, or the row needs a kind of its own.
    switch (kind) {
    case Field:
        return {WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, true};
    case WholeField:
        return {WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_NUMBER, true};
    case VTrack:
        // TBS_BOTH with TBS_NOTICKS gives a plain slider without tick marks. The orientation bit
        // is what separates this set from the horizontal one below.
        return {WS_TABSTOP | TBS_VERT | TBS_BOTH | TBS_NOTICKS, true};
    case HTrack:
        return {WS_TABSTOP | TBS_HORZ | TBS_BOTH | TBS_NOTICKS, true};
    case Label:
        // No WS_TABSTOP: a label that became a tab stop would fail the exact comparison.
        return {SS_CENTER, true};
    case Pad:
    case Frame:
        // Both bits have to be there and nothing else. Pad gets no tab stop, although it is a
        // control with an id.
        return {SS_BLACKFRAME | SS_SUNKEN, true};
    case List:
        return {WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, true};
    case SortedList:
        return {WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_SORT, true};
    case ParameterList:
        // Leaves out WS_VSCROLL, which List and SortedList require. A parameter list typed as List
        // in a table would therefore fail, and the other way round.
        return {WS_TABSTOP | CBS_DROPDOWNLIST | CBS_AUTOHSCROLL, true};
    case Check:
        return {WS_TABSTOP | BS_AUTOCHECKBOX, true};
    case LeftCheck:
        return {WS_TABSTOP | BS_AUTOCHECKBOX | BS_LEFTTEXT, true};
    case Push:
        // A mask of zero with Exact false lets any style through: Style & 0 is 0 whatever the
        // control has. For push buttons the class, text, place and extended style are what is
        // checked.
        return {0, false};
    case SortedListBox:
        // These bits must all be set, and others may be added without failing the row, for
        // instance a tab stop.
        return {WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_SORT | LBS_NOINTEGRALHEIGHT, false};
    case Edit:
        return {ES_AUTOHSCROLL, false};
    case CentredText:
        return {SS_CENTER, false};
    case Group:
        return {BS_GROUPBOX, false};
    }
    // As in ClassOf, only a value outside the enumerators gets here. The result would then demand
    // a control with no style bits at all.
    return {0, true};
}

// A place the table does not give: labels it names only by their text, or
// says no more of than that they sit on their control's line.
constexpr int Open = -1;

// One expected control. The tables fill it by position, so the order of the fields is part of how
// each row is written: id, kind, text, the four place values, then the optional range. Reordering
// or inserting a field changes the meaning of every row below, and because most fields are
// integers the compiler would often not notice.
struct Row {
    // The control's id, or -1 for a control without one. FindControl accepts any negative id for
    // such a row, but ExpectControl then wants exactly -1.
    int Id;
    Kind Control;
    // A view of a string literal from the tables, so copying rows and cases around, as the test
    // framework does, leaves it valid.
    std::string_view Text;
    // Each of the four may be Open, which skips just that value. For a drop-down list, Win32
    // counts the opened list in the height: the Bulge page's list is 100 high on a page of 106 and
    // still leaves room for the controls below its closed box.
    int X, Y, Width, Height;
    // The range the page gives a trackbar; none for other controls.
    int RangeMax = -1;
    // Comes after the maximum so that a trackbar starting at 0 can leave it out. Only Surface's
    // 1032 gives it: its row ends in 64, 1, meaning a maximum of 64 and a minimum of 1.
    int RangeMin = 0;
};

// One page with its expected template, and the parameter of both tests below. Like Row it is
// filled by position, so a later optional field can be given only when the earlier ones are
// written out: the Texture case spells out true for InOrder just to reach its extended style of 0.
struct PageCase {
    // Also becomes the last part of the test's name, as in
    // EveryPage/PageTemplates.MatchTheirTables/HeightMap. GoogleTest wants such names to be unique
    // and made of letters, digits and underscores, so a name with a space or a hyphen is not
    // possible here.
    const char* Name;
    // A pointer to the function that hands out the template. It is called inside the tests, after
    // SetUp, and not while the cases are being registered. It returns a reference, so the tests
    // look at the template itself and not at a copy.
    const DialogTemplate& (*Template)();
    // The dialog's id, different for every case here.
    int Id;
    // Not enough to tell pages apart: 101 and 116 both read "Bulge Properties", and 103, 110 and
    // 118 all read "Midi Properties". The Twirl case expects "Curl Properties". A caption that
    // seems to belong to another page is thus no reason to change a row.
    std::string_view Caption;
    // The size of the page itself, in the same units as the places of its controls.
    int Width, Height;
    // The object whose page this is, for the ranges its page sets; none for
    // the pages without trackbars.
    std::function<std::unique_ptr<ParameterSet>()> Object;
    // Must name every control, labels and frames included, whichever way InOrder is set, because
    // the first test compares the number of rows with the number of controls.
    std::vector<Row> Rows;
    // True when the rows are every control in template order; false when
    // the table names the labels apart, so each row is looked up by its id
    // (a control without one by its class and text).
    bool InOrder = true;
    // The extended style of the page, not of its controls, which must have none. Of the cases
    // below only Texture replaces this default.
    std::uint32_t ExStyle = WS_EX_CONTROLPARENT;
};
// Test names and messages show the case by its name.
void PrintTo(const PageCase& c, std::ostream* os) {
    *os << c.Name;
}

// Compares one control with its row. Every check is an EXPECT, so one run reports all the
// differences of a control and the loop then goes on to the next. The messages do not say which
// control is meant; that comes from the trace the calling test sets up around the call.
void ExpectControl(const DialogControl& control, const Row& row) {
    // For a row found by its id this holds already. It matters for rows taken by position, and for
    // controls without an id, where it pins the value to -1.
    EXPECT_EQ(control.Id, row.Id);
    EXPECT_EQ(control.ClassName, ClassOf(row.Control));
    EXPECT_EQ(control.Text, row.Text);
    // The pairs go in the order X, Y, Width, Height, and a failure prints only the names shown and
    // expected with their values, so the numbers tell which one is off. The braced list needs all
    // pairs to be of one type, hence the control's four members must share a type.
    for (const auto& [shown, expected] :
         {std::pair{control.X, row.X}, std::pair{control.Y, row.Y},
          std::pair{control.Width, row.Width}, std::pair{control.Height, row.Height}}) {
        // Surface's label X, for example, gives 5, Open, 13, Open: its left edge and width are
        // checked, its top and height are not. Since Open is -1, a table cannot ask for a
        // coordinate of -1.
        if (expected != Open) {
            EXPECT_EQ(shown, expected);
        }
    }
    const Styles styles = StyleOf(row.Control);
    if (styles.Exact) {
        // Equality also catches surplus bits: a Field whose control has ES_NUMBER as well fails
        // here, although every bit it needs is present.
        EXPECT_EQ(control.Style, styles.Bits);
    } else {
        // Masking first drops the bits the table says nothing about, so only a missing bit can
        // fail.
        EXPECT_EQ(control.Style & styles.Bits, styles.Bits);
    }
    // Holds for every kind, so a control that needs an extended style also needs a new field in
    // Row.
    EXPECT_EQ(control.ExStyle, 0u);
}

// Finds the control for a row of a table that does not follow template order. The first match wins
// and the pointer refers into the template's own list. In the tables that use this, ids do not
// repeat, and rows without an id differ in their text, so no two rows can find the same control;
// with the equal counts checked beforehand, every control is matched once.
const DialogControl* FindControl(const DialogTemplate& dialog, const Row& row) {
    for (const DialogControl& control : dialog.Controls) {
        // A row with an id is matched by the id alone, and any other difference is then reported
        // by ExpectControl. Without an id, class and text must agree, and an empty text brings in
        // X: Surface's frame is found as the textless static control at 135. A row with neither id
        // nor text must therefore state its X, as Open would be compared as -1.
        const bool same =
            row.Id >= 0 ? control.Id == row.Id
                        : control.Id < 0 && control.ClassName == ClassOf(row.Control) &&
                              control.Text == row.Text && (!row.Text.empty() || control.X == row.X);
        if (same)
            return &control;
    }
    // The caller reports this as a missing control.
    return nullptr;
}

// Runs each test below once per page, with the platform started and shut down around every single
// run, so no page is tested on windows left over from another.
class PageTemplates : public ::testing::TestWithParam<PageCase> {
  protected:
    // A fatal failure here makes GoogleTest skip the test body, so no window is created on a
    // platform that did not start. TearDown runs all the same.
    void SetUp() override { ASSERT_TRUE(InitializePlatform()); }
    // Runs after a failed test too. Local objects of the test body, such as the page's object, are
    // already destroyed by then. The shutdown comes last, so both resets still run with the
    // platform up.
    void TearDown() override {
        ResetEffectsState();
        ResetSceneState();
        ShutdownPlatform();
    }
};

// Reads the template as data and opens no window, so a failure here lies in the template or the
// table and not in the page's dialog procedure.
TEST_P(PageTemplates, MatchTheirTables) {
    const PageCase& c = GetParam();
    // Held by reference, since pointers into its control list are used in the loop below.
    const DialogTemplate& dialog = c.Template();
    EXPECT_EQ(dialog.Id, c.Id);
    EXPECT_EQ(dialog.Caption, c.Caption);
    EXPECT_EQ(dialog.Width, c.Width);
    EXPECT_EQ(dialog.Height, c.Height);
    // A pop-up with a caption and a modal frame, hidden until placed.
    EXPECT_EQ(dialog.Style, WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT);
    EXPECT_EQ(dialog.ExStyle, c.ExStyle);
    // Size and font name belong to the layout: Win32 measures dialog templates in units derived
    // from the font, so another font would move and scale every control even with all the numbers
    // below unchanged.
    EXPECT_EQ(dialog.FontSize, 8);
    EXPECT_EQ(dialog.FontName, "MS Sans Serif");
    // Has to stop the test, because the loop uses the row's index on the control list. The Bulge
    // table has 13 rows; with a template of 12 controls, the last round would read past the end.
    ASSERT_EQ(dialog.Controls.size(), c.Rows.size()) << "nothing the table does not name";
    for (std::size_t k = 0; k < c.Rows.size(); ++k) {
        const Row& row = c.Rows[k];
        // Puts the row's index, id and text in front of every failure in this round: the fifth row
        // of Bulge shows as "control 4 (-1 X)". For tables that are not in order, the index counts
        // rows and not places in the template.
        SCOPED_TRACE("control " + std::to_string(k) + " (" + std::to_string(row.Id) + " " +
                     std::string(row.Text) + ")");
        // Taking the control at the same index makes the order itself part of the test: two
        // swapped controls fail even if both are otherwise right. The order counts because a Win32
        // dialog moves the focus with the Tab key in template order. Tables looked up by
        // FindControl leave the order unchecked.
        const DialogControl* control = c.InOrder ? &dialog.Controls[k] : FindControl(dialog, row);
        // Guards the dereference below. It can fail only for a looked-up row, and it ends the
        // test, so the rows after a missing one are not compared in that run.
        ASSERT_TRUE(control) << "missing";
        ExpectControl(*control, row);
    }
}

// Opens the page on a fresh object and asks the trackbars themselves, because the range is no part
// of the template: it is there only once the page has been created. This is the one test that runs
// the dialog procedure.
TEST_P(PageTemplates, TheOpenedPageGivesEachTrackbarItsRange) {
    const PageCase& c = GetParam();
    // The cases with nullptr hold an empty function, which tests false here; calling it would
    // throw. For these pages the template is searched instead, and nothing is opened.
    if (!c.Object) {
        // A page whose table lists no trackbar has none.
        for (const DialogControl& control : c.Template().Controls)
            EXPECT_NE(control.ClassName, TrackbarClass) << control.Id;
        return;
    }
    // The object is owned here and outlives the page, which only gets a pointer to it and is
    // destroyed at the end of the test. It is deleted through its ParameterSet base, which
    // therefore needs a virtual destructor.
    const std::unique_ptr<ParameterSet> object = c.Object();
    // The cast goes sideways from one base of the object to another, so it has to be dynamic, and
    // it gives null for an object that is no SceneObject. A new case with an Object must use a
    // class that derives from both. The empty handle means the page is opened without a parent.
    const WindowHandle page =
        CreateDialogFromTemplate(c.Template(), WindowHandle{}, PageDialogProc,
                                 TreeDatumOf(dynamic_cast<SceneObject*>(object.get())));
    // Without a page there are no trackbars to ask, so the test ends here.
    ASSERT_TRUE(page);
    for (const Row& row : c.Rows) {
        // Skips every row that gives no range. Of the 13 Bulge rows only 1000, with 4000, and
        // 1008, with 2000, go on. A new trackbar row has to state its maximum to be checked here.
        if (row.RangeMax < 0)
            continue;
        // Looked up by id, so a trackbar with a range must have one. The table's order plays no
        // part in this test.
        const WindowHandle trackbar = GetDialogItem(page, row.Id);
        // The answer comes back from the control directly. Surface's 1032 must answer 1 here and
        // 64 below, the other trackbars 0 and their maximum.
        EXPECT_EQ(SendMessage(trackbar, TBM_GETRANGEMIN, 0, 0), row.RangeMin) << row.Id;
        // A Win32 trackbar starts out with a range of 0 to 100, and no row has 100 as its maximum,
        // so a page that forgets to set a range is caught by this line, not by the minimum.
        EXPECT_EQ(SendMessage(trackbar, TBM_GETRANGEMAX, 0, 0), row.RangeMax) << row.Id;
    }
    // Closed while the object still exists, as the object is destroyed only when the function
    // returns. The checks in the loop do not end the test, so this line is reached after a wrong
    // range too.
    DestroyWindowObject(page);
}

// The rows as each page's table lists them.
INSTANTIATE_TEST_SUITE_P(
    EveryPage, PageTemplates,
    ::testing::Values(PageCase{"SineCurve",
                               SineCurvePageTemplate,
                               113,
                               "Sine Curve Properties",
                               272,
                               101,
                               [] { return std::unique_ptr<ParameterSet>(new SineCurveEffect); },
                               {
                                   {1000, VTrack, "", 115, 40, 10, 55, 4000},
                                   {1001, Field, "", 20, 40, 25, 12},
                                   {1002, Field, "", 20, 55, 25, 12},
                                   {1003, Field, "", 20, 70, 25, 12},
                                   {-1, Label, "X", 5, 42, 13, 8},
                                   {1026, Pad, "", 55, 40, 55, 55},
                                   {-1, Label, "Y", 5, 57, 13, 8},
                                   {-1, Label, "Z", 5, 73, 13, 8},
                                   {1061, HTrack, "", 145, 20, 120, 10, 2000},
                                   {-1, Label, "Wavelength", 160, 7, 45, 8},
                                   {1013, Field, "", 210, 5, 25, 12},
                                   {1028, HTrack, "", 145, 50, 120, 10, 3600},
                                   {-1, Label, "Angle", 160, 37, 45, 8},
                                   {1029, Field, "", 210, 35, 25, 12},
                                   {-1, Frame, "", 135, 5, 1, 90},
                                   {1008, HTrack, "", 145, 80, 120, 10, 2000},
                                   {-1, Label, "Rate", 160, 67, 45, 8},
                                   {1009, Field, "", 210, 65, 25, 12},
                                   {1059, List, "", 35, 5, 90, 100},
                                   {-1, Label, "Method", 5, 7, 30, 8},
                               }},
                      PageCase{"Ripple",
                               RipplePageTemplate,
                               108,
                               "Ripple Properties",
                               272,
                               101,
                               [] { return std::unique_ptr<ParameterSet>(new RippleEffect); },
                               {
                                   {1000, VTrack, "", 115, 40, 10, 55, 4000},
                                   {1001, Field, "", 20, 40, 25, 12},
                                   {1002, Field, "", 20, 55, 25, 12},
                                   {1003, Field, "", 20, 70, 25, 12},
                                   {-1, Label, "X", 5, 42, 13, 8},
                                   {1026, Pad, "", 55, 40, 55, 55},
                                   {-1, Label, "Y", 5, 57, 13, 8},
                                   {-1, Label, "Z", 5, 73, 13, 8},
                                   {1061, HTrack, "", 145, 20, 120, 10, 2000},
                                   {-1, Label, "Wavelength", 160, 7, 45, 8},
                                   {1013, Field, "", 210, 5, 25, 12},
                                   {1010, HTrack, "", 145, 50, 120, 10, 2000},
                                   {-1, Label, "Rate of Falloff", 160, 37, 45, 8},
                                   {1011, Field, "", 210, 35, 25, 12},
                                   {-1, Frame, "", 135, 5, 1, 90},
                                   {1008, HTrack, "", 145, 80, 120, 10, 2000},
                                   {-1, Label, "Rate", 160, 67, 45, 8},
                                   {1009, Field, "", 210, 65, 25, 12},
                                   {1059, List, "", 35, 5, 90, 100},
                                   {-1, Label, "Method", 5, 7, 30, 8},
                               }},
                      PageCase{"Bulge",
                               BulgePageTemplate,
                               101,
                               "Bulge Properties",
                               147,
                               106,
                               [] { return std::unique_ptr<ParameterSet>(new BulgeEffect); },
                               {
                                   {1000, VTrack, "", 130, 25, 10, 55, 4000},
                                   {1001, Field, "", 35, 25, 25, 12},
                                   {1002, Field, "", 35, 40, 25, 12},
                                   {1003, Field, "", 35, 55, 25, 12},
                                   {-1, Label, "X", 5, 28, 25, 8},
                                   {1026, Pad, "", 70, 25, 55, 55},
                                   {-1, Label, "Y", 5, 42, 25, 8},
                                   {-1, Label, "Z", 5, 57, 25, 8},
                                   {1008, HTrack, "", 65, 91, 75, 10, 2000},
                                   {-1, Label, "Radius", 5, 92, 25, 8},
                                   {1009, Field, "", 35, 90, 25, 12},
                                   {1059, List, "", 35, 5, 105, 100},
                                   {-1, Label, "Method", 5, 7, 30, 8},
                               }},
                      PageCase{"Sphere",
                               SpherePageTemplate,
                               111,
                               "Sphere Properties",
                               157,
                               135,
                               [] { return std::unique_ptr<ParameterSet>(new SphereEffect); },
                               {
                                   {1000, VTrack, "", 140, 5, 10, 65, 4000},
                                   {1001, Field, "", 35, 5, 25, 12},
                                   {1002, Field, "", 35, 20, 25, 12},
                                   {1003, Field, "", 35, 35, 25, 12},
                                   {-1, Label, "X", 5, 5, 25, 8},
                                   {1026, Pad, "", 65, 5, 70, 65},
                                   {-1, Label, "Y", 5, 20, 25, 8},
                                   {-1, Label, "Z", 5, 36, 25, 8},
                                   {1008, HTrack, "", 65, 86, 85, 10, 2000},
                                   {-1, Label, "Radius", 5, 87, 25, 8},
                                   {1009, Field, "", 35, 85, 25, 12},
                                   {1028, HTrack, "", 65, 101, 85, 10, 2550},
                                   {-1, Label, "Angle", 5, 102, 25, 8},
                                   {1029, Field, "", 35, 100, 25, 12},
                                   {1060, Check, "Enabled", 59, 120, 39, 10},
                               }},
                      PageCase{"Twirl",
                               TwirlPageTemplate,
                               112,
                               "Curl Properties",
                               157,
                               116,
                               [] { return std::unique_ptr<ParameterSet>(new TwirlEffect); },
                               {
                                   {1000, VTrack, "", 140, 5, 10, 65, 4000},
                                   {1001, Field, "", 35, 5, 25, 12},
                                   {1002, Field, "", 35, 20, 25, 12},
                                   {1003, Field, "", 35, 35, 25, 12},
                                   {-1, Label, "X", 5, 5, 25, 8},
                                   {1026, Pad, "", 65, 5, 70, 65},
                                   {-1, Label, "Y", 5, 20, 25, 8},
                                   {-1, Label, "Z", 5, 36, 25, 8},
                                   {1008, HTrack, "", 65, 86, 85, 10, 5000},
                                   {-1, Label, "Falloff", 5, 87, 25, 8},
                                   {1009, Field, "", 35, 85, 25, 12},
                                   {1028, HTrack, "", 65, 101, 85, 10, 7200},
                                   {-1, Label, "Angle", 5, 102, 25, 8},
                                   {1029, Field, "", 35, 100, 25, 12},
                               }},
                      PageCase{"HeightMap",
                               HeightMapPageTemplate,
                               116,
                               "Bulge Properties",
                               147,
                               106,
                               [] { return std::unique_ptr<ParameterSet>(new HeightMapEffect); },
                               {
                                   {1059, List, "", 35, 5, 105, 100},
                                   {-1, Label, "Method", 5, 7, 30, 8},
                                   {1060, List, "", 35, 20, 105, 100},
                                   {-1, Label, "Texture", 5, 22, 30, 8},
                                   {1001, Field, "", 35, 45, 25, 12},
                                   {1002, Field, "", 35, 60, 25, 12},
                                   {1003, Field, "", 35, 74, 25, 12},
                                   {-1, Label, "X", 5, 48, 25, 8},
                                   {-1, Label, "Y", 5, 62, 25, 8},
                                   {-1, Label, "Z", 5, 77, 25, 8},
                                   {1026, Pad, "", 70, 45, 55, 55},
                                   {1000, VTrack, "", 130, 45, 10, 55, 4000},
                               }},
                      PageCase{"MidiEffect",
                               MidiEffectPageTemplate,
                               110,
                               "Midi Properties",
                               137,
                               111,
                               [] { return std::unique_ptr<ParameterSet>(new MidiEffect); },
                               {
                                   {1066, List, "", 35, 5, 95, 100},
                                   {-1, Label, "Type", 5, 7, 30, 8},
                                   {1058, SortedList, "", 35, 20, 95, 64},
                                   {-1, Label, "Input", 5, 22, 30, 8},
                                   {-1, Frame, "", 5, 40, 125, 1},
                                   {1011, Field, "", 35, 50, 25, 12},
                                   {1010, HTrack, "", 65, 51, 65, 10, 4000},
                                   {-1, Label, "Falloff", 5, 52, 30, 8},
                                   {1014, Field, "", 35, 65, 25, 12},
                                   {1012, HTrack, "", 65, 66, 65, 10, 2000},
                                   {-1, Label, "Height", 5, 68, 30, 8},
                                   {1013, Field, "", 35, 80, 25, 12},
                                   {1061, HTrack, "", 65, 81, 65, 10, 2000},
                                   {-1, Label, "Length", 5, 82, 30, 8},
                                   {1009, Field, "", 35, 95, 25, 12},
                                   {1008, HTrack, "", 65, 96, 65, 10, 2000},
                                   {-1, Label, "Rate", 5, 98, 30, 8},
                               }},
                      PageCase{"Surface",
                               SurfacePageTemplate,
                               104,
                               "Surface Properties",
                               302,
                               122,
                               [] { return std::unique_ptr<ParameterSet>(new Surface); },
                               {
                                   {1027, VTrack, "", 115, 5, 10, 55, 4000},
                                   {1001, Field, "", 20, 5, 25, 12},
                                   {1002, Field, "", 20, 20, 25, 12},
                                   {1003, Field, "", 20, 35, 25, 12},
                                   {1026, Pad, "", 55, 5, 55, 55},
                                   {1028, HTrack, "", 50, 71, 80, 10, 3600},
                                   {1010, HTrack, "", 50, 86, 80, 10, 3600},
                                   {1012, HTrack, "", 50, 101, 80, 10, 3600},
                                   {1029, Field, "", 20, 70, 25, 12},
                                   {1011, Field, "", 20, 85, 25, 12},
                                   {1013, Field, "", 20, 100, 25, 12},
                                   {1038, List, "", 195, 5, 100, 55},
                                   {-1, Frame, "", 135, 5, 1, 105},
                                   {1039, List, "", 195, 20, 100, 55},
                                   {1030, HTrack, "", 225, 41, 70, 10, 1000},
                                   {1031, Field, "", 195, 40, 25, 12},
                                   {1032, HTrack, "", 225, 56, 70, 10, 64, 1},
                                   {1033, WholeField, "", 195, 55, 25, 12},
                                   {-1, Label, "X", 5, Open, 13, Open},
                                   {-1, Label, "Y", 5, Open, 13, Open},
                                   {-1, Label, "Z", 5, Open, 13, Open},
                                   {-1, Label, "A", 5, Open, 15, Open},
                                   {-1, Label, "B", 5, Open, 15, Open},
                                   {-1, Label, "C", 5, Open, 15, Open},
                                   {-1, Label, "Front Texture", 145, Open, 45, Open},
                                   {-1, Label, "Back Texture", 145, Open, 45, Open},
                                   {-1, Label, "Transparency", 145, Open, 45, Open},
                                   {-1, Label, "Detail Level", 145, Open, 45, Open},
                               },
                               false},
                      PageCase{"Move",
                               MovePageTemplate,
                               117,
                               "Move Properties",
                               167,
                               95,
                               [] { return std::unique_ptr<ParameterSet>(new MoveModifier); },
                               {
                                   {1065, ParameterList, "", 50, 70, 110, 70},
                                   {-1, Label, "Parameter:", Open, Open, Open, Open},
                                   {1067, Field, "", 134, 10, 25, 12},
                                   {-1, Label, "Minimum", Open, Open, Open, Open},
                                   {1001, Field, "", 134, 25, 25, 12},
                                   {-1, Label, "Maximum", Open, Open, Open, Open},
                                   {1063, LeftCheck, "Oscillate", 25, 25, 50, 10},
                                   {-1, Frame, "", 90, 5, 1, 35},
                                   {1008, HTrack, "", 65, 46, 95, 10, 2000},
                                   {1009, Field, "", 35, 45, 25, 12},
                                   {-1, Label, "Rate", Open, Open, Open, Open},
                               },
                               false},
                      PageCase{"Orbit",
                               OrbitPageTemplate,
                               109,
                               "Orbit Properties",
                               127,
                               87,
                               [] { return std::unique_ptr<ParameterSet>(new OrbitModifier); },
                               {
                                   {1001, Field, "", 31, 5, 25, 12},
                                   {-1, Label, "X", Open, Open, Open, Open},
                                   {1003, Field, "", 31, 20, 25, 12},
                                   {-1, Label, "Z", Open, Open, Open, Open},
                                   {1026, Pad, "", 65, 5, 55, 55},
                                   {1012, HTrack, "", 61, 71, 59, 10, 2000},
                                   {1013, Field, "", 31, 70, 25, 12},
                                   {-1, Label, "Speed", Open, Open, Open, Open},
                               },
                               false},
                      PageCase{"Frequency",
                               FrequencyPageTemplate,
                               118,
                               "Midi Properties",
                               162,
                               71,
                               nullptr,
                               {
                                   {1058, List, "", 45, 5, 110, 70},
                                   {-1, Label, "Input:", Open, Open, Open, Open},
                                   {1065, ParameterList, "", 45, 20, 110, 70},
                                   {-1, Label, "Parameter:", Open, Open, Open, Open},
                                   {1013, Field, "", 45, 36, 25, 12},
                                   {-1, Label, "Low Freq:", Open, Open, Open, Open},
                                   {1014, Field, "", 45, 52, 25, 12},
                                   {-1, Label, "High Freq:", Open, Open, Open, Open},
                                   {1015, Field, "", 130, 36, 25, 12},
                                   {-1, Label, "Low Param:", Open, Open, Open, Open},
                                   {1017, Field, "", 130, 50, 25, 12},
                                   {-1, Label, "High Param:", Open, Open, Open, Open},
                               },
                               false},
                      // The page's table calls the two note fields whole-number fields; the
                      // template gives them the plain number style, and the page reads the
                      // digits itself. They are typed here as the template has them.
                      PageCase{"MidiModifier",
                               MidiModifierPageTemplate,
                               103,
                               "Midi Properties",
                               162,
                               71,
                               nullptr,
                               {
                                   {1058, List, "", 45, 5, 110, 70},
                                   {-1, Label, "Input:", Open, Open, Open, Open},
                                   {1065, ParameterList, "", 45, 20, 110, 70},
                                   {-1, Label, "Parameter:", Open, Open, Open, Open},
                                   {1013, Field, "", 45, 36, 25, 12},
                                   {-1, Label, "Low Note:", Open, Open, Open, Open},
                                   {1014, Field, "", 45, 52, 25, 12},
                                   {-1, Label, "High Note:", Open, Open, Open, Open},
                                   {1015, Field, "", 130, 36, 25, 12},
                                   {-1, Label, "Low Param:", Open, Open, Open, Open},
                                   {1017, Field, "", 130, 50, 25, 12},
                                   {-1, Label, "High Param:", Open, Open, Open, Open},
                               },
                               false},
                      // Not an object's page: no extended style.
                      PageCase{"Texture",
                               TexturePageTemplate,
                               107,
                               "Texture Properties",
                               187,
                               106,
                               nullptr,
                               {
                                   {1034, Push, "Load from Clipboard", 100, 5, 80, 15},
                                   {1035, Push, "Load from File...", 100, 21, 80, 15},
                                   {1036, Push, "Unload", 100, 37, 80, 15},
                                   {1042, SortedListBox, "", 5, 5, 90, 95},
                                   {1043, Edit, "", 110, 75, 60, 12},
                                   {-1, CentredText, "Static", 110, 90, 60, 8},
                                   {-1, Group, "Details", 100, 60, 80, 40},
                               },
                               true,
                               0},
                      PageCase{"WaveSources",
                               WaveSourcesPageTemplate,
                               119,
                               "Wave Sources",
                               187,
                               106,
                               nullptr,
                               {
                                   {1042, SortedListBox, "", 5, 5, 90, 95},
                                   {-1, Group, "Details", 100, 5, 80, 95},
                                   {1063, Check, "Enabled", 110, 20, 60, 10},
                                   {-1, Label, "Pitch:", 110, 37, 60, 8},
                                   {1101, List, "", 110, 47, 60, 40},
                               }},
                      PageCase{"MidiSources",
                               MidiSourcesPageTemplate,
                               115,
                               "Midi Sources",
                               187,
                               106,
                               nullptr,
                               {
                                   {1042, SortedListBox, "", 5, 5, 90, 95},
                                   {-1, Group, "Details", 100, 5, 80, 95},
                                   {1063, Check, "Enabled", 110, 20, 60, 10},
                               }}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
