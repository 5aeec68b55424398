/*
 * Holds the non-template helpers behind class descriptions: short type names, references written
 * by name, and operation lookup.
 */
#include "engine/core/ClassInfo.h"

#include "engine/core/Component.h"

namespace engine {

std::string detail::shortTypeName(std::string_view pf) {
  // "... [with T = game::BikeControl; ...]" (GCC) or "... [T = game::BikeControl]" (Clang).
  size_t start = pf.find("T = ");
  // Without the marker the whole text is returned; otherwise "T = game::BikeControl]" gives
  // "BikeControl".
  if (start == std::string_view::npos) return std::string(pf);
  start += 4;
  size_t end = pf.find_first_of(";]", start);
  std::string_view full = pf.substr(start, end - start);
  size_t colon = full.rfind("::");
  return std::string(colon == std::string_view::npos ? full : full.substr(colon + 2));
}

void writeReference(JsonWriter& w, const Object* target) {
  if (target)
    w.value(target->name());
  else
    w.null();
}

const ClassInfo::Op* ClassInfo::findOp(std::string_view opName) const {
  // The first match wins, and the pointer refers into ops, so it is valid only while that vector
  // is unchanged.
  for (auto& o : ops)
    if (o.name == opName) return &o;
  return nullptr;
}

}  // namespace engine
