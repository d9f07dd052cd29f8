// The texture library's program-wide state as a whole.
#pragma once

// Unloads every texture (their GL objects are deleted, so the GL context that
// made them must still be current) and forgets the bound one. Memory of the
// records deleted stays reserved, as it does all run long (Texture.h).
void ResetTextureState();
