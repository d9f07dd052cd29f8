#include "document/DocumentState.h"

#include "document/DocumentPrivateState.h"
#include "document/RecoveryCopy.h"

// UI thread only. The writer's thread reaches only the job it was handed,
// under RecoveryCopyWriter::Mutex.
DocumentPrivateState DocumentPrivate;
RecoveryCopyWriter RecoveryWriter;

void ResetDocumentState() {
    // Stops RecoveryWriter first, so a copy being written is finished and
    // collected (its pictures remembered) before the record it belongs to
    // goes; then removes this run's copy and releases its lock.
    EndRecoveryCopies();
    DocumentPrivate = DocumentPrivateState{};
}
