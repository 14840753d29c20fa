#pragma once
// A STEP assembly split into one STEP file per distinct solid part in the "Galvorn" folder of the
// temporary folder, with the index file of the parts and their counts; and the reader of such
// piece-list files.
#include <TopoDS_Shape.hxx>

#include <string>
#include <vector>

namespace import3d {

// One line of index.txt: a part name and how many solids of it the assembly holds.
struct PartWithCount {
  std::string name;
  int count = 0;
};

// The text of index.txt: "C;<title>" and one "P;<name>;<count>;" per part, each line ending
// with CR CR LF.
std::string IndexFileText(const std::string& sourceTitle, const std::vector<PartWithCount>& parts);

// The explode folder: the system temporary folder's "Galvorn" subfolder, with a final separator.
std::string ExplodeFolder();

// Splits `sourcePath`. `names` gets the file name (without ".stp") of every part written,
// duplicates included, or the name of the one top-level shape of a model that has only one
// (nothing is written then). Part names become single safe file names; two parts of different
// geometry that share a name get numbered names. Returns the number of entries of `names`; 0
// when the model cannot be transferred.
int ExplodeStepAssembly(std::vector<std::string>& names, std::string sourcePath, std::string& folder);

// True for a part file the last explode wrote and nobody changed since: it holds one solid, so
// loading it needs no second look at its product structure.
bool IsExplodedPartFile(const std::string& path);
// The solid the last explode wrote into that unchanged part file, without reading the file; false
// for any other file.
bool ExplodedPartShape(const std::string& path, TopoDS_Shape& shape);

// One piece line of a piece-list file: "P" (any case) first, then the model name, the quantity
// and, as the 16th field after the "P", the notes.
struct PieceListLine {
  std::string text;  // the line as read
  std::string name;
  int quantity = 1;
  std::string notes;
};
std::vector<PieceListLine> ReadPieceList(const std::string& path);

}  // namespace import3d
