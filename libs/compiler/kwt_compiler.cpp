/*
 * Prepares and runs the outside compiler in two steps. BuildKwtCall turns machine settings and
 * paths into a KwtCall with the arguments, their log text and the files expected; RunKwtCompiler
 * starts the program from it, waits, and compares the files' write times with those noted before
 * the start. Failure travels back as message text, and an empty string means success.
 */
#include "libs/compiler/kwt_compiler.h"

#include <chrono>
#include <filesystem>
#include <optional>

#include "core/files.h"
#include "core/runtime_data.h"
#include "platform/process.h"

namespace compiler {
namespace fs = std::filesystem;

namespace {

// Searching resumes behind the inserted text, so a replacement that contains `what` is not
// replaced again. `what` must not be empty, or the loop would never end.
std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
  for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += with.size())
    text.replace(at, what.size(), with);
  return text;
}

// No value when the file is missing or its time cannot be read; nothing is thrown.
std::optional<fs::file_time_type> WriteTime(const fs::path& file) {
  std::error_code ec;
  const auto t = fs::last_write_time(file, ec);
  if (ec) return std::nullopt;
  return t;
}

}  // namespace

KwtCall BuildKwtCall(const MachineDescriptionData& md, const std::string& workFile, const std::string& outputName,
                     const std::string& ldaFolder) {
  KwtCall call;
  call.program = md.KwtCompilerFilename;
  const std::string p = ToDiskPath(workFile).string();
  if (md.KwtSimpleCall != 0) {
    // With the extension "nc", "/w/job.ncw" becomes "/w/job.nc".
    const std::string o = ReplaceAll(p, ".ncw", "." + md.KwtSimpleCallExt);
    call.arguments = {"w=" + p, "o=" + o};
    call.commandLine = "w=" + p + " o=" + o;
    call.outputs = {o};
    return call;
  }
  const std::string base = ReplaceAll(outputName, ".ncw", "");
  auto out = [&](const std::string& ext) { return ToDiskPath(ldaFolder + base + "." + ext).string(); };
  const std::pair<const char*, std::string> values[] = {
      {"w", p},
      {"t", md.KwtToolTable},
      {"c", md.KwtConfig},
      {"m", md.KwtNcmFile},
      {"p1", md.KwtPostprocessor1},
      {"o1", out(md.KwtOutExt1)},
      {"p2", md.KwtPostprocessor2},
      {"o2", out(md.KwtOutExt2)},
      {"p3", md.KwtPostprocessor3},
      {"o3", out(md.KwtOutExt3)},
  };
  for (const auto& [key, value] : values) {
    call.arguments.push_back(std::string(key) + "=" + value);
    if (!call.commandLine.empty()) call.commandLine += ' ';
    // The quotes belong to the log text only; the vector entries carry the bare value, because no
    // shell would strip them.
    call.commandLine += std::string(key) + "=\"" + value + "\"";
  }
  call.outputs.push_back(out(md.KwtOutExt1));
  // The p2/o2 and p3/o3 arguments are passed even when empty, but a file is expected only from a
  // configured postprocessor.
  if (!md.KwtPostprocessor2.empty()) call.outputs.push_back(out(md.KwtOutExt2));
  if (!md.KwtPostprocessor3.empty()) call.outputs.push_back(out(md.KwtOutExt3));
  return call;
}

std::string RunKwtCompiler(const KwtCall& call) {
  const std::string failed = "Errore in chiamata KWT.exe";
  // A name without a slash is looked up on the search path, so it cannot be checked beforehand; if
  // it does not start, it is reported as not found.
  const bool bare = call.program.find_first_of("\\/") == std::string::npos;
  const std::string program = bare ? call.program : ToDiskPath(call.program).string();
  if (call.program.empty() || (!bare && !fs::exists(program))) return "ERROR_FILE_NOT_FOUND";
  // An output left by an earlier run must not pass for this run's.
  std::vector<std::optional<fs::file_time_type>> before;
  // One entry per output in the same order, as the check after the run pairs them by index.
  for (const auto& o : call.outputs) before.push_back(WriteTime(o));
  const auto start = fs::file_time_type::clock::now();
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), call.arguments.begin(), call.arguments.end());
  platform::SpawnOptions options;
  options.searchPath = bare;
  const platform::RunResult run = platform::Run(argv, -1, options);
  if (!run.started) return bare ? "ERROR_FILE_NOT_FOUND" : failed + "\n" + run.error;
  if (run.exitCode != 0) return failed + "\n" + program + ": " + std::to_string(run.exitCode);
  // Both tests are needed. With a start at 10.0 s, an old file stamped 9.5 s passes the first
  // (10.5 >= 10.0) and is caught only by its unchanged time.
  for (size_t i = 0; i < call.outputs.size(); ++i) {
    const auto t = WriteTime(call.outputs[i]);
    // File times are taken from a coarse clock: allow them a second behind the start.
    const bool fresh = t && *t + std::chrono::seconds(1) >= start && (!before[i] || *t != *before[i]);
    if (!fresh) return failed + "\n" + call.outputs[i];
  }
  return {};
}

}  // namespace compiler
