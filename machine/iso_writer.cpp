/*
 * Turns tool moves into ISO program text and puts it in a file the user chooses. Run asks for the
 * path, opens it and hands the open file to a writer; both standard writers get their whole text
 * from IsoProgramText and differ only in the RTCP flag. A command move finds its tool values in
 * toolChanges under its own index in moves, so the two lists must stay parallel. Run owns the file
 * handle and closes it; the standard writers just write and flush.
 */
#include "machine/iso_writer.h"

#include <cstdio>
#include <filesystem>
#include <map>

#include "core/messages.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/ui_service.h"

namespace machine {

namespace {

std::string N(double v) {
  std::string s = platform::FormatFixed(v, 4);
  // A value such as -0.00001 rounds to a negative zero; the program shows plain zero instead.
  if (s == "-0.0000") s = "0.0000";
  return s;
}

int16_t ToolNumber(const ToolChangeValues& v) { return v.toolNumber > 0 ? v.toolNumber : 1; }

int WriteText(std::FILE* file, const std::string& text) {
  if (!file) return 1;
  if (std::fwrite(text.data(), 1, text.size(), file) != text.size()) return 1;
  // Flushing here brings errors of the buffered write into the result while the caller still holds
  // the file.
  return std::fflush(file) == 0 && !std::ferror(file) ? 0 : 1;
}

}  // namespace

std::string IsoProgramText(const ToolMoves& moves, bool rtcp) {
  std::string t;
  t += "%\n(TORNIX ISO PROGRAM)\n";
  // The flag changes this remark and nothing else: the coordinates go out as the moves hold them.
  t += rtcp ? "(TOOL CENTRE POINT KEPT BY THE CONTROL)\n" : "(MOVES IN MACHINE AXES)\n";
  t += "G21 G90 G17 G40 G49 G94\n";
  double feed = 1000;
  bool spindle = false;
  for (size_t i = 0; i < moves.moves.size(); ++i) {
    const CToolMove& m = moves.moves[i];
    if (m.IsPosition()) {
      const ToolMoveCoordinates c = m.GetCoordinates();
      const bool rapid = m.Kind() != CToolMove::kPathPoint;
      t += rapid ? "G0" : "G1";
      t += " X" + N(c.x) + " Y" + N(c.y) + " Z" + N(c.z) + " B" + N(c.b) + " C" + N(c.c);
      // A move's own speed applies to that move alone; the next one without a speed goes back to
      // `feed`, which is 1000 until a tool change brings a positive value.
      if (!rapid) t += " F" + N(c.speed > 0 ? c.speed : feed);
      t += "\n";
    } else if (m.Kind() == CToolMove::kCommand) {
      const ToolChangeValues& v = moves.toolChanges[i];
      if (spindle) t += "M5\n";
      t += "(TOOL " + m.GetCommand().text + ")\n";
      t += "T" + std::to_string(ToolNumber(v)) + " M6\n";
      t += "G43 H" + std::to_string(ToolNumber(v)) + "\n";
      // Remembered so that M5 is written before the next change, or at the end, only when M3 went
      // out before.
      spindle = v.spindleSpeed > 0;
      if (spindle) t += "S" + std::to_string(v.spindleSpeed) + " M3\n";
      if (v.feed > 0) feed = v.feed;
    } else if (m.Kind() == CToolMove::kIndexPair) {
      const ToolMoveIndexPair p = m.GetIndexPair();
      t += "(CLAMP " + std::to_string(p.first) + " TO " + N(p.second / 1000.0) + ")\n";
    }
  }
  if (spindle) t += "M5\n";
  t += "M30\n%\n";
  return t;
}

std::string IsoToolTable(const ToolMoves& moves) {
  std::map<int, std::string> tools;
  // emplace keeps the first name seen for a number, so tools without a positive number share the
  // line of T1 with whichever came first.
  for (size_t i = 0; i < moves.moves.size(); ++i)
    if (moves.moves[i].Kind() == CToolMove::kCommand)
      tools.emplace(ToolNumber(moves.toolChanges[i]), moves.moves[i].GetCommand().text);
  std::string t;
  for (const auto& [n, name] : tools)
    t += "T" + std::to_string(n) + " P" + std::to_string(n) + " Z0 D0 ;" + name + "\n";
  return t;
}

int WriteIsoPlain(std::FILE* file, const ToolMoves& moves, int, int) {
  return WriteText(file, IsoProgramText(moves, false));
}

int WriteIsoRtcp(std::FILE* file, const ToolMoves& moves, int, int) {
  return WriteText(file, IsoProgramText(moves, true));
}

IsoWriters StandardIsoWriters() { return {&WriteIsoPlain, &WriteIsoRtcp}; }

std::string IsoOutput::ProposedName(const std::string& title) const {
  std::error_code ec;
  // The error_code overload reports an unreachable folder as false instead of throwing.
  const bool exists = !isoDir.empty() && std::filesystem::is_directory(platform::ToHostPath(isoDir), ec);
  return (exists ? isoDir : std::string("c:\\")) + title + ".iso";
}

bool IsoOutput::Run(const std::string& title, const ToolMoves& moves) {
  if (moves.moves.empty() || !chooseFile) return false;
  const std::string path = chooseFile(ProposedName(title));
  if (path.empty()) return false;
  const std::string host = platform::ToHostPath(path);
  std::FILE* file = std::fopen(host.c_str(), "w");
  if (!file) {
    platform::Ui().MessageBox(GetMessageText("IDS_IMPOSSIBILE_SCRIVERE_FILE"), "Tornix",
                              platform::MB_OK | platform::MB_ICONERROR);
    return false;
  }
  // Without RTCP the writer gets a copy of the moves, which it may convert.
  int failed = 1;
  if (rtcp) {
    failed = writers.rtcp ? writers.rtcp(file, moves, 0, 0) : 1;
  } else {
    const ToolMoves copy = moves;
    failed = writers.plain ? writers.plain(file, copy, 0, 0) : 1;
  }
  // Closing can still reveal a write error, and it has to come before the partial file is removed.
  if (std::fclose(file) != 0) failed = 1;
  const size_t cut = path.find_last_of("\\/");
  // The separator stays in isoDir because ProposedName appends the title directly. The folder is
  // remembered even when the writer failed.
  if (cut != std::string::npos) isoDir = path.substr(0, cut + 1);
  if (failed == 1) {
    std::error_code ec;
    std::filesystem::remove(host, ec);
    platform::Ui().MessageBox(GetMessageText("IDS_ISO_NON_SCRITTO"), "Tornix",
                              platform::MB_OK | platform::MB_ICONERROR);
    return false;
  }
  return true;
}

}  // namespace machine
