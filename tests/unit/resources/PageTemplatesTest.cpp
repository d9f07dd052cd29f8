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
#include "platform/Dialog.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "resources/BulgePageTemplate.h"
#include "resources/HeightMapPageTemplate.h"
#include "resources/MidiEffectPageTemplate.h"
#include "resources/RipplePageTemplate.h"
#include "resources/SineCurvePageTemplate.h"
#include "resources/SpherePageTemplate.h"
#include "resources/TwirlPageTemplate.h"
#include "scene/PageDialogProc.h"
#include "scene/SceneState.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace platform;

// The control kinds of the pages' tables.
enum Kind { Field, VTrack, HTrack, Label, Pad, Frame, List, SortedList, Check };

std::string_view ClassOf(Kind kind) {
    switch (kind) {
    case Field:
        return "Edit";
    case VTrack:
    case HTrack:
        return "msctls_trackbar32";
    case Label:
    case Pad:
    case Frame:
        return "Static";
    case List:
    case SortedList:
        return "ComboBox";
    case Check:
        return "Button";
    }
    return "";
}

// Fields, trackbars, lists and check boxes are tab stops; labels centred.
std::uint32_t StyleOf(Kind kind) {
    switch (kind) {
    case Field:
        return WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
    case VTrack:
        return WS_TABSTOP | TBS_VERT | TBS_BOTH | TBS_NOTICKS;
    case HTrack:
        return WS_TABSTOP | TBS_HORZ | TBS_BOTH | TBS_NOTICKS;
    case Label:
        return SS_CENTER;
    case Pad:
    case Frame:
        return SS_BLACKFRAME | SS_SUNKEN;
    case List:
        return WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
    case SortedList:
        return WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_SORT;
    case Check:
        return WS_TABSTOP | BS_AUTOCHECKBOX;
    }
    return 0;
}

struct Row {
    int Id;
    Kind Control;
    std::string_view Text;
    int X, Y, Width, Height;
    // The trackbar's maximum (its minimum is 0); -1 for other controls.
    int RangeMax = -1;
};

struct PageCase {
    const char* Name;
    const DialogTemplate& (*Template)();
    int Id;
    std::string_view Caption;
    int Width, Height;
    // The object whose page this is, for the ranges its page sets.
    std::function<std::unique_ptr<ParameterSet>()> Object;
    std::vector<Row> Rows;
};
// Test names and messages show the case by its name.
void PrintTo(const PageCase& c, std::ostream* os) {
    *os << c.Name;
}

class PageTemplates : public ::testing::TestWithParam<PageCase> {
  protected:
    void SetUp() override { ASSERT_TRUE(InitializePlatform()); }
    void TearDown() override {
        ResetEffectsState();
        ResetSceneState();
        ShutdownPlatform();
    }
};

TEST_P(PageTemplates, MatchTheirTables) {
    const PageCase& c = GetParam();
    const DialogTemplate& dialog = c.Template();
    EXPECT_EQ(dialog.Id, c.Id);
    EXPECT_EQ(dialog.Caption, c.Caption);
    EXPECT_EQ(dialog.Width, c.Width);
    EXPECT_EQ(dialog.Height, c.Height);
    // A pop-up with a caption and a modal frame, hidden until placed.
    EXPECT_EQ(dialog.Style, WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT);
    EXPECT_EQ(dialog.ExStyle, WS_EX_CONTROLPARENT);
    EXPECT_EQ(dialog.FontSize, 8);
    EXPECT_EQ(dialog.FontName, "MS Sans Serif");
    ASSERT_EQ(dialog.Controls.size(), c.Rows.size());
    for (std::size_t k = 0; k < c.Rows.size(); ++k) {
        const Row& row = c.Rows[k];
        const DialogControl& control = dialog.Controls[k];
        SCOPED_TRACE("control " + std::to_string(k) + " (" + std::to_string(row.Id) + " " +
                     std::string(row.Text) + ")");
        EXPECT_EQ(control.Id, row.Id);
        EXPECT_EQ(control.ClassName, ClassOf(row.Control));
        EXPECT_EQ(control.Text, row.Text);
        EXPECT_EQ(control.X, row.X);
        EXPECT_EQ(control.Y, row.Y);
        EXPECT_EQ(control.Width, row.Width);
        EXPECT_EQ(control.Height, row.Height);
        EXPECT_EQ(control.Style, StyleOf(row.Control));
        EXPECT_EQ(control.ExStyle, 0u);
    }
}

TEST_P(PageTemplates, TheOpenedPageGivesEachTrackbarItsRange) {
    const PageCase& c = GetParam();
    const std::unique_ptr<ParameterSet> object = c.Object();
    const WindowHandle page =
        CreateDialogFromTemplate(c.Template(), WindowHandle{}, PageDialogProc,
                                 TreeDatumOf(dynamic_cast<SceneObject*>(object.get())));
    ASSERT_TRUE(page);
    for (const Row& row : c.Rows) {
        if (row.RangeMax < 0)
            continue;
        const WindowHandle trackbar = GetDialogItem(page, row.Id);
        EXPECT_EQ(SendMessage(trackbar, TBM_GETRANGEMIN, 0, 0), 0) << row.Id;
        EXPECT_EQ(SendMessage(trackbar, TBM_GETRANGEMAX, 0, 0), row.RangeMax) << row.Id;
    }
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
                               }}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
