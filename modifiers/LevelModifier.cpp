#include "modifiers/LevelModifier.h"

#include "input/WaveAnalysis.h"
#include "input/WaveInputDevice.h"
#include "modifiers/ModifierTarget.h"
#include "resources/LevelPageTemplate.h"
#include "scene/FrameClock.h"
#include "scene/Presets.h"

#include <cmath>

namespace {

// ln 1000: a follower with a time constant of a time over this has come
// within a thousandth of a step once that time has passed.
constexpr double ThousandthSteps = 6.907755278982137;

} // namespace

LevelModifier::LevelModifier() : FollowedDb(WaveAnalysis::SilenceDb) {
    PageTemplateId = levelpage::TemplateId;
    CreateValueArrays(LevelParameterCount);
    CurrentValues[LevelLowLevel] = -40.0;
    CurrentValues[LevelHighLevel] = 0.0;
    CurrentValues[LevelLowParam] = 0.0;
    CurrentValues[LevelHighParam] = 1.0;
    CurrentValues[LevelAttack] = 0.01;
    CurrentValues[LevelRelease] = 0.3;
    BeginTransition(CurrentPresetId);
}

const char* LevelModifier::ParameterName(std::uint8_t index) const {
    switch (index) {
    case LevelLowLevel:
        return "Low Level";
    case LevelHighLevel:
        return "High Level";
    case LevelLowParam:
        return "Low Param";
    case LevelHighParam:
        return "High Param";
    case LevelAttack:
        return "Attack";
    case LevelRelease:
        return "Release";
    case 255:
        return "Level";
    default:
        return nullptr;
    }
}

double LevelModifier::ValueAt(double db) const {
    const double low = CurrentValues[LevelLowLevel];
    const double high = CurrentValues[LevelHighLevel];
    const double lowParam = CurrentValues[LevelLowParam];
    const double highParam = CurrentValues[LevelHighParam];
    // Silence lies below any low end, one typed below it included.
    if (std::isnan(db) || db <= WaveAnalysis::SilenceDb)
        return lowParam;
    const bool below = db <= low;
    const bool above = db >= high;
    if (above && below)
        return 0.0; // only in the gap of a reversed range
    if (below)
        return lowParam;
    if (above)
        return highParam;
    return (highParam - lowParam) / (high - low) * (db - low) + lowParam;
}

void LevelModifier::Follow(double db, double seconds) {
    if (std::isnan(db))
        return;
    const double time = db > FollowedDb ? CurrentValues[LevelAttack] : CurrentValues[LevelRelease];
    if (!(time > 0) || !std::isfinite(FollowedDb)) {
        FollowedDb = db;
        return;
    }
    const double share = 1 - std::exp(-seconds * ThousandthSteps / time);
    FollowedDb += (db - FollowedDb) * share;
    // The follower comes to rest on the level, so a silence followed long
    // enough is silence again, below every low end.
    if (std::abs(db - FollowedDb) < 1e-3)
        FollowedDb = db;
}

int LevelModifier::Apply(ParameterSet& effectParameters) {
    StepRunningTransition(*this, *this);
    // An input that no longer exists is forgotten; the level followed holds.
    WaveInputDevice* record = FindWaveInput(Input);
    Input = record;
    if (record)
        Follow(record->Analysis.LevelDb.load(), FrameSeconds);
    if (!record || TargetParameter == NoTargetParameter)
        return 1;
    AddToTargetParameter(effectParameters, TargetParameter, ValueAt(FollowedDb));
    return 1;
}
