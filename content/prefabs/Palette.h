/*
 * Holds the shared constants for surfaces: string tags in one namespace and opaque RGBA colours,
 * with components from 0 to 1, in another. Everything is inline, so all files that include the
 * header share one definition of each constant.
 */
#pragma once
// Surface colours and the tags that name each surface to wheels, feet and dust.

#include <string>

#include "engine/math/Math.h"

namespace content {

namespace surface {
// Tags read by the wheels (dust, sounds) and the feet (footsteps).
inline const std::string kStreet = "street";
// The names kDirt, kConcrete and kWood exist in both namespaces, here as tags and in palette as
// colours, so qualify them wherever both are in reach.
inline const std::string kDirt = "Dirt";
inline const std::string kGrass = "Grass";
inline const std::string kConcrete = "Concrete";
inline const std::string kWood = "Wood";
inline const std::string kLoop = "Loop";
}  // namespace surface

namespace palette {
using engine::Color;
inline constexpr Color kAsphalt{0.20f, 0.20f, 0.22f, 1};
inline constexpr Color kDirt{0.60f, 0.48f, 0.33f, 1};
inline constexpr Color kDirtTrack{0.43f, 0.29f, 0.18f, 1};
inline constexpr Color kDirtRut{0.33f, 0.22f, 0.14f, 1};
inline constexpr Color kGrassLow{0.30f, 0.47f, 0.19f, 1};
inline constexpr Color kGrassHigh{0.42f, 0.52f, 0.26f, 1};
inline constexpr Color kGrassWorn{0.45f, 0.47f, 0.28f, 1};
inline constexpr Color kConcrete{0.63f, 0.62f, 0.59f, 1};
inline constexpr Color kConcreteDark{0.48f, 0.48f, 0.47f, 1};
inline constexpr Color kWood{0.60f, 0.42f, 0.24f, 1};
inline constexpr Color kWoodDark{0.40f, 0.27f, 0.15f, 1};
inline constexpr Color kPaintWhite{0.93f, 0.93f, 0.90f, 1};
// MarkingSettings repeats the numbers of this yellow and of kPaintWhite as its own defaults, so a
// change here does not reach road markings by itself.
inline constexpr Color kPaintYellow{0.95f, 0.80f, 0.20f, 1};
inline constexpr Color kGlass{0.22f, 0.30f, 0.38f, 1};
inline constexpr Color kRoof{0.33f, 0.31f, 0.30f, 1};
inline constexpr Color kMetal{0.55f, 0.57f, 0.60f, 1};
inline constexpr Color kSignPost{0.35f, 0.35f, 0.36f, 1};
inline constexpr Color kFoliage{0.20f, 0.38f, 0.16f, 1};
inline constexpr Color kTrunk{0.36f, 0.25f, 0.16f, 1};
inline constexpr Color kHazard{0.85f, 0.20f, 0.15f, 1};
inline constexpr Color kStraw{0.86f, 0.74f, 0.42f, 1};
}  // namespace palette

}  // namespace content
