// Every kind of scene object the program can make: its command in the New
// button's menus, its menu text, its type in scene files, its page template
// and its factory. The menus, the factories, the page lookup and the scene
// files all read this one table, so a new kind is one row here plus its own
// files.
#pragma once

#include "platform/Dialog.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

class Effect;
class Modifier;
class SceneObject;
class SceneFieldReader;
class SceneFieldWriter;

enum class KindPlace {
    // At the end of the effects menu, after a separator; made at the root.
    Surface,
    // In the effects menu; made under the selected surface.
    Effect,
    // In the modifiers menu; made under the selected effect.
    Modifier,
};

struct ObjectKind {
    KindPlace Place = KindPlace::Effect;
    // Menu commands share the id space of the hierarchy window's buttons.
    std::uint32_t MenuId = 0;
    const char* MenuText = "";
    // The kind's name in scene files ("type"), within its place (effects,
    // modifiers): once files are written with it, it never changes, whatever
    // the menu says. Surfaces are of one kind and written without one.
    const char* FileType = "";
    // The object's page, and its id (the template's own, which objects of
    // the kind carry as their PageTemplateId); null while the kind is not
    // built.
    const platform::DialogTemplate& (*PageTemplate)() = nullptr;
    std::uint16_t PageTemplateId = 0;
    // Null while the kind is not built: its command then makes nothing.
    std::unique_ptr<Effect> (*NewEffect)() = nullptr;
    std::unique_ptr<Modifier> (*NewModifier)() = nullptr;

    // Whether an object is of this kind; null while the kind is not built.
    bool (*IsKindOf)(const SceneObject& object) = nullptr;
    // The kind's fields of its own in a scene file, beyond its parameters
    // (SceneFields.h; WriteKindFields<Kind> and ReadKindFields<Kind> call the
    // kind's own WriteFields and ReadFields members);
    // null when it has none.
    void (*WriteFields)(const SceneObject& object, SceneFieldWriter& fields) = nullptr;
    void (*ReadFields)(SceneObject& object, SceneFieldReader& fields) = nullptr;
};

// In menu order.
std::span<const ObjectKind> ObjectKinds();

// The kind whose menu command is exactly this, or null.
const ObjectKind* KindOfCommand(std::uint32_t command);

// The effect of a menu id (the low 8 bits count) with its defaults, or none
// when the program has no such effect.
std::unique_ptr<Effect> CreateEffect(int menuId);
// The same for modifiers.
std::unique_ptr<Modifier> CreateModifier(int menuId);

// The page template with that id among the kinds' pages, or null.
const platform::DialogTemplate* FindPageTemplate(int templateId);

// The built kind of an effect or modifier, or null.
const ObjectKind* KindOfObject(KindPlace place, const SceneObject& object);
// The kind whose FileType is the type a scene file gives within the place,
// or null.
const ObjectKind* KindOfFileType(KindPlace place, std::string_view type);
