// Dialog template 113: the Sine Curve page.
#pragma once

#include "platform/Dialog.h"

inline constexpr int SineCurvePageTemplateNumber = 113;

const platform::DialogTemplate& SineCurvePageTemplate();
