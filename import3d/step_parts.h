#pragma once
// The parts of a multi-part STEP model, offered to the user by the piece selector, and the bars
// made from the parts chosen.
#include <TopoDS_Shape.hxx>

#include <functional>
#include <string>
#include <vector>

#include "import3d/xde_document.h"

namespace import3d {

class PieceSink;

// One candidate part: its placed solid, its name, its key "<name><label entry>" and the number
// of parts so far with the same name (any case) including it.
struct StepPartItem {
  TopoDS_Shape shape;
  std::string name;
  std::string key;
  int occurrence = 1;
};

// The parts a STEP model offers for choice (the analysis of step_analysis.h with the program's
// options), their names made unique (UniquePartNames). Empty when the model cannot be read or
// offers fewer than two parts.
std::vector<StepPartItem> ListStepParts(const std::string& path, StepHeaderTexts* header = nullptr);

// Each name that `c` >= 2 parts share (any case) gets its occurrence, zero-padded to the digits
// of `c`: twelve BOLT become BOLT_01 .. BOLT_12, three BOLT_1 .. BOLT_3.
void UniquePartNames(std::vector<StepPartItem>& parts);

// The selector's sort of its part list: 0 the original order, 1 ascending, -1 descending; a
// click on the column header goes 0 -> 1 -> -1 -> 0.
int NextPartSortState(int state);
// The order of `texts` (given in the original order) for a sort state: by name with each ":"
// read as a blank, ignoring case, compared byte by byte; equal names keep the original order.
std::vector<size_t> SortedPartOrder(const std::vector<std::string>& texts, int state);

// The files an extraction of the chosen parts writes into `folder`: the part's name with special
// characters replaced, and ".stp".
std::vector<std::string> ExtractTargets(const std::vector<StepPartItem>& parts, const std::vector<size_t>& chosen,
                                        const std::string& folder);
// Writes each chosen part as a STEP file of its own (ExtractTargets); the number written.
int ExtractParts(const std::vector<StepPartItem>& parts, const std::vector<size_t>& chosen, const std::string& folder);

// The indexes of the parts a selector lists: a volume of at least 0.00001 and, unless the small
// parts filter is off, one extent of at least FILTER_MAXDIM.
std::vector<size_t> ListedParts(const std::vector<StepPartItem>& parts);

// The file name of a part's bar: its name (cut at its last ":" when `compress`) with special
// characters replaced, and ".stp".
std::string PartFileName(const std::string& name, bool compress);

// New bars for the chosen parts. With `compress` a part whose file name matches a bar made by
// this same call raises that bar's quantity instead (bars that were in the document before are
// never counted). The number of bars created.
int LoadParts(PieceSink& doc, const std::vector<StepPartItem>& parts, const std::vector<size_t>& chosen, bool compress);

// The piece selector: 1 when it created bars, 2 when cancelled, -1 for the whole model as one
// piece. Without one installed a multi-part model is loaded whole.
enum : int { kSelectorLoaded = 1, kSelectorCancelled = 2, kSelectorWholeModel = -1 };
using PartSelector = std::function<int(PieceSink& doc, const std::string& path, const std::vector<StepPartItem>& parts,
                                       const StepHeaderTexts& header)>;
void SetPartSelector(PartSelector selector);
const PartSelector& InstalledPartSelector();

}  // namespace import3d
