#pragma once
// A lot compiled with one thread and with several: the program, the message boxes, the traces and
// the ids taken, as one text to compare.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "core/app_log.h"
#include "model/cyberspace.h"
#include "print/lists/bin_list.h"
#include "tests/compiler/lot_fixture.h"

namespace compiler_test {

class ParallelLot : public LotFixture {
 protected:
  // A list of `n` pieces of the three sample profiles, saved beside the sample lists; the piece
  // at `odd` takes the LDT named `oddLdt`.
  std::string MakeList(int n, int odd = -1, const char* oddLdt = "NOSUCH") {
    lists::BinList list = lists::BinList::Make(false);
    const char* pieces[][4] = {{"JAMB", "FRAMES", "W7058", "1850"}, {"SASH", "TUBES", "RT6040", "1200"},
                               {"MULLION", "ANGLES", "L5030", "2400"}};
    const double lengths[] = {1850, 1200, 2400};
    for (int i = 0; i < n; ++i) {
      lists::QBinEdtBar e;
      const auto& p = pieces[i % 3];
      e.name = std::string(p[0]) + "-" + std::to_string(i);
      e.series = p[1];
      e.code = p[2];
      e.length = lengths[i % 3];
      e.quantity = 1;
      lists::QBinListLDT l;
      l.name = i == odd ? oddLdt : p[0];
      e.ldts = {l};
      list.entries.push_back(e);
    }
    const std::string name = "lot" + std::to_string(n) + "_" + std::to_string(odd) + ".tmp";
    list.Save(Lot("Prog/" + name));
    return name;
  }
  // A list of `n` bars of the frame profile, two jambs each.
  std::string MakeBarList(int n) {
    lists::BinList list = BarList();
    const lists::QBinEdtBar bar = list.entries.front();
    list.entries.clear();
    for (int i = 0; i < n; ++i) {
      lists::QBinEdtBar b = bar;
      b.name += "-" + std::to_string(i);
      for (lists::QBinListPieces& p : b.pieces) p.name += "-" + std::to_string(i);
      list.entries.push_back(b);
    }
    const std::string name = "bars" + std::to_string(n) + ".tmp";
    list.Save(Lot("Prog/" + name));
    return name;
  }
  // The program, the message boxes, the traces and the ids taken by one compile with `threads`
  // threads.
  std::string Run(const std::string& list, const std::string& output, const std::string& configuration,
                  int flags, const std::string& produced, const char* threads) {
    const size_t shown = Boxes().size();
    std::string traces;
    SetDebugOutputSink([&traces](std::string_view t) { traces.append(t).push_back('\n'); });
    setenv("TORNIX_THREADS", threads, 1);
    cyberSpaceCount = 0;  // both runs number from the same start
    const int result = Compile(list, output, configuration, flags);
    const int32_t taken = cyberSpaceCount;
    unsetenv("TORNIX_THREADS");
    SetDebugOutputSink(nullptr);
    std::string program = ReadFile(Lot(produced));
    std::error_code ec;
    std::filesystem::remove(Lot(produced), ec);
    if (produced.size() > 4 && produced.substr(produced.size() - 4) == ".lda") program = WithoutRunInfo(program);
    return std::to_string(result) + " ids " + std::to_string(taken) + "\n" + Boxes().substr(shown) + "\n" + traces +
           "\n" + program;
  }
};

}  // namespace compiler_test
