// Scene files through the program: scenes built in the editor, saved and
// opened with the keyboard's shortcuts and the file dialog, and what the user
// sees afterwards (the tree, every page, the rendered frame).
#pragma once

#include "support/MediaFiles.h"

#include "program/editor/EditorProgram.h"

#include "app/OfflineRender.h"
#include "app/ProgramState.h"
#include "document/RecoveryCopy.h"
#include "document/SceneDocument.h"
#include "platform/Files.h"
#include "platform/headless/Headless.h"
#include "resources/SurfacePageTemplate.h"
#include "resources/TexturePageTemplate.h"
#include "textures/Texture.h"
#include "ui/RecoveryOffer.h"
#include "ui/SceneCommands.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include <unistd.h>

namespace scenefiletest {

using namespace editortest;

// A Sources page's list of inputs and its "Enabled" box.
inline constexpr int SourceList = 1042;
inline constexpr int EnabledBox = 1063;
namespace fs = std::filesystem;

inline std::string ReadText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

inline void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A 24-bit bitmap file whose pixel at column c, row r from the top is
// colourOf(c, r) as red, green, blue.
inline void WriteBitmapFile(const fs::path& path, int width, int height,
                            const std::function<std::array<std::uint8_t, 3>(int, int)>& colourOf) {
    testmedia::WriteBytes(path, testmedia::BitmapFile(width, height, colourOf));
}

class SceneFileTest : public EditorTest {
  protected:
    // The machine's sound and MIDI inputs, set before the program starts and
    // again for each fresh run.
    virtual void SetUpInputs() {}

    void SetUp() override {
        // Each case starts with no recovery copy left by an earlier case of
        // the process (the folder is this test process's own).
        if (const auto state = platform::UserStateDirectory()) {
            std::error_code ignored;
            fs::remove_all(*state, ignored);
        }
        SetUpInputs();
        EditorTest::SetUp();
        folder = fs::temp_directory_path() /
                 ("vondrel-scene-files-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        EditorTest::TearDown();
    }

    // The shortcuts, pressed wherever the focus is.
    static void PressSave() { PressKey('S', MK_CONTROL); }
    static void PressSaveAs() { PressKey('S', MK_CONTROL | MK_SHIFT); }
    static void PressOpen() { PressKey('O', MK_CONTROL); }
    // Ctrl+S on a scene without a name, or Ctrl+Shift+S: the dialog chooses.
    void SaveAs(const fs::path& path, bool firstTime = true) {
        QueueFileChoice(path.string());
        if (firstTime)
            PressSave();
        else
            PressSaveAs();
    }
    void Open(const fs::path& path) {
        QueueFileChoice(path.string());
        PressOpen();
    }

    // A new run of the program in this process: everything of the old one
    // gone, as when it ended and was started again.
    void StartAfresh() {
        ResetProgramState();
        ShutdownPlatform();
        SetUpInputs();
        ASSERT_TRUE(testsupport::StartProgram());
        ASSERT_TRUE(FindHierarchyWindow());
        ASSERT_TRUE(testsupport::PumpFrames(1));
    }
    static WindowHandle FindHierarchyWindow() { return testsupport::FindHierarchyWindow(); }

    // The main window's frame drawn at once with a clock step of 0, so the
    // scene does not move between the one saved and the one opened.
    static std::vector<std::uint8_t> StillFrame() {
        const Rect client = GetClientRect(MainWindow);
        DrawFrameOf(0.0);
        return ReadFramePixels(client.Right, client.Bottom);
    }

    // What every page of the scene shows: each object's item path in the tree
    // with the text, position, selection or check of each of its page's
    // controls.
    std::map<std::string, std::string> EveryPage() {
        std::map<std::string, std::string> pages;
        std::vector<std::pair<TreeItem, std::string>> items;
        int surfaceNumber = 0;
        for (TreeItem surface : Children(0)) {
            if (TreeGetItemData(Tree(), surface) <= 2)
                continue;
            const std::string surfacePath = "surface " + std::to_string(surfaceNumber++);
            items.emplace_back(surface, surfacePath);
            int effectNumber = 0;
            for (TreeItem effect : Children(surface)) {
                const std::string effectPath = surfacePath + " / " +
                                               std::to_string(effectNumber++) + " " +
                                               TreeGetItemText(Tree(), effect);
                items.emplace_back(effect, effectPath);
                for (TreeItem modifier : Children(effect))
                    items.emplace_back(modifier,
                                       effectPath + " / " + TreeGetItemText(Tree(), modifier));
            }
        }
        for (const auto& [item, path] : items) {
            Select(item);
            pages[path] = PageText(OpenPage);
        }
        // The texture page too: its list and names; and each input's box on
        // its Sources page.
        for (TreeItem fixed : Children(0)) {
            const LParam datum = TreeGetItemData(Tree(), fixed);
            if (datum == 0) {
                Select(fixed);
                pages["textures"] = PageText(OpenPage);
            }
            if (datum == 1 || datum == 2) {
                Select(fixed);
                const WindowHandle list = GetDialogItem(OpenPage, SourceList);
                std::string text;
                for (int i = 0; i < ListGetCount(list); ++i) {
                    SelectListEntry(list, i);
                    text += ListGetText(list, i) + ": " +
                            (ButtonIsChecked(GetDialogItem(OpenPage, EnabledBox)) ? "on" : "off") +
                            "\n";
                }
                pages[TreeGetItemText(Tree(), fixed)] = text;
            }
        }
        return pages;
    }

    static std::string PageText(WindowHandle page) {
        std::ostringstream text;
        text << GetWindowText(page) << "\n";
        for (WindowHandle control : GetChildren(page)) {
            const std::string type = GetWindowClassName(control);
            text << GetControlId(control) << " " << type << ": ";
            if (type == TrackbarClass)
                text << TrackbarGetPos(control);
            else if (type == ComboBoxClass)
                text << ComboGetCurSel(control) << " of " << ComboGetCount(control) << " "
                     << (ComboGetCurSel(control) >= 0
                             ? ComboGetText(control, ComboGetCurSel(control))
                             : std::string());
            else if (type == ListBoxClass)
                for (int i = 0; i < ListGetCount(control); ++i)
                    text << ListGetText(control, i) << "|";
            else if (type == ButtonClass)
                text << ButtonIsChecked(control) << " " << GetWindowText(control);
            else
                text << GetWindowText(control);
            text << (IsWindowEnabled(control) ? "" : " (disabled)") << "\n";
        }
        return text.str();
    }

    // The tree's texts, indented by depth.
    std::vector<std::string> TreeTexts() {
        std::vector<std::string> texts;
        std::function<void(TreeItem, int)> walk = [&](TreeItem parent, int depth) {
            for (TreeItem item : Children(parent)) {
                texts.push_back(std::string(2 * depth, ' ') + TreeGetItemText(Tree(), item));
                walk(item, depth + 1);
            }
        };
        walk(0, 0);
        return texts;
    }

    static std::vector<std::string> Boxes() {
        std::vector<std::string> texts;
        for (const auto& box : headless::ShownMessageBoxes())
            texts.push_back(box.Text);
        return texts;
    }

    fs::path folder;
};

} // namespace scenefiletest
