#pragma once
// The .prg program archive: a zip archive of the setup, one piece file per bar with its profile
// drawing, 3D model and machine paths, and the operation list.
#include <string>
#include <vector>

class CCAMDoc;

namespace document {

// The commands of the program archives and setups.
enum : int { ID_LOAD_SETUP = 1867, ID_SAVE_SETUP = 1868, ID_OPEN_PROGRAM = 1869, ID_SAVE_PROGRAM = 1870,
             ID_NEW_PROGRAM = 1880 };

// True for a member name that stays inside the folder it is unpacked into: at most one folder
// part ("series/file"), no "..", no root, no drive letter, no backslash.
bool IsSafeProgramMember(const std::string& name);

// The member names the archive of `doc` at `path` gets, in order (what SaveProgramTo writes).
std::vector<std::string> ProgramMemberNames(CCAMDoc& doc, const std::string& path);
// Writes the archive of the document's bars at `path`; false after a message.
bool SaveProgramTo(CCAMDoc& doc, const std::string& path);
// Reads the archive at `path` into the document: 1 loaded, 0 after a message.
int LoadProgram(CCAMDoc& doc, const std::string& path);

// Commands 1870, 1869 and 1880: save the program under a name the user chooses, open one (asking
// to save a changed document first) and start an empty program.
void SaveProgram(CCAMDoc& doc);
void OnOpenProgram(CCAMDoc& doc);
void OnNewProgram(CCAMDoc& doc);

// Adds the program and setup commands to the document's command table (once).
void RegisterProgramCommands();

}  // namespace document
