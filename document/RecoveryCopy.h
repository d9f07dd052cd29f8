// The recovery copy: while the scene has changes that are not saved, a copy of
// it is written every 30 seconds and after every change of preset to the
// user's state folder, on a thread of its own, so a crash loses at most that
// much. A run that ends properly removes its copy; the next start finds the
// copy of a run that did not, for the editor to offer.
#pragma once

#include "platform/Files.h"

#include <filesystem>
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

// The copy a run that did not end properly left, with its run's lock held
// while it is dealt with, so a second program starting now leaves it alone.
struct LeftRecoveryCopy {
    std::filesystem::path Copy;
    std::filesystem::path LockPath;
    std::filesystem::file_time_type Time;
    std::optional<platform::FileLock> Lock;
};
// The newest copy whose run is gone, or none.
std::optional<LeftRecoveryCopy> FindLeftRecoveryCopy();
// What a copy says of itself: the scene it is a copy of ("" for one never
// saved) and when it was made (may be empty); none when it cannot be read.
struct RecoveryCopyOrigin {
    std::string Of;
    std::string Time;
};
std::optional<RecoveryCopyOrigin> ReadRecoveryCopyOrigin(const std::filesystem::path& copy);
// Removes the copy with its pictures and its lock file.
void RemoveLeftRecoveryCopy(const LeftRecoveryCopy& copy);
// Keeps a copy that could not be opened where it is no longer offered: moves
// it with its pictures into a new folder of its own in the state folder
// ("unopened-recovery-<id>", the copy's name unchanged, so it still finds its
// pictures) and removes its lock file. Returns where the copy is now: the
// old path when it could not be moved (it is then offered again).
std::filesystem::path KeepUnopenedRecoveryCopy(const LeftRecoveryCopy& copy);
// Writes this run's copy at once, on this thread (after a copy was reopened,
// so the scene is in a copy of this run's own before the old one goes).
// False when it could not be written, or one is being written.
bool WriteRecoveryCopyNow();

// The run ends properly, or starts afresh: waits for a copy being written,
// then removes this run's copy and its lock.
void EndRecoveryCopies();

// Why this run keeps no recovery copy: the folder it would be in (empty when
// there is no state folder) and a short reason.
struct RecoveryCopyProblem {
    std::string Folder;
    std::string Reason;
};
// Once a run, after a copy was due and could not be made or written: why.
// None before that, and after it was taken once.
std::optional<RecoveryCopyProblem> TakeRecoveryCopyProblem();

// This run's copy, once it has one (tests look at it).
std::optional<std::string> RecoveryCopyPath();
// Whether a copy is being written now.
bool RecoveryCopyBusy();
