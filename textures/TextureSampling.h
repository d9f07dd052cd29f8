// Reading a texture's picture as heights.
#pragma once

struct Texture;

// The red byte (0 to 255) of the picture at (u, v), both wrapped into 0 to 1
// (above 1 down into (0, 1], below 0 up into [0, 1)); u = 0 is the left
// column, v = 0 the top row. 0 for a texture without pixels.
int SampleRed(const Texture& texture, double u, double v);
