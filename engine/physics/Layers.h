#pragma once
// Physics layers 0-31 with names, the matrix of which layers collide, and layer masks.
// One table serves the process; scenes name the layers they need at start-up.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// A set of layers as bits (bit n = layer n).
using LayerMask = uint32_t;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;

class Layers {
 public:
  static constexpr int kCount = 32;
  static constexpr int kDefault = 0;
  static constexpr int kIgnoreRaycast = 2;

  // The process-wide table.
  static Layers& instance();

  // -1 for a name no layer carries.
  int nameToLayer(std::string_view name) const;
  const std::string& layerToName(int layer) const;
  void setName(int layer, std::string name);

  bool collides(int a, int b) const;
  void setCollision(int a, int b, bool collide);
  // The layers that collide with this one.
  LayerMask collisionMask(int layer) const;
  // Grows whenever the matrix changes, so worlds can refilter their pairs.
  uint64_t version() const { return version_; }

  // Back to the engine's names and a matrix where every layer collides with every other, but
  // "Player" with "Ragdoll", and "Vehicle Mesh Collider" with "Ignore Raycast", "Vehicle", "Player"
  // and "Trigger".
  void resetDefaults();

 private:
  Layers() { resetDefaults(); }
  std::array<std::string, kCount> names_;
  std::array<LayerMask, kCount> matrix_{};
  uint64_t version_ = 0;
};

int nameToLayer(std::string_view name);
const std::string& layerToName(int layer);
// The mask of the named layers; unknown names add nothing (and warn once).
LayerMask layerMask(std::initializer_list<std::string_view> names);
inline LayerMask layerBit(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }
// Every layer except "Ignore Raycast": what queries use when no mask is given.
inline constexpr LayerMask kDefaultRaycastLayers = kAllLayers & ~(1u << Layers::kIgnoreRaycast);

}  // namespace engine
