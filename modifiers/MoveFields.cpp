// What a Move keeps in a scene file beyond its parameters: the parameter it
// drives, whether it swings, and where in its cycle it is.
#include "modifiers/MoveModifier.h"

void MoveModifier::WriteFields(SceneFieldWriter& fields) const {
    fields.Whole("parameter", TargetParameter);
    fields.Flag("oscillate", Oscillate != 0);
    fields.AnimationNumber("phase", Phase);
}

void MoveModifier::ReadFields(SceneFieldReader& fields) {
    fields.ParameterIndex("parameter", TargetParameter);
    bool oscillate = Oscillate != 0;
    if (fields.Flag("oscillate", oscillate))
        Oscillate = oscillate ? 1 : 0;
    // Apply keeps the phase in [0, 1); a file's phase is brought there the
    // same way, so the cycle goes on where it was.
    double phase = Phase;
    if (fields.AnimationNumber("phase", phase))
        Phase = AdvancePhase(0, phase);
}
