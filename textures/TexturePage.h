// The page of the tree's "Textures" item: lists every loaded texture, loads
// new ones from the clipboard or a bitmap file, unloads and renames them. It
// belongs to no object and keeps no state beyond its controls.
#pragma once

#include "platform/Types.h"

struct Texture;

// Creates the page (dialog 107), hidden, owned by the given window.
platform::WindowHandle CreateTexturePage(platform::WindowHandle owner);

platform::LResult TexturePageProc(platform::WindowHandle page, platform::Message message,
                                  platform::WParam wParam, platform::LParam lParam);

// Empties the list box and adds every texture's name with the texture as
// datum (the list box sorts them by name).
void FillTextureList(platform::WindowHandle list);
// Selects the entry of the texture, searching from the last; none selected
// when no entry holds it.
void SelectTextureInList(platform::WindowHandle list, const Texture* texture);
// The selected entry's texture while it is still loaded, else none.
Texture* SelectedListTexture(platform::WindowHandle list);
