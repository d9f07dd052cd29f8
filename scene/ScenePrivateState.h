// State of the scene that no other layer reaches: it is defined in
// SceneState.cpp beside the scene's lists, and only scene/ includes this
// header.
#pragma once

struct GridKernelSet;

// Plain values, reset by assigning a fresh one. UI thread only.
struct ScenePrivateState {
    // The kernel set a test or benchmark made the active one; null for the
    // best set this processor runs (GridKernelDispatch.cpp).
    const GridKernelSet* ChosenKernels = nullptr;
};
extern ScenePrivateState ScenePrivate;
