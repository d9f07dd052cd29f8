#include "ui/ObjectMenus.h"

#include "platform/Menu.h"
#include "platform/Messages.h"

using namespace platform;

MenuHandle EffectsMenu = 0;
MenuHandle ModifiersMenu = 0;

namespace {

struct MenuItem {
    int Id;
    const char* Text;
};

constexpr MenuItem EffectItems[] = {
    {65, "Bulge"}, {66, "Midi"},       {67, "Ripple"},     {68, "Sphere"},
    {69, "Twirl"}, {70, "Sine Curve"}, {71, "Height Map"},
};
constexpr MenuItem ModifierItems[] = {
    {129, "Midi"},
    {130, "Orbit"},
    {131, "Frequency"},
    {132, "Move"},
};

void Rebuild(MenuHandle& menu) {
    if (menu && IsMenu(menu))
        DestroyMenu(menu);
    menu = CreatePopupMenu();
}

} // namespace

void BuildObjectMenus() {
    Rebuild(EffectsMenu);
    for (const MenuItem& item : EffectItems)
        AppendMenuItem(EffectsMenu, MF_STRING, item.Id, item.Text);
    AppendMenuItem(EffectsMenu, MF_SEPARATOR, 0, "");
    AppendMenuItem(EffectsMenu, MF_STRING, NewSurfaceCommand, "Surface");

    Rebuild(ModifiersMenu);
    for (const MenuItem& item : ModifierItems)
        AppendMenuItem(ModifiersMenu, MF_STRING, item.Id, item.Text);
}
