/*
 * Maps sound names to generators and hands out shared clips. Accessors such as footstep build a
 * name and pass it to byName, which looks in a mutex-guarded cache and, on a miss, has generate
 * find the name in the catalogue and run its recipe. The names built by the accessors must match
 * those built in the catalogue letter for letter, or the lookup ends in a null clip.
 */
#include "content/sounds/Sounds.h"

#include <functional>
#include <map>
#include <mutex>

#include "content/sounds/Recipes.h"

namespace content::sounds {

namespace {

using Generator = std::function<synth::Buffer()>;

constexpr Surface kSurfaces[] = {Surface::Asphalt, Surface::Dirt, Surface::Grass, Surface::Concrete, Surface::Wood};
constexpr ImpactMaterial kMaterials[] = {ImpactMaterial::Concrete, ImpactMaterial::Dirt, ImpactMaterial::Wood,
                                         ImpactMaterial::Metal};
// The order matters: the position is the variant number passed to recipes::siren, so "siren_yelp"
// runs variant 1. Raising kSirenVariants without adding a name here leaves a null pointer in the
// array.
const char* const kSirenNames[kSirenVariants] = {"wail", "yelp", "hilo"};

const char* materialName(ImpactMaterial m) {
  switch (m) {
    case ImpactMaterial::Concrete:
      return "concrete";
    case ImpactMaterial::Dirt:
      return "dirt";
    case ImpactMaterial::Wood:
      return "wood";
    case ImpactMaterial::Metal:
      return "metal";
  }
  return "?";
}

const char* gunName(Gun g) {
  switch (g) {
    case Gun::Pistol:
      return "pistol";
    case Gun::Rifle:
      return "rifle";
    case Gun::Shotgun:
      return "shotgun";
  }
  return "?";
}

std::string indexed(std::string base, int i) { return base + "_" + std::to_string(i); }

// Every sound's name and generator, in a stable order.
const std::vector<std::pair<std::string, Generator>>& catalogue() {
  // Built once, on the first call; the language makes that initialisation thread-safe. The table
  // is constant afterwards, so it can be read without a lock and the pointers that find returns
  // into it stay valid.
  static const std::vector<std::pair<std::string, Generator>> table = [] {
    std::vector<std::pair<std::string, Generator>> t;
    t.emplace_back("engine_idle", recipes::engineIdle);
    t.emplace_back("engine_low", recipes::engineLow);
    t.emplace_back("engine_high", recipes::engineHigh);
    t.emplace_back("gear_change", recipes::gearChange);
    t.emplace_back("nitro", recipes::nitro);
    t.emplace_back("crash_thud", recipes::crashThud);
    for (int v = 0; v < kSirenVariants; ++v)
      t.emplace_back(std::string("siren_") + kSirenNames[v], [v] { return recipes::siren(v); });
    for (Surface s : kSurfaces) {
      t.emplace_back(std::string("tyre_roll_") + surfaceName(s), [s] { return recipes::tyreRoll(s); });
      t.emplace_back(std::string("tyre_skid_") + surfaceName(s), [s] { return recipes::tyreSkid(s); });
      for (int v = 0; v < kFootstepVariants; ++v)
        t.emplace_back(indexed(std::string("footstep_") + surfaceName(s), v),
                       [s, v] { return recipes::footstep(s, v); });
    }
    for (Gun g : {Gun::Pistol, Gun::Rifle, Gun::Shotgun})
      t.emplace_back(std::string("gunshot_") + gunName(g), [g] { return recipes::gunshot(g); });
    t.emplace_back("reload", recipes::reload);
    for (ImpactMaterial m : kMaterials)
      for (int v = 0; v < kImpactVariants; ++v)
        t.emplace_back(indexed(std::string("impact_") + materialName(m), v),
                       [m, v] { return recipes::bulletImpact(m, v); });
    return t;
  }();
  return table;
}

const Generator* find(std::string_view name) {
  for (auto& [n, g] : catalogue())
    if (n == name) return &g;
  return nullptr;
}

// Brings any v into 0 to n - 1. A plain % keeps the sign of v, hence the second step: wrap(-1, 4)
// is (-1 + 4) % 4 = 3, and wrap(5, 4) is 1. n must be positive.
int wrap(int v, int n) { return ((v % n) + n) % n; }

struct Cache {
  std::mutex lock;
  // std::less<> lets find compare a string_view directly, so a cache hit needs no temporary
  // std::string.
  std::map<std::string, ClipPtr, std::less<>> clips;
};
Cache& cache() {
  static Cache c;
  return c;
}

}  // namespace

const char* surfaceName(Surface s) {
  switch (s) {
    case Surface::Asphalt:
      return "asphalt";
    case Surface::Dirt:
      return "dirt";
    case Surface::Grass:
      return "grass";
    case Surface::Concrete:
      return "concrete";
    case Surface::Wood:
      return "wood";
  }
  return "?";
}

ClipPtr generate(std::string_view name) {
  const Generator* g = find(name);
  if (!g) return nullptr;
  return engine::AudioClip::make(std::string(name), synth::kRate, (*g)());
}

ClipPtr byName(std::string_view name) {
  Cache& c = cache();
  // Held during generation too, so two threads asking for the same new sound can't both make it;
  // other callers wait meanwhile. The mutex is not recursive, so a recipe must not call byName,
  // cachedCount or clearCache.
  std::lock_guard<std::mutex> hold(c.lock);
  if (auto it = c.clips.find(name); it != c.clips.end()) return it->second;
  ClipPtr clip = generate(name);
  // A failed lookup is not stored, so an unknown name searches the whole catalogue on each call
  // and never counts in cachedCount.
  if (clip) c.clips.emplace(std::string(name), clip);
  return clip;
}

size_t cachedCount() {
  Cache& c = cache();
  std::lock_guard<std::mutex> hold(c.lock);
  return c.clips.size();
}

void clearCache() {
  Cache& c = cache();
  std::lock_guard<std::mutex> hold(c.lock);
  // The next byName makes a new clip object, so it no longer shares a pointer with clips handed
  // out earlier under the same name.
  c.clips.clear();
}

void preloadAll() {
  // The lock is taken and released for each sound, so other threads can get clips in between.
  // Sounds already cached cost only a lookup.
  for (auto& [n, g] : catalogue()) byName(n);
}

std::vector<std::string> names() {
  std::vector<std::string> out;
  for (auto& [n, g] : catalogue()) out.push_back(n);
  return out;
}

ClipPtr engineIdle() { return byName("engine_idle"); }
ClipPtr engineLow() { return byName("engine_low"); }
ClipPtr engineHigh() { return byName("engine_high"); }
ClipPtr gearChange() { return byName("gear_change"); }
ClipPtr nitro() { return byName("nitro"); }
ClipPtr crashThud() { return byName("crash_thud"); }
ClipPtr siren(int variant) { return byName(std::string("siren_") + kSirenNames[wrap(variant, kSirenVariants)]); }
std::vector<ClipPtr> sirens() {
  std::vector<ClipPtr> out;
  for (int v = 0; v < kSirenVariants; ++v) out.push_back(siren(v));
  return out;
}
ClipPtr tyreRoll(Surface s) { return byName(std::string("tyre_roll_") + surfaceName(s)); }
ClipPtr tyreSkid(Surface s) { return byName(std::string("tyre_skid_") + surfaceName(s)); }
ClipPtr footstep(Surface s, int variant) {
  return byName(indexed(std::string("footstep_") + surfaceName(s), wrap(variant, kFootstepVariants)));
}
std::vector<ClipPtr> footsteps(Surface s) {
  std::vector<ClipPtr> out;
  for (int v = 0; v < kFootstepVariants; ++v) out.push_back(footstep(s, v));
  return out;
}
ClipPtr gunshot(Gun g) { return byName(std::string("gunshot_") + gunName(g)); }
ClipPtr reload() { return byName("reload"); }
ClipPtr bulletImpact(ImpactMaterial m, int variant) {
  return byName(indexed(std::string("impact_") + materialName(m), wrap(variant, kImpactVariants)));
}
std::vector<ClipPtr> bulletImpacts(ImpactMaterial m) {
  std::vector<ClipPtr> out;
  for (int v = 0; v < kImpactVariants; ++v) out.push_back(bulletImpact(m, v));
  return out;
}

}  // namespace content::sounds
