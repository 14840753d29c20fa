/*
 * Turns a transferred STEP model into a list of named parts, so that a file with several pieces
 * can be split. The roots are transferred and labelled in an XDE document, then the model's
 * entities are walked and the shapes found in them are matched with the collected ones. In
 * assembly mode, products are named first, then occurrences are listed and top-level assemblies
 * are expanded into solids; otherwise occurrences are listed as they stand. The passes share the
 * label maps and several parallel vectors, so their order matters. A final step merges the lists
 * and numbers repeated names, and Chosen picks the list to use.
 */
#include "import3d/step_analysis.h"

#include <BRepGProp.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <Interface_EntityIterator.hxx>
#include <Interface_Graph.hxx>
#include <StepBasic_Product.hxx>
#include <StepBasic_ProductDefinitionFormation.hxx>
#include <StepData_StepModel.hxx>
#include <StepRepr_ProductDefinitionShape.hxx>
#include <StepRepr_RepresentationItem.hxx>
#include <StepShape_ManifoldSolidBrep.hxx>
#include <StepShape_ShapeRepresentation.hxx>
#include <TCollection_HAsciiString.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Datum3D.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <TransferBRep.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XSControl_TransferReader.hxx>
#include <XSControl_WorkSession.hxx>

#include <cmath>
#include <map>

#include "core/app_log.h"
#include "core/messages.h"
#include "core/runtime_data.h"
#include "core/time_process.h"
#include "import3d/step_structure.h"
#include "import3d/xde_document.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui_service.h"

namespace import3d {

namespace {

// Indexed by TypeIndex: the first nine follow the order of TopAbs_ShapeEnum, the tenth is for null
// shapes.
const char* const kTypeNames[] = {"TopAbs_COMPOUND", "TopAbs_COMPSOLID", "TopAbs_SOLID", "TopAbs_SHELL",
                                  "TopAbs_FACE",     "TopAbs_WIRE",      "TopAbs_EDGE",  "TopAbs_VERTEX",
                                  "TopAbs_SHAPE",    "TopAbs_UNKNOWN"};

std::string Text(const Handle(TCollection_HAsciiString)& text) {
  return text.IsNull() ? std::string() : std::string(platform::Trim(text->ToCString()));
}

// All candidates are evaluated before the choice, so each must be valid to compute even when an
// earlier one wins.
std::string FirstText(std::initializer_list<std::string> texts) {
  for (const std::string& t : texts)
    if (!t.empty()) return t;
  return {};
}

// The product's name when it holds a useful character, else its id.
std::string ProductName(const Handle(StepBasic_ProductDefinition)& definition) {
  // A name needs the whole chain from definition through formation to product; a gap anywhere
  // gives an empty name, and callers fall back to other texts.
  if (definition.IsNull() || definition->Formation().IsNull() || definition->Formation()->OfProduct().IsNull())
    return {};
  const Handle(StepBasic_Product)& product = definition->Formation()->OfProduct();
  return FirstText({Text(product->Name()), Text(product->Id())});
}

std::string DescriptionOf(const Handle(StepBasic_ProductDefinition)& definition) {
  return definition.IsNull() ? std::string() : Text(definition->Description());
}

// The description comes before the name and the id. It is optional in the entity, hence the
// HasDescription test.
std::string RelationshipName(const Handle(StepBasic_ProductDefinitionRelationship)& r) {
  if (r.IsNull()) return {};
  return FirstText({r->HasDescription() ? Text(r->Description()) : std::string(), Text(r->Name()), Text(r->Id())});
}

// Two placements whose outermost elementary item is the same.
bool SameFirstItem(const TopLoc_Location& a, const TopLoc_Location& b) {
  // An identity location has no first datum to ask for, so identities are settled first: two are
  // equal, one alone is different.
  if (a.IsIdentity() || b.IsIdentity()) return a.IsIdentity() && b.IsIdentity();
  return a.FirstDatum() == b.FirstDatum() && a.FirstPower() == b.FirstPower();
}

// The explorer stops at the first solid it finds, so this does not walk the whole shape.
bool HoldsSolids(const TopoDS_Shape& shape) { return TopExp_Explorer(shape, TopAbs_SOLID).More(); }

int TypeIndex(const TopoDS_Shape& shape) { return shape.IsNull() ? 9 : static_cast<int>(shape.ShapeType()); }

struct NamedValue {
  std::string name;
  double value = 0;
};

// A sub-assembly of an expanded assembly, with the solids of its children.
struct ProductLink {
  std::string product, father, assembly;
  std::vector<TopoDS_Shape> shapes;
};

// A component of an expanded assembly that is not a compound; location and volume are what Expand
// compares to find the solid that belongs to it.
struct Child {
  TDF_Label label;
  std::string key;
  TopLoc_Location location;
  double volume = 0;
};

// Serves one run. Reader and options are held by reference and must outlive it, and Run moves the
// result out.
class Analysis {
 public:
  Analysis(STEPControl_Reader& reader, const std::string& path, const StepAnalysisOptions& options)
      : reader_(reader), options_(options), title_(platform::GetFileTitle(path)), file_(platform::GetFileName(path)) {
    process_ = reader.WS()->TransferReader()->TransientProcess();
    model_ = reader.StepModel();
  }
  // The document is opened in TransferAndCollect, so it is still null if the run never got that
  // far. Open documents stay registered with the application until closed.
  ~Analysis() {
    if (!doc_.IsNull()) XCAFApp_Application::GetApplication()->Close(doc_);
  }

  StepAnalysis Run();

 private:
  void Trace(const std::string& text) const {
    if (options_.log) DebugOutput(text);
  }
  // Gives a null shape for an entity the transfer produced nothing for, so callers test it before
  // use.
  TopoDS_Shape Result(const Handle(Standard_Transient)& entity) const {
    return TransferBRep::ShapeResult(process_, entity);
  }
  std::string EntityLabel(const Handle(Standard_Transient)& entity) const { return Text(model_->StringLabel(entity)); }
  void Count(const TopoDS_Shape& shape) {
    if (!shape.IsNull() && TypeIndex(shape) < 9) ++result_.typeCount[TypeIndex(shape)];
  }
  // The range test comes first because a null shape has index 9, one past the last entry of the
  // admitted kinds.
  bool Admitted(const TopoDS_Shape& shape) const { return TypeIndex(shape) < 9 && options_.admitted[TypeIndex(shape)]; }
  Handle(StepBasic_ProductDefinitionRelationship) RelationshipOf(const Handle(Standard_Transient)& occurrence) const;

  void TransferAndCollect();
  void EntityPass(bool rememberProducts);
  void ProductPass();
  void OccurrencePass();
  void FlatPass();
  void Expand(const Handle(StepRepr_NextAssemblyUsageOccurrence)& occurrence, const TopoDS_Shape& placed,
              const TDF_Label& component, const std::string& childName, const std::string& parentName);
  void FinalList();
  void Summary(uint32_t started);

  STEPControl_Reader& reader_;
  const StepAnalysisOptions& options_;
  const std::string title_, file_;
  Handle(Transfer_TransientProcess) process_;
  Handle(StepData_StepModel) model_;
  Handle(TDocStd_Document) doc_;
  StepLabelMaps maps_;
  StepAnalysis result_;

  // Filled by EntityPass or by FlatPass, never by both in one run, as the two would enter
  // everything twice.
  std::vector<std::pair<TopoDS_Shape, Handle(StepBasic_ProductDefinition)>> definitions_;
  std::vector<Handle(StepRepr_NextAssemblyUsageOccurrence)> occurrences_;
  std::map<std::string, std::string> productOfEntry_;  // label entry -> product name
  std::map<std::string, std::string> fatherOfKey_;     // child key -> <parent entry><product name>
  std::map<std::string, TDF_Label> labelOfName_;       // upper-case product name -> label
  std::map<std::string, NamedValue> occurrenceOfKey_;  // component key -> part name and volume
  // Grows in step with result_.product and productKeys_: index k means the same occurrence in all
  // three.
  std::vector<StepPartDetail> productDetails_;         // beside result_.product
  std::vector<std::string> productKeys_;               // their components' keys
  // This vector and the next two also share one index, one entry for each solid met in Expand.
  std::vector<StepPartItem> assemblySolids_;
  std::vector<StepPartDetail> assemblyDetails_;
  std::vector<std::string> assemblyKeys_;              // the keys of the children they matched
  // Solids by how their two name sources agree: 0 equal, 1 both present but different, 2 only one
  // present, 3 none. Used for the trace only.
  long linkClasses_[4] = {};
};

// Searches the entities that refer to the occurrence for a product definition shape and takes the
// relationship it defines. Empty when there is none; the list passes then leave the occurrence
// out, while Expand falls back to the file title.
Handle(StepBasic_ProductDefinitionRelationship) Analysis::RelationshipOf(const Handle(Standard_Transient)& occurrence) const {
  const Interface_Graph& graph = reader_.WS()->Graph();
  for (Interface_EntityIterator it = graph.Sharings(occurrence); it.More(); it.Next()) {
    Handle(StepRepr_ProductDefinitionShape) pds = Handle(StepRepr_ProductDefinitionShape)::DownCast(it.Value());
    if (pds.IsNull()) continue;
    Handle(StepBasic_ProductDefinitionRelationship) r = pds->Definition().ProductDefinitionRelationship();
    if (!r.IsNull()) return r;
  }
  return {};
}

void Analysis::TransferAndCollect() {
  for (int i = 1; i <= reader_.NbRootsForTransfer(); ++i) reader_.TransferOneRoot(i);
  const int shapes = reader_.NbShapes();
  // Every shape is collected before the passes start, because they use this map to ignore results
  // that are not part of the transferred shapes.
  for (int i = 1; i <= shapes; ++i) CollectShapes(reader_.Shape(i), maps_.collected);
  XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", doc_);
  maps_.tool = XCAFDoc_DocumentTool::ShapeTool(doc_->Main());
  platform::UiService& ui = platform::Ui();
  ui.ProgressBegin(GetMessageText("IDS_LOADING_STEP_FILE"), shapes);
  for (int i = 1; i <= shapes; ++i) {
    ui.ProgressStep(i, file_);
    AddShapeAsLabel(reader_.Shape(i), maps_);
  }
  ui.ProgressEnd();
}

// One walk over the model that counts shapes by kind and gathers the manifold solids. With
// rememberProducts it also stores product definitions and occurrences for the later passes, which
// saves walking the model again.
void Analysis::EntityPass(bool rememberProducts) {
  const int n = model_->NbEntities();
  for (int i = 1; i <= n; ++i) {
    const Handle(Standard_Transient)& entity = model_->Value(i);
    // The exact type is compared, so entities of derived types are not taken here. With the
    // manifold option off the entity falls through and matches no other branch.
    if (options_.manifold && entity->DynamicType() == STANDARD_TYPE(StepShape_ManifoldSolidBrep)) {
      const TopoDS_Shape shape = Result(entity);
      if (shape.IsNull() || !maps_.collected.Contains(shape)) continue;
      ++result_.manifoldMatches;
      // Counted before the admission test, so the summary can show kinds that were found but not
      // admitted.
      Count(shape);
      if (!Admitted(shape)) continue;
      const std::string name = Text(Handle(StepRepr_RepresentationItem)::DownCast(entity)->Name());
      // An unnamed solid takes the file title; several such solids then share one name, and
      // FinalList counts the repeats.
      result_.manifold.push_back({shape, name.empty() ? title_ : name, EntityLabel(entity), 0});
    } else if (entity->IsKind(STANDARD_TYPE(StepShape_ShapeRepresentation))) {
      const TopoDS_Shape shape = Result(entity);
      if (shape.IsNull() || !maps_.collected.Contains(shape)) continue;
      ++result_.representationMatches;
      Count(shape);
    } else if (entity->IsKind(STANDARD_TYPE(StepBasic_ProductDefinition))) {
      if (!rememberProducts) continue;
      const TopoDS_Shape shape = Result(entity);
      if (!shape.IsNull()) definitions_.emplace_back(shape, Handle(StepBasic_ProductDefinition)::DownCast(entity));
    } else if (entity->DynamicType() == STANDARD_TYPE(StepRepr_NextAssemblyUsageOccurrence)) {
      if (rememberProducts) occurrences_.push_back(Handle(StepRepr_NextAssemblyUsageOccurrence)::DownCast(entity));
    } else if (!options_.assemblyMode && entity->IsKind(STANDARD_TYPE(StepRepr_ProductDefinitionShape))) {
      ++result_.productMatches;
    }
  }
}

// Names the label of each product found in the model and records the lookups by entry, key and
// name. OccurrencePass and Expand read these, so this has to run before them.
void Analysis::ProductPass() {
  for (const auto& [shape, definition] : definitions_) {
    if (!maps_.collected.Contains(shape)) continue;
    if (options_.assemblyMode) ++result_.productMatches;
    const TDF_Label label = AddShapeAsLabel(shape, maps_);
    if (label.IsNull()) continue;
    const std::string name = ProductName(definition);
    // The second argument makes the constructor decode the bytes as UTF-8 rather than widen them
    // one by one.
    TDataStd_Name::Set(label, TCollection_ExtendedString(name.c_str(), true));
    const std::string entry = LabelEntry(label);
    productOfEntry_[entry] = name;
    if (XCAFDoc_ShapeTool::IsAssembly(label)) {
      TDF_LabelSequence children;
      // The last argument asks for components of nested assemblies too, which is why the entry of
      // each child is tested below.
      XCAFDoc_ShapeTool::GetComponents(label, children, true);
      for (int i = 1; i <= children.Length(); ++i) {
        const TDF_Label& child = children.Value(i);
        const TopoDS_Shape childShape = XCAFDoc_ShapeTool::GetShape(child);
        if (childShape.IsNull() || childShape.ShapeType() == TopAbs_COMPOUND) continue;
        // Keeps children whose entry starts with the assembly's own. For the assembly 0:1:1:2 the
        // child 0:1:1:2:1 passes, while 0:1:1:5:1, reached through a nested assembly, is passed
        // over.
        if (LabelEntry(child).rfind(entry, 0) != 0) continue;
        std::string& father = fatherOfKey_[GetLabelKey(child)];
        // The first father recorded for a key stays; later assemblies do not replace it.
        if (father.empty()) father = JoinAngled({entry, name});
      }
    }
    // With two products of the same name the first label is kept. Upper case makes the later
    // search ignore case.
    if (!name.empty()) labelOfName_.try_emplace(platform::ToUpper(name), label);
  }
}

// Lists the placed parts that are not compounds, and sets top-level compounds aside to be expanded
// after the loop. Needs the lookups of ProductPass.
void Analysis::OccurrencePass() {
  const Interface_Graph& graph = reader_.WS()->Graph();
  platform::UiService& ui = platform::Ui();
  ui.ProgressBegin(GetMessageText("IDS_LOADING_STEP_FILE"), static_cast<int>(occurrences_.size()));
  int position = 0;
  // Assemblies are expanded once every occurrence is known: their solids are linked to the
  // occurrences that place them, whatever the order of the file.
  struct Pending {
    Handle(StepRepr_NextAssemblyUsageOccurrence) occurrence;
    TopoDS_Shape placed;
    TDF_Label component;
    std::string childName, parentName;
  };
  std::vector<Pending> pending;
  for (const Handle(StepRepr_NextAssemblyUsageOccurrence)& occurrence : occurrences_) {
    ui.ProgressStep(++position, file_);
    const TopoDS_Shape placed = Result(occurrence);
    if (placed.IsNull()) continue;
    TDF_Label child, parent;
    TDF_Label component = FindOccurrenceLabels(occurrence, process_, graph, maps_, child, parent);
    const std::string childName = LabelName(child), parentName = LabelName(parent);
    // When no component label was found, the label of the product with the child's name stands in
    // for it, so the assembly can still be expanded and the part still gets a key.
    if (component.IsNull() && !childName.empty()) {
      const auto found = labelOfName_.find(platform::ToUpper(childName));
      if (found != labelOfName_.end()) {
        component = found->second;
        Trace("- RECOVERED: " + childName);
      } else {
        Trace("- NOT RECOVERED: " + childName);
      }
    }
    // A compound without solids has nothing to split and is not expanded.
    if (!component.IsNull() && placed.ShapeType() == TopAbs_COMPOUND && HoldsSolids(placed)) {
      const bool top = maps_.tool->IsTopLevel(component);
      bool topLevel = top;
      const std::string key = GetLabelKey(component);
      if (!parent.IsNull() && parent.Tag() >= 0) {
        // A known parent label overrides the shape tool's answer: tag 1 means top level, any other
        // tag does not. With a parent tag of 3 the assembly is only traced, even if IsTopLevel
        // said yes.
        topLevel = parent.Tag() == 1;
        if (topLevel != top)
          Trace(platform::Format("------------------> WARNING! ROOT_TOP_LEVEL_DIFFERS  ROOT[ %ld ], TOP[ %d ] ---> KEY = ",
                                 static_cast<long>(parent.Tag()), top ? 1 : 0) + key);
        else
          Trace(platform::Format("------------------> WARNING! TOP_LEVEL_FORCED [ %d ] ---> KEY = ", topLevel ? 1 : 0) + key);
      }
      if (topLevel)
        pending.push_back({occurrence, placed, component, childName, parentName});
      else
        Trace("- PROD_REF_KEY: (NOT_TOP_LEVEL) " + key);
    }
    Count(placed);
    // Assemblies enter through their solids, never as one part of this list.
    if (placed.ShapeType() == TopAbs_COMPOUND || !Admitted(placed)) continue;
    const Handle(StepBasic_ProductDefinitionRelationship) relationship = RelationshipOf(occurrence);
    if (relationship.IsNull()) continue;
    const std::string name = FirstText({RelationshipName(relationship), childName, title_});
    StepPartItem item{placed, name, EntityLabel(occurrence), 0};
    // The item, its detail and its key must be added together, with no way out in between;
    // FinalList relies on equal indexes.
    result_.product.push_back(item);
    StepPartDetail detail;
    detail.volume = AbsoluteVolume(placed);
    detail.b = name;
    detail.c = DescriptionOf(occurrence->RelatingProductDefinition());
    // This text decides whether an expanded solid is the same part as this occurrence, so it falls
    // back to the name rather than stay empty.
    detail.d = FirstText({DescriptionOf(occurrence->RelatedProductDefinition()), name});
    productDetails_.push_back(detail);
    productKeys_.push_back(component.IsNull() ? std::string() : GetLabelKey(component));
    // A later occurrence with the same key replaces the earlier name and volume.
    if (!component.IsNull()) occurrenceOfKey_[productKeys_.back()] = {name, detail.volume};
  }
  ui.ProgressEnd();
  for (const Pending& p : pending) Expand(p.occurrence, p.placed, p.component, p.childName, p.parentName);
}

// Splits one placed assembly into its solids and names each. Each solid is matched with a
// component by location, then named from the occurrence of that component, from the product of its
// label, or from the assembly. Runs after all occurrences are listed, since it searches their
// details.
void Analysis::Expand(const Handle(StepRepr_NextAssemblyUsageOccurrence)& occurrence, const TopoDS_Shape& placed,
                      const TDF_Label& component, const std::string& childName, const std::string& parentName) {
  uint32_t started = 0, childStarted = 0;
  if (options_.log) Trace(MakeTimeStamp("TIME INI ASSEMBLY", &started));
  ++result_.expandedAssemblies;
  const std::string assemblyName = FirstText({RelationshipName(RelationshipOf(occurrence)), title_});
  TDF_Label assembly = component;
  // Components hang from the assembly itself, not from a reference to it, so a reference is
  // followed first.
  if (XCAFDoc_ShapeTool::IsReference(component)) XCAFDoc_ShapeTool::GetReferredShape(component, assembly);
  TDF_LabelSequence components;
  XCAFDoc_ShapeTool::GetComponents(assembly, components, true);
  std::vector<Child> children;
  std::map<std::string, ProductLink> links;
  for (int i = 1; i <= components.Length(); ++i) {
    const TDF_Label& c = components.Value(i);
    const TopoDS_Shape shape = XCAFDoc_ShapeTool::GetShape(c);
    const std::string key = GetLabelKey(c);
    if (!shape.IsNull() && shape.ShapeType() == TopAbs_COMPOUND) {
      if (options_.compound && !key.empty()) {
        const std::string father = fatherOfKey_[key];
        links[JoinAngled({key, father, childName})] = {key, father, childName, {}};
      }
      continue;
    }
    children.push_back({c, key, XCAFDoc_ShapeTool::GetLocation(c), AbsoluteVolume(shape)});
  }
  // No component that is a part of its own means that the solids are bodies of a single part,
  // which also changes where their fallback name comes from.
  const bool multiBody = children.empty();
  const std::string compoundName = FirstText({LabelName(component), childName, parentName});
  if (multiBody)
    Trace(platform::Format("- MULTI-BODY COMPOUND [ %s ]", compoundName.c_str()));
  else
    Trace("- ASSEMBLY COMPOUND");
  if (options_.log) Trace(MakeTimeStamp("TIME INI FIND CHILD", &childStarted));
  const Handle(StepBasic_ProductDefinition) relating = occurrence->RelatingProductDefinition();
  const Handle(StepBasic_ProductDefinition) related = occurrence->RelatedProductDefinition();
  std::vector<TopoDS_Shape> solids;
  long i = 0;
  for (TopExp_Explorer ex(placed, TopAbs_SOLID); ex.More(); ex.Next()) {
    const TopoDS_Shape& solid = ex.Current();
    solids.push_back(solid);
    ++i;
    const double volume = AbsoluteVolume(solid);
    long matched = -1;
    // The component at the same position is tried first, on location alone: the third solid has i
    // = 3 and is compared with children[2]. If that fails, the first component with the same
    // location and a volume within 0.01 is taken.
    if (i <= static_cast<long>(children.size()) && SameFirstItem(children[i - 1].location, solid.Location())) {
      matched = i - 1;
    } else {
      for (size_t k = 0; k < children.size() && matched < 0; ++k)
        if (SameFirstItem(children[k].location, solid.Location()) && std::abs(children[k].volume - volume) < 0.01)
          matched = static_cast<long>(k);
    }
    if (matched < 0) Trace(platform::Format("@@@ MATCH NOT FOUND FOR CURRENT CHILD [ %04ld ] @@@", i));
    const TDF_Label instance = AddShapeAsLabel(solid, maps_);
    // Starts as the instance itself, so a label that refers to nothing still has an entry to work
    // with.
    TDF_Label referred = instance;
    XCAFDoc_ShapeTool::GetReferredShape(instance, referred);
    const std::string referredEntry = referred.IsNull() ? std::string() : LabelEntry(referred);
    // The name of the instance label, without its brackets, is looked up as a label entry; a hit
    // gives the name of the product behind the solid.
    const auto product = productOfEntry_.find(StripBrackets(LabelName(instance)));
    const std::string matchedProduct = product == productOfEntry_.end() ? std::string() : product->second;
    std::string linked;
    if (matched >= 0) {
      const std::string& key = children[matched].key;
      // The occurrence's name is taken only if the matched key contains the entry this solid
      // refers to and the volumes agree within 0.01; location alone could pair the wrong part.
      if (!key.empty() && !referredEntry.empty() && key.find(referredEntry) != std::string::npos) {
        const auto found = occurrenceOfKey_.find(key);
        if (found != occurrenceOfKey_.end() && std::abs(found->second.value - volume) < 0.01) linked = found->second.name;
      }
    }
    const std::string d = FirstText({matchedProduct, multiBody ? compoundName : assemblyName});
    std::string name = linked;
    // Without a linked name, the first listed occurrence with the same text lends its name, so the
    // solid and that occurrence are called alike.
    for (size_t k = 0; name.empty() && k < productDetails_.size(); ++k)
      if (productDetails_[k].d == d) name = productDetails_[k].b;
    if (name.empty()) name = d;
    // Reached when no product, label or relationship gave a text. The third body of a multi-body
    // compound in the assembly "Frame" becomes "Frame_(3)".
    if (name.empty()) name = platform::Format("%s_(%d)", assemblyName.c_str(), static_cast<int>(matched >= 0 ? matched + 1 : i));
    ++linkClasses_[!linked.empty() && !matchedProduct.empty() ? (linked == matchedProduct ? 0 : 1)
                   : !linked.empty() || !matchedProduct.empty() ? 2 : 3];
    // Item, detail and key are added together for every solid, matched or not, to keep the three
    // vectors aligned.
    assemblySolids_.push_back({solid, name, "", 0});
    assemblyDetails_.push_back({volume, DescriptionOf(relating), name, DescriptionOf(related), d, 0});
    assemblyKeys_.push_back(matched >= 0 ? children[matched].key : std::string());
    if (matched >= 0) {
      const auto father = fatherOfKey_.find(children[matched].key);
      if (father != fatherOfKey_.end())
        for (auto& [unused, link] : links)
          if (link.father == father->second) link.shapes.push_back(solid);
    }
  }
  if (options_.log) {
    const uint32_t now = GetMillisecondCounter();
    Trace(MakeTimeStamp("TIME END FIND CHILD"));
    Trace(FormatElapsedTime("TIME ELAPSED FIND CHILD", childStarted, now));
  }
  if (options_.compound) {
    const auto compoundOf = [](const std::vector<TopoDS_Shape>& shapes) {
      BRep_Builder builder;
      TopoDS_Compound c;
      builder.MakeCompound(c);
      for (const TopoDS_Shape& s : shapes) builder.Add(c, s);
      return c;
    };
    // The brackets tell the kinds of compound apart: braces for the bodies of one part, square for
    // a whole assembly, round for a group of solids inside it.
    if (multiBody) {
      result_.compounds.push_back({compoundOf(solids), "{ " + childName + " }", "", 0});
    } else {
      result_.compounds.push_back({placed, "[ " + assemblyName + " ]", "", 0});
      for (const auto& [unused, link] : links)
        if (!link.shapes.empty()) result_.compounds.push_back({compoundOf(link.shapes), "( " + link.father + " )", "", 0});
    }
  }
  if (options_.log) {
    const uint32_t now = GetMillisecondCounter();
    Trace(MakeTimeStamp("TIME END ASSEMBLY"));
    Trace(FormatElapsedTime("TIME ELAPSED ASSEMBLY", started, now));
  }
}

// Lists the admitted occurrences without expanding assemblies. The count of expanded assemblies
// therefore stays 0, and FinalList keeps this list as it is.
void Analysis::FlatPass() {
  // With shortLoop, EntityPass has already filled both lists; Run gives it the same option, so
  // they are filled exactly once.
  if (!options_.shortLoop) {
    // The long way: a walk over all entities for each kind.
    const int n = model_->NbEntities();
    for (int i = 1; i <= n; ++i) {
      const Handle(Standard_Transient)& entity = model_->Value(i);
      if (!entity->IsKind(STANDARD_TYPE(StepBasic_ProductDefinition))) continue;
      const TopoDS_Shape shape = Result(entity);
      if (!shape.IsNull()) definitions_.emplace_back(shape, Handle(StepBasic_ProductDefinition)::DownCast(entity));
    }
    for (int i = 1; i <= n; ++i)
      if (model_->Value(i)->DynamicType() == STANDARD_TYPE(StepRepr_NextAssemblyUsageOccurrence))
        occurrences_.push_back(Handle(StepRepr_NextAssemblyUsageOccurrence)::DownCast(model_->Value(i)));
  }
  // Products get their labels before the occurrences are looked up among them.
  for (const auto& [shape, definition] : definitions_)
    if (maps_.collected.Contains(shape)) AddShapeAsLabel(shape, maps_);
  const Interface_Graph& graph = reader_.WS()->Graph();
  for (const Handle(StepRepr_NextAssemblyUsageOccurrence)& occurrence : occurrences_) {
    const TopoDS_Shape placed = Result(occurrence);
    if (placed.IsNull()) continue;
    TDF_Label child, parent;
    const TDF_Label component = FindOccurrenceLabels(occurrence, process_, graph, maps_, child, parent);
    Count(placed);
    const bool admitted = Admitted(placed);
    if (options_.log) {
      std::string found = platform::Format("L[ %d ], Lref[ %d ], L0[ %d ] ---> ", component.IsNull() ? 0 : 1,
                                           child.IsNull() ? 0 : 1, parent.IsNull() ? 0 : 1);
      found += EntityLabel(occurrence);
      if (!options_.shortLoop) found += admitted ? " BOUND!" : " NOT BOUND!";
      Trace(found);
    }
    // Compounds can enter the list here when their kind is admitted, unlike in OccurrencePass.
    if (!admitted) continue;
    const Handle(StepBasic_ProductDefinitionRelationship) relationship = RelationshipOf(occurrence);
    if (relationship.IsNull()) continue;
    result_.product.push_back({placed, FirstText({RelationshipName(relationship), title_}), EntityLabel(occurrence), 0});
  }
}

// Puts the solids of expanded assemblies first, then the occurrences that none of them covers,
// then the compounds if asked for. Without expanded assemblies only the counting of names is done.
void Analysis::FinalList() {
  std::vector<StepPartItem> list;
  if (result_.expandedAssemblies > 0) {
    for (size_t j = 0; j < assemblySolids_.size(); ++j) {
      StepPartItem item = assemblySolids_[j];
      const StepPartDetail& detail = assemblyDetails_[j];
      if (!detail.b.empty()) item.name = detail.b;
      list.push_back(item);
      // The occurrence that placed the solid inside its sub-assembly is the same part.
      for (size_t k = 0; k < productDetails_.size(); ++k) {
        StepPartDetail& p = productDetails_[k];
        const bool same = p.d == detail.d || (!assemblyKeys_[j].empty() && productKeys_[k] == assemblyKeys_[j]);
        // Both the text or key and the volume must agree: 1250.00000 and 1250.00005 are the same
        // part, 1250.001 is not. A marked occurrence is left out below, so the part is not listed
        // twice.
        if (!p.matched && same && std::abs(p.volume - detail.volume) < 0.0001) p.matched = 1;
      }
    }
    for (size_t k = 0; k < productDetails_.size(); ++k)
      if (!productDetails_[k].matched) list.push_back(result_.product[k]);
    if (options_.compound) list.insert(list.end(), result_.compounds.begin(), result_.compounds.end());
    // Replaced only now, because the loop above still reads the old list by index.
    result_.product = std::move(list);
  }
  for (std::vector<StepPartItem>* parts : {&result_.product, &result_.manifold}) {
    // Each list has its own counter, so a name used in both is not counted as a repeat.
    std::map<std::string, long> counter;
    for (StepPartItem& p : *parts) CountNameOccurrence(p, counter);
  }
}

// The two timing lines are written whatever the log option says; the table of kinds follows only
// with it.
void Analysis::Summary(uint32_t started) {
  const uint32_t now = GetMillisecondCounter();
  DebugTrace(MakeTimeStamp("TIME END MULTI"));
  DebugTrace(FormatElapsedTime("TIME ELAPSED MULTI", started, now));
  if (!options_.log) return;
  Trace(platform::Format("MATCHES:    1) MANIFOLD [ %ld ],   2) PROD[ %ld ],  3) REPRESENTATION [ %ld ]",
                         result_.manifoldMatches, result_.productMatches, result_.representationMatches));
  const std::string folder = cpdata ? cpdata->WorkFolders.Model3dFolder : "";
  Trace("LOAD 3D FILE ---> " + platform::Format("%s   [ %s ]", title_.c_str(), folder.c_str()));
  Trace(std::string(60, '='));
  for (int t = 0; t < 9; ++t) {
    const bool admitted = options_.admitted[t];
    // A star marks an admitted kind. A minus before the count marks shapes found but not admitted,
    // so "-5" means five ignored shapes, not a negative number.
    Trace(platform::Format("%c %-16s = %c%ld", admitted ? '*' : ' ', kTypeNames[t],
                           !admitted && result_.typeCount[t] > 0 ? '-' : ' ', result_.typeCount[t]));
  }
  Trace(std::string(60, '.'));
  Trace("Legenda: * = shapes ammesse in riconoscimento .");
  if (result_.expandedAssemblies > 0)
    Trace(platform::Format("[1]LINKS_EQU [ %ld ]  [2]LINKS_DIFFERS_BOTH_FULL [ %ld ]  [3]LINKS_DIFFERS_ONLY_ONE_FULL [ %ld ]  "
                           "[4]LINKS_EMPTY [ %ld ]",
                           linkClasses_[0], linkClasses_[1], linkClasses_[2], linkClasses_[3]));
  Trace(std::string(60, '='));
}

// The transfer must come first, as the passes read its results and labels. FinalList precedes
// Summary, and after the move the object holds no usable result.
StepAnalysis Analysis::Run() {
  TransferAndCollect();
  uint32_t started = 0;
  DebugTrace(MakeTimeStamp("TIME INI MULTI", &started));
  if (options_.assemblyMode) {
    EntityPass(true);
    ProductPass();
    OccurrencePass();
  } else {
    EntityPass(options_.shortLoop);
    FlatPass();
  }
  FinalList();
  Summary(started);
  return std::move(result_);
}

}  // namespace

StepAnalysisOptions StepAnalysisOptions::FromSettings() {
  StepAnalysisOptions o;
  if (!cpdata) return o;
  const CadImportSettingsData& s = cpdata->CadImportSettings;
  // The order must stay that of TopAbs_ShapeEnum, because the position becomes the index that
  // Admitted looks up by shape type.
  const int32_t keys[9] = {s.MultiStepCompound, s.MultiStepCompsolid, s.MultiStepSolid,  s.MultiStepShell, s.MultiStepFace,
                           s.MultiStepWire,     s.MultiStepEdge,      s.MultiStepVertex, s.MultiStepShape};
  for (int t = 0; t < 9; ++t) o.admitted[t] = keys[t] != 0;
  // The same setting thus does two things: it admits compounds as a kind and has Expand build
  // them.
  o.compound = s.MultiStepCompound != 0;
  o.manifold = s.MultiStepManifold != 0;
  o.shortLoop = s.MultiStepShortloop != 0;
  o.assemblyMode = s.MultiStepAssemblymode != 0;
  o.log = s.MultiStepLog != 0;
  return o;
}

std::vector<StepPartItem> StepAnalysis::Chosen() const {
  // A list counts only from two parts on, with products preferred. One product and three manifold
  // solids give the manifold list; one of each gives an empty result. Names are made unique on the
  // copy, so the stored lists keep theirs.
  std::vector<StepPartItem> chosen = product.size() >= 2 ? product : manifold.size() >= 2 ? manifold : std::vector<StepPartItem>();
  UniquePartNames(chosen);
  return chosen;
}

StepAnalysis AnalyseStepModel(STEPControl_Reader& reader, const std::string& path, const StepAnalysisOptions& options) {
  if (reader.StepModel().IsNull()) return {};
  // The temporary lives until the end of this statement; its destructor then closes the document,
  // while the result has already been moved out.
  return Analysis(reader, path, options).Run();
}

std::string PieceSelectorTrace(const std::vector<StepPartItem>& parts) {
  // Ten slots, so that parts with a null shape are counted too, in the last one.
  long counts[10] = {};
  for (const StepPartItem& p : parts) ++counts[TypeIndex(p.shape)];
  const std::string dashes(60, '-');
  std::string out = dashes + "\nPIECE SELECTOR\n" + dashes + "\n";
  for (int t = 0; t < 10; ++t) out += platform::Format("%-16s [%ld]\n", kTypeNames[t], counts[t]);
  return out + dashes;
}

double AbsoluteVolume(const TopoDS_Shape& shape) {
  if (shape.IsNull()) return 0;
  GProp_GProps props;
  BRepGProp::VolumeProperties(shape, props);
  // With the default density the mass is the volume. It is negative for a solid with reversed
  // orientation, hence the absolute value.
  return std::abs(props.Mass());
}

}  // namespace import3d
