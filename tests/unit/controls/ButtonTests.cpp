// Buttons and statics: clicks by function and by mouse, check state, images.
#include "ControlsFixture.h"

#include "platform/Image.h"

namespace controls_test {
namespace {

using ButtonTest = ControlsTest;

// The push button is clicked once and the check box twice, so three clicks are expected in that
// order. CheckedSeen is the box's state while the parent is being told, so it must be true for the
// first tick and false for the second; a box that toggled after notifying would give the reverse.
TEST_F(ButtonTest, ClickSendsClickedAndAnAutoCheckBoxTogglesFirst) {
    ClickButton(Item(PushId));
    ClickButton(Item(CheckId));
    ClickButton(Item(CheckId));
    std::vector<Event> commands = EventsOf(WM_COMMAND);
    std::vector<Event> clicks;
    // Only BN_CLICKED is kept, so other command codes cannot shift the indexes checked below.
    for (const Event& e : commands)
        if (e.Code == BN_CLICKED)
            clicks.push_back(e);
    // This has to stop the test on failure, as the lines below index up to clicks[2].
    ASSERT_EQ(clicks.size(), 3u);
    EXPECT_EQ(clicks[0].ControlId, PushId);
    EXPECT_EQ(clicks[0].Control, Item(PushId));
    EXPECT_TRUE(clicks[1].CheckedSeen) << "the box is ticked before its parent hears of it";
    EXPECT_FALSE(clicks[2].CheckedSeen);
    EXPECT_FALSE(ButtonIsChecked(Item(CheckId)));
}

// Setting the check from code must stay silent, unlike a click. The push button has no check state
// to hold, so setting it has no effect and it still reads as unchecked.
TEST_F(ButtonTest, SettingTheCheckSendsNothing) {
    ButtonSetCheck(Item(CheckId), true);
    EXPECT_TRUE(ButtonIsChecked(Item(CheckId)));
    ButtonSetCheck(Item(PushId), true);
    EXPECT_FALSE(ButtonIsChecked(Item(PushId)));
    EXPECT_TRUE(Events().empty());
}

// BM_SETIMAGE returns the handle it replaces: 0 for the first image, as the button starts without
// one, then the first handle for the second. Only handles are compared, so the pixel colours do
// not matter.
TEST_F(ButtonTest, SetImageAnswersThePreviousImage) {
    ImageHandle first = CreateImage(1, 1, {0, 0, 0, 255});
    ImageHandle second = CreateImage(1, 1, {255, 0, 0, 255});
    EXPECT_EQ(SendMessage(Item(PushId), BM_SETIMAGE, IMAGE_BITMAP, first), 0);
    EXPECT_EQ(SendMessage(Item(PushId), BM_SETIMAGE, IMAGE_BITMAP, second),
              static_cast<LResult>(first));
    EXPECT_EQ(SendMessage(Item(PushId), BM_GETIMAGE, IMAGE_BITMAP, 0),
              static_cast<LResult>(second));
}

// The whole list of codes is compared, so a second BN_CLICKED or any other notification from the
// box would fail here too.
TEST_F(ButtonTest, BmClickActsAsAClick) {
    SendMessage(Item(CheckId), BM_CLICK, 0, 0);
    EXPECT_TRUE(ButtonIsChecked(Item(CheckId)));
    EXPECT_EQ(CodesFrom(CheckId), std::vector<std::uint32_t>{BN_CLICKED});
}

// Each control is blocked in a different way, one disabled and one hidden. The disabled button
// must also refuse BM_CLICK, which does not go through ClickButton. The event list is not cleared
// after the setup calls, so those must send nothing either.
TEST_F(ButtonTest, DisabledOrHiddenButtonsIgnoreClicks) {
    EnableWindow(Item(PushId), false);
    ShowWindow(Item(CheckId), SW_HIDE);
    ClickButton(Item(PushId));
    ClickButton(Item(CheckId));
    SendMessage(Item(PushId), BM_CLICK, 0, 0);
    EXPECT_FALSE(ButtonIsChecked(Item(CheckId)));
    EXPECT_TRUE(Events().empty());
}

// The button itself stays enabled here; the state of the window that holds it is enough to block
// the click. The events are cleared after the dialog is disabled, so that only the click is
// judged.
TEST_F(ButtonTest, ButtonsInADisabledWindowIgnoreClicks) {
    EnableWindow(Dialog, false);
    Events().clear();
    ClickButton(Item(PushId));
    EXPECT_TRUE(Events().empty());
}

// The press alone moves the focus but sends no command. The command follows on release, with the
// pointer still over the button.
TEST_F(ButtonTest, MouseClickOnAPushButtonClicksOnRelease) {
    Point centre = CentreOf(PushId);
    MouseDown(centre, MouseButton::Left);
    EXPECT_TRUE(EventsOf(WM_COMMAND, PushId).empty()) << "nothing until the button comes up";
    EXPECT_EQ(GetFocus(), Item(PushId));
    MouseUp(centre, MouseButton::Left);
    EXPECT_EQ(CodesFrom(PushId), std::vector<std::uint32_t>{BN_CLICKED});
}

TEST_F(ButtonTest, ReleasingOutsideThePushButtonDoesNotClick) {
    Rect r = GetWindowRect(Item(PushId));
    MouseDown(CentreOf(PushId), MouseButton::Left);
    // The point lies 30 beyond both the right and the bottom edge, so it is outside the button on
    // either axis.
    MouseMoveTo(Point{r.Right + 30, r.Bottom + 30});
    MouseUp(Point{r.Right + 30, r.Bottom + 30}, MouseButton::Left);
    EXPECT_TRUE(EventsOf(WM_COMMAND, PushId).empty());
    // The release must end the mouse capture even though no click results, or later mouse input
    // would still go to the button.
    EXPECT_FALSE(GetCapture());
}

// The static with the notify style reports a click as code 0. The plain one sends no command and
// lets the press through, so the dialog records one WM_LBUTTONDOWN instead.
TEST_F(ButtonTest, StaticClicksNotifyOnlyWithTheNotifyStyle) {
    ClickAt(CentreOf(NotifyStaticId));
    EXPECT_EQ(CodesFrom(NotifyStaticId), std::vector<std::uint32_t>{0u}) << "STN_CLICKED";
    Events().clear();
    Point pad = CentreOf(PlainStaticId);
    ClickAt(pad);
    std::vector<Event> presses = EventsOf(WM_LBUTTONDOWN);
    ASSERT_EQ(presses.size(), 1u) << "the press reaches the dialog";
    EXPECT_TRUE(EventsOf(WM_COMMAND).empty());
}

TEST_F(ButtonTest, GroupBoxPassesClicksToTheDialog) {
    Rect r = GetWindowRect(Item(GroupId));
    // The point is inside the box, 5 in from its left and bottom edges.
    ClickAt(Point{r.Left + 5, r.Bottom - 5});
    EXPECT_EQ(EventsOf(WM_LBUTTONDOWN).size(), 1u);
    ClickButton(Item(GroupId));
    EXPECT_TRUE(EventsOf(WM_COMMAND).empty());
}

// The group box lets presses through, but the check box drawn inside it must still take its own,
// so the dialog sees no WM_LBUTTONDOWN.
TEST_F(ButtonTest, ACheckBoxInsideAGroupBoxTakesTheMouse) {
    ClickAt(CentreOf(GroupedCheckId));
    EXPECT_TRUE(ButtonIsChecked(Item(GroupedCheckId)));
    EXPECT_EQ(CodesFrom(GroupedCheckId), std::vector<std::uint32_t>{BN_CLICKED});
    EXPECT_TRUE(EventsOf(WM_LBUTTONDOWN).empty());
}

// A modal dialog whose default button is not its first push button, and
// which records its commands from the moment the test clears them.
enum ConfirmIds { ConfirmEditId = 1, ApplyId, ConfirmCheckId, ConfirmComboId };

// The template is built once and returned by reference, so every run of the dialog shares it.
// Apply is listed before OK, while OK carries BS_DEFPUSHBUTTON.
const DialogTemplate& ConfirmTemplate() {
    constexpr std::uint32_t Tab = WS_TABSTOP;
    static const DialogTemplate t{
        .Id = 2,
        .Caption = "Confirm",
        .Style = WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_MODALFRAME | DS_SETFONT,
        .Width = 200,
        .Height = 80,
        .Controls =
            {
                {EditClass, ConfirmEditId, "", 5, 5, 60, 12, WS_BORDER | Tab},
                {ButtonClass, ApplyId, "Apply", 5, 60, 40, 14, BS_PUSHBUTTON | Tab},
                {ButtonClass, IDOK, "OK", 50, 60, 40, 14, BS_DEFPUSHBUTTON | Tab},
                {ButtonClass, IDCANCEL, "Cancel", 95, 60, 40, 14, BS_PUSHBUTTON | Tab},
                {ButtonClass, ConfirmCheckId, "Check", 5, 20, 50, 10, BS_AUTOCHECKBOX | Tab},
                {ComboBoxClass, ConfirmComboId, "", 70, 20, 80, 60, CBS_DROPDOWNLIST | Tab},
            },
    };
    return t;
}

// Set at WM_INITDIALOG, because RunModalDialog does not return while the dialog is open and the
// queued step needs the handle before then. Each new run overwrites it.
WindowHandle Confirm{};
std::vector<std::pair<int, std::uint32_t>> ConfirmCommands;

// Commands are recorded and reported as handled, but nothing here ends the dialog: a click on OK
// or Cancel leaves it open until the queued step calls EndDialog.
LResult ConfirmProc(WindowHandle dialog, Message message, WParam wParam, LParam) {
    if (message == WM_INITDIALOG) {
        Confirm = dialog;
        WindowHandle combo = GetDialogItem(dialog, ConfirmComboId);
        ComboAddString(combo, "Linear");
        ComboAddString(combo, "Smooth");
        ComboSetCurSel(combo, 1);
        return 1;
    }
    if (message == WM_COMMAND)
        ConfirmCommands.emplace_back(LowWord(wParam), HighWord(wParam));
    return message == WM_COMMAND ? 1 : 0;
}

// Return and Escape go to the focused control first; what it leaves presses
// the modal dialog's buttons: Return the focused push button, else the
// default one, Escape the Cancel button.
TEST_F(ButtonTest, ReturnAndEscapePressAModalDialogsButtonsUnlessTheFocusTakesThem) {
    using Commands = std::vector<std::pair<int, std::uint32_t>>;
    // An open list takes both keys itself, so its rows expect the list's own two codes, the choice
    // and then the closing, and no button click.
    const struct {
        const char* Name;
        int Focus;
        bool OpenList;
        WParam Key;
        Commands Expected;
    } cases[] = {
        {"edit, Return", ConfirmEditId, false, VK_RETURN, {{IDOK, BN_CLICKED}}},
        {"edit, Escape", ConfirmEditId, false, VK_ESCAPE, {{IDCANCEL, BN_CLICKED}}},
        {"push button, Return", ApplyId, false, VK_RETURN, {{ApplyId, BN_CLICKED}}},
        {"push button, Escape", ApplyId, false, VK_ESCAPE, {{IDCANCEL, BN_CLICKED}}},
        {"check box, Return", ConfirmCheckId, false, VK_RETURN, {{IDOK, BN_CLICKED}}},
        {"closed list, Return", ConfirmComboId, false, VK_RETURN, {{IDOK, BN_CLICKED}}},
        {"open list, Return",
         ConfirmComboId,
         true,
         VK_RETURN,
         {{ConfirmComboId, CBN_SELENDOK}, {ConfirmComboId, CBN_CLOSEUP}}},
        {"open list, Escape",
         ConfirmComboId,
         true,
         VK_ESCAPE,
         {{ConfirmComboId, CBN_SELENDCANCEL}, {ConfirmComboId, CBN_CLOSEUP}}},
    };
    for (const auto& c : cases) {
        // The step is queued before the dialog runs, since RunModalDialog holds this thread until
        // EndDialog is called. Capturing the case by reference works because the dialog ends
        // within the same pass of the loop.
        QueueModalStep([&c] {
            WindowHandle focus = GetDialogItem(Confirm, c.Focus);
            FocusControl(focus);
            if (c.OpenList)
                OpenComboList(focus);
            // Moving the focus and opening the list can send commands of their own, so the record
            // starts just before the key.
            ConfirmCommands.clear();
            PressKey(c.Key);
            Commands seen = ConfirmCommands;
            EXPECT_EQ(seen, c.Expected) << c.Name;
            EXPECT_FALSE(ComboIsDropped(GetDialogItem(Confirm, ConfirmComboId))) << c.Name;
            EndDialog(Confirm, 0);
        });
        RunModalDialog(ConfirmTemplate(), WindowHandle{}, ConfirmProc, 0);
    }

    // A modeless dialog leaves both keys alone.
    for (int id : {EditId, PushId}) {
        FocusControl(Item(id));
        // Cleared after the focus move, so that its notifications are not taken for an answer to
        // the keys.
        Events().clear();
        PressKey(VK_RETURN);
        PressKey(VK_ESCAPE);
        EXPECT_TRUE(Events().empty()) << id;
    }
}

} // namespace
} // namespace controls_test
