#pragma once
// The generators behind content/sounds/Sounds.h, one per kind of sound; each returns samples at
// synth::kRate. `variant` seeds the small differences between takes of the same sound.

#include "content/sounds/Sounds.h"
#include "content/sounds/Synth.h"

namespace content::recipes {

synth::Buffer engineIdle();
synth::Buffer engineLow();
synth::Buffer engineHigh();
synth::Buffer gearChange();
synth::Buffer nitro();
synth::Buffer crashThud();
synth::Buffer siren(int variant);

synth::Buffer tyreRoll(Surface surface);
synth::Buffer tyreSkid(Surface surface);
synth::Buffer footstep(Surface surface, int variant);

synth::Buffer gunshot(Gun gun);
synth::Buffer reload();
synth::Buffer bulletImpact(ImpactMaterial material, int variant);

}  // namespace content::recipes
