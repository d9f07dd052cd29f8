#include "effects/EffectFactory.h"

#include "effects/SineCurveEffect.h"
#include "scene/Modifier.h"

// Kinds that are not built yet yield none, and the menu command then does
// nothing.
std::unique_ptr<Effect> CreateEffect(int menuId) {
    switch (menuId & 0xFF) {
    case SineCurveMenuId:
        return std::make_unique<SineCurveEffect>();
    default:
        return nullptr;
    }
}

std::unique_ptr<Modifier> CreateModifier(int menuId) {
    switch (menuId & 0xFF) {
    default:
        return nullptr;
    }
}
