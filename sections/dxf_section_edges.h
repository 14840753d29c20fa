#pragma once
// Section wires from a profile drawing: the drawing's closed paths as Open CASCADE wires in the
// section plane x = 0, layer by layer, with overlapping, duplicated and split entities merged.
//
// One mapping places a drawing point in the section plane everywhere: (u, v) -> (0, -u, v). The
// section writer uses its inverse (u = -y, v = z), so a section written as a drawing and read back
// lies where it was, and a bar solid shows the section as drawn seen from the bar's start.
#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pln.hxx>
#include <gp_Pnt.hxx>

#include <string>
#include <vector>

class MEntitiesList;
class MEntity;

namespace sections {

class CProfileSectionBuilder;

gp_Pnt SectionPointFromDxf(double u, double v);
void DxfPointFromSection(const gp_Pnt& p, double& u, double& v);

// Reads a DXF file and hands its entities to DxfEntitiesToEdges; a missing file gives nothing.
void ReadDxfEdges(CProfileSectionBuilder& builder, std::string path,
                  std::vector<std::string>* names, TopTools_ListOfShape& wires, int mergeSwitch);
// The closed paths of each layer (sorted by name) as wires, largest first within a layer, and
// the layer of each wire in `names` when given.
void DxfEntitiesToEdges(CProfileSectionBuilder& builder, MEntitiesList& list,
                        TopTools_ListOfShape& wires, std::vector<std::string>* names,
                        int mergeSwitch);

// The module tag of a drawing saved by this program: an attribute on layer "GLVORN" whose text
// reads "GALVORN" (both compared ignoring case).
bool IsModuleTag(const MEntity& e);
// The distinct layer names of a list, sorted; `galvorn` becomes 1 when the list holds the module
// tag. Returns their number.
int ListDxfLayers(std::vector<std::string>& layers, MEntitiesList& list, int* galvorn = nullptr);
// The entities of one layer as edges in the section plane (texts and attributes dropped),
// chained into wires when `makeWires`; returns the first wire (null when the layer has no edge).
TopoDS_Shape DxfLayerToEdges(const gp_Dir* circleAxis, MEntitiesList& list, const std::string& layer,
                             TopTools_ListOfShape& edges, TopTools_ListOfShape& wires,
                             int makeWires, double precision, double value);
// Projects one edge onto the reference plane `p0` and enters it into the builder's buckets as a
// line, an arc (of a circle about `axis`) or another curve; 1 when it was taken. A projected arc
// must keep its length at `lengthDecimals`; with `ellipseIsOther` ellipses skip the arc tests.
int ProjectedEdgeIntake(CProfileSectionBuilder& builder, const TopoDS_Shape& edge, const gp_Pln& p0,
                        const gp_Dir& axis, int lengthDecimals, bool ellipseIsOther);
// Enters one edge of the section plane into the builder's buckets; 1 when it was taken.
int DxfSectionEdgeIntake(CProfileSectionBuilder& builder, const TopoDS_Shape& edge);

// Appends the edges of a section shape (lines, arcs, circles) to `list` on `layer`, in drawing
// coordinates. Returns the number of edges written; other curves are left out.
int SectionShapeToDxf(const TopoDS_Shape& shape, const std::string& layer, MEntitiesList& list);

}  // namespace sections
