// The texture library: every loaded texture, and the texture bound in GL.
#pragma once

#include <vector>

struct Texture;

// Every texture in creation order; owns them.
extern Texture* TextureList;
// The texture whose GL object is bound now, or null; lets binding skip work.
extern Texture* BoundTexture;

// The texture when it is still in TextureList, else null. Holders of a texture
// ask this before each use and drop a stale reference.
Texture* FindTexture(const Texture* texture);
// Hands a texture made detached to the library: appended at the end of
// TextureList, which owns it from then on.
void AppendToTextureList(Texture* texture);
// Hands them all over in their order, walking TextureList once (a scene being
// opened hands over thousands at a time).
void AppendToTextureList(const std::vector<Texture*>& textures);
// Unlinks the texture and frees its pixels, name and GL object; the caller then
// frees the record.
void UnloadTexture(Texture* texture);
// Unloads and frees every texture, head first.
void UnloadAllTextures();
