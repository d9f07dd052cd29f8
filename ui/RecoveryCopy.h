// The recovery copy: while the scene has changes that are not saved, a copy of
// it is written every 30 seconds and after every change of preset to the
// user's state folder, on a thread of its own, so a crash loses at most that
// much. A run that ends properly removes its copy; the next start finds the
// copy of a run that did not and offers to reopen it.
#pragma once

#include <optional>
#include <string>

// Seconds between two copies.
inline constexpr int RecoveryCopySeconds = 30;

// Once a frame (the main window's paint): starts a copy when one is due and
// the one before it is written, and removes the copy once nothing is left to
// recover. Costs nothing more than a clock reading while none is due.
void RecoveryCopyTick();
// A change of preset: a copy is due at the next tick.
void RequestRecoveryCopy();

// At start, once the windows are up: when a run that did not end properly
// left a copy, asks (a message box) whether to reopen it. The copy goes
// either way, once this run has its own. True when it was reopened.
bool OfferRecoveryCopy();

// The run ends properly, or starts afresh: waits for a copy being written,
// then removes this run's copy and its lock.
void EndRecoveryCopies();

// This run's copy, once it has one (tests look at it).
std::optional<std::string> RecoveryCopyPath();
// Whether a copy is being written now.
bool RecoveryCopyBusy();
