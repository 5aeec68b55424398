#pragma once
// GLSL of the renderer, written once for GL 3.3 core and GL ES 3.0 (the version line and
// precision statements differ), and compiling it into programs.

#include <string>

namespace engine::gl {

// The most point and spot lights lighting one frame (nearest to the camera win): one bit each
// in the per-tile light masks.
inline constexpr int kMaxLights = 32;
// Screen tiles of this many pixels square each know which lights reach them.
inline constexpr int kLightTile = 16;

// Vertex attribute locations shared by every mesh program.
enum Attrib : unsigned {
  kPosition = 0,
  kNormal = 1,
  kUv = 2,
  kColor = 3,
  kEmission = 4,
  kInstanceModel = 5,  // four columns: 5..8
  kInstanceColor = 9,
  kInstanceEmission = 10,
};

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;
extern const char* const kLineVertex;
extern const char* const kLineFragment;

// Compiles and links; returns 0 and sets error (with the log) on failure.
// `defines` are extra lines after the version line ("#define TEXTURED\n").
unsigned buildProgram(const char* vertex, const char* fragment, bool gles, const char* name, std::string& error,
                      const std::string& defines = {});

}  // namespace engine::gl
