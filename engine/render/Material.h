#pragma once
// Surface appearance shared by renderers: named colour properties, a texture and emission.
// Materials are shared (std::shared_ptr): changing one recolours every renderer that uses it.
//
// Colour names the shader reads: "_BaseColor" (also "_Color", the same slot), "_TintColor"
// (multiplies the base colour; particles use it too) and "_EmissionColor" (light the surface
// gives off by itself, drawn unlit and unfogged in proportion). Other names are kept for game code.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class Material {
 public:
  explicit Material(Color baseColor = Color::white(), std::string name = "Material");

  static std::shared_ptr<Material> make(Color baseColor, std::string name = "Material") {
    return std::make_shared<Material>(baseColor, std::move(name));
  }

  const std::string& name() const { return name_; }

  void setColor(std::string_view property, Color c);
  // A property never set reads white (black for emission) and logs one warning for unknown names.
  Color getColor(std::string_view property) const;
  bool hasColor(std::string_view property) const;
  // The main colour ("_BaseColor").
  Color color() const { return getColor("_BaseColor"); }
  void setColor(Color c) { setColor("_BaseColor", c); }
  void setEmission(Color c) { setColor("_EmissionColor", c); }

  void setTexture(std::shared_ptr<Texture> t);
  const std::shared_ptr<Texture>& texture() const { return texture_; }

  // What the renderer uses: base × tint, and emission (rgb).
  Color finalColor() const { return finalColor_; }
  Color finalEmission() const { return finalEmission_; }
  // Alpha below 1 draws in the blended pass; such renderers are never batched.
  bool transparent() const { return finalColor_.a < 0.999f; }
  // Grows with every change, so caches of baked colours know when to rebuild.
  uint64_t version() const { return version_; }

 private:
  static std::string canonical(std::string_view property);
  void refresh();

  std::string name_;
  std::map<std::string, Color, std::less<>> colors_;
  std::shared_ptr<Texture> texture_;
  Color finalColor_ = Color::white();
  Color finalEmission_ = Color::black();
  uint64_t version_ = 1;
};

}  // namespace engine
