// The shape-milling driver binding and the program's own driver.
#include "wizard/shape_driver.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <sstream>

#include "model/model_env.h"
#include "platform/dynlib.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "wizard/contour_geometry.h"
#include "wizard/shape.h"

namespace wizard {

// The order must match the members of ShapeDriverApi, because Resolve copies the found addresses
// into it slot by slot. A swapped pair would call the wrong function without any compile error.
const char* const kShapeDriverSymbols[19] = {
    "ShapeDrv_INI_DataReset",   "ShapeDrv_INI_SHPNotes",   "ShapeDrv_INI_ShapePath",
    "ShapeDrv_INI_LavPaths",    "ShapeDrv_INI_SideRef",    "ShapeDrv_INI_MaxDiam",
    "ShapeDrv_INI_ExactDiam",   "ShapeDrv_INI_IniPoint",   "ShapeDrv_INI_RefPoint",
    "ShapeDrv_INI_StartDepth",  "ShapeDrv_INI_NextSegmentInterpolatedDepth",
    "ShapeDrv_SEQ_Begin",       "ShapeDrv_SEQ_Fast",       "ShapeDrv_SEQ_Line",
    "ShapeDrv_SEQ_Arc",         "ShapeDrv_SEQ_End",        "GET_Boundary",
    "GET_Errors",               "GET_MinDiams"};

namespace {

namespace fs = std::filesystem;

// The built-in driver's state: the contour of the shape being streamed and the last one ended.
struct Driver {
  // One state serves the whole process, so streams from two callers would mix even though each
  // call is locked.
  std::mutex mutex;
  std::string shapeFolder, specialFolder, name;
  int side = 0, exact = 0;
  double maxDiameter = 0;
  double iniX = 0, iniY = 0, refX = 0, refY = 0;
  // Set by SeqBegin, cleared by SeqEnd and DataReset; Append refuses entities while it is false.
  bool begun = false;
  std::vector<CShapeEntity> entities;
  double curX = 0, curY = 0;
  // The box and the two minimum diameters are results of the last ended shape. DataReset leaves
  // them, so they can still be asked for after a new start.
  BoundingBox box;
  int32_t minNegative = 0, minPositive = 0;
  int written = 0;
};

Driver& State() {
  static Driver d;
  return d;
}

// Millimetres to thousandths, an exact half going away from zero, unlike RoundHalfTowardZero:
// 12.3456 becomes 12346.
int32_t Micro(double mm) { return static_cast<int32_t>(std::llround(mm * 1000)); }

// A name part that is one blank-free word of letters, digits, '_' and '-'.
std::string NameWord(const char* text, size_t limit) {
  std::string out;
  // Unwanted characters are dropped, not replaced, and do not count towards the limit: "A b/1"
  // becomes "Ab1". Null gives an empty name. The cast is needed because isalnum is undefined for
  // negative characters.
  for (const char* c = text; c && *c && out.size() < limit; ++c)
    if (std::isalnum(static_cast<unsigned char>(*c)) || *c == '_' || *c == '-') out += *c;
  return out;
}

fs::path ShapeFile(const Driver& d, const std::string& name) {
  return platform::ToHostPath(platform::AppendBackslash(d.shapeFolder) + name + ".shp");
}

int DataReset() {
  Driver& d = State();
  std::lock_guard lock(d.mutex);
  d.shapeFolder.clear(), d.specialFolder.clear(), d.name.clear();
  d.side = d.exact = 0;
  d.maxDiameter = d.iniX = d.iniY = d.refX = d.refY = 0;
  d.begun = false;
  d.entities.clear();
  return 0;
}

int ShpNotes(const char* name, int length) {
  Driver& d = State();
  std::lock_guard lock(d.mutex);
  // A length of 0 or less means no limit from the caller, leaving the cap of 39. SeqBegin replaces
  // this name, so a name of one's own has to be given after it.
  d.name = NameWord(name, length > 0 ? std::min<size_t>(length, 39) : 39);
  return 0;
}

int ShapePath(const char* folder, int) {
  Driver& d = State();
  std::lock_guard lock(d.mutex);
  if (!folder || !*folder) return -1;
  std::error_code ec;
  fs::path host = platform::ToHostPath(folder);
  fs::create_directories(host, ec);
  // The creation error is ignored and the result checked instead, so a folder that already exists
  // is accepted and one that could not be made is refused.
  if (!fs::is_directory(host, ec)) return -1;
  d.shapeFolder = folder;
  return 0;
}

int LavPaths(const char*, const char* special, const char*) {
  Driver& d = State();
  std::lock_guard lock(d.mutex);
  // Only the special folder is used. When it is empty, SeqEnd takes the one from ModelEnv.
  d.specialFolder = special ? special : "";
  return 0;
}

int SideRef(int side) {
  Driver& d = State();
  std::lock_guard lock(d.mutex);
  if (side < -1 || side > 1) return -1;
  d.side = side;
  return 0;
}

int MaxDiam(double diameter, int) {
  Driver& d = State();
  std::lock_guard lock(d.mutex);
  // Written as a negation so that NaN is refused along with zero and negative diameters.
  if (!(diameter > 0)) return -1;
  d.maxDiameter = diameter;
  return 0;
}

int ExactDiam(int exact) {
  Driver& d = State();
  std::lock_guard lock(d.mutex);
  d.exact = exact ? 1 : 0;
  return 0;
}

int IniPoint(double x, double y, int) {
  Driver& d = State();
  std::lock_guard lock(d.mutex);
  // The start is also the current position, from which SeqArc measures the first arc's start
  // angle.
  d.iniX = d.curX = x, d.iniY = d.curY = y;
  return 0;
}

int RefPoint(double x, double y, int) {
  Driver& d = State();
  std::lock_guard lock(d.mutex);
  d.refX = x, d.refY = y;
  return 0;
}

// These two fill the depth slots of the table: the built-in driver works in the plane, so it
// reports success and drops the value.
int Accepted(double, int) { return 0; }
int AcceptedNothing() { return 0; }

int SeqBegin(char* name, int, const char* prefix, int, int, int) {
  Driver& d = State();
  std::lock_guard lock(d.mutex);
  // ShapePath and MaxDiam must have succeeded first. The same code reports a missing driver
  // function, so a caller cannot tell the two apart.
  if (!name || d.shapeFolder.empty() || !(d.maxDiameter > 0)) return SHAPE_DRIVER_MISSING;
  // The 6 characters kept back hold a number of up to five digits and the terminating zero.
  std::string stem = NameWord(prefix, SHAPE_DRIVER_NAME_SIZE - 6);
  if (stem.empty()) stem = "SHP";
  for (int n = 1; n < 100000; ++n) {
    std::string candidate = stem + platform::Format("%04d", n);
    std::error_code ec;
    // The first number without a shape file is taken: with SHP0001 and SHP0002 present the name is
    // SHP0003. The file itself appears only in SeqEnd, so until then the number is not reserved on
    // disk.
    if (fs::exists(platform::ResolveCase(ShapeFile(d, candidate)), ec)) continue;
    std::memcpy(name, candidate.c_str(), candidate.size() + 1);
    d.name = candidate;
    d.entities.clear();
    d.begun = true;
    return 0;
  }
  return SHAPE_DRIVER_MISSING;
}

// The caller must already hold the mutex; locking it here again would deadlock, as std::mutex is
// not recursive. Returns the number of entities so far, or -1 outside a begun sequence.
int Append(CShapeEntity e, double x, double y) {
  Driver& d = State();
  if (!d.begun) return -1;
  e.x = Micro(x), e.y = Micro(y);
  d.entities.push_back(e);
  d.curX = x, d.curY = y;
  return static_cast<int>(d.entities.size());
}

int SeqFast(double x, double y, double, int) {
  std::lock_guard lock(State().mutex);
  // A default entity is already a move, so no kind is set.
  return Append(CShapeEntity{}, x, y);
}

int SeqLine(double x, double y, double, double, double, int) {
  std::lock_guard lock(State().mutex);
  CShapeEntity e;
  e.kind = kShapeLine;
  return Append(e, x, y);
}

int SeqArc(double x, double y, double cx, double cy, int direction, double, double, double, int) {
  Driver& d = State();
  std::lock_guard lock(d.mutex);
  if (direction != 1 && direction != -1) return -1;
  const double kDeg = 180 / 3.14159265358979323846;
  double from = std::atan2(d.curY - cy, d.curX - cx) * kDeg, to = std::atan2(y - cy, x - cx) * kDeg;
  // Adding 720 keeps the value positive for fmod, whose result takes the sign of its first
  // argument. From 0 to 90 degrees clockwise (direction -1) gives -90 + 720 = 630, so 270, which
  // is stored as -270000.
  double sweep = std::fmod((to - from) * direction + 720, 360);
  if (sweep < 1e-6) sweep = 360;  // back to its start: the whole circle
  CShapeEntity e;
  e.kind = kShapeArc;
  e.centreX = Micro(cx), e.centreY = Micro(cy);
  e.sweep = static_cast<int32_t>(std::llround(sweep * 1000)) * direction;
  return Append(e, x, y);
}

int SeqEnd(int, int, int, int) {
  Driver& d = State();
  std::lock_guard lock(d.mutex);
  if (!d.begun || d.entities.empty()) return -1;
  // Cleared before the file is written, so after a failed write the contour cannot be ended again
  // without a new SeqBegin.
  d.begun = false;
  CShape shape(Micro(d.maxDiameter));
  shape.name = d.name;
  shape.side = d.side;
  shape.diameterExact = d.exact;
  shape.startX = Micro(d.iniX), shape.startY = Micro(d.iniY);
  shape.insertX = Micro(d.refX), shape.insertY = Micro(d.refY);
  shape.entities = d.entities;
  // The file keeps the contour as streamed; the geometry gives its tangents and arc sizes.
  CShape computed = shape;
  // Works on a copy because the geometry may insert rounding arcs, which must not reach the file.
  ComputeGeometry(computed);
  size_t k = 0;
  for (const CShapeEntity& e : computed.entities)
    if (!e.generated && k < shape.entities.size()) shape.entities[k++].tangent = e.tangent;
  shape.minNegativeArcDiameter = computed.minNegativeArcDiameter;
  shape.minPositiveArcDiameter = computed.minPositiveArcDiameter;
  d.box = GetBoundingBox(computed);
  d.minNegative = shape.minNegativeArcDiameter, d.minPositive = shape.minPositiveArcDiameter;
  std::ostringstream text;
  WriteShapeEntity(text, shape);
  const fs::path shp = ShapeFile(d, d.name);
  if (!platform::WriteFileAtomic(shp, text.str())) return -1;
  std::string special = d.specialFolder.empty() ? ModelEnv::Get().specialFolder : d.specialFolder;
  if (!special.empty()) {
    std::error_code ec;
    fs::create_directories(platform::ToHostPath(special), ec);
    // The compiler reads the SHP file back from disk, so this must follow the write. Its result
    // does not affect the return value: the shape counts as done once its SHP file is saved.
    CompileShapeToLav(shp.string(), platform::AppendBackslash(special) + platform::ToLower(d.name) + ".lav", false);
  }
  return 1;
}

int GetBoundary(int* minX, int* maxX, int* minY, int* maxY) {
  Driver& d = State();
  std::lock_guard lock(d.mutex);
  // All four pointers are required here, whereas GetMinDiams accepts null for either value. The
  // results are in thousandths of a millimetre.
  if (!minX || !maxX || !minY || !maxY) return -1;
  *minX = d.box.minX, *maxX = d.box.maxX, *minY = d.box.minY, *maxY = d.box.maxY;
  return 0;
}

int GetErrors(int* count, int* first) {
  if (count) *count = 0;
  if (first) *first = 0;
  return 0;
}

int GetMinDiams(int* negative, int* positive) {
  Driver& d = State();
  std::lock_guard lock(d.mutex);
  if (negative) *negative = d.minNegative;
  if (positive) *positive = d.minPositive;
  return 0;
}

void (*logSink)(const std::string&) = nullptr;

// Each distinct text of a kind once a run.
void LogOnce(std::string& last, const std::string& text) {
  static std::mutex m;
  std::lock_guard lock(m);
  // A text is compared with the previous one of its kind, held in the caller's `last`: A, A, B
  // logs A and B. Without a sink nothing is remembered, so the text can still be logged once a
  // sink is set.
  if (!logSink || text == last) return;
  last = text;
  logSink(text);
}

}  // namespace

const ShapeDriverApi& BuiltinShapeDriver() {
  // The entries are positional and follow the same order as kShapeDriverSymbols.
  static const ShapeDriverApi api = {DataReset, ShpNotes, ShapePath, LavPaths, SideRef, MaxDiam, ExactDiam,
                                     IniPoint,  RefPoint, Accepted,  AcceptedNothing, SeqBegin, SeqFast, SeqLine,
                                     SeqArc,    SeqEnd,   GetBoundary, GetErrors, GetMinDiams};
  return api;
}

void SetShapeDriverLog(void (*log)(const std::string& line)) { logSink = log; }

CUISagomix::CUISagomix() : CUISagomix("Sagomix", true) {}

CUISagomix::CUISagomix(std::string_view library, bool fallback) {
  // The library is looked up beside the program and on the loader's path, never in the current
  // folder, from which any file could be loaded into the program.
  lib_ = platform::DynLib::Load(library);
  Resolve(fallback);
}

CUISagomix::~CUISagomix() = default;

void CUISagomix::Resolve(bool fallback) {
  static std::string lastLoad;
  // 255 means no driver, 1 the loaded library and 0 the built-in one.
  int location = 255;
  if (lib_) {
    void* slots[19];
    // A loaded library is used as it is: a function it lacks is not filled from the built-in
    // driver, which is why the methods below test each pointer before calling it.
    for (int i = 0; i < 19; ++i) slots[i] = lib_->Symbol(kShapeDriverSymbols[i]);
    // Guards the raw copy: a member added to the struct without a matching symbol stops the build.
    static_assert(sizeof(ShapeDriverApi) == sizeof(slots));
    std::memcpy(&api_, slots, sizeof(api_));
    location = 1;
  } else if (fallback) {
    api_ = BuiltinShapeDriver();
    location = 0;
  }
  loadText_ = platform::Format("Sagomix load %s: location=[%d] -> [%s]", location == 255 ? "FAIL" : "OK", location,
                               lib_ ? lib_->Path().string().c_str() : (location == 0 ? "built-in" : ""));
  LogOnce(lastLoad, loadText_);
}

bool CUISagomix::Init(const std::string& shapeFolder, int sideReference, double maxDiameter) {
  static std::string lastInit;
  if (!api_.DataReset) return false;
  // Must come first, since it wipes the folder, side and diameter set below.
  api_.DataReset();
  // Records how far the start got for the log line: level 1 means the shape folder was accepted
  // but the LAV paths were not.
  int level = 0;
  bool ok = false;
  if (api_.ShapePath && api_.ShapePath(shapeFolder.c_str(), 0) >= 0) {
    level = 1;
    if (api_.LavPaths && api_.LavPaths(nullptr, nullptr, "|") >= 0) {
      level = 2;
      if (api_.MaxDiam) {
        // The result is not tested, here or for SideRef; only the presence of the functions
        // decides the level.
        api_.MaxDiam(maxDiameter, -3);
        level = 3;
        if (api_.SideRef) {
          api_.SideRef(sideReference);
          level = 4;
          ok = true;
        }
      }
    }
  }
  std::error_code ec;
  bool folder = fs::is_directory(platform::ToHostPath(shapeFolder), ec);
  initText_ = platform::Format("Sagomix init %s. Level[%d]  Shape[%s](%d)  Lav[%s](%d)", ok ? "OK" : "FAIL", level,
                               shapeFolder.c_str(), folder ? 1 : 0, "", 0);
  LogOnce(lastInit, initText_);
  return ok;
}

int CUISagomix::SeqBegin(const std::string& prefix, std::string& name) {
  if (!api_.SEQ_Begin) return SHAPE_DRIVER_MISSING;
  char buffer[SHAPE_DRIVER_NAME_SIZE] = {};
  int r = api_.SEQ_Begin(buffer, 0, prefix.c_str(), 0, 1, 8);
  // Ends the text even if a library filled the whole buffer.
  buffer[SHAPE_DRIVER_NAME_SIZE - 1] = 0;
  // `name` keeps its old value when no name was produced.
  if (r != SHAPE_DRIVER_MISSING) name = buffer;
  return r;
}

int CUISagomix::ShpNotes(const std::string& name) {
  return api_.SHPNotes ? api_.SHPNotes(name.c_str(), 30) : SHAPE_DRIVER_MISSING;
}

bool CUISagomix::IniPoint(double x, double y) {
  if (!api_.IniPoint) return false;
  // True tells that the driver has the function, not that it accepted the point; RefPoint works
  // the same way.
  api_.IniPoint(x, y, -3);
  return true;
}

bool CUISagomix::RefPoint(double x, double y) {
  if (!api_.RefPoint) return false;
  api_.RefPoint(x, y, -3);
  return true;
}

int CUISagomix::SeqLine(double x, double y, double r1, double r2, double r3) {
  return api_.SEQ_Line ? api_.SEQ_Line(x, y, r1, r2, r3, -3) : SHAPE_DRIVER_MISSING;
}

int CUISagomix::SeqArc(double x, double y, double cx, double cy, int direction, double r1, double r2, double r3) {
  return api_.SEQ_Arc ? api_.SEQ_Arc(x, y, cx, cy, direction, r1, r2, r3, -3) : SHAPE_DRIVER_MISSING;
}

// With the built-in driver 1 means the SHP file was written, and -1 that nothing was begun, the
// contour was empty or the write failed.
int CUISagomix::SeqEnd() { return api_.SEQ_End ? api_.SEQ_End(0, 0, 0, 0) : SHAPE_DRIVER_MISSING; }

}  // namespace wizard
