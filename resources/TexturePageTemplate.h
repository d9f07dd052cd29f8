// Dialog template 107: the texture page.
#pragma once

#include "platform/Dialog.h"

inline constexpr int TexturePageTemplateNumber = 107;

const platform::DialogTemplate& TexturePageTemplate();
