// Making a texture current for drawing.
#pragma once

struct Texture;

// Binds the texture (uploading it with its mip-maps on first use), sets the
// texture matrix that maps grid coordinates -1 to +1 onto the picture and
// enables texturing; true then. A texture without pixels disables texturing
// and answers false. Needs the main window's GL context current.
//
// The reference drawing waits for GL to finish after each of these steps;
// waitForGl false leaves those waits out (a finish changes no pixel, but on a
// threaded rasteriser each one stalls the drawing thread until every thread
// is done). The first upload waits either way.
bool BindTexture(Texture& texture, bool waitForGl = true);
