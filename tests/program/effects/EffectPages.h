// The effects through the editor: a surface with effects made from the New
// button's menu, and their pages opened from the tree.
#pragma once

#include "program/editor/EditorProgram.h"

#include "scene/Effect.h"

#include <string>
#include <string_view>

namespace effecttest {

using namespace editortest;

class EffectPageTest : public EditorTest {
  protected:
    // A new surface, selected.
    void NewSelectedSurface() {
        surfaceItem = NewSurface();
        Select(surfaceItem);
        surface = SurfaceList;
        while (surface->Next)
            surface = surface->Next;
    }
    // A new effect of that kind under the surface (made first if need be);
    // its item is selected and its page open.
    template <typename Kind> Kind* NewEffect(std::string_view menuText, std::string_view caption) {
        if (!surface)
            NewSelectedSurface();
        Select(surfaceItem);
        NewFromMenu(menuText);
        Effect* effect = surface->Effects;
        while (effect && effect->Next)
            effect = effect->Next;
        OpenPageOf(Children(surfaceItem).back(), caption);
        return static_cast<Kind*>(effect);
    }
    void OpenPageOf(TreeItem item, std::string_view caption) {
        Select(item);
        page = Page(caption);
        ASSERT_TRUE(page) << "no page \"" << caption << "\"";
    }
    WindowHandle Item(int id) const { return GetDialogItem(page, id); }

    TreeItem surfaceItem = 0;
    Surface* surface = nullptr;
    WindowHandle page;
};

} // namespace effecttest
