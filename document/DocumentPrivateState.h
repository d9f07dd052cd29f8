// State of the document that no other layer reaches: it is defined in
// DocumentState.cpp, and only document/ includes this header.
#pragma once

#include "document/RecoveryCopy.h"
#include "document/RecoveryCopyWriter.h"
#include "document/SceneFile.h"
#include "document/SceneReplaced.h"
#include "platform/Files.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

struct Texture;

// This run's recovery copy: its files, its lock and when it is due.
struct RecoveryRecord {
    std::optional<platform::FileLock> Lock;
    std::string CopyPath;
    std::string LockPath;
    bool CopyWritten = false;
    bool Requested = false;
    bool Started = false;
    std::uint32_t LastCopyMs = 0;
    // Why a copy could not be kept, until it is taken to be said; it is said
    // once a run, so a folder that stays unwritable does not ask every tick.
    std::optional<RecoveryCopyProblem> Problem;
    bool ProblemTaken = false;
};

// The scene's document.
struct SceneDocumentRecord {
    std::string Path;
    // The scene when it was opened or saved last; none for a scene never
    // saved, which is unchanged while it is the empty scene of a start.
    std::optional<SceneCapture> SavedScene;
    // Reopened from a recovery copy: changed until saved.
    bool Recovered = false;
};

// Plain values, reset by assigning a fresh one. UI thread only.
struct DocumentPrivateState {
    SceneDocumentRecord Document;
    RecoveryRecord Recovery;
    // The PNG files that already hold each picture, by texture. A texture
    // record is never reused for another, so a stale key names nothing.
    std::map<const Texture*, std::vector<std::string>> PictureFiles;
    // Picture names need only be new, whatever run wrote them.
    std::mt19937_64 PictureNameGenerator{std::random_device{}()};
    // The enabled inputs an opened scene named that this machine lacks, by
    // name in the file's order.
    std::vector<std::string> AbsentEnabledWaveInputs;
    std::vector<std::string> AbsentEnabledMidiInputs;
    // Likewise the inputs it measured accurately.
    std::vector<std::string> AbsentAccuratePitchInputs;
    SceneReplacedHandler SceneReplaced;
    // The largest scene file written or read; lower only while a test says so.
    std::size_t SceneFileLimit = MaxSceneFileBytes;
};
extern DocumentPrivateState DocumentPrivate;

// The thread that writes the recovery copies; it holds a mutex and a thread,
// so it is stopped rather than assigned afresh.
extern RecoveryCopyWriter RecoveryWriter;
