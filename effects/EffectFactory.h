// The factories behind the hierarchy window's effects and modifiers menus.
#pragma once

#include <memory>

class Effect;
class Modifier;

// The effect of a menu id (the low 8 bits count) with its defaults, or none
// when the program has no such effect.
std::unique_ptr<Effect> CreateEffect(int menuId);
// The same for modifiers.
std::unique_ptr<Modifier> CreateModifier(int menuId);
