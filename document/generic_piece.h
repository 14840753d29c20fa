#pragma once
// A piece started from scratch (a generic piece, placed from two axis lines and an origin) and
// one imported from the piece list of a CAD add-in, with the commands that start them.
#include <vector>

#include "document/command_map.h"

class CCAMDoc;

namespace document {

enum : int { ID_NUOVO_GENERICO = 32936, ID_GALVORN_INVENTOR = 32907, ID_GALVORN_SOLIDWORKS = 32908 };

// The current piece (a new one on an empty document) becomes an empty generic piece: no
// profile, length 0, its origin, a point at 0, 0, 0 and the axis lines "x" and "y". On a
// document with pieces the user is asked first.
void StartGenericPiece(CCAMDoc& doc);
// Asks for a piece list of the CAD add-in `driver` (1 Inventor, 2 SolidWorks) and imports its
// piece into a new document.
void ImportCadDriverList(CCAMDoc& doc, int driver);

// The new-document commands are offered when no wizard or modeless dialog is open, the check
// procedure is off and no simulation or drawing test runs.
CommandState NewDocumentRule(const CCAMDoc& doc);

std::vector<Command> GenericPieceRows();

}  // namespace document
