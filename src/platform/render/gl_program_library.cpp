#include "platform/render/gl_program_library.h"

#include <string>

#include "platform/core/debug.h"

namespace orv {

namespace {

// Vertex attributes shared by every mesh program.
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 u_model;
uniform mat4 u_viewProj;
uniform mat4 u_view;
uniform mat3 u_normalMatrix;
out vec3 v_worldPos;
out vec3 v_viewPos;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
void main() {
  vec4 world = u_model * vec4(a_position, 1.0);
  v_worldPos = world.xyz;
  v_viewPos = (u_view * world).xyz;
  v_normal = u_normalMatrix * a_normal;
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = u_viewProj * world;
}
)";

constexpr const char* kMeshFragment = R"(
in vec3 v_worldPos;
in vec3 v_viewPos;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
uniform vec4 u_color;
uniform sampler2D u_mainTex;
uniform vec4 u_mainST;
uniform sampler2D u_decalTex;
uniform vec4 u_decalST;
uniform float u_metallic;
uniform float u_gloss;
uniform vec4 u_rect;
uniform vec3 u_lightDir;  // towards the light
uniform vec3 u_lightColor;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
uniform vec3 u_cameraPos;
uniform vec4 u_fogParams;  // mode (0 off, 1 linear, 2 exp, 3 exp2), start, end, density
uniform vec3 u_fogColor;
out vec4 o_color;

vec3 Fog(vec3 c) {
  if (u_fogParams.x < 0.5) return c;
  float d = length(v_viewPos);
  float f;
  if (u_fogParams.x < 1.5) {
    f = clamp((u_fogParams.z - d) / max(u_fogParams.z - u_fogParams.y, 1e-4), 0.0, 1.0);
  } else if (u_fogParams.x < 2.5) {
    f = exp(-u_fogParams.w * d);
  } else {
    float k = u_fogParams.w * d;
    f = exp(-k * k);
  }
  return mix(u_fogColor, c, f);
}

// One directional light, a sky/ground ambient and a normalised Blinn-Phong
// highlight; metals tint their highlight and reflect the ambient instead of
// scattering it.
vec3 Shade(vec3 albedo) {
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  vec3 v = normalize(u_cameraPos - v_worldPos);
  float ndl = max(dot(n, u_lightDir), 0.0);
  vec3 ambient = mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5);
  vec3 h = normalize(u_lightDir + v);
  float shininess = exp2(u_gloss * 10.0 + 1.0);
  float spec = pow(max(dot(n, h), 0.0), shininess) * (shininess + 8.0) * 0.0398 * ndl;
  vec3 f0 = mix(vec3(0.04), albedo, u_metallic);
  vec3 r = reflect(-v, n);
  vec3 env = mix(u_ambientGround, u_ambientSky, r.y * 0.5 + 0.5) * (0.35 + 0.65 * u_gloss);
  vec3 diffuse = albedo * (1.0 - u_metallic);
  return diffuse * (ambient + u_lightColor * ndl) + f0 * (u_lightColor * spec + env);
}

void main() {
#if defined(KIND_STANDARD)
  vec4 base = texture(u_mainTex, v_uv * u_mainST.xy + u_mainST.zw) * u_color * v_color;
  o_color = vec4(Fog(Shade(base.rgb)), base.a);
#elif defined(KIND_CAR_DECAL)
  vec4 body = texture(u_mainTex, v_uv * u_mainST.xy + u_mainST.zw) * u_color * v_color;
  // The decal texture holds premultiplied colour, as a camera leaves it after
  // blending layers into a transparent target.
  vec4 decal = texture(u_decalTex, v_uv * u_decalST.xy + u_decalST.zw);
  o_color = vec4(Fog(Shade(body.rgb * (1.0 - decal.a) + decal.rgb)), body.a);
#elif defined(KIND_DECAL_CLIPPING)
  // _Rect: left, top, width, height in the view plane, y up.
  vec2 p = v_viewPos.xy;
  if (p.x < u_rect.x || p.x > u_rect.x + u_rect.z || p.y > u_rect.y || p.y < u_rect.y - u_rect.w)
    discard;
  o_color = texture(u_mainTex, v_uv * u_mainST.xy + u_mainST.zw) * u_color * v_color;
#elif defined(KIND_UNLIT_TRANSPARENT)
  o_color = texture(u_mainTex, v_uv * u_mainST.xy + u_mainST.zw) * u_color * v_color;
#else
  o_color = u_color;
#endif
}
)";

constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_canvasSize;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = vec4(a_position / u_canvasSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kUiFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_mainTex;
out vec4 o_color;
void main() { o_color = texture(u_mainTex, v_uv) * v_color; }
)";

constexpr const char* kKindDefines[] = {
    "#define KIND_STANDARD\n", "#define KIND_CAR_DECAL\n", "#define KIND_DECAL_CLIPPING\n",
    "#define KIND_UNLIT_TRANSPARENT\n", "#define KIND_UNLIT_COLOR\n"};

// The same sources serve GL ES 3 and desktop GL 3.3; GLSL 3.30 accepts the
// precision statements.
std::string Header(bool gles) {
  return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
              : "#version 330 core\nprecision highp float;\nprecision highp int;\n";
}

GLuint Compile(GLenum type, const std::string& source, const char* label) {
  GLuint s = glCreateShader(type);
  const char* src = source.c_str();
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    Debug::LogError(std::string("Shader ") + label + " does not compile: " + log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

bool Link(GlProgram& p, const std::string& vs, const std::string& fs, const char* label) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, label);
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs, label);
  if (!v || !f) {
    if (v) glDeleteShader(v);
    if (f) glDeleteShader(f);
    return false;
  }
  p.id = glCreateProgram();
  glAttachShader(p.id, v);
  glAttachShader(p.id, f);
  glLinkProgram(p.id);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
    Debug::LogError(std::string("Shader ") + label + " does not link: " + log);
    glDeleteProgram(p.id);
    p.id = 0;
    return false;
  }
  auto loc = [&](const char* n) { return glGetUniformLocation(p.id, n); };
  p.model = loc("u_model");
  p.viewProj = loc("u_viewProj");
  p.view = loc("u_view");
  p.normalMatrix = loc("u_normalMatrix");
  p.color = loc("u_color");
  p.mainTex = loc("u_mainTex");
  p.mainST = loc("u_mainST");
  p.decalTex = loc("u_decalTex");
  p.decalST = loc("u_decalST");
  p.metallic = loc("u_metallic");
  p.gloss = loc("u_gloss");
  p.rect = loc("u_rect");
  p.lightDir = loc("u_lightDir");
  p.lightColor = loc("u_lightColor");
  p.ambientSky = loc("u_ambientSky");
  p.ambientGround = loc("u_ambientGround");
  p.cameraPos = loc("u_cameraPos");
  p.fogParams = loc("u_fogParams");
  p.fogColor = loc("u_fogColor");
  p.canvasSize = loc("u_canvasSize");
  glUseProgram(p.id);
  // Fixed texture units: 0 main texture, 1 decal.
  if (p.mainTex >= 0) glUniform1i(p.mainTex, 0);
  if (p.decalTex >= 0) glUniform1i(p.decalTex, 1);
  return true;
}

}  // namespace

bool GlProgramLibrary::Build(bool gles) {
  std::string header = Header(gles);
  const auto names = Shader::BuiltinNames();
  for (size_t k = 0; k < kKinds; ++k) {
    std::string defs = header + kKindDefines[k];
    if (!Link(programs_[k], defs + kMeshVertex, defs + kMeshFragment, names[k].c_str()))
      return false;
  }
  return Link(ui_, header + kUiVertex, header + kUiFragment, "UI");
}

void GlProgramLibrary::Release() {
  for (GlProgram& p : programs_) {
    if (p.id) glDeleteProgram(p.id);
    p = GlProgram{};
  }
  if (ui_.id) glDeleteProgram(ui_.id);
  ui_ = GlProgram{};
}

}  // namespace orv
