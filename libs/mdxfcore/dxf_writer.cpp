// The DXF writer: a minimal ENTITIES section, created or appended to, with CR LF line ends.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "dxf_file.h"
#include "dxf_io.h"
#include "internal.h"
#include "platform/numbers.h"

using namespace mdxf;

namespace {

constexpr char kHeader[] = "0\r\nSECTION\r\n2\r\nENTITIES\r\n";
// Appending overwrites exactly these 19 bytes of the previous write.
constexpr char kTrailer[] = "0\r\nENDSEC\r\n0\r\nEOF\r\n";
constexpr size_t kTrailerSize = sizeof kTrailer - 1;
static_assert(kTrailerSize == 19);

class Record {
 public:
  explicit Record(std::string& out) : out_(out) {}
  Record& Line(const char* text) {
    out_ += text;
    out_ += "\r\n";
    return *this;
  }
  // A value from the drawing (layer, text, tag): a line break in it would end the value and
  // shift every later line of the file, so each break (CR LF, CR or LF) becomes one blank.
  Record& Value(const char* text) {
    for (const char* p = text; *p; ++p) {
      if (*p == '\r' || *p == '\n') {
        if (*p == '\r' && p[1] == '\n') ++p;
        out_ += ' ';
      } else {
        out_ += *p;
      }
    }
    out_ += "\r\n";
    return *this;
  }
  Record& Number(double v) {
    return Line(platform::FormatFixed(v).c_str());
  }
  Record& Integer(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", v);
    return Line(buf);
  }

 private:
  std::string& out_;
};

void Compose(std::string& out, const MEntity& e, int writeAttributes) {
  Record r(out);
  switch (e.type) {
    case MENTITY_LINE:
      r.Line("0").Line("LINE").Line("8").Value(e.layer);
      r.Line("10").Number(e.x1).Line("20").Number(e.y1).Line("30").Line("0.0");
      r.Line("11").Number(e.x2).Line("21").Number(e.y2).Line("31").Line("0.0");
      break;
    case MENTITY_ARC:
      r.Line("0").Line("ARC").Line("8").Value(e.layer);
      r.Line("10").Number(e.xc).Line("20").Number(e.yc).Line("30").Line("0.0");
      r.Line("40").Number(e.value);
      r.Line("50").Number(RadToDeg(AngleAround(e.xc, e.yc, e.x1, e.y1)));
      r.Line("51").Number(RadToDeg(AngleAround(e.xc, e.yc, e.x2, e.y2)));
      break;
    case MENTITY_ATTDEF:
      if (!writeAttributes) break;
      r.Line("0").Line("ATTDEF").Line("8").Value(e.layer);
      r.Line("10").Number(e.x1).Line("20").Number(e.y1).Line("30").Line("0.0");
      r.Line("40").Line("3.5").Line("1").Line("").Line("3").Line("").Line("2").Value(e.text);
      r.Line("70").Line("0");
      break;
    case MENTITY_TEXT: {
      std::string text = e.text;
      if (!writeAttributes) {
        size_t bar = text.rfind('|');
        if (bar != std::string::npos) text.resize(bar);
      }
      r.Line("0").Line("TEXT").Line("8").Value(e.layer);
      r.Line("10").Number(e.x1).Line("20").Number(e.y1).Line("30").Line("0.0");
      r.Line("40").Line("3.5").Line("1").Value(text.c_str());
      if (e.hJustify != 0 || e.vJustify != 0) {
        r.Line("72").Integer(e.hJustify).Line("73").Integer(e.vJustify);
        r.Line("11").Number(e.x1).Line("21").Number(e.y1).Line("31").Line("0.0");
      }
      break;
    }
    default:
      break;  // circles and everything else are not written
  }
}

bool WriteAll(int fd, const std::string& data, off_t at) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::pwrite(fd, data.data() + done, data.size() - done, at + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

extern "C" int WriteDXF(const char* path, MEntitiesList* list, const char* newLayer,
                        int writeAttributes, int, int, const char* layerFilter) {
  if (!path || !*path || !list) return -1;
  DxfFile file;
  if (!file.Open(path, DxfFile::Mode::Update)) return -1;
  struct stat st {};
  if (fstat(file.Fd(), &st) != 0) return -1;
  std::string out;
  off_t at = 0;
  if (st.st_size > 0) {
    // Only a file of our own may be appended to: anything else would lose its last bytes.
    char tail[kTrailerSize];
    if (st.st_size < static_cast<off_t>(kTrailerSize) ||
        ::pread(file.Fd(), tail, kTrailerSize, st.st_size - kTrailerSize) !=
            static_cast<ssize_t>(kTrailerSize) ||
        std::memcmp(tail, kTrailer, kTrailerSize) != 0)
      return -1;
    at = st.st_size - static_cast<off_t>(kTrailerSize);
  } else {
    out += kHeader;
  }
  MEntity* e = list->first;
  for (int i = 0; i < list->count; ++i, e = e->next) {
    if (layerFilter && !SameName(e->layer, layerFilter)) continue;
    if (newLayer) e->SetLayer(newLayer);
    Compose(out, *e, writeAttributes);
  }
  out += kTrailer;
  if (!WriteAll(file.Fd(), out, at)) return -1;
  file.Close();
  return 0;
}
