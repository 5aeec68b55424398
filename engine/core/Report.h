#pragma once
// The inspector: every component's described fields, written as JSON for reports, tests and the
// debug overlay. Shape of one snapshot:
//   {"frame": N, "time": T, "objects": {"<name>": {"active": bool, "position": [x, y, z],
//    "rotation": [x, y, z], "components": {"<Class>": {"<field>": value, ...}}}},
//    "prefs": {"<key>": value, ...}}

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"

namespace engine {

class Runtime;
class SceneObject;
class Component;

class Scene;

// An inspected object: "Name" is the first object of that name, active ones first;
// "Name/Child/..." a path below it.
SceneObject* findInspected(Scene& scene, std::string_view name);
void writeComponent(JsonWriter& w, const Component& c);
void writeObject(JsonWriter& w, const SceneObject& o);
// Objects are looked up by name, inactive ones included, or by a path below a named object
// ("CrouchButton/Label"); a missing one is written as null.
void writeSnapshot(JsonWriter& w, Runtime& rt, const std::vector<std::string>& names);
std::string snapshotJson(Runtime& rt, const std::vector<std::string>& names);

}  // namespace engine
