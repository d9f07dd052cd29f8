// The property page templates by id, as objects name them in PageTemplateId.
#pragma once

#include "platform/Dialog.h"

// The template with that id, or null when the program has none.
const platform::DialogTemplate* FindPageTemplate(int templateId);
