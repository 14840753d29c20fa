// A stand-in SAT reader: the "model" file's first word says what it gives back.
//   box    one box 10 x 20 x 30
//   two    a compound of that box and a cube of 5 beside it (two roots)
//   empty  nothing to transfer
//   slow   the box, after waiting up to 30 s for a stop
//   else   a read error (also for a missing file)
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Pnt.hxx>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tools/quorvel/sat_reader_plugin.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {

TopoDS_Shape Box() { return BRepPrimAPI_MakeBox(10.0, 20.0, 30.0).Shape(); }

int Give(const TopoDS_Shape& shape, int roots, QuorvelSatModel* model) {
  std::ostringstream out;
  BRepTools::Write(shape, out);
  const std::string text = out.str();
  model->brep = new char[text.size()];
  std::memcpy(model->brep, text.data(), text.size());
  model->brepSize = text.size();
  model->roots = roots;
  model->shapes = 1;
  return QUORVEL_SAT_DONE;
}

}  // namespace

EXPORT int QuorvelSatVersion(void) { return QUORVEL_SAT_INTERFACE_VERSION; }

EXPORT int QuorvelSatRead(const char* path, QuorvelSatStopFn stop, void* context, QuorvelSatModel* model) {
  std::ifstream in(path);
  std::string word;
  if (!(in >> word)) return QUORVEL_SAT_READ_ERROR;
  if (word == "box") return Give(Box(), 1, model);
  if (word == "two") {
    BRep_Builder builder;
    TopoDS_Compound both;
    builder.MakeCompound(both);
    builder.Add(both, Box());
    builder.Add(both, BRepPrimAPI_MakeBox(gp_Pnt(100, 0, 0), 5.0, 5.0, 5.0).Shape());
    return Give(both, 2, model);
  }
  if (word == "empty") return QUORVEL_SAT_NO_ROOTS;
  if (word == "slow") {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < until) {
      if (stop && stop(context)) return QUORVEL_SAT_STOPPED;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return Give(Box(), 1, model);
  }
  return QUORVEL_SAT_READ_ERROR;
}

EXPORT void QuorvelSatFree(QuorvelSatModel* model) {
  delete[] model->brep;
  *model = QuorvelSatModel{};
}
