/*
 * Measures frame times while shown and, at a fixed interval, rewrites one text block with timing,
 * renderer counts and whatever collider the main camera's centre ray hits. Showing and hiding goes
 * through one setter that keeps the flag, the panel and the counters in step. The component lives
 * on the canvas object and switches only the panel below it, so it goes on reading its key while
 * hidden.
 */
#include "content/debug/DebugOverlay.h"

#include <cstdio>

#include "engine/core/Report.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StateHash.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/ui/Build.h"

namespace content {

using namespace engine;

namespace {

// The arguments are doubles, so counts need %.0f rather than %d. Output beyond 159 characters is
// cut off.
std::string format(const char* fmt, double a, double b = 0, double c = 0) {
  char buf[160];
  std::snprintf(buf, sizeof buf, fmt, a, b, c);
  return buf;
}

}  // namespace

// Clearing the counters keeps frames from an earlier showing out of the new average.
void DebugOverlay::setShown(bool on) {
  shown = on;
  if (SceneObject* p = panel.get()) p->setActive(on);
  if (on) {
    sinceRefresh_ = refreshSeconds;  // fill the text at once
    frames_ = 0;
    frameSeconds_ = 0;
  }
}

// The key is read before the early return, or a hidden overlay could not be opened again. Unscaled
// time keeps the refresh interval and the frame times true in slow motion.
void DebugOverlay::Update() {
  if (Input::getKeyDown(toggleKey)) toggle();
  if (!shown) return;
  frameSeconds_ += Time::unscaledDeltaTime();
  ++frames_;
  sinceRefresh_ += Time::unscaledDeltaTime();
  if (sinceRefresh_ >= refreshSeconds) {
    refresh();
    sinceRefresh_ = 0;
    frames_ = 0;
    frameSeconds_ = 0;
  }
}

void DebugOverlay::refresh() {
  Text* t = text.get();
  if (!t) return;
  std::string out;
  // An average over the frames since the last refresh: 15 frames in 0.25 s give 16.67 ms, or 60
  // fps. The zero checks avoid dividing by zero.
  double ms = frames_ > 0 ? frameSeconds_ / frames_ * 1000.0 : 0;
  out += format("frame %.2f ms (%.0f fps)\n", ms, ms > 0 ? 1000.0 / ms : 0.0);
  if (Window* w = scene().runtime().findSystem<Window>()) {
    const RenderStats& st = w->renderer().stats();
    out += format("draw calls %.0f (shadow %.0f), triangles %.0f\n", st.drawCalls, st.shadowDrawCalls, st.triangles);
    out += format("batched renderers %.0f, instances %.0f\n", st.batchedRenderers, st.instances);
  } else {
    out += "no renderer (headless)\n";
  }

  Camera* cam = Camera::main();
  RaycastHit hit;
  // Only objects with a collider can be found this way. Without a main camera the text falls
  // through to "nothing in view".
  if (cam && Physics::raycast(cam->transform().position(), cam->transform().forward(), hit, inspectRange)) {
    SceneObject& o = hit.collider->object();
    out += "\n" + o.name() + "  [tag " + o.tag() + ", layer " + layerToName(o.layer()) + "]" +
           format("  %.1f m\n", hit.distance);
    Vec3 p = o.transform().position();
    out += format("position %.1f %.1f %.1f\n", p.x, p.y, p.z);
    for (auto& c : o.components()) {
      JsonWriter w;
      writeComponent(w, *c);
      // One line per component: the writer's indentation would take the whole panel.
      std::string json;
      // Drops line breaks and shrinks each run of spaces to one, so an indented field joins the
      // line before it.
      for (char ch : w.str())
        if (ch != '\n' && !(ch == ' ' && !json.empty() && json.back() == ' ')) json += ch;
      std::string line = c->classInfo().name + " " + json;
      // The limit covers the class name as well as the fields; the three dots come on top of it.
      if (line.size() > fieldCharacters) line = line.substr(0, fieldCharacters) + "...";
      out += line + "\n";
    }
  } else {
    out += "\n(nothing in view)\n";
  }
  t->setText(out);
}

void DebugOverlay::describe(Describer<DebugOverlay>& d) {
  d.field("shown", &DebugOverlay::shown);
  d.field("refreshSeconds", &DebugOverlay::refreshSeconds);
  d.op("Toggle", &DebugOverlay::toggle);
}

DebugOverlay& addDebugOverlay(Scene& scene) {
  // Top right, below the HUD's top rows (weapon texts, the garage button, the riding touch row),
  // clear of the riding HUD's dial on the left and the frame counter.
  constexpr float kWidth = 780, kHeight = 300, kMargin = 24;
  constexpr float kBelowTopRows = 290;
  constexpr float kFontSize = 20;
  const Color kBackdrop{0.05f, 0.06f, 0.08f, 0.72f};
  const Color kTextColor{0.92f, 0.95f, 0.90f, 1};
  Canvas& canvas = createCanvas(scene, "DebugOverlay");
  canvas.sortingOrder = 100;
  // Frame times and renderer counts are the machine's, not the game's: left out of state hashes.
  canvas.object().setTag(kDiagnosticsTag);
  // It must share the canvas's object: the free-fly camera looks for this component there to leave
  // the overlay visible when it hides the HUD.
  auto& overlay = canvas.object().addComponent<DebugOverlay>();
  Image& panel = addImage(canvas.transform(), "DebugOverlayPanel",
                          {{1, 1}, {-kMargin, -kBelowTopRows}, {kWidth, kHeight}, {1, 1}}, kBackdrop);
  // Lets pointer input reach the controls behind the panel.
  panel.raycastTarget = false;
  // The text is inset by 16 at the sides and 12 at top and bottom, which makes it 748 by 276.
  Text& text = addText(panel.transform(), "DebugOverlayText", {{0, 1}, {16, -12}, {kWidth - 32, kHeight - 24}, {0, 1}},
                       "", kFontSize, TextAnchor::UpperLeft, kTextColor);
  text.font = "DejaVuSans";
  overlay.panel = &panel.object();
  overlay.text = &text;
  // Matches the initial shown = false, so the first toggle opens the panel.
  panel.object().setActive(false);
  return overlay;
}

}  // namespace content
