/*
 * Stores named colours and folds them into the two values the renderer reads. Setters go through
 * canonical() so aliases share a slot, then refresh() recomputes the results and raises the
 * version that tells caches to rebuild.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"

namespace engine {

Material::Material(Color baseColor, std::string name) : name_(std::move(name)) {
  colors_["_BaseColor"] = baseColor;
  refresh();
}

std::string Material::canonical(std::string_view property) {
  // "_Color" and "_BaseColor" name the same slot, as the two shader families do.
  if (property == "_Color" || property == "_MainColor") return "_BaseColor";
  if (property == "_Emission") return "_EmissionColor";
  return std::string(property);
}

void Material::setColor(std::string_view property, Color c) {
  colors_[canonical(property)] = c;
  refresh();
}

bool Material::hasColor(std::string_view property) const { return colors_.count(canonical(property)) > 0; }

// The warning is keyed by material and property, so a lookup repeated each frame logs once. An
// unset tint reads white silently because white leaves the base unchanged.
Color Material::getColor(std::string_view property) const {
  std::string key = canonical(property);
  auto it = colors_.find(key);
  if (it != colors_.end()) return it->second;
  if (key == "_EmissionColor") return Color::black();
  if (key != "_TintColor")
    Log::warningOnce("material:" + name_ + key, "Material \"" + name_ + "\" has no colour property \"" + key + "\"");
  return Color::white();
}

void Material::setTexture(std::shared_ptr<Texture> t) {
  texture_ = std::move(t);
  ++version_;
}

// The constructor fills "_BaseColor" before calling this, so the lookup finds it. A base channel
// of 0.5 with a tint of 0.5 ends as 0.25.
void Material::refresh() {
  Color base = colors_["_BaseColor"];
  auto tint = colors_.find("_TintColor");
  finalColor_ = tint == colors_.end() ? base : base * tint->second;
  auto em = colors_.find("_EmissionColor");
  finalEmission_ = em == colors_.end() ? Color::black() : em->second;
  ++version_;
}

}  // namespace engine
