// Edits: what setting, typing, keys and the focus send to the parent.
#include "ControlsFixture.h"

#include "platform/Clipboard.h"
#include "platform/headless/Headless.h"

namespace controls_test {
namespace {

using EditTest = ControlsTest;

// Returns the edit's text as it stood at each EN_CHANGE, in order. Focus notifications and other
// codes are dropped, so tests can compare typing step by step even when TypeText moves the focus
// first.
std::vector<std::string> ChangeTexts(int id) {
    std::vector<std::string> texts;
    for (const Event& e : EventsOf(WM_COMMAND, id))
        if (e.Code == EN_CHANGE)
            texts.push_back(e.Text);
    return texts;
}

// Counts the played tones whose frequency is 0. The list is not cleared here, so callers take the
// count before and after and compare the difference.
std::size_t DefaultBeeps() {
    std::size_t count = 0;
    for (const auto& tone : headless::PlayedTones())
        if (tone.FrequencyHz == 0)
            ++count;
    return count;
}

// The second "0.5" repeats the text already there and must still send one change. The events are
// read straight after the call, so a change delivered later would be missed and fail the test.
TEST_F(EditTest, SettingTextSendsOneChangeBeforeReturningEvenWhenUnchanged) {
    for (const char* text : {"0.5", "0.5", "", "180"}) {
        Events().clear();
        ASSERT_TRUE(SetWindowText(Item(EditId), text));
        EXPECT_EQ(ChangeTexts(EditId), std::vector<std::string>{text}) << text;
        EXPECT_EQ(GetWindowText(Item(EditId)), text);
    }
}

TEST_F(EditTest, TypingSendsOneChangePerKeystrokeWithThePartialText) {
    TypeText(Item(EditId), "-0.5");
    EXPECT_EQ(ChangeTexts(EditId), (std::vector<std::string>{"-", "-0", "-0.", "-0.5"}));
}

// Of "1a-2.", the 1 and the 2 are accepted and the other three characters are refused. That gives
// two changes and three beeps, and a refused character sends no change.
TEST_F(EditTest, DigitsOnlyEditRefusesOtherCharactersWithABeep) {
    std::size_t beepsBefore = DefaultBeeps();
    TypeText(Item(NumberId), "1a-2.");
    EXPECT_EQ(GetWindowText(Item(NumberId)), "12");
    EXPECT_EQ(ChangeTexts(NumberId), (std::vector<std::string>{"1", "12"}));
    EXPECT_EQ(DefaultBeeps() - beepsBefore, 3u);
    // A program may still set any text.
    SetWindowText(Item(NumberId), "x9");
    EXPECT_EQ(GetWindowText(Item(NumberId)), "x9");
}

TEST_F(EditTest, TypingReplacesTheSelection) {
    WindowHandle edit = Item(EditId);
    SetWindowText(edit, "hello");
    // The edit is focused before the selection is set, so no focus move comes between selecting
    // and typing.
    FocusControl(edit);
    // The range runs from 1 up to but not including 4, the "ell" of "hello", so typing X leaves
    // "hXo".
    SendMessage(edit, EM_SETSEL, 1, 4);
    std::uint32_t start = 0, end = 0;
    SendMessage(edit, EM_GETSEL, reinterpret_cast<WParam>(&start), reinterpret_cast<LParam>(&end));
    EXPECT_EQ(start, 1u);
    EXPECT_EQ(end, 4u);
    // Setting the text above sent a change of its own, which must not be counted with the typed
    // one.
    Events().clear();
    TypeText(edit, "X");
    EXPECT_EQ(GetWindowText(edit), "hXo");
    EXPECT_EQ(ChangeTexts(EditId), std::vector<std::string>{"hXo"});
}

// Old text goes in a single change, then each typed character sends its own: "123" replaced by
// "45" gives "", "4", "45". An empty field has nothing to delete and skips the first change, and
// an empty replacement sends only the deletion.
TEST_F(EditTest, ReplaceTextDeletesOldTextInOneKeystroke) {
    struct Case {
        const char* Before;
        const char* Typed;
        std::vector<std::string> Changes;
    };
    const Case cases[] = {
        {"123", "45", {"", "4", "45"}},
        {"", "7", {"7"}},
        {"abc", "", {""}},
    };
    for (const Case& c : cases) {
        SetWindowText(Item(EditId), c.Before);
        Events().clear();
        ReplaceText(Item(EditId), c.Typed);
        EXPECT_EQ(ChangeTexts(EditId), c.Changes) << c.Before << " -> " << c.Typed;
        EXPECT_EQ(GetWindowText(Item(EditId)), c.Typed);
    }
}

TEST_F(EditTest, EditingKeysMoveTheCaretAndDelete) {
    // A step with Typed set types that text and ignores the key; otherwise it presses Key with the
    // modifiers in Keys.
    struct Step {
        WParam Key = 0;
        WParam Keys = 0;
        const char* Typed = nullptr;
    };
    // For example, Shift+Left twice selects "cd" and one Backspace deletes both, leaving "ab".
    // Backspace at the start and Delete at the end change nothing, so that case keeps "abcd".
    struct Case {
        std::vector<Step> Steps;
        const char* Result;
    };
    // Every case starts with "abcd" typed, so the caret is at the end.
    const Case cases[] = {
        {{{VK_BACK}}, "abc"},
        {{{VK_HOME}, {VK_DELETE}}, "bcd"},
        {{{VK_LEFT}, {VK_LEFT}, {0, 0, "X"}}, "abXcd"},
        {{{VK_HOME, MK_SHIFT}, {0, 0, "Z"}}, "Z"},
        {{{VK_LEFT, MK_SHIFT}, {VK_LEFT, MK_SHIFT}, {VK_BACK}}, "ab"},
        {{{VK_HOME}, {VK_BACK}, {VK_END}, {VK_DELETE}}, "abcd"},
        {{{VK_HOME}, {VK_RIGHT}, {0, 0, "-"}}, "a-bcd"},
    };
    for (const Case& c : cases) {
        SetWindowText(Item(EditId), "");
        TypeText(Item(EditId), "abcd");
        for (const Step& step : c.Steps) {
            if (step.Typed)
                TypeText(Item(EditId), step.Typed);
            else
                PressKey(step.Key, step.Keys);
        }
        EXPECT_EQ(GetWindowText(Item(EditId)), c.Result);
    }
}

// The order of the keys matters. Delete is pressed with the caret at the end and Backspace only
// after Home has taken it to the start; each would delete a letter at the other end.
TEST_F(EditTest, KeysThatChangeNothingSendNothing) {
    TypeText(Item(EditId), "ab");
    Events().clear();
    PressKey(VK_DELETE);
    PressKey(VK_LEFT);
    PressKey(VK_HOME);
    PressKey(VK_BACK);
    EXPECT_TRUE(ChangeTexts(EditId).empty());
}

// With a limit of 3, the d and e of "abcde" are dropped without a change, hence three changes for
// five keys. SetWindowText is not bound by the limit and stores all six letters.
TEST_F(EditTest, TextLimitStopsTypingButNotSetting) {
    SendMessage(Item(EditId), EM_LIMITTEXT, 3, 0);
    TypeText(Item(EditId), "abcde");
    EXPECT_EQ(GetWindowText(Item(EditId)), "abc");
    EXPECT_EQ(ChangeTexts(EditId).size(), 3u);
    SetWindowText(Item(EditId), "longer");
    EXPECT_EQ(GetWindowText(Item(EditId)), "longer");
}

TEST_F(EditTest, FocusChangesSendKillFocusThenSetFocus) {
    FocusControl(Item(EditId));
    // Cleared so that index 0 is the first event caused by the move to the other edit, which
    // TypeText makes before it types.
    Events().clear();
    TypeText(Item(OtherEditId), "x");
    ASSERT_GE(Events().size(), 3u);
    EXPECT_EQ(Events()[0].ControlId, EditId);
    EXPECT_EQ(Events()[0].Code, EN_KILLFOCUS);
    EXPECT_EQ(Events()[1].ControlId, OtherEditId);
    EXPECT_EQ(Events()[1].Code, EN_SETFOCUS);
    EXPECT_EQ(Events()[2].Code, EN_CHANGE);
}

// A parent that finishes a field when it loses the focus gets to do so before it handles the
// button. The count of two also shows that the button sends nothing for gaining the focus.
TEST_F(EditTest, ClickingAButtonTakesTheFocusFromTheEditFirst) {
    TypeText(Item(EditId), "name");
    Events().clear();
    ClickButton(Item(PushId));
    ASSERT_EQ(Events().size(), 2u);
    EXPECT_EQ(Events()[0].ControlId, EditId);
    EXPECT_EQ(Events()[0].Code, EN_KILLFOCUS);
    EXPECT_EQ(Events()[1].ControlId, PushId);
    EXPECT_EQ(Events()[1].Code, BN_CLICKED);
}

// The empty event list covers the focus as well: neither edit may announce EN_SETFOCUS when typing
// is aimed at it.
TEST_F(EditTest, DisabledOrHiddenEditIgnoresTyping) {
    EnableWindow(Item(EditId), false);
    ShowWindow(Item(OtherEditId), SW_HIDE);
    Events().clear();
    TypeText(Item(EditId), "a");
    TypeText(Item(OtherEditId), "b");
    EXPECT_EQ(GetWindowText(Item(EditId)), "");
    EXPECT_EQ(GetWindowText(Item(OtherEditId)), "");
    EXPECT_TRUE(Events().empty());
}

// The other edit is focused first so that there is a loss of focus to see. The codes are read per
// control, so the order between the two is not checked here.
TEST_F(EditTest, ClickingTheEditWithTheMouseFocusesIt) {
    FocusControl(Item(OtherEditId));
    Events().clear();
    ClickAt(CentreOf(EditId));
    EXPECT_EQ(GetFocus(), Item(EditId));
    EXPECT_EQ(CodesFrom(EditId), std::vector<std::uint32_t>{EN_SETFOCUS});
    EXPECT_EQ(CodesFrom(OtherEditId), std::vector<std::uint32_t>{EN_KILLFOCUS});
}

TEST_F(EditTest, CtrlKeysSelectAllCopyCutAndPasteBetweenFields) {
    WindowHandle edit = Item(EditId);
    WindowHandle other = Item(OtherEditId);
    TypeText(edit, "hello world");
    PressKey(VK_HOME);
    // From the start of the text, five Shift+Right presses select "hello".
    for (int i = 0; i < 5; ++i)
        PressKey(VK_RIGHT, MK_SHIFT);
    PressKey('C', MK_CONTROL);
    EXPECT_EQ(ReadClipboardText(), "hello");
    EXPECT_EQ(GetWindowText(edit), "hello world");

    TypeText(other, "say ");
    Events().clear();
    PressKey('V', MK_CONTROL);
    EXPECT_EQ(GetWindowText(other), "say hello");
    EXPECT_EQ(ChangeTexts(OtherEditId), std::vector<std::string>{"say hello"});

    FocusControl(edit);
    Events().clear();
    // Selecting all sends no change, so the only one expected below is the cut's, with the text
    // already empty.
    PressKey('A', MK_CONTROL);
    PressKey('X', MK_CONTROL);
    EXPECT_EQ(ReadClipboardText(), "hello world");
    EXPECT_EQ(ChangeTexts(EditId), std::vector<std::string>{""});
    // Nothing selected: copying leaves the clipboard as it was.
    PressKey('C', MK_CONTROL);
    EXPECT_EQ(ReadClipboardText(), "hello world");

    // Ctrl+A leaves the caret at the end, so typing replaces the whole text.
    TypeText(other, "!");
    PressKey('A', MK_CONTROL);
    TypeText(other, "new");
    EXPECT_EQ(GetWindowText(other), "new");
}

// Pasted text ends at the first line break and is cut to the room left. A digits-only field
// refuses the whole paste with one beep if any character is not a digit, so "1a" does not leave
// "71". The limit counts UTF-8 bytes without splitting a character: after "7", one two-byte letter
// makes 3, and a second would make 5.
TEST_F(EditTest, PastingTakesTheFirstLineUnderTheFieldsRules) {
    struct Case {
        int Id;
        const char* Clipboard;
        const char* Result;
        std::size_t Changes;
        std::size_t Beeps;
    };
    // Every field starts with "7" and the caret after it, its limit 4.
    const Case cases[] = {
        {EditId, "from elsewhere", "7fro", 1, 0},
        {EditId, "ab\r\ncd", "7ab", 1, 0},
        {EditId, "\u00e9\u00e9", "7\u00e9", 1, 0},
        {EditId, "", "7", 0, 0},
        {NumberId, "12", "712", 1, 0},
        {NumberId, "1a", "7", 0, 1},
        {NumberId, "-3", "7", 0, 1},
    };
    for (const Case& c : cases) {
        WindowHandle edit = Item(c.Id);
        // The field is emptied and then typed into, which puts the caret after the "7".
        SetWindowText(edit, "");
        SendMessage(edit, EM_LIMITTEXT, 4, 0);
        TypeText(edit, "7");
        WriteClipboardText(c.Clipboard);
        Events().clear();
        std::size_t beepsBefore = DefaultBeeps();
        PressKey('V', MK_CONTROL);
        EXPECT_EQ(GetWindowText(edit), c.Result) << c.Clipboard;
        EXPECT_EQ(ChangeTexts(c.Id).size(), c.Changes) << c.Clipboard;
        EXPECT_EQ(DefaultBeeps() - beepsBefore, c.Beeps) << c.Clipboard;
    }
}

// A double click on a run of spaces selects the run, so "a   b" becomes "aXb". An accented letter
// counts as part of its word. A fourth click keeps the whole text selected, like the third.
TEST_F(EditTest, DoubleClickSelectsTheWordAtTheCaretAndTripleClickAll) {
    struct Case {
        const char* Text;
        int CaretFromStart;
        int Clicks;
        const char* AfterTypingX;
    };
    const Case cases[] = {
        {"hello big world", 0, 2, "X big world"},
        {"hello big world", 7, 2, "hello X world"},
        // At a word's end, before a space: that word.
        {"hello big world", 5, 2, "X big world"},
        {"hello big world", 15, 2, "hello big X"},
        {"a   b", 2, 2, "aXb"},
        {"h\u00e9 ho", 1, 2, "X ho"},
        {"hello big world", 7, 3, "X"},
        {"hello big world", 7, 4, "X"},
    };
    WindowHandle edit = Item(EditId);
    for (const Case& c : cases) {
        SetWindowText(edit, c.Text);
        FocusControl(edit);
        PressKey(VK_HOME);
        // The position is counted in presses of Right from the start, which means in characters
        // rather than bytes.
        for (int i = 0; i < c.CaretFromStart; ++i)
            PressKey(VK_RIGHT);
        ClickEditRepeatedly(edit, c.Clicks);
        TypeText(edit, "X");
        EXPECT_EQ(GetWindowText(edit), c.AfterTypingX) << c.Text << " " << c.CaretFromStart;
    }
}

} // namespace
} // namespace controls_test
