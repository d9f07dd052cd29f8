// Dialog template 114: the About box.
#pragma once

#include "platform/Dialog.h"

inline constexpr int AboutBoxTemplateNumber = 114;

const platform::DialogTemplate& AboutBoxTemplate();
