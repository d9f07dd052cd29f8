// Mnemonics: the letter after an ampersand in a control's text, pressed with
// Alt in a dialog, and how the text is shown.
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/Messages.h"
#include "platform/Mnemonic.h"
#include "platform/UserInput.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace platform;

enum Ids {
    NameLabelId = 200,
    NameEditId,
    OptionsId,
    LoopId,
    ApplyId,
    ChipsId,
    LiteralId,
    MuteId,
    MoreId,
    DisabledId,
    SpeedLabelId,
    SpeedEditId,
    SpeedBarId,
};

// The list outlives each test, so SetUp empties it.
std::vector<int>& Clicks() {
    static std::vector<int> clicks;
    return clicks;
}

// Only BN_CLICKED is recorded, by control id and in order. Other commands, such as an edit's focus
// changes, are left unhandled and unrecorded, so an empty list means that nothing was clicked even
// if the focus moved.
LResult ClickRecordingProc(WindowHandle, Message message, WParam wParam, LParam) {
    if (message == WM_INITDIALOG)
        return 1;
    if (message == WM_COMMAND && HighWord(wParam) == BN_CLICKED) {
        Clicks().push_back(LowWord(wParam));
        return 1;
    }
    return 0;
}

// The order of the controls is part of the tests, because a label or group box leads to what
// follows it. The disabled edit stands between "&Speed:" and the trackbar so that it has to be
// skipped. "&Apply" shares its letter with a disabled button, and "&Mute" shares one with "&More",
// which is enabled.
const DialogTemplate& MnemonicTemplate() {
    constexpr std::uint32_t Tab = WS_TABSTOP;
    static const DialogTemplate t{
        .Id = 2,
        .Caption = "Mnemonics",
        .Style = WS_POPUP | WS_CAPTION | WS_VISIBLE,
        .Width = 200,
        .Height = 170,
        .Controls =
            {
                {StaticClass, NameLabelId, "&Name:", 5, 5, 30, 10, SS_LEFT},
                {EditClass, NameEditId, "", 40, 5, 80, 12, WS_BORDER | Tab},
                {ButtonClass, OptionsId, "&Options", 5, 20, 120, 40, BS_GROUPBOX},
                {ButtonClass, LoopId, "&Loop", 10, 32, 60, 10, BS_AUTOCHECKBOX | Tab},
                {ButtonClass, ApplyId, "&Apply", 5, 65, 50, 14, BS_PUSHBUTTON | Tab},
                {ButtonClass, ChipsId, "Fish && &Chips", 60, 65, 60, 14, BS_PUSHBUTTON | Tab},
                {StaticClass, LiteralId, "R&&D", 5, 85, 30, 10, SS_LEFT},
                {ButtonClass, MuteId, "&Mute", 5, 100, 50, 10, BS_AUTOCHECKBOX | Tab},
                {ButtonClass, MoreId, "&More", 60, 100, 50, 14, BS_PUSHBUTTON | Tab},
                {ButtonClass, DisabledId, "&Add", 5, 120, 50, 14,
                 BS_PUSHBUTTON | WS_DISABLED | Tab},
                {StaticClass, SpeedLabelId, "&Speed:", 5, 140, 30, 10, SS_LEFT},
                {EditClass, SpeedEditId, "", 40, 140, 30, 12, WS_BORDER | WS_DISABLED | Tab},
                {TrackbarClass, SpeedBarId, "", 75, 140, 80, 12, TBS_NOTICKS | Tab},
            },
    };
    return t;
}

class MnemonicTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(InitializePlatform());
        Dialog =
            CreateDialogFromTemplate(MnemonicTemplate(), WindowHandle{}, ClickRecordingProc, 0);
        ASSERT_TRUE(Dialog);
        // Cleared after the dialog is built, so a test starts with no clicks whatever its creation
        // sent.
        Clicks().clear();
    }
    void TearDown() override {
        // The dialog may not exist, for instance when SetUp stopped early. It is destroyed before
        // the platform is shut down.
        if (IsWindow(Dialog))
            DestroyWindowObject(Dialog);
        ShutdownPlatform();
    }
    WindowHandle Item(int id) const { return GetDialogItem(Dialog, id); }

    WindowHandle Dialog{};
};

// Each case sets the focus, presses one key and checks three things: where the focus ends, which
// buttons reported a click and whether the Loop box is ticked. A label only moves the focus, while
// a button is also clicked. Ctrl held together with Alt stops the letter from acting.
TEST_F(MnemonicTest, AltLetterActsOnTheControlWhoseTextMarksIt) {
    struct Case {
        const char* Name;
        int FocusFirst;
        WParam Key;
        WParam Keys;
        int FocusAfter;
        std::vector<int> Clicked;
        bool LoopChecked;
    };
    const Case cases[] = {
        {"a static leads to the next control", ApplyId, 'N', MK_ALT, NameEditId, {}, false},
        {"a group box leads to the control after it", ApplyId, 'O', MK_ALT, LoopId, {}, false},
        {"a check box toggles as a click would", ApplyId, 'L', MK_ALT, LoopId, {LoopId}, true},
        {"a push button is clicked, a disabled one with its letter passed over",
         NameEditId,
         'A',
         MK_ALT,
         ApplyId,
         {ApplyId},
         false},
        {"a doubled ampersand is no mnemonic", ApplyId, 'C', MK_ALT, ChipsId, {ChipsId}, false},
        {"the literal ampersand marks nothing", ApplyId, 'D', MK_ALT, ApplyId, {}, false},
        {"a label passes over a disabled control", ApplyId, 'S', MK_ALT, SpeedBarId, {}, false},
        {"the letter alone is no mnemonic in a dialog", NameEditId, 'A', 0, NameEditId, {}, false},
        {"Ctrl with the letter is no mnemonic",
         NameEditId,
         'A',
         MK_ALT | MK_CONTROL,
         NameEditId,
         {},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The case for L leaves the box ticked, so it is reset each time to keep the cases
        // independent.
        ButtonSetCheck(Item(LoopId), false);
        FocusControl(Item(c.FocusFirst));
        // Cleared last, so that only the key press can add a click.
        Clicks().clear();
        PressKey(c.Key, c.Keys);
        EXPECT_EQ(GetFocus(), Item(c.FocusAfter));
        EXPECT_EQ(Clicks(), c.Clicked);
        EXPECT_EQ(ButtonIsChecked(Item(LoopId)), c.LoopChecked);
    }
    EXPECT_EQ(GetWindowText(Item(ApplyId)), "&Apply") << "the text keeps its ampersand";
    // The edit had the focus in three of the cases, one of them without any modifier. PressKey
    // sends the key but no character, so the edit must still be empty.
    EXPECT_EQ(GetWindowText(Item(NameEditId)), "") << "Alt+letter typed nothing";
}

// A letter two controls share only moves the focus, each press on to the
// next control after the focus that has it, round to the first again.
TEST_F(MnemonicTest, SharedLetterMovesTheFocusInTemplateOrder) {
    FocusControl(Item(NameEditId));
    PressKey('M', MK_ALT);
    EXPECT_EQ(GetFocus(), Item(MuteId));
    PressKey('M', MK_ALT);
    EXPECT_EQ(GetFocus(), Item(MoreId));
    PressKey('M', MK_ALT);
    EXPECT_EQ(GetFocus(), Item(MuteId));
    EXPECT_TRUE(Clicks().empty());
    EXPECT_FALSE(ButtonIsChecked(Item(MuteId)));
}

// Ampersands are read from left to right, a pair standing for one literal character. In "&&&N" the
// first two show as "&" and the third marks the N. When several letters are marked the first
// counts, so "Save &as && &quit" gives 'a', and the later mark is removed without an underline. An
// ampersand at the very end stays in the text. The letter comes back in lower case, or 0 if there
// is none.
TEST(MnemonicTextTest, AmpersandsAreTakenOutAndTheLetterFound) {
    struct Case {
        const char* Text;
        const char* Shown;
        // Underlined is an index into this text, not into the source: the C of "Fish && &Chips" is
        // at 9 there but at 7 once two ampersands are gone.
        std::size_t Underlined;
        char Letter;
    };
    constexpr std::size_t None = std::string::npos;
    const Case cases[] = {
        {"&Yes", "Yes", 0, 'y'},
        {"Fish && &Chips", "Fish & Chips", 7, 'c'},
        {"R&&D", "R&D", None, 0},
        {"&&&N", "&N", 1, 'n'},
        {"Save &as && &quit", "Save as & quit", 5, 'a'},
        {"ends&", "ends&", None, 0},
        {"Cancel", "Cancel", None, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        MnemonicText shown = ShowMnemonic(c.Text);
        EXPECT_EQ(shown.Shown, c.Shown);
        EXPECT_EQ(shown.Underlined, c.Underlined);
        EXPECT_EQ(MnemonicLetter(c.Text), c.Letter);
    }
}

} // namespace
