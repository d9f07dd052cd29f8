#include "document/SceneReplaced.h"

#include "document/DocumentPrivateState.h"

void SetSceneReplacedHandler(const SceneReplacedHandler& handler) {
    DocumentPrivate.SceneReplaced = handler;
}

void TellSceneReplacing() {
    if (DocumentPrivate.SceneReplaced.BeforeReplacing)
        DocumentPrivate.SceneReplaced.BeforeReplacing();
}

void TellSceneReplaced() {
    if (DocumentPrivate.SceneReplaced.AfterReplacing)
        DocumentPrivate.SceneReplaced.AfterReplacing();
}
