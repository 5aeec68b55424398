/*
 * Creates the world's surface materials and the one noise texture they use. Each call to
 * WorldMaterials::make generates a single grain texture and shares it between the asphalt, dirt,
 * grass, concrete and wood materials, while the paint and glow materials get no texture. The noise
 * starts from a fixed seed, so the same pixels come out on every run. The signFaces member is
 * still null when make returns.
 */
#include "content/prefabs/Materials.h"

#include <cstdint>

#include "content/prefabs/Palette.h"
#include "engine/render/Texture.h"

namespace content {

namespace {

using engine::Color;
using engine::Material;
using engine::Texture;

// A soft grain so that large surfaces do not read as flat plastic: value noise in a narrow band
// of brightness, tiling seamlessly.
std::shared_ptr<Texture> grainTexture(int size, float darkest, uint32_t seed) {
  auto t = std::make_shared<Texture>();
  t->width = t->height = size;
  t->pixels.resize(static_cast<size_t>(size * size * 4));
  constexpr int kLattice = 16;
  std::vector<float> lattice(kLattice * kLattice);
  uint32_t s = seed;
  for (float& v : lattice) {
    s = s * 1664525u + 1013904223u;
    // Only the top 24 of the 32 bits are kept, which a float holds exactly, so v runs from 0 to
    // just under 1.
    v = static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
  }
  // The indices wrap, so column 16 reads column 0 again and the right and bottom edges blend into
  // the left and top ones.
  auto at = [&](int x, int y) { return lattice[static_cast<size_t>((y % kLattice) * kLattice + (x % kLattice))]; };
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float fx = static_cast<float>(x) * kLattice / static_cast<float>(size);
      float fy = static_cast<float>(y) * kLattice / static_cast<float>(size);
      int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
      float tx = fx - static_cast<float>(ix), ty = fy - static_cast<float>(iy);
      float a = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * tx;
      float b = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * tx;
      float coarse = a + (b - a) * ty;
      s = s * 1664525u + 1013904223u;
      float fine = static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
      // The weights 0.65 and 0.35 add up to 1, which keeps v between darkest and 1: with 0.84 the
      // bytes run from 214 to about 255.
      float v = darkest + (1 - darkest) * (0.65f * coarse + 0.35f * fine);
      auto byte = static_cast<uint8_t>(engine::clamp01(v) * 255.0f);
      size_t i = static_cast<size_t>((y * size + x) * 4);
      t->pixels[i] = t->pixels[i + 1] = t->pixels[i + 2] = byte;
      t->pixels[i + 3] = 255;
    }
  return t;
}

}  // namespace

WorldMaterials WorldMaterials::make() {
  constexpr int kGrainSize = 128;
  constexpr float kGrainDarkest = 0.84f;
  auto grain = grainTexture(kGrainSize, kGrainDarkest, 12345);
  WorldMaterials m;
  m.asphalt = Material::make(palette::kAsphalt, "Asphalt");
  m.dirt = Material::make(Color::white(), "Dirt");
  m.grass = Material::make(Color::white(), "Grass");
  m.concrete = Material::make(palette::kConcrete, "Concrete");
  m.wood = Material::make(Color::white(), "Wood");
  for (auto* mat : {&m.asphalt, &m.dirt, &m.grass, &m.concrete, &m.wood}) (*mat)->setTexture(grain);
  m.paint = Material::make(Color::white(), "Paint");
  m.painted = Material::make(Color::white(), "Painted");
  m.portalGlow = Material::make(Color{0.55f, 0.30f, 0.85f, 1}, "PortalGlow");
  m.portalGlow->setEmission(Color{0.45f, 0.20f, 0.80f, 1});
  m.lampGlow = Material::make(Color{1, 0.95f, 0.80f, 1}, "LampGlow");
  m.lampGlow->setEmission(Color{0.9f, 0.85f, 0.65f, 1});
  return m;
}

}  // namespace content
