#pragma once
// A developer overlay over the 3D view (F3 shows and hides it): frame time, draw calls and
// triangles of the last frame, and an inspector of the object in the middle of the view (its
// name, tag, layer, distance and every described component field).

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/input/Keys.h"

namespace engine {
class Text;
}

namespace content {

class DebugOverlay : public engine::Behaviour {
 public:
  engine::Key toggleKey = engine::Key::F3;
  bool shown = false;
  float refreshSeconds = 0.25f;  // unscaled time between text updates
  float inspectRange = 800;      // metres along the view's centre ray
  size_t fieldCharacters = 160;  // per component line, so one busy component cannot fill the screen

  void Update() override;
  void setShown(bool on);
  void toggle() { setShown(!shown); }
  static void describe(engine::Describer<DebugOverlay>& d);

  engine::Handle<engine::SceneObject> panel;
  engine::Handle<engine::Text> text;

 private:
  void refresh();
  float sinceRefresh_ = 0;
  double frameSeconds_ = 0;
  int frames_ = 0;
};

// Adds the overlay's canvas to a scene, hidden until its key is pressed.
DebugOverlay& addDebugOverlay(engine::Scene& scene);

}  // namespace content
