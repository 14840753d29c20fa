#pragma once
// The analysis of a multi-part STEP model read by the plain STEP reader: which of its shapes are
// candidate parts and what each is called. Manifold solids, the occurrences of its product
// structure and, in assembly mode, the solids of its assemblies become the part lists the piece
// selector offers. Options are the program INI's section MULTI_STEP.
#include <STEPControl_Reader.hxx>

#include <string>
#include <vector>

#include "import3d/step_parts.h"

namespace import3d {

struct StepAnalysisOptions {
  bool admitted[9] = {false, false, true, false, false, false, false, false, false};  // by TopAbs type
  bool manifold = true;      // manifold solid B-reps become parts
  bool shortLoop = true;     // flat mode: definitions and occurrences remembered in one walk
  bool assemblyMode = true;  // else flat mode
  bool compound = false;     // compounds admitted; assemblies also offered whole
  bool log = false;          // the analysis trace to the debugger output
  // The options of the runtime data (the defaults without one).
  static StepAnalysisOptions FromSettings();
};

// One part kept beside each product-list part and each assembly solid: its volume and four
// texts (relating description, part name, related description, matched product name).
struct StepPartDetail {
  double volume = 0;
  std::string a, b, c, d;
  int matched = 0;
};

struct StepAnalysis {
  std::vector<StepPartItem> manifold, product, compounds;
  long typeCount[9] = {};
  long manifoldMatches = 0, productMatches = 0, representationMatches = 0;
  int expandedAssemblies = 0;
  // The list offered: the product list when it holds two parts or more, else the manifold list
  // when it does, else none; names made unique.
  std::vector<StepPartItem> Chosen() const;
};

// Analyses a model the reader has read (its roots are transferred one by one here). `path` names
// the model in the trace; its title names parts that have no name of their own.
StepAnalysis AnalyseStepModel(STEPControl_Reader& reader, const std::string& path, const StepAnalysisOptions& options);

// The trace of the piece selector's parts: the count of each shape type.
std::string PieceSelectorTrace(const std::vector<StepPartItem>& parts);

// The absolute volume of a shape.
double AbsoluteVolume(const TopoDS_Shape& shape);

}  // namespace import3d
