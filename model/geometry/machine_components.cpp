/*
 * Loads the shapes of up to eight machine parts from files under the program folder into the
 * shared MachinePartShapes of the runtime data. LoadOCCMachineComponents walks the bits of the
 * mask, builds each path from the machine description and hands it to the STEP reader or, for a
 * spindle file named so, to the STL reader. Both readers turn toolkit exceptions into false.
 * ConnectMachineComponents registers the loader with the runtime data.
 */
#include "machine_components.h"

#include <IFSelect_ReturnStatus.hxx>
#include <STEPControl_Reader.hxx>
#include <Standard_Failure.hxx>
#include <StlAPI_Reader.hxx>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/files.h"
#include "core/messages.h"
#include "core/runtime_data.h"
#include "model/model_env.h"
#include "platform/paths.h"
#include "platform/ui_service.h"

namespace fs = std::filesystem;

std::string ToolHolderFile(int id) {
  switch (id) {
    case 1: return "PARTS\\ISO30.STEP";
    case 2: return "PARTS\\ISO25.STEP";
    case 3: return "PARTS\\HSK40.STEP";
    case 4: return "PARTS\\HSK63.STEP";
    case 5: return "PARTS\\ER20.STEP";
    case 6: return "PARTS\\HSK50.STEP";
    default: return "PARTS\\HSK63.STEP";
  }
}

// The result goes through a local shape, so after a failure the caller's shape keeps what it had.
// A file that is read but transfers nothing gives a null shape and counts as a failure too.
bool ReadStepShape(const std::string& path, TopoDS_Shape& shape) {
  try {
    STEPControl_Reader reader;
    if (reader.ReadFile(platform::ToHostPath(path).string().c_str()) != IFSelect_RetDone) return false;
    reader.TransferRoots();
    TopoDS_Shape s = reader.OneShape();
    if (s.IsNull()) return false;
    shape = s;
    return true;
  } catch (const Standard_Failure&) {
    return false;
  }
}

namespace {

// True for a text STL whose last line has no line end: the toolkit's text reader then reads past
// its line buffer when that line is short. A binary STL (84 bytes of head, 50 per triangle) and
// an empty file are read as they are.
bool StlNeedsLineEnd(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size <= 0) return false;
  // Below 84 bytes there is no room for a binary head. Otherwise the little-endian count at byte
  // 80 must explain the size exactly: 12 triangles need 84 + 50 * 12 = 684 bytes. With another
  // size the file is taken as text.
  if (size >= 84) {
    unsigned char count[4] = {};
    in.seekg(80);
    in.read(reinterpret_cast<char*>(count), 4);
    const uint64_t triangles = count[0] | count[1] << 8 | count[2] << 16 | static_cast<uint64_t>(count[3]) << 24;
    if (84 + 50 * triangles == static_cast<uint64_t>(size)) return false;
  }
  char last = 0;
  in.seekg(size - 1);
  in.get(last);
  return last != '\n';
}

}  // namespace

bool ReadStlShape(const std::string& path, TopoDS_Shape& shape) {
  const fs::path file = platform::ToHostPath(path);
  // The copy's folder goes on every way out.
  struct Copy {
    fs::path folder;
    ~Copy() {
      // The error_code overload keeps remove_all from throwing on a file system error, which
      // inside a destructor would end the program.
      std::error_code ec;
      if (!folder.empty()) fs::remove_all(folder, ec);
    }
  } copy;
  try {
    fs::path read = file;
    if (StlNeedsLineEnd(file)) {
      copy.folder = platform::MakePrivateFolder("stl");
      if (copy.folder.empty()) return false;
      read = copy.folder / "part.stl";
      std::error_code ec;
      if (!fs::copy_file(file, read, ec)) return false;
      // The temporary stream closes at the end of this statement, so the added line end is written
      // out before the reader opens the copy. The caller's own file stays unchanged.
      std::ofstream(read, std::ios::binary | std::ios::app) << '\n';
    }
    StlAPI_Reader reader;
    TopoDS_Shape s;
    if (!reader.Read(s, read.string().c_str()) || s.IsNull()) return false;
    shape = s;
    return true;
  } catch (const Standard_Failure&) {
    return false;
  }
}

static std::string BaseName(const std::string& path) {
  size_t at = path.find_last_of("\\/");
  return at == std::string::npos ? path : path.substr(at + 1);
}

void LoadOCCMachineComponents(CTornixRuntimeData& data, int mask) {
  ModelTrace("LoadOCCMachineComponents");
  if (!data.MachinePartShapesData) data.MachinePartShapesData = std::make_shared<MachinePartShapes>();
  MachinePartShapes& s = *data.MachinePartShapesData;
  const auto& m = data.MachineDescription;
  const std::string root = platform::AppendBackslash(data.ProgramFolder);
  const std::string title = GetMessageText("IDS_LOADING_MACHINE_COMPONENTS");
  platform::Ui().ProgressBegin(title, 8);
  platform::Ui().ProgressStep(0, "");
  std::string last;
  // A missing file clears the shape, so the part of a machine loaded earlier does not remain. A
  // null missingTrace means no trace; an empty one traces the path without a prefix.
  auto load = [&](const std::string& path, TopoDS_Shape& shape, const char* missingTrace) {
    if (FileExists(path)) {
      ReadStepShape(path, shape);
    } else {
      shape.Nullify();
      if (missingTrace) ModelTrace(std::string(missingTrace) + path + " not found");
    }
  };
  // Progress advances for each of the eight bits, loaded or not, to match the total given to
  // ProgressBegin; a skipped bit repeats the name of the last part. Mask 0x05 loads the tool
  // holder and the spindle only, and the other shapes keep their values.
  for (int bit = 0; bit < 8; ++bit) {
    if (mask & (1 << bit)) {
      std::string path;
      switch (bit) {
        case 0:
          path = root + ToolHolderFile(m.IdToolHolder);
          // The default of ToolHolderFile covers an unknown id; this covers a known holder whose
          // file is absent.
          if (!FileExists(path)) path = root + "PARTS\\HSK63.STEP";
          load(path, s.ToolHolderShape, nullptr);
          break;
        case 1:
          path = root + "PARTS\\TOOLHEADS\\" + m.HeadStep[0];
          load(path, s.ToolHeadShape, "");
          break;
        case 2: {
          path = root + "PARTS\\" + m.DrillStep[0];
          ModelTrace("parts & MANDRINO = TRUE");
          ModelTrace("MANDRINO:" + path);
          if (!FileExists(path)) {
            s.SpindleShape.Nullify();
            ModelTrace("MANDRINO:" + path + " not found");
          } else if (path.find(".STL", 1) != std::string::npos) {
            ReadStlShape(path, s.SpindleShape);
          } else if (!ReadStepShape(path, s.SpindleShape)) {
            ModelTrace("MANDRINO:" + path + " not found");
          }
          break;
        }
        case 3:
          path = root + "PARTS\\" + m.StpSpindleStruct;
          load(path, s.SpindleStructShape, "STRUTTURA:");
          break;
        case 4: path = root + "PARTS\\" + m.StpAxisZ; load(path, s.AxisZShape, nullptr); break;
        case 5: path = root + "PARTS\\" + m.StpAxisY; load(path, s.AxisYShape, nullptr); break;
        case 6: path = root + "PARTS\\" + m.StpPortalStruct; load(path, s.PortalShape, nullptr); break;
        default: path = root + "PARTS\\" + m.StpBase; load(path, s.BaseShape, nullptr); break;
      }
      last = BaseName(path);
    }
    platform::Ui().ProgressStep(bit + 1, last);
  }
  platform::Ui().ProgressEnd();
}

void ConnectMachineComponents() { CTornixRuntimeData::SetMachineComponentsLoader(LoadOCCMachineComponents); }
