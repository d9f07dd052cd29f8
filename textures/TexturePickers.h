// Drop-down lists that offer a choice of texture, "< none >" first, then
// every loaded texture in library order.
#pragma once

#include "platform/Types.h"

struct Texture;

// Empties the list, then adds every texture of TextureList with the texture as
// datum, then "< none >" at the top with datum 0.
void FillTexturePicker(platform::WindowHandle combo);
// Selects the entry of the texture ("< none >" for none), searching from the
// last entry; false when no entry holds it, and then nothing is selected.
bool SelectTextureInPicker(platform::WindowHandle combo, const Texture* texture);
// The chosen texture while it is still loaded; none for "< none >", no
// selection or a texture unloaded since the list was filled.
Texture* PickedTexture(platform::WindowHandle combo);
