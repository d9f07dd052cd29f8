// The popup menus of the hierarchy window's New button, built from the table
// of object kinds.
#pragma once

#include "platform/Types.h"

// Shown by New while a surface is selected: every effect, then "Surface".
extern platform::MenuHandle EffectsMenu;
// Shown by New while an effect is selected: every modifier.
extern platform::MenuHandle ModifiersMenu;

// Destroys both menus if they exist and builds them anew.
void BuildObjectMenus();
// Destroys both menus if they exist.
void DestroyObjectMenus();
