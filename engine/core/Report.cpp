/*
 * Writes the state of a running game as JSON. snapshotJson creates the writer and writeSnapshot
 * fills in clock, scene, objects and preferences, using findInspected to resolve each name and
 * writeObject to describe the result. The writer is a stream, so each key must be followed by one
 * value; a missing object or screen point is therefore written as null.
 */
#include "engine/core/Report.h"

#include <variant>

#include "engine/core/DrawnPoses.h"
#include "engine/core/Runtime.h"

namespace engine {

void writeComponent(JsonWriter& w, const Component& c) {
  w.beginObject();
  // The class's own field list drives the output, so a field not described there does not appear.
  for (auto& f : c.classInfo().fields) {
    w.key(f.name);
    f.write(c, w);
  }
  w.endObject();
}

void writeObject(JsonWriter& w, const SceneObject& o) {
  w.beginObject();
  w.key("active");
  w.value(o.activeInHierarchy());
  w.key("position");
  writeValue(w, o.transform().position());
  w.key("rotation");
  writeValue(w, o.transform().eulerAngles());
  // Runs that draw also tell where the frame showed the object (headless reports stay as they are).
  const DrawnPoses* poses = o.scene().findSystem<DrawnPoses>();
  if (poses && poses->drewThisFrame()) {
    const Vec3 drawn = poses->pose(o.transform()).position;
    w.key("drawn");
    writeValue(w, drawn);
    w.key("screen");
    if (std::optional<Vec2> px = poses->screenPoint(drawn))
      writeValue(w, *px);
    else
      w.null();
  }
  w.key("components");
  w.beginObject();
  // Two components of one class are told apart by a suffix.
  std::vector<std::string> seen;
  for (auto& c : o.components()) {
    // The transform is skipped because its position and rotation are already written above.
    if (c.get() == &o.transform()) continue;
    std::string key = c->classInfo().name;
    int n = 0;
    // n counts the earlier components of this class: the first "Door" keeps its name, the second
    // becomes "Door#2", the third "Door#3".
    for (auto& s : seen)
      if (s == c->classInfo().name) ++n;
    seen.push_back(c->classInfo().name);
    if (n > 0) {
      key += '#';
      key += std::to_string(n + 1);
    }
    w.key(key);
    writeComponent(w, *c);
  }
  w.endObject();
  w.endObject();
}

SceneObject* findInspected(Scene& s, std::string_view name) {
  const size_t slash = name.find('/');
  // "CrouchButton/Label" gives the head "CrouchButton" and leaves "Label" for the transform's
  // find. Without a slash the count is npos, so the head is the whole name.
  const std::string_view head = name.substr(0, slash);
  SceneObject* o = s.find(head) ? s.find(head) : s.findIncludingInactive(head);
  if (!o || slash == std::string_view::npos) return o;
  Transform* below = o->transform().find(name.substr(slash + 1));
  return below ? &below->object() : nullptr;
}

void writeSnapshot(JsonWriter& w, Runtime& rt, const std::vector<std::string>& names) {
  w.beginObject();
  w.key("frame");
  w.value(static_cast<long long>(rt.clock().frameCount()));
  w.key("time");
  w.value(rt.clock().time());
  w.key("levelTime");
  w.value(rt.clock().timeSinceLevelLoad());
  w.key("scene");
  w.value(rt.scene().name());
  w.key("objects");
  w.beginObject();
  for (auto& n : names) {
    w.key(n);
    if (SceneObject* o = findInspected(rt.scene(), n))
      writeObject(w, *o);
    else
      w.null();
  }
  w.endObject();
  w.key("prefs");
  w.beginObject();
  for (auto& [key, value] : rt.prefs().values()) {
    w.key(key);
    // visit selects the writeValue overload by the type held, so an int, a float and a string each
    // keep their own JSON form.
    std::visit([&w](const auto& v) { writeValue(w, v); }, value);
  }
  w.endObject();
  w.endObject();
}

std::string snapshotJson(Runtime& rt, const std::vector<std::string>& names) {
  JsonWriter w;
  writeSnapshot(w, rt, names);
  return w.str();
}

}  // namespace engine
