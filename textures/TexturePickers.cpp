/*
 * Fills a combo box from TextureList with each texture's address as item data, finds entries again
 * by comparing that address, and passes the chosen entry's address through FindTexture instead of
 * using it directly.
 */
#include "textures/TexturePickers.h"

#include "platform/Controls.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "textures/Texture.h"
#include "textures/TextureList.h"

using namespace platform;

namespace {

constexpr const char* NoTextureText = "< none >";

LParam DatumOf(const Texture* texture) {
    return reinterpret_cast<LParam>(texture);
}

} // namespace

void FillTexturePicker(WindowHandle combo) {
    ComboResetContent(combo);
    for (const Texture* texture = TextureList; texture; texture = texture->Next) {
        // A sorted combo box may insert the name anywhere, so the datum goes to the returned
        // index, not to a running count.
        const int index = ComboAddString(combo, texture->Name);
        ComboSetItemData(combo, index, DatumOf(texture));
    }
    // CB_INSERTSTRING puts the entry at index 0 even in a sorted combo box, where CB_ADDSTRING
    // would place it among the names.
    const auto index = static_cast<int>(
        SendMessage(combo, CB_INSERTSTRING, 0, reinterpret_cast<LParam>(NoTextureText)));
    ComboSetItemData(combo, index, 0);
}

bool SelectTextureInPicker(WindowHandle combo, const Texture* texture) {
    for (int index = ComboGetCount(combo) - 1; index >= 0; --index) {
        if (ComboGetItemData(combo, index) == DatumOf(texture)) {
            ComboSetCurSel(combo, index);
            return true;
        }
    }
    ComboSetCurSel(combo, -1);
    return false;
}

Texture* PickedTexture(WindowHandle combo) {
    const int index = ComboGetCurSel(combo);
    if (index < 0)
        return nullptr;
    return FindTexture(reinterpret_cast<const Texture*>(ComboGetItemData(combo, index)));
}
