/*
 * Defines the effects' shared state; a reset restores the generator's default seed.
 */
#include "effects/EffectsState.h"

#include "effects/EffectsPrivateState.h"

// UI thread only.
EffectsPrivateState EffectsPrivate;

void ResetEffectsState() {
    EffectsPrivate = EffectsPrivateState{};
}
