// The popup menus of the hierarchy window's New button.
#pragma once

#include "platform/Types.h"

// Command of the effects menu that makes a surface.
inline constexpr int NewSurfaceCommand = 0;
// The effects menu's commands run from FirstEffectCommand to LastEffectCommand,
// the modifiers menu's from FirstModifierCommand to LastModifierCommand.
inline constexpr int FirstEffectCommand = 65;
inline constexpr int LastEffectCommand = 71;
inline constexpr int FirstModifierCommand = 129;
inline constexpr int LastModifierCommand = 132;

// Shown by New while a surface is selected: every effect, then "Surface".
extern platform::MenuHandle EffectsMenu;
// Shown by New while an effect is selected: every modifier.
extern platform::MenuHandle ModifiersMenu;

// Destroys both menus if they exist and builds them anew.
void BuildObjectMenus();
