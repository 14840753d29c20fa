// TornixLotList: writes a list of pieces for the compiler library, one entry per argument, so
// that a script can hand a lot to the running program's CompileLDA.
//   TornixLotList <list file> NAME:SERIES:CODE:LENGTH:LDT [...]
// Each piece is wanted once, cut square at both ends; LDT names the piece file without ".ldt".
#include <cstdio>
#include <string>
#include <vector>

#include "platform/numbers.h"
#include "print/lists/bin_list.h"

namespace {

std::vector<std::string> Fields(const std::string& text) {
  std::vector<std::string> out(1);
  for (char c : text) {
    if (c == ':') out.emplace_back();
    else out.back() += c;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: TornixLotList <list file> NAME:SERIES:CODE:LENGTH:LDT [...]\n");
    return 2;
  }
  lists::BinList list = lists::BinList::Make(false);
  for (int i = 2; i < argc; ++i) {
    const std::vector<std::string> f = Fields(argv[i]);
    double length = 0;
    if (f.size() != 5 || f[0].empty() || f[4].empty() || !platform::ParseWholeReal(f[3], length) || length <= 0) {
      std::fprintf(stderr, "TornixLotList: not NAME:SERIES:CODE:LENGTH:LDT: %s\n", argv[i]);
      return 2;
    }
    lists::QBinEdtBar e;
    e.name = f[0];
    e.series = f[1];
    e.code = f[2];
    e.length = length;
    e.quantity = 1;
    e.ang1Sx = e.ang1Dx = 90;
    lists::QBinListLDT ldt;
    ldt.name = f[4];
    e.ldts = {ldt};
    list.entries.push_back(e);
  }
  std::string error;
  if (!list.Save(argv[1], &error)) {
    std::fprintf(stderr, "TornixLotList: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  return 0;
}
