#pragma once
// 3D model files: their kind by name, reading STEP and IGES into a shape, the SAT conversion
// through the outside converter, the STEP writer, counting STEP entities and the checks that a
// read shape can become a piece.
//
// Paths are stored texts (Windows form or host form); every open goes through the path layer
// with the path's own case. Only the kind tests ignore case.
#include <Interface_InterfaceModel.hxx>
#include <TopoDS_Shape.hxx>

#include <mutex>
#include <string>
#include <string_view>

class STEPControl_Reader;

namespace import3d {

enum class ModelKind { None, Step, Iges, Sat };

// The kind from the file name's final extension (".stp", ".step", ".igs", ".iges", ".sat", any
// case); a folder named "x.stp.d" does not make its files STEP files.
ModelKind KindOfModelPath(std::string_view path);

// The path with its final extension replaced by ".stp" (the rest keeps its case).
std::string StepPathOf(std::string_view path);

// The data-exchange readers and writers share static settings: one of them at a time.
std::mutex& DataExchangeMutex();

// True when the reading of the model left a failure on an entity or the whole model (a broken
// reference, a cut-off file): its transfer would not survive it.
bool ReadLeftFailures(const Handle(Interface_InterfaceModel)& model);

// Reads a STEP file into the reader, nothing transferred yet; false with the message to show.
// The caller holds DataExchangeMutex.
bool ReadStepModel(const std::string& path, STEPControl_Reader& reader, std::string& message);
// The shape of all roots the reader transferred (all of them first when `transfer`); false with
// the message to show. The caller holds DataExchangeMutex.
bool StepModelShape(STEPControl_Reader& reader, bool transfer, TopoDS_Shape& shape, std::string& message);

// Reads a STEP file: true with the shape of all its roots; false with the message to show.
bool ReadStepFile(const std::string& path, TopoDS_Shape& shape, std::string& message);

// Reads an IGES file (its faces, sewn into solids where they close) and writes it as the STEP
// file of the same name; true with that path. False with the message to show.
bool ConvertIgesToStep(const std::string& path, std::string& stepPath, std::string& message);

// The SAT converter: "QRVL/Quorvel" under the program folder. The converter gets the model path
// as its one argument; only a STEP file written after its start, with exit code 0, counts. When
// no converter is installed nothing is run and nothing changes.
enum class SatResult { Converted, NoConverter, Failed };
SatResult ConvertSatToStep(const std::string& path, const std::string& converter,
                           std::string& stepPath, std::string& message);
// The converter program of a program folder, empty when not installed.
std::string FindSatConverter(const std::string& programFolder);

// Writes the shape as a STEP file (as-is mode); false when the transfer or the write failed.
bool WriteStepFile(const TopoDS_Shape& shape, const std::string& path);

// The number of non-overlapping, case-sensitive occurrences of the keyword of `kind` in the
// file's text; 0 when it cannot be read.
const char* StepEntityKeyword(int kind);
int CountStepEntities(const std::string& path, int kind);
int CountStepEntitiesInText(std::string_view text, int kind);

// What a read shape is worth as a piece.
enum class SolidCheck { Ok, NoSolid, ZeroVolume };
SolidCheck CheckSolids(const TopoDS_Shape& shape);
// The message key of a check that is not Ok.
const char* SolidCheckMessageKey(SolidCheck check);

// A part name as one safe file name: every character other than a letter, a digit or ()[]{}
// becomes "_"; an empty name is "part".
std::string SafePartFileName(std::string_view name);

}  // namespace import3d
