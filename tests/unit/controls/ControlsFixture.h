// A dialog with one control of each kind whose procedure records every
// notification it receives, so tests can see what each user action sends.
#pragma once

#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/Messages.h"
#include "platform/UserInput.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace controls_test {

using namespace platform;

enum Ids {
    EditId = 100,
    NumberId,
    OtherEditId,
    HorizontalId,
    VerticalId,
    ComboId,
    SortedComboId,
    ListId,
    SortedListId,
    QuietListId,
    TreeId,
    PushId,
    CheckId,
    NotifyStaticId,
    PlainStaticId,
    GroupId,
    GroupedCheckId,
};

struct Event {
    Message Id = 0;
    int ControlId = 0;
    std::uint32_t Code = 0;
    WindowHandle Control{};
    // At the time of the event: the edit's text for EN_CHANGE, the
    // trackbar's position (the high word) for scroll messages.
    std::string Text;
    int Position = 0;
    int ScrollCode = 0;
    // Copy of a tree notification, and what the tree answered for its
    // selection while the parent was being told.
    TreeNotify Tree;
    TreeItem SelectionSeen = 0;
    int CountSeen = 0;
    // For WM_COMMAND from a check box: its state when the parent hears of it.
    bool CheckedSeen = false;
};

std::vector<Event>& Events();
// Events of one kind (WM_COMMAND, WM_NOTIFY, WM_HSCROLL, ...), optionally
// from one control.
std::vector<Event> EventsOf(Message id, int controlId = 0);
std::vector<std::uint32_t> CodesFrom(int controlId);

const DialogTemplate& TestTemplate();

class ControlsTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    WindowHandle Item(int id) const { return GetDialogItem(Dialog, id); }
    // The control's centre on the screen.
    Point CentreOf(int id) const;

    WindowHandle Dialog{};
};

} // namespace controls_test
