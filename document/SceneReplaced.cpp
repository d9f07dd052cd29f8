/*
 * Keeps one program-wide handler and calls its functions on either side of a scene swap.
 */
#include "document/SceneReplaced.h"

namespace {

// UI thread only.
SceneReplacedHandler& Handler() {
    static SceneReplacedHandler handler;
    return handler;
}

} // namespace

void SetSceneReplacedHandler(const SceneReplacedHandler& handler) {
    Handler() = handler;
}

void TellSceneReplacing() {
    // Each function may be null independently of the other.
    if (Handler().BeforeReplacing)
        Handler().BeforeReplacing();
}

void TellSceneReplaced() {
    if (Handler().AfterReplacing)
        Handler().AfterReplacing();
}
