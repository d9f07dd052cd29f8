// Dialog template 104: the Surface page.
#pragma once

#include "platform/Dialog.h"

inline constexpr int SurfacePageTemplateNumber = 104;

const platform::DialogTemplate& SurfacePageTemplate();
