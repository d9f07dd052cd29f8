/*
 * Maps menu commands, scene file types, page template ids and live objects to the rows of one
 * constant table, and makes new objects from those rows. Small templates turn a class into plain
 * function pointers, so a row can create, recognise, write and read its kind without a virtual
 * call for each job. The lookups scan the table from the top, return the first match and give null
 * when no row fits. Nothing here changes at run time, and checks at compile time stop the build
 * when two rows would make a lookup ambiguous.
 */
#include "document/ObjectKinds.h"

#include "effects/BulgeEffect.h"
#include "effects/HeightMapEffect.h"
#include "effects/MidiEffect.h"
#include "effects/RippleEffect.h"
#include "effects/SineCurveEffect.h"
#include "effects/SphereEffect.h"
#include "effects/TwirlEffect.h"
#include "modifiers/BeatModifier.h"
#include "modifiers/ControllerModifier.h"
#include "modifiers/FrequencyModifier.h"
#include "modifiers/LevelModifier.h"
#include "modifiers/MidiModifier.h"
#include "modifiers/MoveModifier.h"
#include "modifiers/OrbitModifier.h"
#include "resources/BeatPageTemplate.h"
#include "resources/BulgePageTemplate.h"
#include "resources/ControllerPageTemplate.h"
#include "resources/FrequencyPageTemplate.h"
#include "resources/HeightMapPageTemplate.h"
#include "resources/LevelPageTemplate.h"
#include "resources/MidiEffectPageTemplate.h"
#include "resources/MidiModifierPageTemplate.h"
#include "resources/MovePageTemplate.h"
#include "resources/OrbitPageTemplate.h"
#include "resources/RipplePageTemplate.h"
#include "resources/SineCurvePageTemplate.h"
#include "resources/SpherePageTemplate.h"
#include "resources/SurfacePageTemplate.h"
#include "resources/TwirlPageTemplate.h"
#include "scene/Modifier.h"
#include "scene/SceneFields.h"

#include <cstddef>
#include <iterator>
#include <string_view>

namespace {

// Returns the base pointer because a row's NewEffect has exactly that signature; a function
// returning unique_ptr<Kind> would not convert to it. Each call makes a fresh object that the
// caller owns.
template <typename Kind> std::unique_ptr<Effect> MakeEffect() {
    return std::make_unique<Kind>();
}
// The modifier counterpart, kept apart because NewModifier returns another type. A row fills only
// the factory of its own place and leaves the other null.
template <typename Kind> std::unique_ptr<Modifier> MakeModifier() {
    return std::make_unique<Kind>();
}
// Tests the object's dynamic type, so a class derived from Kind matches too. Should one kind ever
// derive from another, the derived kind's row must stand first, since KindOfObject takes the first
// match.
template <typename Kind> bool IsA(const SceneObject& object) {
    return dynamic_cast<const Kind*>(&object) != nullptr;
}
// The row's field functions call the kind's own members.
template <typename Kind> void WriteKindFields(const SceneObject& object, SceneFieldWriter& fields) {
    // The cast is unchecked: the object must already be known to be a Kind, for instance because
    // KindOfObject returned this row for it. Calling another row's function on the object is
    // undefined behaviour.
    static_cast<const Kind&>(object).WriteFields(fields);
}
// The same precondition holds as for writing: the object must come from this row's factory or have
// matched its IsKindOf.
template <typename Kind> void ReadKindFields(SceneObject& object, SceneFieldReader& fields) {
    static_cast<Kind&>(object).ReadFields(fields);
}

// The order of the rows is the order callers of ObjectKinds see. Members a row leaves out stay
// null, so callers test them before the call: Sphere and Twirl have no field functions, and
// Surface has neither a factory nor IsKindOf. Keep each MenuId below 256, because the factories
// compare it with only the low 8 bits of the id they are given.
constexpr ObjectKind Kinds[] = {
    {.Place = KindPlace::Effect,
     .MenuId = 65,
     .MenuText = "Bulge",
     .FileType = "Bulge",
     .PageTemplate = BulgePageTemplate,
     .PageTemplateId = bulgepage::TemplateId,
     .NewEffect = MakeEffect<BulgeEffect>,
     .IsKindOf = IsA<BulgeEffect>,
     .WriteFields = WriteKindFields<BulgeEffect>,
     .ReadFields = ReadKindFields<BulgeEffect>},
    {.Place = KindPlace::Effect,
     .MenuId = 66,
     .MenuText = "Midi",
     .FileType = "Midi",
     .PageTemplate = MidiEffectPageTemplate,
     .PageTemplateId = midieffectpage::TemplateId,
     .NewEffect = MakeEffect<MidiEffect>,
     .IsKindOf = IsA<MidiEffect>,
     .WriteFields = WriteKindFields<MidiEffect>,
     .ReadFields = ReadKindFields<MidiEffect>},
    {.Place = KindPlace::Effect,
     .MenuId = 67,
     .MenuText = "Ripple",
     .FileType = "Ripple",
     .PageTemplate = RipplePageTemplate,
     .PageTemplateId = ripplepage::TemplateId,
     .NewEffect = MakeEffect<RippleEffect>,
     .IsKindOf = IsA<RippleEffect>,
     .WriteFields = WriteKindFields<RippleEffect>,
     .ReadFields = ReadKindFields<RippleEffect>},
    {.Place = KindPlace::Effect,
     .MenuId = 68,
     .MenuText = "Sphere",
     .FileType = "Sphere",
     .PageTemplate = SpherePageTemplate,
     .PageTemplateId = spherepage::TemplateId,
     .NewEffect = MakeEffect<SphereEffect>,
     .IsKindOf = IsA<SphereEffect>},
    {.Place = KindPlace::Effect,
     .MenuId = 69,
     .MenuText = "Twirl",
     .FileType = "Twirl",
     .PageTemplate = TwirlPageTemplate,
     .PageTemplateId = twirlpage::TemplateId,
     .NewEffect = MakeEffect<TwirlEffect>,
     .IsKindOf = IsA<TwirlEffect>},
    {.Place = KindPlace::Effect,
     .MenuId = 70,
     .MenuText = "Sine Curve",
     .FileType = "Sine Curve",
     .PageTemplate = SineCurvePageTemplate,
     .PageTemplateId = sinecurvepage::TemplateId,
     .NewEffect = MakeEffect<SineCurveEffect>,
     .IsKindOf = IsA<SineCurveEffect>,
     .WriteFields = WriteKindFields<SineCurveEffect>,
     .ReadFields = ReadKindFields<SineCurveEffect>},
    {.Place = KindPlace::Effect,
     .MenuId = 71,
     .MenuText = "Height Map",
     .FileType = "Height Map",
     .PageTemplate = HeightMapPageTemplate,
     .PageTemplateId = heightmappage::TemplateId,
     .NewEffect = MakeEffect<HeightMapEffect>,
     .IsKindOf = IsA<HeightMapEffect>,
     .WriteFields = WriteKindFields<HeightMapEffect>,
     .ReadFields = ReadKindFields<HeightMapEffect>},
    {.Place = KindPlace::Surface,
     .MenuId = 0,
     .MenuText = "Surface",
     .FileType = "Surface",
     .PageTemplate = SurfacePageTemplate,
     .PageTemplateId = surfacepage::TemplateId},
    {.Place = KindPlace::Modifier,
     .MenuId = 129,
     .MenuText = "Midi",
     .FileType = "Midi",
     .PageTemplate = MidiModifierPageTemplate,
     .PageTemplateId = midimodifierpage::TemplateId,
     .NewModifier = MakeModifier<MidiModifier>,
     .IsKindOf = IsA<MidiModifier>,
     .WriteFields = WriteKindFields<MidiModifier>,
     .ReadFields = ReadKindFields<MidiModifier>},
    {.Place = KindPlace::Modifier,
     .MenuId = 130,
     .MenuText = "Orbit",
     .FileType = "Orbit",
     .PageTemplate = OrbitPageTemplate,
     .PageTemplateId = orbitpage::TemplateId,
     .NewModifier = MakeModifier<OrbitModifier>,
     .IsKindOf = IsA<OrbitModifier>,
     .WriteFields = WriteKindFields<OrbitModifier>,
     .ReadFields = ReadKindFields<OrbitModifier>},
    {.Place = KindPlace::Modifier,
     .MenuId = 131,
     .MenuText = "Frequency",
     .FileType = "Frequency",
     .PageTemplate = FrequencyPageTemplate,
     .PageTemplateId = frequencypage::TemplateId,
     .NewModifier = MakeModifier<FrequencyModifier>,
     .IsKindOf = IsA<FrequencyModifier>,
     .WriteFields = WriteKindFields<FrequencyModifier>,
     .ReadFields = ReadKindFields<FrequencyModifier>},
    {.Place = KindPlace::Modifier,
     .MenuId = 132,
     .MenuText = "Move",
     .FileType = "Move",
     .PageTemplate = MovePageTemplate,
     .PageTemplateId = movepage::TemplateId,
     .NewModifier = MakeModifier<MoveModifier>,
     .IsKindOf = IsA<MoveModifier>,
     .WriteFields = WriteKindFields<MoveModifier>,
     .ReadFields = ReadKindFields<MoveModifier>},
    {.Place = KindPlace::Modifier,
     .MenuId = 133,
     .MenuText = "Level",
     .FileType = "Level",
     .PageTemplate = LevelPageTemplate,
     .PageTemplateId = levelpage::TemplateId,
     .NewModifier = MakeModifier<LevelModifier>,
     .IsKindOf = IsA<LevelModifier>,
     .WriteFields = WriteKindFields<LevelModifier>,
     .ReadFields = ReadKindFields<LevelModifier>},
    {.Place = KindPlace::Modifier,
     .MenuId = 134,
     .MenuText = "Beat",
     .FileType = "Beat",
     .PageTemplate = BeatPageTemplate,
     .PageTemplateId = beatpage::TemplateId,
     .NewModifier = MakeModifier<BeatModifier>,
     .IsKindOf = IsA<BeatModifier>,
     .WriteFields = WriteKindFields<BeatModifier>,
     .ReadFields = ReadKindFields<BeatModifier>},
    {.Place = KindPlace::Modifier,
     .MenuId = 135,
     .MenuText = "Controller",
     .FileType = "Controller",
     .PageTemplate = ControllerPageTemplate,
     .PageTemplateId = controllerpage::TemplateId,
     .NewModifier = MakeModifier<ControllerModifier>,
     .IsKindOf = IsA<ControllerModifier>,
     .WriteFields = WriteKindFields<ControllerModifier>,
     .ReadFields = ReadKindFields<ControllerModifier>},
};

// Whether no two rows give the same value of `field` (among the rows `counts`
// picks), and none of them the same within a place when `withinPlace`.
template <typename Field>
constexpr bool Unique(Field field, bool withinPlace, bool (*counts)(const ObjectKind&)) {
    // Starting j at i + 1 compares each pair once and never a row with itself. With withinPlace
    // set, rows of different places may share a value: the effect "Midi" (66) and the modifier
    // "Midi" (129) have the same FileType and still pass.
    for (std::size_t i = 0; i < std::size(Kinds); ++i)
        for (std::size_t j = i + 1; j < std::size(Kinds); ++j)
            if (counts(Kinds[i]) && counts(Kinds[j]) &&
                (!withinPlace || Kinds[i].Place == Kinds[j].Place) &&
                field(Kinds[i]) == field(Kinds[j]))
                return false;
    return true;
}
// The filter for fields that must differ across the whole table, Surface's menu id 0 included.
constexpr bool Every(const ObjectKind&) {
    return true;
}
// Leaves out rows without a page: they would all carry the default id 0 and count as duplicates of
// each other.
constexpr bool HasPage(const ObjectKind& kind) {
    return kind.PageTemplate != nullptr;
}

// A command makes one kind, a template id opens one page, and a file's type
// names one kind of its place.
static_assert(Unique([](const ObjectKind& kind) { return kind.MenuId; }, false, Every),
              "two kinds share a menu command");
static_assert(Unique([](const ObjectKind& kind) { return kind.PageTemplateId; }, false, HasPage),
              "two kinds share a page template id");
// Compared as string_view so that the characters decide; comparing the const char* members would
// compare addresses.
static_assert(Unique([](const ObjectKind& kind) { return std::string_view(kind.FileType); }, true,
                     Every),
              "two kinds of one place share a file type");

// The row of an effect or modifier by the low 8 bits of its menu id.
const ObjectKind* KindOfMenuId(KindPlace place, int menuId) {
    // The mask drops the higher bits: 321 is 256 + 65, so it finds Bulge among the effects. The
    // place must match as well, so 129 finds nothing there.
    for (const ObjectKind& kind : Kinds)
        if (kind.Place == place && kind.MenuId == static_cast<std::uint32_t>(menuId & 0xFF))
            return &kind;
    return nullptr;
}

} // namespace

// The span views the constant table itself, so it and pointers to its rows stay valid for the
// whole run.
std::span<const ObjectKind> ObjectKinds() {
    return Kinds;
}

// Compares the full value, unlike the factories: 321 matches no row here. Command 0 gives the
// Surface row, so a result other than null does not promise a factory.
const ObjectKind* KindOfCommand(std::uint32_t command) {
    for (const ObjectKind& kind : Kinds)
        if (kind.MenuId == command)
            return &kind;
    return nullptr;
}

std::unique_ptr<Effect> CreateEffect(int menuId) {
    const ObjectKind* kind = KindOfMenuId(KindPlace::Effect, menuId);
    // Both tests matter: no row may fit the id, and a row may lack a factory. Either way the
    // caller gets an empty pointer and must check it.
    return kind && kind->NewEffect ? kind->NewEffect() : nullptr;
}

std::unique_ptr<Modifier> CreateModifier(int menuId) {
    // Searching only the modifiers means an effect's id, such as 66, yields null here instead of
    // an object of the wrong sort.
    const ObjectKind* kind = KindOfMenuId(KindPlace::Modifier, menuId);
    return kind && kind->NewModifier ? kind->NewModifier() : nullptr;
}

const ObjectKind* KindOfObject(KindPlace place, const SceneObject& object) {
    // Rows without IsKindOf are passed over, so asking with KindPlace::Surface returns null even
    // for a surface.
    for (const ObjectKind& kind : Kinds)
        if (kind.Place == place && kind.IsKindOf && kind.IsKindOf(object))
            return &kind;
    return nullptr;
}

const ObjectKind* KindOfFileType(KindPlace place, std::string_view type) {
    // The match is exact, including case and spaces: "Sine Curve" is found, "sine curve" is not.
    // The place decides between the two "Midi" rows.
    for (const ObjectKind& kind : Kinds)
        if (kind.Place == place && type == kind.FileType)
            return &kind;
    return nullptr;
}

const platform::DialogTemplate* FindPageTemplate(int templateId) {
    // The page test comes first so that id 0 cannot match a row that has no page and then call a
    // null function. The result is the address of the object the row's function refers to, so the
    // caller does not own it.
    for (const ObjectKind& kind : Kinds)
        if (kind.PageTemplate && kind.PageTemplateId == templateId)
            return &kind.PageTemplate();
    return nullptr;
}
