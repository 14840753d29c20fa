/*
 * Splits one LDA program into two station programs and, separately, joins the tool tables of both
 * stations. Run moves the input aside and calls Pass once per station; each Pass reads the whole
 * source again and copies it, keeping only the cuts whose tool the layout assigns to that station.
 * Records stay raw byte strings, and just the counts and a few fields are patched at fixed
 * offsets. Errors are shown by Fail where they occur and travel upwards as false, upon which Run
 * puts the input back.
 */
#include "libs/utilities/stationsplitter/station_splitter.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/text.h"
#include "platform/ui_service.h"

namespace stationsplitter {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSection = "STATIONSPLITTER";
constexpr const char* kLayout = "TOOLS_LAYOUT";
constexpr int16_t kDepthStepsFollow = 480;

// Little-endian fields inside a record held in memory (zero past its end).
platform::BinaryReader Field(const std::string& rec, size_t off, size_t width) {
  return platform::BinaryReader(off < rec.size() ? rec.substr(off, width) : std::string());
}
int16_t I16(const std::string& rec, size_t off) { return Field(rec, off, 2).I16(); }
int32_t I32(const std::string& rec, size_t off) { return Field(rec, off, 4).I32(); }
std::string Text(const std::string& rec, size_t off, size_t width) {
  return Field(rec, off, width).FixedText(width);
}
// Overwrites two bytes in place; the field must lie wholly inside the record, or replace would
// lengthen it or throw.
void PutI16(std::string& rec, size_t off, int16_t v) {
  platform::BinaryWriter w;
  w.I16(v);
  rec.replace(off, 2, w.Data());
}
void PutI32(std::string& rec, size_t off, int32_t v) {
  platform::BinaryWriter w;
  w.I32(v);
  rec.replace(off, 4, w.Data());
}
void PutText(std::string& rec, size_t off, size_t width, const std::string& text) {
  platform::BinaryWriter w;
  w.FixedText(text, width);
  rec.replace(off, width, w.Data());
}

// A piece of a list of bars as a bar record of its own (the V2 program of a de-optimized split).
std::string PieceAsBar(const std::string& bar, const std::string& piece, int16_t cuts) {
  // Starts as a copy of the bar, so each field not overwritten below keeps the bar's value.
  std::string b = bar;
  PutI32(b, 76, I32(piece, 40));
  // The piece holds these two sizes as 32-bit numbers ten times as large; the division cuts off
  // the remainder, 1205 becoming 120.
  PutI16(b, 80, static_cast<int16_t>(I32(piece, 46) / 10));
  PutI16(b, 82, static_cast<int16_t>(I32(piece, 50) / 10));
  PutI16(b, 164, cuts);
  PutText(b, 171, 20, Text(piece, 0, 20).substr(0, 19));
  // Without pieces the cuts follow the bar directly, and offset 164 gives their number.
  PutI16(b, 191, 0);
  PutText(b, 213, 20, Text(piece, 20, 20));
  for (size_t i = 0; i < 4; ++i) PutI32(b, 235 + 4 * i, I32(piece, 54 + 4 * i));
  return b;
}

}  // namespace

// Missing keys read as 0 or as empty text. The SHOW flags need exactly 1, while the two mode flags
// accept anything but 0.
Settings Settings::Read(const std::string& ini) {
  Settings s;
  auto text = [&](const char* key) { return platform::IniReadString(ini, kSection, key, ""); };
  auto flag = [&](const char* key) { return platform::IniReadInt(ini, kSection, key, 0); };
  s.notOptimizedInput = flag("FILTER_NOT_OPTIMIZED_LIST") != 0;
  s.v2Optimized = flag("V2_OUTPUT_LDA_OPTIMIZED") != 0;
  s.lda1Path = text("LDA1_PATH");
  s.lda2Path = text("LDA2_PATH");
  s.lda1Ext = text("LDA1_EXT");
  s.lda2Ext = text("LDA2_EXT");
  s.showSource = flag("SHOW_SOURCE_LDA") == 1;
  s.showDest1 = flag("SHOW_DEST_LDA1") == 1;
  s.showDest2 = flag("SHOW_DEST_LDA2") == 1;
  return s;
}

// "job.lda" with "_V1.lda" gives "job_V1.lda". For a path with another extension the result is
// empty, which Run takes as an error for the source name.
std::string ReplaceLdaExtension(const std::string& path, const std::string& extension) {
  const std::string ext = platform::GetExtension(path);
  if (!platform::EqualsNoCase(ext, ".lda")) return {};
  // The text takes the place of ".lda" as it stands ("_source_.lda", "_V1.lda", ".v2").
  return path.substr(0, path.size() - ext.size()) + extension;
}

Splitter::Splitter(std::string machineIni) : ini_(std::move(machineIni)) {}

// Returns false in every case, so that callers can report and leave in a single statement.
bool Splitter::Fail(const std::string& text, bool errorIcon) {
  platform::Ui().MessageBox(text, "StationSplitter",
                            platform::MB_OK | (errorIcon ? platform::MB_ICONERROR : 0u));
  return false;
}

Splitter::Pick Splitter::Selects(const std::string& cut, int station) {
  const std::string tool = Text(cut, 118, 10);
  if (tool.empty()) return Pick::kYes;
  if (!platform::IniHasKey(ini_, kLayout, tool)) return Pick::kUnknownTool;
  const std::string where = platform::IniReadString(ini_, kLayout, tool, "");
  if (where == "X") return Pick::kYes;
  // The digit of the layout entry is compared with the station, "V2" giving 2. Cuts without a tool
  // and tools marked "X" go into both programs.
  if (where == "V1" || where == "V2") return where[1] - '0' == station ? Pick::kYes : Pick::kNo;
  return Pick::kUnknownTool;
}

// Appends the cuts meant for this station, in source order. Cuts of the other station are read as
// well, which leaves the reader at the record after the last cut.
bool Splitter::ReadCuts(platform::BinaryReader& in, int count, int station,
                        const std::string& owner, std::vector<Cut>* selected) {
  for (int i = 0; i < count; ++i) {
    Cut cut{in.Bytes(kCutSize), {}};
    if (!in.Ok()) return Fail(truncated_);
    // The depth block must be consumed before the cut is judged; if a dropped cut left it unread,
    // the next record would start in the wrong place.
    if (I16(cut.record, 80) == kDepthStepsFollow) cut.depthSteps = in.Bytes(kDepthStepSize);
    if (!in.Ok()) return Fail(truncated_);
    const std::string tool = Text(cut.record, 118, 10);
    switch (Selects(cut.record, station)) {
      case Pick::kUnknownTool:
        // A machining must never vanish from both programs without a word.
        return Fail(platform::Format("ERROR_TOOL_NOT_IN_TOOLS_LAYOUT: %s", tool.c_str()), true);
      case Pick::kNo: continue;
      case Pick::kYes: break;
    }
    Note(owner + " " + tool);
    Note(platform::Format("in LDA%d", station));
    if (!cut.depthSteps.empty()) Note(platform::Format("recordcut_step in lda%d", station));
    selected->push_back(std::move(cut));
  }
  return true;
}

bool Splitter::Pass(int station, const std::string& source, const std::string& target) {
  auto in = platform::BinaryReader::OpenFile(source);
  if (!in) {
    return station == 1 ? Fail(platform::Format("ERROR_SOURCE_LDA_NOT_FOUND: %s", source.c_str()))
                        : Fail("IDS_SOURCE_LDA_NOT_FOUND", true);
  }
  auto out = platform::BinaryWriter::CreateFile(target);
  if (!out)
    return Fail(platform::Format("ERROR_CREATING_LDA_FOR_V%d: %s", station, target.c_str()));
  // Kept in a member because ReadCuts reports the same text but does not know the source path.
  truncated_ = platform::Format("ERROR_SOURCE_LDA_TRUNCATED: %s", source.c_str());
  const std::string& truncated = truncated_;

  const std::string header = in->Bytes(kHeaderSize);
  if (!in->Ok()) return Fail(truncated);
  // 'f' is 102 in ASCII, the version the messages name. The cast keeps bytes above 127 from
  // comparing as negative numbers.
  if (static_cast<unsigned char>(header[5]) < 'f')
    return Fail(station == 1 ? "PLEASE SET LDA 102 VERSION FOR THIS CONFIGURATION!"
                             : "Source must be in NewLDAFormat(>102)");
  out->Bytes(header);
  out->Bytes(in->Bytes(kInfoSize));
  if (settings_.notOptimizedInput) Note(platform::Format("StationSplitter lettura pezzi x V%d", station));

  // Only station 2 is de-optimized, and only when the input is an optimized list and
  // V2_OUTPUT_LDA_OPTIMIZED is off.
  const bool deoptimize = station == 2 && !settings_.notOptimizedInput && !settings_.v2Optimized;
  auto writeCuts = [&](const std::vector<Cut>& cuts) {
    for (const Cut& c : cuts) out->Bytes(c.record), out->Bytes(c.depthSteps);
  };
  // A negative count in the file is treated as 0; the piece and cut counts below get the same
  // treatment.
  const int bars = std::max<int>(0, I16(header, 50));
  int barsWritten = 0;
  for (int b = 0; b < bars; ++b) {
    std::string bar = in->Bytes(kBarSize);
    // Byte 549 tells whether an extra block follows the bar. It is tested only after a complete
    // read, since a short record might not reach that far.
    const std::string pieceInfo = in->Ok() && bar[549] == 1 ? in->Bytes(kPieceInfoSize) : "";
    if (!in->Ok()) return Fail(truncated);
    const std::string barName = Text(bar, 171, 20);
    Note("Pezzo - " + barName);
    const int pieces = std::max<int>(0, I16(bar, 191));

    if (settings_.notOptimizedInput) {
      if (pieces > 0)
        return Fail(station == 1
                        ? "StationSplitter: Non Optimized List Filter Option. Input must be non Optimized!"
                        : "StationSplitter: NonOptimizedList Filter Option. Input must be non Optimized!");
      std::vector<Cut> cuts;
      if (!ReadCuts(*in, std::max<int>(0, I16(bar, 164)), station, barName, &cuts)) return false;
      // The count must match the cuts that really follow. A bar left with none is still written,
      // with a count of 0.
      PutI16(bar, 164, static_cast<int16_t>(cuts.size()));
      out->Bytes(bar), out->Bytes(pieceInfo);
      writeCuts(cuts);
      ++barsWritten;
      continue;
    }

    // Pieces are held back until the whole bar is read, because the bar record goes out first and
    // carries the total: pieces with 3 and 2 selected cuts put 5 at offset 164.
    std::vector<std::pair<std::string, std::vector<Cut>>> bodies;
    size_t total = 0;
    for (int p = 0; p < pieces; ++p) {
      std::string piece = in->Bytes(kPieceSize);
      if (!in->Ok()) return Fail(truncated);
      std::vector<Cut> cuts;
      if (!ReadCuts(*in, std::max<int>(0, I16(piece, 44)), station, Text(piece, 0, 20), &cuts))
        return false;
      total += cuts.size();
      bodies.emplace_back(std::move(piece), std::move(cuts));
    }
    if (deoptimize) {
      for (const auto& [piece, cuts] : bodies) {
        out->Bytes(PieceAsBar(bar, piece, static_cast<int16_t>(cuts.size())));
        // Repeated for each piece, as every new bar inherits byte 549 from the old one and so
        // announces this block.
        out->Bytes(pieceInfo);
        writeCuts(cuts);
        ++barsWritten;
      }
      continue;
    }
    PutI16(bar, 164, static_cast<int16_t>(total));
    out->Bytes(bar), out->Bytes(pieceInfo);
    for (auto& [piece, cuts] : bodies) {
      PutI16(piece, 44, static_cast<int16_t>(cuts.size()));
      out->Bytes(piece);
      writeCuts(cuts);
    }
    ++barsWritten;
  }
  // The header was copied with the bar count of the source, but here each piece became a bar: two
  // bars of three pieces make 6. The count at offset 50 is therefore rewritten once the total is
  // known.
  if (deoptimize) {
    out->Seek(50);
    out->I16(static_cast<int16_t>(barsWritten));
  }
  // The single writes above are not tested; the result of Close decides whether the program counts
  // as written.
  if (!out->Close())
    return Fail(platform::Format("ERROR_CREATING_LDA_FOR_V%d: %s", station, target.c_str()));
  return true;
}

bool Splitter::Run(const std::string& ldaPath) {
  trace_.clear();
  Note("FilterLDA - Start");
  settings_ = Settings::Read(ini_);
  const std::string source = ReplaceLdaExtension(ldaPath, "_source_" + platform::GetExtension(ldaPath));
  if (source.empty()) return Fail(platform::Format("ERROR_SOURCE_LDA_NOT_FOUND: %s", ldaPath.c_str()));

  const fs::path hostLda = platform::ToHostPath(ldaPath), hostSource = platform::ToHostPath(source);
  std::error_code ec;
  // Clears away a source left by an earlier run. A failure here does not matter by itself, because
  // the rename sets ec anew.
  fs::remove(hostSource, ec);
  // The input moves to "job_source_.lda" before anything is written, so a station program may take
  // the name of the original without overwriting what is being read.
  fs::rename(hostLda, hostSource, ec);
  if (ec) return Fail(platform::Format("ERROR_SOURCE_LDA_NOT_FOUND: %s", source.c_str()));

  const std::string name = platform::GetFileName(ldaPath);
  const std::string* folders[2] = {&settings_.lda1Path, &settings_.lda2Path};
  const std::string* extensions[2] = {&settings_.lda1Ext, &settings_.lda2Ext};
  fs::path hostStation[2];
  for (int i = 0; i < 2; ++i) {
    // Folder and name are joined without a separator, so the configured path must end with one.
    stationPath_[i] = *folders[i] + name;
    if (!extensions[i]->empty()) stationPath_[i] = ReplaceLdaExtension(stationPath_[i], *extensions[i]);
    hostStation[i] = platform::ToHostPath(stationPath_[i]);
  }

  Note(settings_.notOptimizedInput ? "StationSplitter - NON OPTIMIZED LIST as input"
                                   : "StationSplitter - OPTIMIZED LIST as input");
  if (!Pass(1, hostSource, hostStation[0]) || !Pass(2, hostSource, hostStation[1])) {
    // Neither a partial station program nor a missing LDA is left behind.
    for (const fs::path& p : hostStation)
      if (p != hostSource) fs::remove(p, ec);
    // Must come after the removal: a station program can have the path of the original LDA, and
    // the loop would then delete the restored input.
    fs::rename(hostSource, hostLda, ec);
    return false;
  }
  Note("Fine StationSplitter");
  if (settings_.showSource) platform::OpenWithAssociatedProgram(hostSource.string());
  if (settings_.showDest1) platform::OpenWithAssociatedProgram(hostStation[0].string());
  if (settings_.showDest2) platform::OpenWithAssociatedProgram(hostStation[1].string());
  fs::remove(hostSource, ec);
  return true;
}

// Puts the whole V1 table first and adds the lines of V2 that do not begin with '#'.
bool MergeToolTables(const std::string& mergedPath, const std::string& machineIni) {
  auto fail = [](const char* key) {
    platform::Ui().MessageBox(key, "StationSplitter", platform::MB_OK | platform::MB_ICONERROR);
    return false;
  };
  std::string merged, v1, v2;
  // A read failure is remembered, not returned at once, because the merged file is written even
  // then: empty without V1, or with V1 alone if V2 is missing. If writing fails too, only that
  // error is shown.
  const char* failure = nullptr;
  if (!platform::ReadFileBytes(
          platform::ToHostPath(platform::IniReadString(machineIni, kSection, "TOOLTABLE_V1", "")), v1)) {
    failure = "IDS_TOOLS_V1_NOT_FOUND";
  } else {
    merged = v1;
    // The second table must not be glued to a last line without its line end.
    if (!merged.empty() && merged.back() != '\n') merged += merged.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    if (!platform::ReadFileBytes(
            platform::ToHostPath(platform::IniReadString(machineIni, kSection, "TOOLTABLE_V2", "")), v2)) {
      failure = "IDS_TOOLS_V2_NOT_FOUND";
    } else {
      for (size_t pos = 0; pos < v2.size();) {
        size_t end = v2.find('\n', pos);
        // The line end is copied along with its line; a last line without one runs to the end of
        // the data.
        end = end == std::string::npos ? v2.size() : end + 1;
        if (v2[pos] != '#') merged.append(v2, pos, end - pos);
        pos = end;
      }
    }
  }
  if (!platform::WriteFileAtomic(platform::ToHostPath(mergedPath), merged))
    return fail("IDS_CANT_CREATE_MERGED_TOOLS_FILE");
  return failure ? fail(failure) : true;
}

}  // namespace stationsplitter
