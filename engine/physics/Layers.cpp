#include "engine/physics/Layers.h"

#include "engine/core/Log.h"

namespace engine {

namespace {
// Layers the engine and the game's scenes rely on; the rest are free for scenes to name.
constexpr std::pair<int, const char*> kDefaultNames[] = {
    {0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"},    {5, "UI"},
    {8, "Terrain"}, {9, "Walls"},         {10, "Vehicle"},       {11, "Player"},  {12, "Vehicle Mesh Collider"},
    {13, "Bullet"}, {14, "Weapon"},       {15, "Ragdoll"},       {16, "Trigger"},
};
const std::string kNoName;
constexpr int kPlayerLayer = 11;
constexpr int kRagdollLayer = 15;
}  // namespace

Layers& Layers::instance() {
  static Layers table;
  return table;
}

void Layers::resetDefaults() {
  for (auto& n : names_) n.clear();
  for (auto& [layer, name] : kDefaultNames) names_[static_cast<size_t>(layer)] = name;
  matrix_.fill(kAllLayers);
  // A character's capsule stands in its own ragdoll's bones and follows them when they fall:
  // the two never push each other.
  setCollision(kPlayerLayer, kRagdollLayer, false);
  // A vehicle's detailed collider copy ("Vehicle Mesh Collider") lies over the vehicle's body, its
  // seated driver and its entry zone: it meets none of them (nor any trigger volume), only what
  // hits the vehicle from outside, such as bullets.
  for (int layer : {2, 10, 11, 16}) setCollision(layer, 12, false);
  ++version_;
}

int Layers::nameToLayer(std::string_view name) const {
  for (int i = 0; i < kCount; ++i)
    if (!names_[static_cast<size_t>(i)].empty() && names_[static_cast<size_t>(i)] == name) return i;
  return -1;
}

const std::string& Layers::layerToName(int layer) const {
  return layer >= 0 && layer < kCount ? names_[static_cast<size_t>(layer)] : kNoName;
}

void Layers::setName(int layer, std::string name) {
  if (layer >= 0 && layer < kCount) names_[static_cast<size_t>(layer)] = std::move(name);
}

bool Layers::collides(int a, int b) const {
  if (a < 0 || a >= kCount || b < 0 || b >= kCount) return false;
  return (matrix_[static_cast<size_t>(a)] >> b) & 1u;
}

void Layers::setCollision(int a, int b, bool collide) {
  if (a < 0 || a >= kCount || b < 0 || b >= kCount) return;
  auto set = [&](int x, int y) {
    if (collide)
      matrix_[static_cast<size_t>(x)] |= 1u << y;
    else
      matrix_[static_cast<size_t>(x)] &= ~(1u << y);
  };
  const auto before = matrix_;
  set(a, b);
  set(b, a);
  if (matrix_ != before) ++version_;
}

LayerMask Layers::collisionMask(int layer) const {
  return layer >= 0 && layer < kCount ? matrix_[static_cast<size_t>(layer)] : 0u;
}

int nameToLayer(std::string_view name) { return Layers::instance().nameToLayer(name); }
const std::string& layerToName(int layer) { return Layers::instance().layerToName(layer); }

LayerMask layerMask(std::initializer_list<std::string_view> names) {
  LayerMask mask = 0;
  for (std::string_view n : names) {
    int layer = nameToLayer(n);
    if (layer < 0) {
      Log::warningOnce("layerMask:" + std::string(n), "Layer \"" + std::string(n) + "\" is not defined");
      continue;
    }
    mask |= 1u << layer;
  }
  return mask;
}

}  // namespace engine
