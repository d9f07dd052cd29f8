// The whole program on the headless backend with virtual sound and MIDI
// inputs, which the tests feed from threads of their own, and the editor's
// two Sources pages driven as a user drives them.
#pragma once

#include "../editor/EditorProgram.h"

#include "input/MidiInputDevice.h"
#include "input/WaveInputDevice.h"
#include "platform/headless/Headless.h"

#include <string>
#include <thread>
#include <vector>

namespace inputtest {

using namespace platform;

inline constexpr int SourceList = 1042;
inline constexpr int EnabledBox = 1063;

class InputTest : public editortest::EditorTest {
  protected:
    // The machine's inputs, set before the program starts.
    virtual void SetUpInputs() {}

    void SetUp() override {
        SetUpInputs();
        editortest::EditorTest::SetUp();
    }

    // Selects the tree item and answers its page.
    WindowHandle OpenSourcesPage(const std::string& item) {
        Select(RootItem(item));
        return Page(item);
    }
    // Chooses the entry with that text in the page's list.
    static void ChooseSource(WindowHandle page, const std::string& name) {
        const WindowHandle list = GetDialogItem(page, SourceList);
        const std::vector<std::string> texts = ListTexts(list);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            if (texts[i] == name) {
                SelectListEntry(list, static_cast<int>(i));
                Settle();
                return;
            }
        }
        ADD_FAILURE() << "no entry " << name;
    }
    static void ClickEnabled(WindowHandle page) {
        ClickButton(GetDialogItem(page, EnabledBox));
        Settle();
    }
    static bool Ticked(WindowHandle page) {
        return ButtonIsChecked(GetDialogItem(page, EnabledBox));
    }
    static std::vector<headless::ShownMessageBox> Boxes() { return headless::ShownMessageBoxes(); }
};

// Runs the work on a thread of its own, as a device's thread would, and
// waits for it.
template <typename Work> void OnDeviceThread(Work&& work) {
    std::thread thread(std::forward<Work>(work));
    thread.join();
}

} // namespace inputtest
