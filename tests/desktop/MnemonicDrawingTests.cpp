// How a label with a mnemonic looks on the screen: the text without its
// ampersand, exactly where the same text without a mnemonic is drawn, with a
// line under the mnemonic's letter and nowhere else. Each kind of labelled
// control is drawn three times side by side ("&Mix", "Mi&x" and "Mix") and the
// screenshot's columns compared.
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "platform/WindowSystem.h"
#include "platform/desktop/ControlGeometry.h"
#include "platform/desktop/DialogPainter.h"
#include "platform/desktop/NativeWindows.h"
#include "tests/desktop/BackendLoop.h"
#include "tests/desktop/DesktopHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <unistd.h>

namespace desktop_tests {
namespace {

using namespace platform;

constexpr int FirstId = 200;
constexpr int Columns = 3;
// The three labels of each row, left to right; the last is the plain text the
// others are compared with.
constexpr const char* Labels[Columns] = {"&Mix", "Mi&x", "Mix"};

struct Row {
    const char* Kind;
    std::string_view Class;
    std::uint32_t Style;
    int Y, Height;
};
const Row Rows[] = {
    {"push button", ButtonClass, BS_PUSHBUTTON, 5, 15},
    {"check box", ButtonClass, BS_AUTOCHECKBOX, 25, 12},
    {"group box", ButtonClass, BS_GROUPBOX, 42, 22},
    {"static", StaticClass, SS_LEFT, 70, 10},
    {"centred static", StaticClass, SS_CENTER, 84, 10},
};
constexpr int RowCount = static_cast<int>(std::size(Rows));

int IdOf(int row, int column) {
    return FirstId + row * Columns + column;
}

LResult QuietDialogProc(WindowHandle, Message message, WParam, LParam) {
    return message == WM_INITDIALOG ? 1 : 0;
}

const DialogTemplate& LabelTemplate() {
    static const DialogTemplate t = [] {
        DialogTemplate made{
            .Id = 901,
            .Caption = "Mnemonic Test",
            .Style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_ABSALIGN,
            .X = 10,
            .Y = 10,
            .Width = 240,
            .Height = 115,
            .Controls = {},
        };
        // The focus goes to this field, so no labelled control draws a focus
        // frame the others lack.
        made.Controls.push_back({EditClass, 300, "", 5, 100, 50, 12, WS_TABSTOP | WS_BORDER});
        for (int row = 0; row < RowCount; ++row)
            for (int column = 0; column < Columns; ++column)
                made.Controls.push_back({Rows[row].Class, IdOf(row, column), Labels[column],
                                         5 + 80 * column, Rows[row].Y, 70, Rows[row].Height,
                                         Rows[row].Style});
        return made;
    }();
    return t;
}

// The pixels where two equally large areas of a screenshot differ, as the
// rows and columns they span (relative to the areas' corner).
struct Difference {
    int Count = 0;
    int Top = 1 << 30, Bottom = -1, Left = 1 << 30, Right = -1;
};

Difference Compare(const Picture& shot, Point first, Point second, int width, int height) {
    Difference d;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned char* a =
                &shot.Rgb[3 * (static_cast<std::size_t>(first.Y + y) * shot.Width + first.X + x)];
            const unsigned char* b =
                &shot.Rgb[3 * (static_cast<std::size_t>(second.Y + y) * shot.Width + second.X + x)];
            bool differs = false;
            for (int c = 0; c < 3; ++c)
                differs = differs || std::abs(a[c] - b[c]) > ChannelTolerance;
            if (!differs)
                continue;
            ++d.Count;
            d.Top = std::min(d.Top, y);
            d.Bottom = std::max(d.Bottom, y);
            d.Left = std::min(d.Left, x);
            d.Right = std::max(d.Right, x);
        }
    return d;
}

class MnemonicDrawingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!RequireDisplay())
            return;
        ASSERT_TRUE(InitializePlatform()) << PlatformStartError();
        Dialog = CreateDialogFromTemplate(LabelTemplate(), WindowHandle{}, QuietDialogProc, 0);
        ASSERT_TRUE(Dialog);
        ASSERT_TRUE(
            PumpFor([&] { return !FindWindows(getpid(), "^Mnemonic Test$").empty(); }, 5000));
        XWindow = FindWindows(getpid(), "^Mnemonic Test$").front();
        PumpFor([] { return false; }, 300);
    }
    void TearDown() override { ShutdownPlatform(); }

    // The control's corner in the window's client area.
    Point CornerOf(int id) const {
        Rect r = GetWindowRect(GetDialogItem(Dialog, id));
        Point client = ClientToScreen(Dialog, Point{0, 0});
        return Point{r.Left - client.X, r.Top - client.Y};
    }

    WindowHandle Dialog{};
    std::string XWindow;
};

TEST_F(MnemonicDrawingTest, ALabelIsItsTextWithALineUnderTheMnemonicsLetterOnly) {
    if (HasFatalFailure() || IsSkipped())
        return;
    desktop::NativeWindow* native = desktop::FindNative(Dialog);
    ASSERT_TRUE(native);
    ImFont* font = desktop::FontOf(*native);
    ASSERT_TRUE(font);
    const int widthOfM = static_cast<int>(desktop::TextWidth(font, "M"));
    const int widthOfX = static_cast<int>(desktop::TextWidth(font, "x"));
    const int widthOfMi = static_cast<int>(desktop::TextWidth(font, "Mi"));
    std::optional<Picture> shot = CaptureWindow(XWindow);
    ASSERT_TRUE(shot);
    for (int row = 0; row < RowCount; ++row) {
        SCOPED_TRACE(Rows[row].Kind);
        Rect r = GetWindowRect(GetDialogItem(Dialog, IdOf(row, 0)));
        const Point plain = CornerOf(IdOf(row, 2));
        Difference under[2];
        for (int column = 0; column < 2; ++column) {
            under[column] =
                Compare(*shot, CornerOf(IdOf(row, column)), plain, r.Width(), r.Height());
            const Difference& d = under[column];
            SCOPED_TRACE(Labels[column]);
            ASSERT_GT(d.Count, 0) << "no line under the letter";
            // One line of one pixel, as wide as its letter; an ampersand
            // drawn, or the text moved, differs on many rows.
            EXPECT_EQ(d.Top, d.Bottom) << "rows " << d.Top << " to " << d.Bottom;
            const int letter = column == 0 ? widthOfM : widthOfX;
            EXPECT_NEAR(d.Right - d.Left + 1, letter, 2);
        }
        // The line of "Mi&x" lies under the third letter, "Mi" to the right of
        // that of "&Mix", on the same row.
        EXPECT_EQ(under[0].Top, under[1].Top);
        EXPECT_NEAR(under[1].Left - under[0].Left, widthOfMi, 2);
    }
}

} // namespace
} // namespace desktop_tests
