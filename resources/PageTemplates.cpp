/*
 * Finds a page template by asking each listed function for its dialog and comparing ids; the first
 * match wins.
 */
#include "resources/PageTemplates.h"

#include "resources/SineCurvePageTemplate.h"
#include "resources/SurfacePageTemplate.h"
#include "resources/TexturePageTemplate.h"

const platform::DialogTemplate* FindPageTemplate(int templateId) {
    using TemplateFunction = const platform::DialogTemplate& (*)();
    static constexpr TemplateFunction Templates[] = {
        SurfacePageTemplate,
        TexturePageTemplate,
        SineCurvePageTemplate,
    };
    for (TemplateFunction get : Templates) {
        // Bound by reference, so the pointer handed back is to the function's own template and not
        // to a local copy that would die here.
        const platform::DialogTemplate& dialog = get();
        if (dialog.Id == templateId)
            return &dialog;
    }
    return nullptr;
}
