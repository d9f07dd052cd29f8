// State of the effects that no other layer reaches: it is defined in
// EffectsState.cpp, and only effects/ includes this header.
#pragma once

#include <random>

// Plain values, reset by assigning a fresh one. UI thread only (notes are
// drained on the UI thread).
struct EffectsPrivateState {
    // Behind MidiEffectRandom alone. Its default seed is its fixed starting
    // state, and the standard fixes its sequence, so every build draws the
    // same points.
    std::mt19937 MidiEventGenerator;
};
extern EffectsPrivateState EffectsPrivate;
