/*
 * Collects what the OpenGL driver tells about itself and formats such facts as report lines.
 * CurrentGlFacts needs a current GL context and leaves the monitor and window rectangles for its
 * caller to fill in. DisplayReport makes no GL calls and works on whatever facts it is given.
 */
#include "ui/view3d_display_report.h"

#include <GL/gl.h>

#include <cstdio>

namespace view3d {

namespace {

std::string Rect(const char* prefix, const std::array<int, 4>& r) {
  // The longest prefix used has 20 characters; with four numbers of up to 11 and three commas that
  // makes 67, which fits.
  char text[96];
  std::snprintf(text, sizeof text, "%s%d,%d,%d,%d", prefix, r[0], r[1], r[2], r[3]);
  return text;
}

std::string GlText(GLenum name) {
  const auto* s = reinterpret_cast<const char*>(glGetString(name));
  // glGetString can return null, as a core context does for GL_EXTENSIONS, and a std::string must
  // not be built from that.
  return s ? s : "";
}

// The loop also discards errors left by earlier GL calls, so code that needs those must read them
// first.
int GlInt(GLenum name) {
  GLint v = 0;
  glGetIntegerv(name, &v);
  // A core context knows no such value: the error is cleared, the value stays 0.
  while (glGetError() != GL_NO_ERROR) {
  }
  return v;
}

}  // namespace

std::vector<ReportLine> DisplayReport(const DisplayFacts& f) {
  std::vector<ReportLine> out;
  auto line = [&](std::string text) { out.push_back({std::move(text)}); };
  // The number travels beside the text, not inside it; the flag marks lines that have one.
  auto value = [&](std::string text, long v) { out.push_back({std::move(text), true, v}); };
  line("\nDISPLAY:");
  value("-Num of monitors", static_cast<long>(f.monitors.size()));
  for (const auto& m : f.monitors) line(Rect("-Mon.rect - ", m));
  line(Rect("-App.startup rect - ", f.window));
  line("\nVIDEO ADAPTER:");
  line("-Vendor: " + f.vendor);
  line("-Renderer: " + f.renderer);
  line("-Driver Version: " + f.version);
  value("\nGL_DEPTH_BITS", f.depthBits);
  value("GL_STENCIL_BITS", f.stencilBits);
  value("Color Accum Bits", f.accum[0] + f.accum[1] + f.accum[2]);
  value("GL_ACCUM_RED_BITS", f.accum[0]);
  value("GL_ACCUM_GREEN_BITS", f.accum[1]);
  value("GL_ACCUM_BLUE_BITS", f.accum[2]);
  // Alpha is included here: four channels of 8 give 32.
  value("Color Bits", f.colour[0] + f.colour[1] + f.colour[2] + f.colour[3]);
  value("GL_RED_BITS", f.colour[0]);
  value("GL_GREEN_BITS", f.colour[1]);
  value("GL_BLUE_BITS", f.colour[2]);
  value("GL_ALPHA_BITS", f.colour[3]);
  // The names come in one string separated by spaces; a copy is split into one name per line.
  std::string extensions = f.extensions;
  for (char& c : extensions)
    if (c == ' ') c = '\n';
  line("\n-GL_Extensions: " + extensions);
  return out;
}

DisplayFacts CurrentGlFacts() {
  DisplayFacts f;
  f.vendor = GlText(GL_VENDOR);
  f.renderer = GlText(GL_RENDERER);
  f.version = GlText(GL_VERSION);
  f.extensions = GlText(GL_EXTENSIONS);
  f.depthBits = GlInt(GL_DEPTH_BITS);
  f.stencilBits = GlInt(GL_STENCIL_BITS);
  f.accum[0] = GlInt(GL_ACCUM_RED_BITS), f.accum[1] = GlInt(GL_ACCUM_GREEN_BITS), f.accum[2] = GlInt(GL_ACCUM_BLUE_BITS);
  f.colour[0] = GlInt(GL_RED_BITS), f.colour[1] = GlInt(GL_GREEN_BITS), f.colour[2] = GlInt(GL_BLUE_BITS);
  f.colour[3] = GlInt(GL_ALPHA_BITS);
  return f;
}

}  // namespace view3d
