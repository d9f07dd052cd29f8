// A tree view and a drop-down list with more items than they show, on the
// desktop backend: the wheel and the scroll bar move the rows, a changed
// selection is scrolled into view, and a click picks the item drawn where it
// lands.
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "platform/desktop/ControlGeometry.h"
#include "platform/desktop/ScrollView.h"
#include "platform/desktop/views/Views.h"
#include "tests/desktop/BackendLoop.h"
#include "tests/desktop/DesktopHarness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace desktop_tests {
namespace {

using namespace platform;

// Creates the dialog inside the test process and sends it real mouse and key input through
// xdotool. Because the window belongs to this process, nothing is handled unless the test pumps
// the loop, so input goes through Xdotool, which pumps after each command. Scroll positions are
// not read directly: a test clicks a visible row and derives the position from the item that
// becomes selected. SetUp measures the tree once, and the row and arrow coordinates rest on that
// measurement, so the dialog must stay where it was created.
constexpr int TreeId = 200;
constexpr int ComboId = 201;
constexpr int ComboEntries = 20;
constexpr int ItemCount = 30;

// Handles of the tree's items in insertion order, so that a handle's place here is its item
// number.
std::vector<TreeItem> Items;

LResult ScrollDialogProc(WindowHandle dialog, Message message, WParam, LParam) {
    if (message != WM_INITDIALOG)
        return 0;
    WindowHandle tree = GetDialogItem(dialog, TreeId);
    // The vector outlives a single dialog; handles from an earlier test's tree must not stay in
    // front of the new ones.
    Items.clear();
    for (int i = 0; i < ItemCount; ++i)
        Items.push_back(
            TreeInsertItem(tree, TVI_ROOT, TVI_LAST, "Item " + std::to_string(i), i, 0));
    WindowHandle combo = GetDialogItem(dialog, ComboId);
    for (int i = 0; i < ComboEntries; ++i)
        ComboAddString(combo, "Entry " + std::to_string(i));
    return 1;
}

const DialogTemplate& ScrollTemplate() {
    static const DialogTemplate t{
        .Id = 901,
        .Caption = "Scroll Test",
        .Style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_ABSALIGN,
        .X = 10,
        .Y = 10,
        .Width = 240,
        .Height = 120,
        .Controls =
            {
                {TreeViewClass, TreeId, "", 5, 5, 100, 100,
                 WS_BORDER | WS_TABSTOP | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS},
                {ComboBoxClass, ComboId, "", 120, 5, 100, 80,
                 WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST},
            },
    };
    return t;
}

class ScrollTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!RequireDisplay())
            return;
        ASSERT_TRUE(InitializePlatform()) << PlatformStartError();
        Dialog = CreateDialogFromTemplate(ScrollTemplate(), WindowHandle{}, ScrollDialogProc, 0);
        ASSERT_TRUE(Dialog);
        Tree = GetDialogItem(Dialog, TreeId);
        ASSERT_TRUE(PumpFor([&] { return !FindWindows(getpid(), "^Scroll Test$").empty(); }, 5000));
        XWindow = FindWindows(getpid(), "^Scroll Test$").front();
        // The condition is never true, so this is a plain wait of 300 ms during which the window's
        // events are handled.
        PumpFor([] { return false; }, 300);
        Rect r = GetWindowRect(Tree);
        // Screen coordinates two pixels inside the control's edges; xdotool's mousemove takes them
        // as they are, without --window.
        Inner = Rect{r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2};
        // Integer division drops a partly shown row, so Visible - 1 is the last row shown in full.
        Visible = Inner.Height() / desktop::ListRowHeight();
        // If every item fitted, there would be nothing to scroll.
        ASSERT_LT(Visible, ItemCount);
    }
    void TearDown() override { ShutdownPlatform(); }

    // Runs an xdotool command while the loop keeps handling what it causes.
    void Xdotool(const std::string& arguments) {
        ASSERT_TRUE(RunCommand("xdotool " + arguments));
        PumpFor([] { return false; }, 250);
    }
    // The middle of the text of the visible row (0 at the top), on screen.
    std::string RowAt(int row) const {
        int y = Inner.Top + row * desktop::ListRowHeight() + desktop::ListRowHeight() / 2;
        return std::to_string(Inner.Left + 40) + " " + std::to_string(y);
    }
    // Half a bar's width in from the right and bottom edges: with a bar 16 pixels wide, the point
    // lies 8 pixels from both.
    std::string DownArrow() const {
        int half = desktop::ScrollBarWidth() / 2;
        return std::to_string(Inner.Right - half) + " " + std::to_string(Inner.Bottom - half);
    }
    // Finds the selection by comparing handles and gives -1 if it is none of the inserted items.
    int SelectedIndex() const {
        TreeItem selected = TreeGetSelection(Tree);
        for (int i = 0; i < ItemCount; ++i)
            if (Items[static_cast<std::size_t>(i)] == selected)
                return i;
        return -1;
    }
    void ClickRow(int row) { Xdotool("mousemove " + RowAt(row) + " click 1"); }

    WindowHandle Dialog{};
    WindowHandle Tree{};
    std::string XWindow;
    Rect Inner;
    int Visible = 0;
};

TEST_F(ScrollTest, TheWheelScrollsThreeRowsANotchAndLeavesTheSelection) {
    if (HasFatalFailure() || IsSkipped())
        return;
    ClickRow(0);
    ASSERT_EQ(SelectedIndex(), 0);
    // Button 5 is the wheel turned down. Three notches of three rows bring item 9 to the top,
    // which needs at least nine rows out of sight below, so the tree may show at most 21 of its
    // 30.
    Xdotool("mousemove " + RowAt(2) + " click --repeat 3 --delay 60 5");
    EXPECT_EQ(SelectedIndex(), 0) << "the wheel changed the selection";
    // Button 4 turns the wheel up one notch with the pointer still over the tree, so the top row
    // goes from item 9 back to item 6, which the next click selects.
    Xdotool("click 4");
    ClickRow(0);
    EXPECT_EQ(SelectedIndex(), 6);
}

TEST_F(ScrollTest, TheScrollBarsDownArrowMovesOneRow) {
    if (HasFatalFailure() || IsSkipped())
        return;
    Xdotool("mousemove " + DownArrow() + " click --repeat 2 --delay 150 1");
    ClickRow(Visible - 1);
    // Two presses put item 2 on the top row, so the last full row holds item 2 + Visible - 1; with
    // 12 visible rows that is item 13.
    EXPECT_EQ(SelectedIndex(), 2 + Visible - 1);
}

TEST_F(ScrollTest, TheSelectionMovedByKeysIsScrolledIntoView) {
    if (HasFatalFailure() || IsSkipped())
        return;
    ClickRow(0);
    // The lambda is called on the spot and yields "Down " fifteen times, so a single xdotool
    // command moves the selection from item 0 to item 15.
    Xdotool("windowfocus --sync " + XWindow + " key --delay 30 " + [] {
        std::string keys;
        for (int i = 0; i < 15; ++i)
            keys += "Down ";
        return keys;
    }());
    ASSERT_EQ(SelectedIndex(), 15);
    // The view followed just far enough: item 15 is on the last row.
    ClickRow(Visible - 1);
    EXPECT_EQ(SelectedIndex(), 15);
    ClickRow(0);
    // With item 15 on the last row, the top row holds the item Visible - 1 before it: item 4 if 12
    // rows are visible. This works only if fewer than 16 rows fit, as otherwise nothing would have
    // scrolled.
    EXPECT_EQ(SelectedIndex(), 15 - Visible + 1);
}

// The open list of 20 entries shows six; the wheel brings the others up, and
// a list opened again starts at its selection.
TEST_F(ScrollTest, ADropDownListScrollsByTheWheel) {
    if (HasFatalFailure() || IsSkipped())
        return;
    WindowHandle combo = GetDialogItem(Dialog, ComboId);
    Rect box = GetWindowRect(combo);
    int row = desktop::ComboRowHeight();
    // Screen point in the middle of a row of the open list, which begins one pixel below the
    // closed box. With rows 20 pixels high, row 2 lies at box.Bottom + 1 + 40 + 10.
    auto listRow = [&](int visibleRow) {
        return std::to_string(box.Left + 30) + " " +
               std::to_string(box.Bottom + 1 + visibleRow * row + row / 2);
    };
    std::string boxCentre =
        std::to_string(box.Left + 30) + " " + std::to_string((box.Top + box.Bottom) / 2);
    Xdotool("mousemove " + boxCentre + " click 1");
    ASSERT_TRUE(ComboIsDropped(combo));
    Xdotool("mousemove " + listRow(2) + " click --repeat 3 --delay 60 5");
    Xdotool("click 4");
    ASSERT_TRUE(ComboIsDropped(combo)) << "the wheel closed the list";
    Xdotool("mousemove " + listRow(0) + " click 1");
    EXPECT_FALSE(ComboIsDropped(combo));
    // Three notches down and one up at three entries each leave entry 6 on top: 9 - 3 = 6. The
    // list can scroll as far as entry 14, so neither end cuts the movement short.
    EXPECT_EQ(ComboGetCurSel(combo), 6);
    Xdotool("mousemove " + boxCentre + " click 1");
    ASSERT_TRUE(ComboIsDropped(combo));
    // Entry 6 is on the last of the six rows now.
    Xdotool("mousemove " + listRow(0) + " click 1");
    // Six rows ending with entry 6 begin with entry 1. Had the list kept its old scroll position,
    // this click would have picked entry 6 again.
    EXPECT_EQ(ComboGetCurSel(combo), 1);
}

} // namespace
} // namespace desktop_tests
