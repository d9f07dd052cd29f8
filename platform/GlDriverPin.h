// Keeping the OpenGL driver in the process until it ends.
#pragma once

namespace platform {

// Mesa keeps what eglInitialize and its context set-up allocate for the
// whole process and frees it nowhere; unloaded at exit, its own pointers to
// those blocks go with it, and a leak checker then reports them as ours. The
// backends call this once a context exists: every Mesa library loaded by
// then stays loaded until the process ends.
void KeepGlDriverLoaded();

} // namespace platform
