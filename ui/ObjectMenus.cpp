/*
 * Fills two popup menus from one table of object kinds, so an item's command id and text come from
 * its row and its order within a group from the table.
 */
#include "ui/ObjectMenus.h"

#include "document/ObjectKinds.h"
#include "platform/Menu.h"
#include "platform/Messages.h"

using namespace platform;

MenuHandle EffectsMenu = 0;
MenuHandle ModifiersMenu = 0;

namespace {

void Destroy(MenuHandle& menu) {
    if (menu && IsMenu(menu))
        DestroyMenu(menu);
    // Zeroed even when the menu was already gone, so a second call finds nothing to destroy.
    menu = 0;
}

void AppendKinds(MenuHandle menu, KindPlace place) {
    for (const ObjectKind& kind : ObjectKinds())
        if (kind.Place == place)
            AppendMenuItem(menu, MF_STRING, static_cast<int>(kind.MenuId), kind.MenuText);
}

} // namespace

void DestroyObjectMenus() {
    Destroy(EffectsMenu);
    Destroy(ModifiersMenu);
}

void BuildObjectMenus() {
    // Comes first because the assignments below would overwrite the old handles and leak their
    // menus.
    DestroyObjectMenus();
    EffectsMenu = CreatePopupMenu();
    AppendKinds(EffectsMenu, KindPlace::Effect);
    AppendMenuItem(EffectsMenu, MF_SEPARATOR, 0, "");
    AppendKinds(EffectsMenu, KindPlace::Surface);

    ModifiersMenu = CreatePopupMenu();
    AppendKinds(ModifiersMenu, KindPlace::Modifier);
}
