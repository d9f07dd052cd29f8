// Making a texture current for drawing.
#pragma once

struct Texture;

// Binds the texture (uploading it with its mip-maps on first use), sets the
// texture matrix that maps grid coordinates -1 to +1 onto the picture and
// enables texturing; true then. A texture without pixels disables texturing
// and answers false. Needs the main window's GL context current.
bool BindTexture(Texture& texture);
