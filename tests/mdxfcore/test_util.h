/*
 * Gives the tests a temporary folder, whole-file reading and writing, a minimal DXF text, and
 * short ways to fill and walk entity lists. The Add helpers fix the AddEntity arguments their
 * callers do not vary; a test needing others calls AddEntity itself. Entities returns pointers
 * into the list, so take them anew after an operation that removes or replaces entities.
 */
#pragma once
// Small fixtures shared by the MDxfCore tests.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "mdxfcore.h"

namespace mdxftest {

namespace fs = std::filesystem;

// A folder of its own per test, removed afterwards.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "mdxfcore-XXXXXX").string();
    // mkdtemp fills in the X characters in place and so needs a writable string, not a literal.
    path_ = mkdtemp(tmpl.data());
  }
  ~TempDir() {
    std::error_code ec;
    // The overload with an error code does not report failures by throwing, which a destructor
    // must not do.
    fs::remove_all(path_, ec);
  }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

inline void WriteText(const std::string& path, const std::string& content) {
  // The unnamed stream closes at the end of the statement, so the file is complete on return.
  // Binary mode keeps line ends as given.
  std::ofstream(path, std::ios::binary) << content;
}

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// An ENTITIES section from its lines, joined by `eol`.
inline std::string Dxf(std::initializer_list<std::string> lines, const std::string& eol = "\n") {
  std::string out = "0" + eol + "SECTION" + eol + "2" + eol + "ENTITIES" + eol;
  // Group codes and values alternate, so callers must pass the lines in pairs.
  for (const std::string& l : lines) out += l + eol;
  out += "0" + eol + "ENDSEC" + eol + "0" + eol + "EOF" + eol;
  return out;
}

inline std::vector<MEntity*> Entities(MEntitiesList& list) {
  std::vector<MEntity*> out;
  MEntity* e = list.first;
  // The count bounds the walk, so an empty list never touches first.
  for (int i = 0; i < list.count; ++i, e = e->next) out.push_back(e);
  return out;
}

inline std::vector<MEntity3D*> Entities(MEntities3DList& list) {
  std::vector<MEntity3D*> out;
  MEntity3D* e = list.first;
  for (int i = 0; i < list.count; ++i, e = e->next) out.push_back(e);
  return out;
}

inline void AddLine(MEntitiesList& l, double x1, double y1, double x2, double y2,
                    const char* layer = "0") {
  l.AddEntity(MENTITY_LINE, x1, y1, x2, y2, 0, 0, 1, 0.0, "", layer, 0, 0, 0, 0, 0, 0.0, 0, 0);
}

inline void AddArc(MEntitiesList& l, double x1, double y1, double x2, double y2, double xc,
                   double yc, double r, int direction = 1, const char* layer = "0") {
  l.AddEntity(MENTITY_ARC, x1, y1, x2, y2, xc, yc, direction, r, "", layer, 0, 0, 0, 0, 0, 0.0, 0,
              0);
}

inline void AddTyped(MEntitiesList& l, int type, double x, double y, const char* text,
                     const char* layer = "0") {
  // The second point and the centre are left at zero.
  l.AddEntity(type, x, y, 0, 0, 0, 0, 0, 0.0, text, layer, 0, 0, 0, 0, 0, 0.0, 0, 0);
}

}  // namespace mdxftest
