// The modifiers and the Midi effect through the editor, on the headless
// backend with virtual sound and MIDI inputs that the tests feed from
// threads of their own: objects made from the New button's menus, pages
// edited through their controls.
#pragma once

#include "program/input/InputProgram.h"

#include "scene/SceneObject.h"

#include <string>
#include <string_view>
#include <vector>

namespace modifiertest {

using namespace platform;
using Strings = std::vector<std::string>;

// Note messages as an input delivers them.
constexpr std::uint32_t NoteOn(int note, int velocity = 100) {
    return static_cast<std::uint32_t>(0x90 | note << 8 | velocity << 16);
}
constexpr std::uint32_t NoteOff(int note) {
    return static_cast<std::uint32_t>(0x80 | note << 8 | 64 << 16);
}

class ModifierProgramTest : public inputtest::InputTest {
  protected:
    void SetUpInputs() override {
        headless::SetWaveInputs({"Line In"});
        headless::SetMidiInputs({"USB Keys", "Drum Pads"});
    }

    // A new surface with one effect from the menu; answers the effect's item.
    TreeItem NewSurfaceWith(std::string_view effectMenuText) {
        surfaceItem = NewSurface();
        Select(surfaceItem);
        NewFromMenu(effectMenuText);
        const std::vector<TreeItem> effects = Children(surfaceItem);
        return effects.empty() ? 0 : effects.back();
    }
    // A modifier from the menu under the effect; answers its item, the
    // newest, which the tree lists first.
    TreeItem NewModifier(TreeItem effectItem, std::string_view menuText) {
        Select(effectItem);
        NewFromMenu(menuText);
        const std::vector<TreeItem> modifiers = Children(effectItem);
        return modifiers.empty() ? 0 : modifiers.front();
    }
    // The scene object behind a tree item.
    template <typename Kind> static Kind* ObjectOf(TreeItem item) {
        return dynamic_cast<Kind*>(SceneObjectOfDatum(TreeGetItemData(Tree(), item)));
    }
    // Selects the item and answers its page.
    WindowHandle OpenPage(TreeItem item, std::string_view caption) {
        Select(item);
        const WindowHandle page = Page(caption);
        EXPECT_TRUE(page) << "no page \"" << caption << "\"";
        return page;
    }
    static Strings ListOf(WindowHandle page, int id) { return ComboTexts(GetDialogItem(page, id)); }
    static std::string ChosenIn(WindowHandle page, int id) {
        const WindowHandle combo = GetDialogItem(page, id);
        const int index = ComboGetCurSel(combo);
        return index < 0 ? "" : ComboGetText(combo, index);
    }
    // Opens the list and picks the entry with that text.
    static void Choose(WindowHandle page, int id, std::string_view text) {
        const Strings texts = ListOf(page, id);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            if (texts[i] == text) {
                ChooseComboEntry(GetDialogItem(page, id), static_cast<int>(i));
                return;
            }
        }
        ADD_FAILURE() << "no entry " << text;
    }
    static void Type(WindowHandle page, int id, std::string_view text) {
        ReplaceText(GetDialogItem(page, id), text);
    }
    // Ticks "Enabled" for the input on its Sources page.
    void EnableInput(const std::string& sourcesItem, const std::string& name) {
        const WindowHandle page = OpenSourcesPage(sourcesItem);
        ChooseSource(page, name);
        ClickEnabled(page);
        ASSERT_TRUE(Ticked(page)) << name;
    }
    // Sends the notes to the MIDI input from a thread of the test's own.
    static void SendNotes(std::size_t input, const std::vector<std::uint32_t>& messages) {
        inputtest::OnDeviceThread([&] {
            for (std::uint32_t message : messages)
                EXPECT_TRUE(headless::FeedMidiMessage(input, message));
        });
    }
    // What the modifiers added to the effect's parameter in the last frame.
    static double Added(const ParameterSet& effect, int parameter) {
        return effect.WorkingValues[parameter] - effect.CurrentValues[parameter];
    }

    TreeItem surfaceItem = 0;
};

} // namespace modifiertest
