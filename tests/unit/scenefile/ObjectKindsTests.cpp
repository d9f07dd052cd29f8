// The table of object kinds: each row's page template id is its template's
// own and the one its objects carry, so the page lookup opens the right page;
// and an object made from a row is known as that row's kind again, by its
// object and by its file type, so scene files name it as they read it. (That
// no two rows share a command, a template id or a file type of one place is
// checked where the table is compiled.)
#include "document/ObjectKinds.h"
#include "platform/Dialog.h"
#include "scene/Effect.h"
#include "scene/Modifier.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(ObjectKinds, EachRowsPageAndFileTypeLeadBackToTheRow) {
    for (const ObjectKind& kind : ObjectKinds()) {
        SCOPED_TRACE(kind.MenuText);
        ASSERT_TRUE(kind.PageTemplate) << "every kind is built";
        EXPECT_EQ(kind.PageTemplate().Id, kind.PageTemplateId);
        EXPECT_EQ(FindPageTemplate(kind.PageTemplateId), &kind.PageTemplate());
        EXPECT_EQ(KindOfFileType(kind.Place, kind.FileType), &kind);

        const std::unique_ptr<Effect> effect = kind.NewEffect ? kind.NewEffect() : nullptr;
        const std::unique_ptr<Modifier> modifier = kind.NewModifier ? kind.NewModifier() : nullptr;
        const SceneObject* made =
            effect ? static_cast<const SceneObject*>(effect.get()) : modifier.get();
        if (!made)
            continue; // the surface, made at the root
        EXPECT_EQ(made->PageTemplateId, kind.PageTemplateId) << "the page its objects open";
        EXPECT_EQ(KindOfObject(kind.Place, *made), &kind);
    }
}

} // namespace
