#pragma once
// Splitting an LDA program between the stations V1 and V2, and merging their tool tables.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/binary.h"

namespace stationsplitter {

// Record sizes of the LDA layout the splitter handles (format letter 'f' or later).
constexpr size_t kHeaderSize = 64, kInfoSize = 128, kBarSize = 560, kPieceSize = 256,
                 kPieceInfoSize = 256, kCutSize = 320, kDepthStepSize = 480;

struct Settings {
  bool notOptimizedInput = false;  // FILTER_NOT_OPTIMIZED_LIST
  bool v2Optimized = false;        // V2_OUTPUT_LDA_OPTIMIZED
  std::string lda1Path, lda2Path, lda1Ext, lda2Ext;
  bool showSource = false, showDest1 = false, showDest2 = false;
  static Settings Read(const std::string& machineIni);
};

class Splitter {
 public:
  explicit Splitter(std::string machineIni);
  // FilterLDA: true when both station programs were written. Failures show their message box.
  bool Run(const std::string& ldaPath);

  // The station programs' paths of the last run (Windows or host form, as composed).
  const std::string& StationPath(int station) const { return stationPath_[station - 1]; }
  // The debug lines of the last run.
  const std::vector<std::string>& Trace() const { return trace_; }

 private:
  struct Cut {
    std::string record, depthSteps;
  };
  enum class Pick { kYes, kNo, kUnknownTool };

  bool Fail(const std::string& text, bool errorIcon = false);
  void Note(std::string line) { trace_.push_back(std::move(line)); }
  Pick Selects(const std::string& cutRecord, int station);
  bool ReadCuts(platform::BinaryReader& in, int count, int station, const std::string& owner,
                std::vector<Cut>* selected);
  bool Pass(int station, const std::string& source, const std::string& target);

  std::string ini_;
  Settings settings_;
  std::string stationPath_[2];
  std::string truncated_;  // the message of a source cut short
  std::vector<std::string> trace_;
};

// MergeTools: true when the merged list was written. Failures show their message box.
bool MergeToolTables(const std::string& mergedPath, const std::string& machineIni);

// `path` with its extension ".lda" (in any case) replaced by the text `extension`; empty when
// the extension is another.
std::string ReplaceLdaExtension(const std::string& path, const std::string& extension);

}  // namespace stationsplitter
