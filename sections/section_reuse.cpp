/*
 * Fills a builder's section from DXF drawings instead of cutting a solid, and moves a piece's
 * solids according to a drawing. LoadDxfWires supplies the wires both for identification and for
 * the builder. ReuseIdentifiedSectionDxf first checks a drawing against the database, then passes
 * it to LoadSectionShapesFromDxf, which clears the builder and refills its section.
 * LoadPieceDxfShapes stands apart: it reads the builder's solids and candidates and returns a
 * list, without changing the builder.
 */
#include "sections/section_reuse.h"

#include <BRepBuilderAPI_Transform.hxx>
#include <BRepGProp.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS.hxx>

#include <cmath>

#include "core/files.h"
#include "geom3d/occ_bound_box.h"
#include "geom3d/occ_geom3d.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "sections/dxf_section_edges.h"
#include "sections/section_builder.h"
#include "sections/section_identification.h"
#include "sections/section_matching.h"

namespace sections {
namespace {

std::string Trim(const std::string& s) { return std::string(platform::Trim(s)); }
std::string Upper(const std::string& s) { return platform::ToUpper(s); }

// The database's entry and signature of a drawing's section; false when it is not identified.
bool IdentifyDrawing(const std::string& path, SectionIdentData& data, int& result) {
  TopTools_ListOfShape wires;
  SectionIdentificationDb* db = InstalledIdentificationDb();
  if (!db || !FileExists(path) || LoadDxfWires(path, wires) == 0) return false;
  // The count goes back so that two drawings can be compared; whether this one is known rests on
  // entry key and signature.
  result = db->FindInIdentDb(wires, data);
  return !data.entryKey.empty() && !data.signature.empty();
}

}  // namespace

int LoadDxfWires(std::string path, TopTools_ListOfShape& wires) {
  wires.Clear();
  path = Trim(path);
  if (path.empty() || !FileExists(path)) return 0;
  // A throwaway reader, so loading wires needs no builder from the caller and changes none.
  CProfileSectionBuilder reader;
  TopTools_ListOfShape read;
  ReadDxfEdges(reader, platform::ToHostPath(path).string(), nullptr, read, 1);
  if (read.Size() > 0) wires = read;
  return read.Size();
}

int LoadSectionShapesFromDxf(CProfileSectionBuilder& b, std::string path, std::string profilePath, int identify,
                             const ProfileLibrarySettings& settings) {
  // Reset comes before the load, so a drawing that cannot be read leaves no old section behind.
  b.Reset();
  TopTools_ListOfShape wires;
  if (LoadDxfWires(path, wires) == 0) return 0;
  b.Reset();
  COCCGeom3D& tk = b.Toolkit();
  for (TopTools_ListOfShape::Iterator it(wires); it.More(); it.Next()) {
    const TopoDS_Wire& wire = TopoDS::Wire(it.Value());
    SectionShapeItem item;
    item.wire = wire;
    item.closed = 1;
    GProp_GProps props;
    BRepGProp::LinearProperties(wire, props);
    // The mass of linear properties is the wire's length.
    item.perimeter = props.Mass();
    item.area = tk.GetWireArea(wire);
    item.edgeCount = 0;
    for (BRepTools_WireExplorer ex(wire); ex.More(); ex.Next()) ++item.edgeCount;
    item.correctionCount = 0;
    InsertSectionItem(b.sectionShapes, item);
  }
  if (!identify) return 1;
  profilePath = Trim(profilePath);
  // A profilePath of lib\ipe\ipe100.dxf gives series IPE and code IPE100; a blank one leaves both
  // empty.
  const std::string series = profilePath.empty() ? "" : Upper(ExtractParentFolderName(profilePath));
  const std::string code = profilePath.empty() ? "" : Upper(ExtractFileTitle(profilePath));
  int converted = 0;
  const int result = ListDxfPaths(b, &converted, series, code, kSaveUnknown, nullptr, 1000, 10, settings);
  // Set after ListDxfPaths so that the caller's path, even a blank one, is what remains.
  b.recognisedProfileName = profilePath;
  // When nothing was converted, the loaded section alone counts as success, whatever ListDxfPaths
  // returned.
  return converted == 0 ? 1 : result;
}

// The checks use local data and the builder is reset after they pass, so a refused drawing leaves
// its section in place. With ref given, both drawings must agree in count, entry key and
// signature.
int ReuseIdentifiedSectionDxf(CProfileSectionBuilder& b, std::string a, std::string profilePath, std::string ref,
                              const ProfileLibrarySettings& settings) {
  a = Trim(a);
  ref = Trim(ref);
  SectionIdentData da, dr;
  int ra = 0, rr = 0;
  if (a.empty() || !IdentifyDrawing(a, da, ra)) return 0;
  if (!ref.empty() && (!IdentifyDrawing(ref, dr, rr) || rr != ra || dr.entryKey != da.entryKey ||
                       dr.signature != da.signature))
    return 0;
  return LoadSectionShapesFromDxf(b, a, profilePath, 1, settings);
}

TopTools_ListOfShape LoadPieceDxfShapes(CProfileSectionBuilder& b, int candidate, std::string path,
                                        const std::string& dxfFolder) {
  const TopTools_ListOfShape solids = b.workShapes;
  if (solids.IsEmpty()) return {};
  const auto& list = b.identification.candidates;
  if (candidate >= 0 && candidate < static_cast<int>(list.size())) {
    const IdentCandidate& r = list[static_cast<size_t>(candidate)];
    // The caller's path stays when the candidate lacks a series or code, or when its suffix is
    // exactly .DXF.
    if (!r.series.empty() && !r.code.empty() && r.suffix != ".DXF") {
      const std::string c = CandidateDxfPath(dxfFolder, r);
      if (c != path) path = c;
    }
  }
  SectionIdentificationDb* db = InstalledIdentificationDb();
  if (path.empty() || !FileExists(path) || !db) return {};
  const TopoDS_Shape& first = solids.First();
  if (first.IsNull()) return {};
  SectionRef mine, theirs;
  mine.wires.Append(first);
  theirs.dxfPath = platform::ToHostPath(path).string();
  PieceAlignmentData a;
  if (!db->CompareSectionPair(mine, theirs, a)) return {};
  gp_Trsf T = a.transform;
  // The limit applies to the squared length: a shift of 0.03 gives 0.0009 and the solids come back
  // unmoved, one of 0.04 gives 0.0016 and they are moved.
  if (IsIdentityRotation(T) && std::fabs(T.TranslationPart().SquareModulus()) < 1e-3)
    return solids;
  TopTools_ListOfShape moved;
  bool firstOne = true;
  for (TopTools_ListOfShape::Iterator it(solids); it.More(); it.Next()) {
    TopoDS_Shape copy = BRepBuilderAPI_Transform(it.Value(), T, Standard_True).Shape();
    if (firstOne) {
      // The first solid keeps its second box corner where it was.
      bool f0 = false, f1 = false;
      const gp_Pnt c0 = COCCBoundBox(it.Value(), true, false, false).GetSecondCorner(&f0);
      const gp_Pnt c1 = COCCBoundBox(copy, true, false, false).GetSecondCorner(&f1);
      // Points from the new corner back to the old: (100, 50, 20) moved to (100, 30, 60) gives (0,
      // 20, -40).
      const gp_Vec v(c1, c0);
      if (f0 && f1 && v.Magnitude() > 1e-4) {
        gp_Trsf t2;
        t2.SetTranslation(v);
        copy = BRepBuilderAPI_Transform(copy, t2, Standard_True).Shape();
        // Joining the correction into T gives the later solids the same movement, so the solids
        // keep their places relative to each other.
        T = t2 * T;
      }
      firstOne = false;
    }
    moved.Append(copy);
  }
  return moved;
}

}  // namespace sections
