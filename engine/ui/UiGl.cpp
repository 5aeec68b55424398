/*
 * Draws a finished UI draw list over the window with OpenGL. The constructor builds one shader
 * program, one vertex layout and a white texture; draw() saves the GL state it will restore,
 * uploads the list's vertices and indices, and issues one call per non-empty batch. Textures are
 * created and refreshed by bindTexture() when a batch first needs them. A zero program_ means
 * there is nothing to draw with, and both draw() and the destructor then return early.
 * Construction and drawing need a current GL context.
 */
#include <epoxy/gl.h>
// epoxy first: it must come before any other GL header.
#include <SDL.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/ui/UiGl.h"

namespace engine {

namespace {
// No version line here: the constructor puts it in front for desktop GL or GLES. Positions from 0
// to uScreen map to -1 to 1 with y up, so x = 960 on a screen 1920 wide lands at 0, the centre.
const char* kVertexBody = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";
const char* kFragmentBody = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 oColor;
void main() {
  vec4 c = texture(uTex, vUv) * vColor;
  // Transparent pixels neither show nor shape a mask's stencil.
  if (c.a <= 0.002) discard;
  oColor = c;
}
)";

// A failed compile is logged and the shader is still returned; the link then fails and switches
// the renderer off.
GLuint compile(GLenum type, const std::string& src) {
  GLuint s = glCreateShader(type);
  const char* p = src.c_str();
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    Log::error(std::string("UI shader failed to compile: ") + log);
  }
  return s;
}

GLenum stencilFunc(int comp) {
  switch (static_cast<StencilComp>(comp)) {
    case StencilComp::Never:
      return GL_NEVER;
    case StencilComp::Less:
      return GL_LESS;
    case StencilComp::Equal:
      return GL_EQUAL;
    case StencilComp::LessEqual:
      return GL_LEQUAL;
    case StencilComp::Greater:
      return GL_GREATER;
    case StencilComp::NotEqual:
      return GL_NOTEQUAL;
    case StencilComp::GreaterEqual:
      return GL_GEQUAL;
    case StencilComp::Always:
      return GL_ALWAYS;
  }
  // Reached for a number outside the enumeration, which then passes the stencil test everywhere.
  return GL_ALWAYS;
}
}  // namespace

bool uiGlContextCurrent() { return SDL_GL_GetCurrentContext() != nullptr; }

void uiGlDeleteTexture(unsigned name) {
  // GL calls need a current context, so after it is gone the name is simply dropped. Zero means
  // the texture was never uploaded.
  if (name && uiGlContextCurrent()) glDeleteTextures(1, &name);
}

UiGlRenderer::UiGlRenderer() {
  const std::string header =
      epoxy_is_desktop_gl() ? "#version 330 core\n" : "#version 300 es\nprecision mediump float;\n";
  GLuint vs = compile(GL_VERTEX_SHADER, header + kVertexBody);
  GLuint fs = compile(GL_FRAGMENT_SHADER, header + kFragmentBody);
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // The shaders stay attached, so GL keeps them until the program itself is deleted.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    Log::error("UI shader failed to link: the UI is not drawn");
    glDeleteProgram(program_);
    program_ = 0;
    return;
  }
  screenLoc_ = glGetUniformLocation(program_, "uScreen");
  texLoc_ = glGetUniformLocation(program_, "uTex");

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The index buffer binding is recorded in the vertex array, so the array has to be bound first.
  // The attribute pointers below likewise record vbo_ as their source.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<void*>(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, color)));
  glBindVertexArray(0);

  // Batches without a texture sample this single white pixel, so the shader yields their plain
  // vertex colour and needs no second variant.
  const unsigned char white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // The default minifying filter expects mipmaps, and without them the texture would be incomplete
  // and not sample as white.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

UiGlRenderer::~UiGlRenderer() {
  if (!program_ || !uiGlContextCurrent()) return;
  glDeleteProgram(program_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &vbo_);
  glDeleteBuffers(1, &ibo_);
  glDeleteTextures(1, &white_);
}

// Forgets the names without deleting them, so the destructor makes no GL calls. draw() does
// nothing afterwards.
void UiGlRenderer::abandon() { program_ = vao_ = vbo_ = ibo_ = white_ = 0; }

// Binds the texture, uploading it first if its pixels changed since the last upload. Callers need
// the right texture unit active.
void UiGlRenderer::bindTexture(const UiTexture* tex) {
  if (!tex) {
    glBindTexture(GL_TEXTURE_2D, white_);
    return;
  }
  // The draw list holds textures as const, but the GL name, the uploaded revision and the dirty
  // rows must be updated here.
  auto* t = const_cast<UiTexture*>(tex);
  bool fresh = false;
  if (!t->glName) {
    glGenTextures(1, &t->glName);
    fresh = true;
  }
  glBindTexture(GL_TEXTURE_2D, t->glName);
  if (t->uploadedRevision == t->revision()) return;
  // Rows are tightly packed. With the default alignment of 4, a one-byte-per-pixel row 5 wide
  // would be read as 8 bytes and the image would shear.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  auto [first, end] = t->takeDirtyRows();
  if (!fresh && first < end) {
    // Only the changed rows go up (new glyphs fill a shelf at a time).
    const bool alpha = t->format() == UiTexture::Format::Alpha8;
    // Gives the byte offset of the first changed row. For rows 10 up to 14 of an alpha texture 256
    // wide, four rows are sent from byte 2560.
    const size_t rowBytes = static_cast<size_t>(t->width()) * (alpha ? 1 : 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, t->width(), end - first, alpha ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE,
                    t->pixels().data() + static_cast<size_t>(first) * rowBytes);
    t->uploadedRevision = t->revision();
    return;
  }
  {
    // Full upload, for a new GL texture or for a new revision that reports no dirty rows. Storage
    // must exist before the partial path above can write into it.
    if (t->format() == UiTexture::Format::Alpha8) {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, t->width(), t->height(), 0, GL_RED, GL_UNSIGNED_BYTE, t->pixels().data());
      // Sampled as white with the coverage in alpha, so one shader draws glyphs and images.
      const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, swizzle[0]);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, swizzle[1]);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, swizzle[2]);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, swizzle[3]);
    } else {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   t->pixels().data());
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    t->uploadedRevision = t->revision();
  }
}

void UiGlRenderer::draw(const DrawList& list, Vec2 screen) {
  if (!program_ || list.batches.empty() || screen.x <= 0 || screen.y <= 0) return;
  // Keep the 3D renderer's state as it was.
  const GLboolean depth = glIsEnabled(GL_DEPTH_TEST), cull = glIsEnabled(GL_CULL_FACE), blend = glIsEnabled(GL_BLEND),
                  stencil = glIsEnabled(GL_STENCIL_TEST), scissor = glIsEnabled(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  // Alpha is blended separately so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 =
  // 0.75, where the colour factors would give 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // The UI goes over the finished image in the window, whatever target the 3D pass left bound.
  GLint previousFbo = 0, previousViewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previousFbo);
  glGetIntegerv(GL_VIEWPORT, previousViewport);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  int drawW = static_cast<int>(screen.x), drawH = static_cast<int>(screen.y);
  // The drawable can have more pixels than the screen size in the list, as on high-density
  // displays. The viewport uses the drawable's pixels while uScreen keeps the list's units, so the
  // UI scales to fill the window.
  if (SDL_Window* window = SDL_GL_GetCurrentWindow()) SDL_GL_GetDrawableSize(window, &drawW, &drawH);
  glViewport(0, 0, drawW, drawH);
  // Asked once per renderer, the first time a list uses masks, so the warning does not repeat each
  // frame.
  if (list.usesStencil() && !stencilChecked_) {
    stencilChecked_ = true;
    GLint bits = 0;
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE,
                                          &bits);
    if (bits == 0) Log::warning("The window has no stencil buffer: UI masks cannot clip (ask for 8 stencil bits)");
  }
  if (list.usesStencil()) {
    glEnable(GL_STENCIL_TEST);
    // Clearing obeys the stencil write mask, so it is opened fully first. The scissor test, which
    // would also limit the clear, is already off.
    glStencilMask(0xFF);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
  } else {
    glDisable(GL_STENCIL_TEST);
  }

  glUseProgram(program_);
  glUniform2f(screenLoc_, screen.x, screen.y);
  glUniform1i(texLoc_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The buffers are replaced whole on each draw, and an index refers to a vertex of this same
  // list.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(UiVertex)), list.vertices.data(),
               GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(uint32_t)),
               list.indices.data(), GL_STREAM_DRAW);
  for (const DrawBatch& b : list.batches) {
    if (b.indexCount == 0) continue;
    if (list.usesStencil()) {
      glStencilFunc(stencilFunc(b.material.stencilComp), b.material.stencilRef, 0xFF);
      GLenum op = b.stencilWrite == StencilWrite::Increment   ? GL_INCR
                  : b.stencilWrite == StencilWrite::Decrement ? GL_DECR
                                                              : GL_KEEP;
      // The stencil value changes only for fragments that pass the test. Those the shader discards
      // as transparent never get here, so a mask takes its image's shape.
      glStencilOp(GL_KEEP, GL_KEEP, op);
    }
    GLboolean cw = b.colorWrite ? GL_TRUE : GL_FALSE;
    // With colour writes off, a batch can still change the stencil, which allows a mask that is
    // itself unseen.
    glColorMask(cw, cw, cw, cw);
    bindTexture(b.texture);
    // The last argument is a byte offset into the bound index buffer: firstIndex 6 starts at byte
    // 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(b.firstIndex) * sizeof(uint32_t)));
  }
  // The last batch may have left colour writes off, which would also block later drawing and
  // colour clears.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glBindVertexArray(0);
  glUseProgram(0);

  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(previousFbo));
  glViewport(previousViewport[0], previousViewport[1], previousViewport[2], previousViewport[3]);
  auto restore = [](GLenum cap, GLboolean on) { on ? glEnable(cap) : glDisable(cap); };
  restore(GL_DEPTH_TEST, depth);
  restore(GL_CULL_FACE, cull);
  restore(GL_BLEND, blend);
  restore(GL_STENCIL_TEST, stencil);
  restore(GL_SCISSOR_TEST, scissor);
}

}  // namespace engine
