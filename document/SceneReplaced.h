// Who is told when the scene shown is replaced by one read from a file. The
// editor shows the scene's objects in windows of its own; it registers here so
// that it lets go of the old objects before they are destroyed and shows the
// new ones once they are there. Without a handler (the offline render) the
// scene is replaced alone.
#pragma once

struct SceneReplacedHandler {
    // The old scene still exists: whatever refers to its objects lets go.
    void (*BeforeReplacing)() = nullptr;
    // The new scene is complete: whatever shows it is built afresh.
    void (*AfterReplacing)() = nullptr;
};

// Replaces the handler; an empty one tells nobody. UI thread.
void SetSceneReplacedHandler(const SceneReplacedHandler& handler);

// Called by the replacement on either side of the swap.
void TellSceneReplacing();
void TellSceneReplaced();
