#include "effects/EffectsState.h"

#include "effects/EffectsPrivateState.h"

EffectsPrivateState EffectsPrivate;

void ResetEffectsState() {
    EffectsPrivate = EffectsPrivateState{};
}
