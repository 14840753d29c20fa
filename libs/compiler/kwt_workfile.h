#pragma once
// The KW-T work file (".ncw"): the text that the outside KW-T compiler turns into the machine's
// program. Blocks `:OPTIONS`/`:JOB`, then per bar a `:BAR` block, per piece a `:CUT` block and per
// machining one or two `:WORK` blocks; lines end in CR LF. The writers append to a text that the
// route writes out (and checks); they keep the running bar, cut and work numbers of one file.
#include <string>

#include "libs/compiler/lda_format.h"

namespace compiler {

// The `NCW_` choices of the machine's `KWT` section.
struct KwtSettings {
  int notOptimizedMulticutOnBar = 1;  // consecutive bars of one profile share one `:BAR`
  int pieceNameToCDescription = 1;    // 1: `CDescription` is the whole name
  int cPartNoProgressivo = 1;         // 1: a bar list's `CPartNo` is bar and cut number
  int cPartNoLast6CharCComNo = 0;     // a piece list's `CPartNo` from the name
  int withoutTool = 0;                // no `WToolID` lines
  int cutStationDefault = 0;          // every `CStation`
};

class KwtWorkFile {
 public:
  explicit KwtWorkFile(const KwtSettings& settings) : s_(settings) {}

  // `:OPTIONS` and `:JOB`; the job identifier comes from the header's program name.
  void WriteKwtJobHeader(std::string& out, const LdaHeader& header);
  // A `:BAR` block (none when merged into the previous one) and, for a list of pieces, the
  // piece's `:CUT` block. `orientation` is the profile's orientation angle.
  void WriteKwtBar(std::string& out, bool barList, const LdaBar& bar, double orientation);
  // The `:CUT` block of one piece of a list of bars.
  void WriteKwtCut(std::string& out, const LdaPiece& piece, const LdaBar& bar, double orientation);
  // The `:WORK` block(s) of one machining (a blade cut through WriteKwtBladeWork). Empty on
  // success; else the reason the format cannot carry the machining (nothing is appended then).
  std::string WriteKwtHoleWorks(std::string& out, const LdaCut& cut, const LdaBar& bar);
  std::string WriteKwtBladeWork(std::string& out, const LdaCut& cut, const LdaBar& bar);

  int BarNumber() const { return barNumber_; }
  int CutNumber() const { return cutNumber_; }

 private:
  // What a `:CUT` block shows of a piece: count, name, commission number, part number, length
  // (micrometres), left and right cut angle (degrees).
  struct CutFields {
    std::string count, name, comNo, partNo;
    int32_t length;
    double left, right;
  };
  void CutBlock(std::string& out, const CutFields& fields, const LdaBar& bar, double orientation);

  KwtSettings s_;
  int barNumber_ = 0, cutNumber_ = 0, workNumber_ = 0;
  std::string lastSerie_, lastCode_;
};

}  // namespace compiler
