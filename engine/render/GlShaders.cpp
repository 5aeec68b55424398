/*
 * Holds the GLSL sources for lit surfaces, shadows, sky, sprites and lines, and turns a vertex and
 * fragment pair into a linked program. The sources carry no version line, because header() puts
 * one in front along with precisions, shared constants and the caller's defines; their text must
 * therefore stay valid in both GLSL 3.30 and ES 3.00. Attribute locations are fixed in the sources
 * and have to agree with the slots that vertex arrays enable. A failure at either stage yields 0
 * and a message.
 */
#include "engine/render/GlShaders.h"

#include <epoxy/gl.h>

#include <vector>

namespace engine::gl {

namespace {

// The version directive must come first in the source, so everything else follows it. ES fragment
// shaders have no default precision for floats, shadow samplers or unsigned samplers, and would
// not compile without these lines.
std::string header(bool gles, bool fragment, const std::string& defines) {
  std::string h = gles ? "#version 300 es\n" : "#version 330 core\n";
  if (gles)
    h += fragment ? "precision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\nprecision highp "
                    "usampler2D;\n"
                  : "precision highp float;\n";
  h += "#define MAX_LIGHTS " + std::to_string(kMaxLights) + "\n";
  h += "#define LIGHT_TILE " + std::to_string(kLightTile) + "\n";
  return h + defines;
}

// Returns 0 on failure with the driver's log in error, prefixed by program name and stage; on
// success error is left untouched.
unsigned compile(GLenum type, const char* body, bool gles, const char* name, std::string& error,
                 const std::string& defines) {
  std::string src = header(gles, type == GL_FRAGMENT_SHADER, defines) + body;
  GLuint s = glCreateShader(type);
  const char* p = src.c_str();
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // At least one zeroed byte, so an empty log still reads as a terminated string.
    std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
    glGetShaderInfoLog(s, len, nullptr, log.data());
    error = std::string(name) + (type == GL_VERTEX_SHADER ? " vertex" : " fragment") + " shader: " + log.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

// Both stages get the same defines, so a switch such as TEXTURED reaches vertex and fragment code
// alike. The caller owns the returned program.
unsigned buildProgram(const char* vertex, const char* fragment, bool gles, const char* name, std::string& error,
                      const std::string& defines) {
  GLuint vs = compile(GL_VERTEX_SHADER, vertex, gles, name, error, defines);
  if (!vs) return 0;
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, gles, name, error, defines);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  GLuint prog = glCreateProgram();
  glAttachShader(prog, vs);
  glAttachShader(prog, fs);
  glLinkProgram(prog);
  // Attached shaders are only marked for deletion here and go away together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(prog, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(prog, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
    glGetProgramInfoLog(prog, len, nullptr, log.data());
    error = std::string(name) + " program: " + log.data();
    glDeleteProgram(prog);
    return 0;
  }
  return prog;
}

// The shadow offset runs from one uShadowTexel where the surface faces the sun to three where it
// is edge-on or turned away. It is added to the world position, so uShadowTexel is a world-space
// length. The normal leaves here unnormalised and the fragment stage normalises it after
// interpolation.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec3 aEmission;
layout(location = 5) in mat4 iModel;
layout(location = 9) in vec4 iColor;
layout(location = 10) in vec4 iEmission;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
uniform vec3 uSunDir;
uniform float uShadowTexel;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vEmission;
out vec3 vShadow;
void main() {
  vec4 world = iModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(iModel) * aNormal;
  // The shadow map's projection is affine, so its coordinates interpolate exactly: work them out
  // here, offset along the normal (more on grazing surfaces) against shadow acne.
  vec3 n = normalize(vNormal);
  float ndl = max(dot(n, uSunDir), 0.0);
  vShadow = (uShadowMatrix * vec4(world.xyz + n * uShadowTexel * (1.0 + 2.0 * (1.0 - ndl)), 1.0)).xyz;
  vUv = aUv;
  vColor = aColor * iColor;
  vEmission = aEmission + iEmission.rgb;
  gl_Position = uViewProj * world;
}
)";

// Lighting is summed in linear space, with squaring and square root standing in for the display
// curve. In the light mask, 5 (binary 101) runs lights 0 and 2 and then stops; a uint has 32 bits,
// so MAX_LIGHTS must not exceed 32. Falloff reaches zero exactly at the range, avoiding a visible
// edge: at half range x is 0.25 and the factor about 0.078. Shadows fade over the last 15% of
// their distance, from 85 to 100 if that is 100. Fog at density 0.01 and distance 100 covers about
// 63%.
const char* const kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vEmission;
in vec3 vShadow;
out vec4 fragColor;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;   // 0 when there is no shadow this frame
uniform float uShadowDistance;
uniform float uReceiveShadows;
uniform vec3 uCameraPos;
uniform vec3 uSunDir;            // toward the sun
uniform vec3 uSunColor;          // linear, times intensity
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform usampler2D uLightTiles;      // per screen tile: a bit for each light reaching it
uniform vec4 uLightPos[MAX_LIGHTS];    // xyz, 1 / range²
uniform vec4 uLightColor[MAX_LIGHTS];  // linear rgb × intensity
uniform vec4 uLightSpot[MAX_LIGHTS];   // direction, cos of the outer half angle (-2: point light)
uniform vec3 uFogColor;
uniform float uFogDensity;

vec3 toLinear(vec3 c) { return c * c; }
vec3 toDisplay(vec3 c) { return sqrt(max(c, vec3(0.0))); }

float sunShadow(float dist) {
  if (uShadowStrength <= 0.0 || uReceiveShadows <= 0.0) return 1.0;
  float fade = clamp((uShadowDistance - dist) / (0.15 * uShadowDistance), 0.0, 1.0);
  vec3 c = vShadow;
  if (fade <= 0.0 || c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
  // One hardware-filtered tap: a 2x2 comparison, soft enough at this resolution and cheap on
  // a software rasteriser.
  float lit = texture(uShadowMap, c);
  return 1.0 - uShadowStrength * fade * (1.0 - lit);
}

void main() {
#ifdef TEXTURED
  vec4 base = vColor * texture(uTexture, vUv);
#else
  // Untextured surfaces skip the fetch: sampling is dear on a software rasteriser.
  vec4 base = vColor;
#endif
  vec3 albedo = toLinear(base.rgb);
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 toCamera = uCameraPos - vWorld;
  float dist = length(toCamera);
  vec3 v = toCamera / max(dist, 1e-4);

  float ndl = max(dot(n, uSunDir), 0.0);
  float shadow = sunShadow(dist);
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  vec3 h = normalize(uSunDir + v);
  // (n·h)^48 by squaring, cheaper than pow.
  float s1 = max(dot(n, h), 0.0), s2 = s1 * s1, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8;
  float highlight = s16 * s16 * s16 * 0.25 * ndl;
  vec3 light = ambient + uSunColor * ndl * shadow;
  vec3 specular = uSunColor * highlight * shadow;

  // Only the lights of this tile; the loop ends at its highest light, at once where there is none.
  uint mask = texelFetch(uLightTiles, ivec2(gl_FragCoord.xy) / LIGHT_TILE, 0).r;
  for (int i = 0; i < MAX_LIGHTS; ++i) {
    if (mask == 0u) break;
    bool here = (mask & 1u) != 0u;
    mask >>= 1u;
    if (!here) continue;
    vec3 L = uLightPos[i].xyz - vWorld;
    float d2 = dot(L, L);
    float x = d2 * uLightPos[i].w;
    if (x >= 1.0) continue;
    float falloff = (1.0 - x) * (1.0 - x) / (1.0 + 25.0 * x);
    vec3 l = L * inversesqrt(max(d2, 1e-6));
    if (uLightSpot[i].w > -1.5) {
      float cosOuter = uLightSpot[i].w;
      float cosInner = mix(cosOuter, 1.0, 0.25);
      falloff *= smoothstep(cosOuter, cosInner, dot(-l, uLightSpot[i].xyz));
    }
    // Wrap lighting keeps a lamp's glow visible on surfaces facing slightly away.
    float wrap = max((dot(n, l) + 0.3) / 1.3, 0.0);
    light += uLightColor[i].rgb * falloff * wrap;
  }

  vec3 color = albedo * light + specular + toLinear(vEmission);
  float fogDepth = uFogDensity * dist;
  float fogAmount = 1.0 - exp(-fogDepth * fogDepth);
  color = mix(color, toLinear(uFogColor), fogAmount);
  fragColor = vec4(toDisplay(color), base.a);
}
)";

// Uses the same position and model locations as kLitVertex, so the same vertex arrays serve both
// passes.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 5) in mat4 iModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (iModel * vec4(aPosition, 1.0)); }
)";

// Depth only: no colour output lets the rasteriser skip shading.
const char* const kShadowFragment = R"(
void main() {}
)";

// Builds one oversized triangle from gl_VertexID without vertex data: ids 0, 1 and 2 land on
// (-1,-1), (3,-1) and (-1,3), covering the screen. Depth is exactly 1, so against a buffer cleared
// to 1 the test must be GL_LEQUAL; GL_LESS would reject it.
const char* const kSkyVertex = R"(
uniform mat4 uInvViewProj;
out vec3 vDir;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
  vec4 near = uInvViewProj * vec4(p, -1.0, 1.0);
  vDir = far.xyz / far.w - near.xyz / near.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The ground colour is reached at d.y = -1/6, roughly 10 degrees below the horizon. Power 900
// gives the small sun disc and power 12 the wide glow. Colours are written without the square root
// used in kLitFragment, so they must arrive as display values.
const char* const kSkyFragment = R"(
in vec3 vDir;
out vec4 fragColor;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
void main() {
  vec3 d = normalize(vDir);
  vec3 c = d.y > 0.0 ? mix(uSkyHorizon, uSkyTop, pow(d.y, 0.6)) : mix(uSkyHorizon, uGround, min(-d.y * 6.0, 1.0));
  float s = max(dot(d, uSunDir), 0.0);
  c += uSunColor * (pow(s, 900.0) * 2.0 + pow(s, 12.0) * 0.12);
  fragColor = vec4(c, 1.0);
}
)";

// There is no model matrix: corners must already be in world space.
const char* const kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Draws a soft disc inside the quad: opacity is 1 at the centre, 0.5 halfway out and 0 from the
// edge to the corners. Additive output is already multiplied by opacity and has alpha 1, so the
// source blend factor may be GL_ONE or GL_SRC_ALPHA; the other branch needs ordinary alpha
// blending.
const char* const kSpriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform float uAdditive;
void main() {
  float r = length(vUv * 2.0 - 1.0);
  float a = clamp(1.0 - r, 0.0, 1.0);
  a = a * a * (3.0 - 2.0 * a);
  if (uAdditive > 0.5) fragColor = vec4(vColor.rgb * vColor.a * a, 1.0);
  else fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// Takes world-space points, with colour at location 3 as in the mesh layout.
const char* const kLineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// No lighting, fog or colour conversion is applied, so lines keep the exact colour given.
const char* const kLineFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

}  // namespace engine::gl
