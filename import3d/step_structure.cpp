/*
 * Links the shapes of a STEP transfer to labels of an XDE document and builds the texts and counts
 * that tell parts apart. Order matters: CollectShapes fills `collected`, AddShapeAsLabel uses it
 * to tell assemblies from plain compounds and records labels in `shapeLabels`, and the lookups by
 * product definition and by occurrence then search those labels. StepLabelMaps carries this state
 * between the calls; its `tool` must be set before labels are added or searched.
 */
#include "import3d/step_structure.h"

#include <Interface_EntityIterator.hxx>
#include <Interface_Graph.hxx>
#include <StepRepr_ProductDefinitionShape.hxx>
#include <StepShape_ContextDependentShapeRepresentation.hxx>
#include <TDF_LabelSequence.hxx>
#include <TopoDS_Iterator.hxx>
#include <Transfer_Binder.hxx>
#include <TransferBRep.hxx>

#include "import3d/xde_document.h"
#include "platform/text.h"

namespace import3d {

bool GetLabelNameAndEntry(const TDF_Label& label, std::string& name, std::string& entry) {
  name.clear();
  entry.clear();
  if (label.IsNull()) return false;
  name = LabelName(label);
  entry = LabelEntry(label);
  return true;
}

// Text outside the brackets is dropped: "Bolt [M8]" gives "M8", and "[]" gives an empty text.
std::string StripBrackets(const std::string& text) {
  const size_t open = text.find('[');
  const size_t close = text.find(']');
  if (open == std::string::npos || close == std::string::npos || close < open) return text;
  return text.substr(open + 1, close - open - 1);
}

std::string JoinAngled(std::initializer_list<std::string_view> texts) {
  std::string out;
  for (std::string_view t : texts) {
    out += '<';
    out += t;
    out += '>';
  }
  return out;
}

// The entry keeps keys of equally named labels apart, as in "<BOLT><0:1:1:3>" and
// "<BOLT><0:1:1:4>". The optional outputs receive the stripped texts, or are cleared for a null
// label.
std::string GetLabelKey(const TDF_Label& label, std::string* name, std::string* entry) {
  std::string n, e;
  if (!GetLabelNameAndEntry(label, n, e)) {
    if (name) name->clear();
    if (entry) entry->clear();
    return {};
  }
  n = StripBrackets(n);
  e = StripBrackets(e);
  if (name) *name = n;
  if (entry) *entry = e;
  return JoinAngled({n, e});
}

// Each test adds either its mark or a one-character filler, "#" for the first two and "*" for the
// rest, so the order of the tests is the format. Without a tool the last two are fillers.
std::string DescribeLabelAttributes(const Handle(XCAFDoc_ShapeTool)& tool, const TDF_Label& label) {
  if (label.IsNull()) return "# LABEL IS NULL -> NO ATTRIBUTES #";
  std::string out = label.IsRoot() ? "(ROOT)" : "#";
  out += label.IsImported() ? "(IMP)" : "#";
  const auto mark = [&out](bool test, const char* text) { out += test ? text : "*"; };
  mark(XCAFDoc_ShapeTool::IsAssembly(label), "(ASM)");
  mark(XCAFDoc_ShapeTool::IsComponent(label), "(ITEM)");
  mark(XCAFDoc_ShapeTool::IsCompound(label), "(COMP)");
  mark(XCAFDoc_ShapeTool::IsExternRef(label), "(EXT)");
  mark(XCAFDoc_ShapeTool::IsFree(label), "(FREE)");
  mark(XCAFDoc_ShapeTool::IsReference(label), "(REF)");
  mark(XCAFDoc_ShapeTool::IsShape(label), "(SHP)");
  mark(XCAFDoc_ShapeTool::IsSimpleShape(label), "(SIMP)");
  mark(!tool.IsNull() && tool->IsSubShape(label, TopoDS_Shape()), "(SUB)");
  mark(!tool.IsNull() && tool->IsTopLevel(label), "(TOP)");
  return out;
}

// A new name starts at 0 and is raised at once, so "Bolt" gets 1 and returns true, and a later
// "BOLT" gets 2 and returns false. One counter must serve the whole list being numbered.
bool CountNameOccurrence(const std::string& name, int& occurrence, std::map<std::string, long>& counter) {
  const auto [at, created] = counter.try_emplace(platform::ToUpper(name), 0);
  occurrence = static_cast<int>(++at->second);
  return created;
}

void CollectShapes(const TopoDS_Shape& shape, TopTools_MapOfShape& collected) {
  if (shape.IsNull()) return;
  // Dropping the location makes all placements of one shape a single entry; lookups in this map
  // must drop it too.
  collected.Add(shape.Located(TopLoc_Location()));
  if (shape.ShapeType() != TopAbs_COMPOUND) return;
  for (TopoDS_Iterator it(shape); it.More(); it.Next()) CollectShapes(it.Value(), collected);
}

TDF_Label AddShapeAsLabel(const TopoDS_Shape& shape, StepLabelMaps& maps) {
  if (shape.IsNull()) return {};
  if (const TDF_Label* known = maps.shapeLabels.Seek(shape)) return *known;
  TDF_Label label;
  if (!shape.Location().IsIdentity()) {
    // The unlocated form is labelled first, so a placed compound still goes through the assembly
    // test below.
    AddShapeAsLabel(shape.Located(TopLoc_Location()), maps);
    label = maps.tool->AddShape(shape, false);
  } else if (shape.ShapeType() != TopAbs_COMPOUND) {
    label = maps.tool->AddShape(shape, false);
  } else {
    // A compound is an assembly when it holds shapes of the model; else it is one shape.
    bool assembly = false;
    // One collected child is enough to make the compound an assembly; the loop below then adds the
    // other children as components as well.
    for (TopoDS_Iterator it(shape); it.More() && !assembly; it.Next())
      assembly = maps.collected.Contains(it.Value().Located(TopLoc_Location()));
    if (!assembly) {
      label = maps.tool->AddShape(shape, false);
    } else {
      label = maps.tool->NewShape();
      for (TopoDS_Iterator it(shape); it.More(); it.Next()) {
        // The child is labelled without its location, which goes to the component instead: a bolt
        // placed twice gives one bolt label and two components.
        const TDF_Label sub = AddShapeAsLabel(it.Value().Located(TopLoc_Location()), maps);
        if (!sub.IsNull()) maps.tool->AddComponent(label, sub, it.Value().Location());
      }
    }
  }
  // The plain STEP reader resolves no external files, so no label gets an external reference.
  if (!label.IsNull()) maps.shapeLabels.Bind(shape, label);
  return label;
}

// Works only after the definition has been transferred and its shape labelled. The recorded map is
// tried first, then the document is searched, instances and components included but not
// sub-shapes.
TDF_Label GetProductDefinitionLabel(const Handle(StepBasic_ProductDefinition)& definition,
                                    const Handle(Transfer_TransientProcess)& process, StepLabelMaps& maps) {
  if (definition.IsNull() || process.IsNull()) return {};
  const Handle(Transfer_Binder) binder = process->Find(definition);
  if (binder.IsNull() || !binder->HasResult()) return {};
  const TopoDS_Shape shape = TransferBRep::ShapeResult(process, binder);
  if (shape.IsNull()) return {};
  if (const TDF_Label* known = maps.shapeLabels.Seek(shape)) return *known;
  TDF_Label found;
  maps.tool->Search(shape, found, true, true, false);
  return found;
}

TDF_Label FindOccurrenceLabels(const Handle(StepRepr_NextAssemblyUsageOccurrence)& occurrence,
                               const Handle(Transfer_TransientProcess)& process, const Interface_Graph& graph,
                               StepLabelMaps& maps, TDF_Label& child, TDF_Label& parent) {
  // Cleared first so no labels from an earlier call remain. Both can be set although the result is
  // null, when the definitions have labels but no component matches.
  child.Nullify();
  parent.Nullify();
  if (occurrence.IsNull() || process.IsNull()) return {};
  const Handle(Transfer_Binder) binder = process->Find(occurrence);
  if (binder.IsNull() || !binder->HasResult()) return {};
  const TopoDS_Shape placed = TransferBRep::ShapeResult(process, binder);
  if (placed.IsNull()) return {};
  child = GetProductDefinitionLabel(occurrence->RelatedProductDefinition(), process, maps);
  if (child.IsNull()) return {};
  parent = GetProductDefinitionLabel(occurrence->RelatingProductDefinition(), process, maps);
  if (parent.IsNull()) return {};
  // Only an occurrence placed through a context-dependent representation is a component.
  bool placedByContext = false;
  // Sharings lists the entities that refer to the given one, so this climbs from the occurrence to
  // its product definition shape and on to the representation that places it.
  for (Interface_EntityIterator shapes = graph.Sharings(occurrence); shapes.More() && !placedByContext; shapes.Next()) {
    if (!shapes.Value()->IsKind(STANDARD_TYPE(StepRepr_ProductDefinitionShape))) continue;
    for (Interface_EntityIterator reps = graph.Sharings(shapes.Value()); reps.More(); reps.Next())
      if (reps.Value()->IsKind(STANDARD_TYPE(StepShape_ContextDependentShapeRepresentation))) {
        placedByContext = true;
        break;
      }
  }
  if (!placedByContext) return {};
  TDF_LabelSequence components;
  // False asks for direct components only, so an occurrence is matched just one level below its
  // parent.
  XCAFDoc_ShapeTool::GetComponents(parent, components, false);
  for (int i = 1; i <= components.Length(); ++i) {
    TDF_Label referred;
    if (!XCAFDoc_ShapeTool::GetReferredShape(components.Value(i), referred) || referred != child) continue;
    // A parent can hold the same child several times, so the location decides which component is
    // meant. IsEqual compares the chain of transformations, not coordinates within a tolerance; of
    // several equal ones the first is returned.
    if (XCAFDoc_ShapeTool::GetLocation(components.Value(i)).IsEqual(placed.Location())) return components.Value(i);
  }
  return {};
}

}  // namespace import3d
