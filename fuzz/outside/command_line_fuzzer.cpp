// The program's command line: the input's NUL-separated parts are the arguments.
#include "app/command_line.h"
#include "fuzz/outside/outside_fuzz.h"

// Cuts the input into at most 64 arguments, parses them and aborts if the results outgrow the
// input. Empty input still gives one empty argument.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args;
  std::string_view rest = outside_fuzz::Bytes(data, size);
  while (args.size() < 64) {
    const size_t end = rest.find('\0');
    args.emplace_back(rest.substr(0, end));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  const TornixCommandLine line = TornixCommandLine::Parse(args);
  // Raw may gain one character per argument: "a\0b" allows 3 + 2.
  if (line.File.size() > size || line.Raw.size() > size + args.size()) std::abort();
  return 0;
}
