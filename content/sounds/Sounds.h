#pragma once
// The game's sounds, synthesised on first use and cached: every call for the same sound returns
// the same shared clip, and the samples are the same on every run and machine.
//
// Loops (engine, nitro, sirens, tyre rolling and skids) join end to start without a click; set
// the playing source's loop flag. The rest are one-shots. All are mono at 44.1 kHz.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace content {

using ClipPtr = std::shared_ptr<engine::AudioClip>;

enum class Surface { Asphalt, Dirt, Grass, Concrete, Wood };
enum class Gun { Pistol, Rifle, Shotgun };
enum class ImpactMaterial { Concrete, Dirt, Wood, Metal };

namespace sounds {

inline constexpr int kSirenVariants = 3;     // wail, yelp, hi-lo
inline constexpr int kFootstepVariants = 4;  // per surface
inline constexpr int kImpactVariants = 3;    // per material

// Engine loops mixed by engine speed: idle, low and high revs (loops).
ClipPtr engineIdle();
ClipPtr engineLow();
ClipPtr engineHigh();
ClipPtr gearChange();
ClipPtr nitro();  // loop
ClipPtr crashThud();
ClipPtr siren(int variant);  // loop; variant taken modulo kSirenVariants
std::vector<ClipPtr> sirens();
ClipPtr tyreRoll(Surface surface);  // loop
ClipPtr tyreSkid(Surface surface);  // loop
ClipPtr footstep(Surface surface, int variant);
std::vector<ClipPtr> footsteps(Surface surface);
ClipPtr gunshot(Gun gun);
ClipPtr reload();
ClipPtr bulletImpact(ImpactMaterial material, int variant);
std::vector<ClipPtr> bulletImpacts(ImpactMaterial material);

// Lower-case names used in sound names ("asphalt", "dirt", ...).
const char* surfaceName(Surface surface);

// Every sound by name, e.g. "engine_idle", "tyre_skid_asphalt", "footstep_grass_2",
// "gunshot_rifle", "impact_metal_0"; null for an unknown name.
ClipPtr byName(std::string_view name);
std::vector<std::string> names();
// Generates every sound now (about 0.15 s on one core), so none is made in the middle of play.
void preloadAll();
// A fresh, uncached copy (for checks that generation is deterministic).
ClipPtr generate(std::string_view name);
// How many sounds are in the cache.
size_t cachedCount();
// Empties the cache (clips in use live on with their users): benchmarks of start-up make every
// sound again.
void clearCache();

}  // namespace sounds
}  // namespace content
