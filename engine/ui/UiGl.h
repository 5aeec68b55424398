#pragma once
// Drawing the UI's draw list with OpenGL (3.3 core or ES 3.0), over whatever is on screen.

#include "engine/ui/Graphic.h"

namespace engine {

// True when a GL context is current on this thread (SDL made it).
bool uiGlContextCurrent();
// Deletes a texture name when a context is current (else it went with its context).
void uiGlDeleteTexture(unsigned name);

class UiGlRenderer {
 public:
  UiGlRenderer();
  ~UiGlRenderer();
  UiGlRenderer(const UiGlRenderer&) = delete;
  UiGlRenderer& operator=(const UiGlRenderer&) = delete;

  void draw(const DrawList& list, Vec2 screenSize);
  // The context is gone: forget the GL names instead of deleting them.
  void abandon();
  bool ready() const { return program_ != 0; }

 private:
  void bindTexture(const UiTexture* texture);
  unsigned program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0, white_ = 0;
  int screenLoc_ = -1, texLoc_ = -1;
  bool stencilChecked_ = false;
};

}  // namespace engine
