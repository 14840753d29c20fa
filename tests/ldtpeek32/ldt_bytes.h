/*
 * Turns a plain description of a piece into the bytes of an LDT file, so that tests can vary a
 * field without keeping sample files. BuildLdt fills the fixed header, appends units and machining
 * records, and adds the optional chunks last, because the header then needs their position.
 * Offsets and record sizes depend on the version in the description. The result is a string that
 * can be written to disk as it is or packed with WriteZip.
 */
#pragma once
// LDT files assembled byte by byte from the format's tables (header, unit records, machining
// records, tagged chunks), and zip packages of them.
#include <zip.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace ldt_test {

// Numbers are copied into the file in the host's own byte order, which fits the little-endian
// format only on such a machine.
static_assert(std::endian::native == std::endian::little);

// A zero-filled buffer that grows when a write passes its end, so a field left out reads as zero.
struct Bytes {
  std::string b;
  explicit Bytes(size_t size = 0) : b(size, '\0') {}
  void At(size_t off, const void* p, size_t n) {
    if (b.size() < off + n) b.resize(off + n, '\0');
    std::memcpy(&b[off], p, n);
  }
  // The width in the file follows T, so callers name the type. Without it a literal such as 0
  // would be written as a four-byte int whatever the field needs.
  template <class T>
  void Put(size_t off, T v) {
    At(off, &v, sizeof v);
  }
  // Writes no terminator. A reader finds the end through the zeros behind the text, or through the
  // field length when the text fills it.
  void Text(size_t off, std::string_view s) { At(off, s.data(), s.size()); }
};

struct Guide {
  int kind;  // 2 vertical, 1 horizontal
  std::string name;
  // In the file the third value comes before the other two; ReferenceLineBody puts them in that
  // order.
  double first, second, third;
  uint8_t flag = 1;
};

struct Figure {
  double first = 0, second = 0;
  std::vector<std::pair<double, int16_t>> values;
};

struct Piece {
  int version = 105;
  std::string text1 = "Window sash left", series = "SER1", code = "CODE12345678";
  std::string text2 = "Notes of the piece";
  int16_t mode = 2, figureFlag = 0;
  uint16_t countFlags = 0;  // bits 14 and 15 of the machining count word
  int32_t limit1 = 500, limit2 = 3000;
  int16_t valueA = 3, valueB = 7;
  uint8_t ordered = 1;
  std::vector<Guide> guides;
  std::vector<int16_t> machinings;  // machining kinds
  Figure figure;                     // written into the first machining record
  std::string codes;                 // text of the "CODS" chunk; empty: no chunk
  size_t codesSize = 0;              // body size, 0 for the text's own size
  bool otherChunkFirst = false;      // a chunk of another tag before the code chunk
};

// Versions 40 to 103 use 2834 bytes, and 104 and later use 3858. BuildLdt also stores this size in
// the header.
inline size_t MachiningRecordSize(int version) {
  if (version < 40) return 1024;
  return version < 104 ? 2834 : 3858;
}

// A reference-line body (unit type 266) in the layout of the file's version.
inline std::string ReferenceLineBody(int version, const Guide& g) {
  // In all three layouts the flag, the kind and the name follow one another, with the name at 96,
  // 168 or 224. Names are not cut: beyond 40, 32 or 40 bytes the body would grow past its usual
  // size.
  Bytes body;
  if (version < 20) {
    body = Bytes(136);
    body.Put<float>(10, static_cast<float>(g.third));
    body.Put<float>(14, static_cast<float>(g.first));
    body.Put<float>(18, static_cast<float>(g.second));
    body.Put<uint8_t>(94, g.flag);
    body.Put<uint8_t>(95, static_cast<uint8_t>(g.kind));
    body.Text(96, g.name);
  } else if (version < 40) {  // old 158-byte repetition: vectors at 10 (id, offset, values)
    body = Bytes(200);
    body.Put<int32_t>(10, 0);
    body.Put<double>(14, g.third);
    body.Put<double>(22, g.first);
    body.Put<double>(30, g.second);
    body.Put<uint8_t>(166, g.flag);
    body.Put<uint8_t>(167, static_cast<uint8_t>(g.kind));
    body.Text(168, g.name);
  } else {  // packed repetition: mode, first vector at 2 (id, offset, numerator, denominator)
    body = Bytes(264);
    body.Put<int32_t>(2, 0);
    body.Put<double>(6, g.third);
    body.Put<double>(14, g.first);
    body.Put<double>(22, g.second);
    body.Put<double>(214, 1.5707963);
    body.Put<uint8_t>(222, g.flag);
    body.Put<uint8_t>(223, static_cast<uint8_t>(g.kind));
    body.Text(224, g.name);
  }
  return body.b;
}

// The ten-byte head holds the size of the body alone, so a unit with an 8-byte body takes 18
// bytes. The size field has 16 bits, which limits a body to 65535 bytes.
inline void AppendUnit(std::string& out, int32_t id, uint16_t type, const std::string& body) {
  Bytes head(10);
  head.Put<int32_t>(0, id);
  head.Put<uint16_t>(4, type);
  head.Put<uint16_t>(6, 0);
  head.Put<uint16_t>(8, static_cast<uint16_t>(body.size()));
  out += head.b + body;
}

inline std::string BuildLdt(const Piece& p) {
  Bytes h(512);
  h.Text(0, "LDT\x1A");
  h.Put<uint8_t>(4, 1);
  h.Put<uint8_t>(5, static_cast<uint8_t>(p.version));
  // Cut to the width of the field so that a long text cannot run into the next one. A text of the
  // full 40 characters is stored without a closing zero.
  h.Text(10, p.text1.substr(0, 40));
  h.Text(50, p.series.substr(0, 20));
  h.Text(70, p.code.substr(0, 20));
  // The two flag bits share the word with the count, which must stay below 16384 to leave them
  // alone.
  h.Put<uint16_t>(94, static_cast<uint16_t>(p.machinings.size() | p.countFlags));
  h.Put<uint16_t>(96, p.machinings.empty() ? 0 : static_cast<uint16_t>(MachiningRecordSize(p.version)));
  h.Text(130, p.text2.substr(0, 160));
  h.Put<int16_t>(376, p.mode);
  h.Put<int16_t>(378, p.figureFlag);
  h.Put<int32_t>(380, p.limit1);
  h.Put<int32_t>(384, p.limit2);
  h.Put<int16_t>(422, p.valueA);
  h.Put<int16_t>(424, p.valueB);
  h.Put<uint8_t>(438, p.ordered);

  std::string units;
  int id = 1, count = 0;
  Bytes value(8);
  value.Put<double>(0, 1250.0);
  // A reader has to step over this unit by its size to reach the reference lines. It counts as a
  // unit too, so two guides give a unit count of 3.
  AppendUnit(units, id++, 257, value.b), ++count;  // a scalar before the lines
  for (const Guide& g : p.guides) AppendUnit(units, id++, 266, ReferenceLineBody(p.version, g)), ++count;
  h.Put<uint16_t>(90, static_cast<uint16_t>(count));

  std::string cuts;
  for (size_t i = 0; i < p.machinings.size(); ++i) {
    Bytes rec(MachiningRecordSize(p.version));
    rec.Put<int32_t>(0, id++);
    rec.Put<int16_t>(4, p.machinings[i]);
    rec.Put<uint8_t>(6, 1);
    if (i == 0) {
      const bool old = p.version < 40;
      rec.Put<double>(old ? 546 : 698, p.figure.first);
      rec.Put<double>(old ? 696 : 864, p.figure.second);
      // The stored count is the full number of values, even above 20, while the loop writes 20 at
      // most. Twenty doubles from 874 end at 874 + 160 = 1034, just where the kinds begin; in the
      // old layout 706 + 160 = 866.
      rec.Put<int16_t>(old ? 704 : 872, static_cast<int16_t>(p.figure.values.size()));
      for (size_t k = 0; k < p.figure.values.size() && k < 20; ++k) {
        rec.Put<double>((old ? 706 : 874) + 8 * k, p.figure.values[k].first);
        rec.Put<int16_t>((old ? 866 : 1034) + 2 * k, p.figure.values[k].second);
      }
    }
    cuts += rec.b;
  }

  std::string file = h.b + units + cuts;
  if (!p.codes.empty()) {
    // Position of the first chunk, taken before anything is appended. It goes into the header at
    // the end, and with no chunk that field stays zero.
    uint32_t at = static_cast<uint32_t>(file.size());
    if (p.otherChunkFirst) {
      Bytes other(12);
      other.Text(0, "NOTE");
      // Each chunk head gives the position of the next one, and 0 ends the chain. This chunk has
      // no body, so the code chunk starts 12 bytes on.
      other.Put<int32_t>(4, static_cast<int32_t>(at + 12));
      file += other.b;
    }
    Bytes chunk(12);
    chunk.Text(0, "CODS");
    chunk.Put<int32_t>(4, 0);
    const size_t size = p.codesSize ? p.codesSize : p.codes.size();
    chunk.Put<int32_t>(8, static_cast<int32_t>(size));
    std::string data = p.codes;
    // Pads the text with zeros up to the declared size, or cuts it if the size is smaller.
    data.resize(size, '\0');
    file += chunk.b + data;
    std::memcpy(&file[6], &at, 4);
  }
  return file;
}

// A zip archive holding the given entries (name, bytes), in order.
inline bool WriteZip(const std::filesystem::path& zipPath,
                     const std::vector<std::pair<std::string, std::string>>& entries) {
  zipFile z = zipOpen64(zipPath.c_str(), APPEND_STATUS_CREATE);
  if (!z) return false;
  // Names go into the archive unchanged, so a test can store ones with parent folders or drive
  // letters.
  for (const auto& [name, bytes] : entries) {
    zip_fileinfo info{};
    if (zipOpenNewFileInZip64(z, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_DEFAULT_COMPRESSION, 0) != ZIP_OK)
      return false;
    zipWriteInFileInZip(z, bytes.data(), static_cast<unsigned>(bytes.size()));
    zipCloseFileInZip(z);
  }
  // Closing writes the archive's directory, without which the file cannot be read as a zip, so its
  // result decides the outcome.
  return zipClose(z, nullptr) == ZIP_OK;
}

}  // namespace ldt_test
