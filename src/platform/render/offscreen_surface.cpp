#include "platform/render/offscreen_surface.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <cstring>
#include <vector>

#include "platform/core/debug.h"

namespace orv {

struct OffscreenSurface::Impl {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  EGLSurface pbuffer = EGL_NO_SURFACE;
};

namespace {

bool HasExtension(const char* list, const char* name) {
  if (!list) return false;
  size_t n = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n) {
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  }
  return false;
}

EGLDisplay OpenDisplay(bool& surfaceless) {
  const char* clientExt = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (HasExtension(clientExt, "EGL_MESA_platform_surfaceless") &&
      HasExtension(clientExt, "EGL_EXT_platform_base")) {
    EGLDisplay d =
        eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) {
      surfaceless = true;
      return d;
    }
  }
  EGLDisplay d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) {
    surfaceless = false;
    return d;
  }
  return EGL_NO_DISPLAY;
}

}  // namespace

OffscreenSurface::OffscreenSurface() : impl_(std::make_unique<Impl>()) {}

std::unique_ptr<OffscreenSurface> OffscreenSurface::Create(int width, int height,
                                                           std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<OffscreenSurface> {
    if (error) *error = why;
    return nullptr;
  };
  std::unique_ptr<OffscreenSurface> s(new OffscreenSurface());
  bool surfaceless = false;
  s->impl_->display = OpenDisplay(surfaceless);
  if (s->impl_->display == EGL_NO_DISPLAY) return fail("no EGL display (surfaceless or default)");
  EGLDisplay d = s->impl_->display;
  if (!eglBindAPI(EGL_OPENGL_ES_API)) return fail("EGL cannot bind the GL ES API");
  const char* displayExt = eglQueryString(d, EGL_EXTENSIONS);
  bool noSurface = HasExtension(displayExt, "EGL_KHR_surfaceless_context");
  const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE,
                                  EGL_OPENGL_ES3_BIT,
                                  EGL_SURFACE_TYPE,
                                  noSurface ? 0 : EGL_PBUFFER_BIT,
                                  EGL_RED_SIZE,
                                  8,
                                  EGL_GREEN_SIZE,
                                  8,
                                  EGL_BLUE_SIZE,
                                  8,
                                  EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  if (!eglChooseConfig(d, configAttribs, &config, 1, &count) || count < 1) {
    return fail("no EGL config with GL ES 3");
  }
  const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0,
                                   EGL_NONE};
  s->impl_->context = eglCreateContext(d, config, EGL_NO_CONTEXT, contextAttribs);
  if (s->impl_->context == EGL_NO_CONTEXT) return fail("EGL cannot create a GL ES 3 context");
  if (!noSurface) {
    const EGLint pbufferAttribs[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    s->impl_->pbuffer = eglCreatePbufferSurface(d, config, pbufferAttribs);
    if (s->impl_->pbuffer == EGL_NO_SURFACE) return fail("EGL cannot create a pbuffer");
  }
  s->MakeCurrent();
  if (eglGetCurrentContext() != s->impl_->context)
    return fail("EGL cannot make the context current");
  s->width_ = std::max(1, width);
  s->height_ = std::max(1, height);
  if (!s->CreateFramebuffer()) return fail("the off-screen framebuffer is incomplete");
  Debug::Log(std::string("Off-screen GL ES context on ") +
             (surfaceless ? "surfaceless EGL" : "EGL pbuffer") + ": " + s->rendererName());
  return s;
}

OffscreenSurface::~OffscreenSurface() {
  if (impl_->context != EGL_NO_CONTEXT) {
    MakeCurrent();
    DestroyFramebuffer();
    eglMakeCurrent(impl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(impl_->display, impl_->context);
  }
  if (impl_->pbuffer != EGL_NO_SURFACE) eglDestroySurface(impl_->display, impl_->pbuffer);
  // The display stays initialised: EGL displays are per process and other
  // surfaces may still use it.
}

void OffscreenSurface::Present() {
  MakeCurrent();
  glFlush();
}

void OffscreenSurface::MakeCurrent() {
  eglMakeCurrent(impl_->display, impl_->pbuffer, impl_->pbuffer, impl_->context);
}

bool OffscreenSurface::CreateFramebuffer() {
  glGenFramebuffers(1, &framebuffer_);
  glGenRenderbuffers(1, &colorBuffer_);
  glGenRenderbuffers(1, &depthBuffer_);
  glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
  glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void OffscreenSurface::DestroyFramebuffer() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (colorBuffer_) glDeleteRenderbuffers(1, &colorBuffer_);
  if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
  framebuffer_ = colorBuffer_ = depthBuffer_ = 0;
}

void OffscreenSurface::Resize(int width, int height) {
  MakeCurrent();
  DestroyFramebuffer();
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  if (!CreateFramebuffer()) Debug::LogError("Off-screen framebuffer incomplete after resize");
}

std::string OffscreenSurface::rendererName() const {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return name ? name : "unknown";
}

}  // namespace orv
