#pragma once
// Small operations on a STEP model's product structure and on the XDE document the analysis of a
// multi-part model builds beside it: label texts and keys, the per-name occurrence counter, the
// maps between transferred shapes, product definitions and labels.
#include <NCollection_DataMap.hxx>
#include <StepBasic_ProductDefinition.hxx>
#include <StepRepr_NextAssemblyUsageOccurrence.hxx>
#include <TDF_Label.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS_Shape.hxx>
#include <Transfer_TransientProcess.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

class Interface_Graph;

namespace import3d {

using ShapeLabelMap = NCollection_DataMap<TopoDS_Shape, TDF_Label, TopTools_ShapeMapHasher>;

// Name (8-bit) and entry ("0:1:1:3") of a label; false, both empty, for a null label.
bool GetLabelNameAndEntry(const TDF_Label& label, std::string& name, std::string& entry);
// The text between the first "[" and the first "]" after it; the text itself when there is none.
std::string StripBrackets(const std::string& text);
// Each text in "<" and ">", concatenated: <a><b><c>.
std::string JoinAngled(std::initializer_list<std::string_view> texts);
// "<name><entry>" of a label, both without brackets; empty for a null label.
std::string GetLabelKey(const TDF_Label& label, std::string* name = nullptr, std::string* entry = nullptr);
// The twelve marks of a label's kind: "##(ASM)***(FREE)*(SHP)**(TOP)".
std::string DescribeLabelAttributes(const Handle(XCAFDoc_ShapeTool)& tool, const TDF_Label& label);

// Counts a name (any case) in `counter`; the item's occurrence gets the new count. True when the
// name was new.
template <class Item>
bool CountNameOccurrence(Item& item, std::map<std::string, long>& counter);
bool CountNameOccurrence(const std::string& name, int& occurrence, std::map<std::string, long>& counter);

// The shape without location, and so on into the sub-shapes of compounds only.
void CollectShapes(const TopoDS_Shape& shape, TopTools_MapOfShape& collected);

// The XDE document the analysis fills: the labels of transferred shapes, and the product
// definitions the transfer made them from.
struct StepLabelMaps {
  Handle(XCAFDoc_ShapeTool) tool;
  TopTools_MapOfShape collected;
  ShapeLabelMap shapeLabels;
};

// The label of a shape, added when it has none yet: a located shape as an instance of its
// unlocated form, a compound holding collected shapes as an assembly of their labels.
TDF_Label AddShapeAsLabel(const TopoDS_Shape& shape, StepLabelMaps& maps);

// The label of the shape the product definition was transferred to; null when none.
TDF_Label GetProductDefinitionLabel(const Handle(StepBasic_ProductDefinition)& definition,
                                    const Handle(Transfer_TransientProcess)& process, StepLabelMaps& maps);

// The component label of an occurrence under its parent's label (null when not found), with the
// labels of the child (`child`) and parent (`parent`) definitions.
TDF_Label FindOccurrenceLabels(const Handle(StepRepr_NextAssemblyUsageOccurrence)& occurrence,
                               const Handle(Transfer_TransientProcess)& process, const Interface_Graph& graph,
                               StepLabelMaps& maps, TDF_Label& child, TDF_Label& parent);

template <class Item>
bool CountNameOccurrence(Item& item, std::map<std::string, long>& counter) {
  return CountNameOccurrence(item.name, item.occurrence, counter);
}

}  // namespace import3d
