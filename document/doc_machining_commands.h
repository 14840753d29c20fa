#pragma once
// The document's bulk machining commands: enabling and disabling machinings and probings, the
// machining sequence of ordered pieces (conversion, move to a position, sorting, renumbering),
// exploding a repetition, grouping rows of equal machinings into repetitions, and the commands
// on the pieces of a document of several pieces.
#include <memory>
#include <string>
#include <vector>

#include "document/command_map.h"

class CCAMDoc;
class QBar;
class QCut;

namespace document {

enum : int {
  ID_ABILITA_TUTTE = 32950,
  ID_DISABILITA_TUTTE = 32952,
  ID_DISABILITA_TUTTE_LE_ALTRE = 32953,
  ID_INVERTI_ABILITAZIONE = 32954,
  ID_DIS_TAST_NON_UTILIZZATE = 32955,
  ID_CONV_LDT_ORDINATO = 1399,
  ID_MOVE_LAV_TO = 32945,
  ID_ORDINA_PER_QUOTA_X = 32948,
  ID_ORDINA_PER_UTENSILE = 32946,
  ID_MULTIPLE_EXPLODE = 32958,
  ID_LAV_REVERSE = 1655,
  ID_GROUP_CUTS = 32985,
  ID_DELETE_PIECE = 1875,
  ID_IMPORT_LDT_INTO_PIECE = 1856,
  ID_3D_PIECE_FIRST = 1889,  // 1889 to 1891: the 3D piece's commands
};

// What these commands ask of the window: the tool order dialog and the rapid move dialog. The
// base answers as a program without them.
class MachiningDialogs {
 public:
  virtual ~MachiningDialogs() = default;
  // The user arranges the document's tool order table (m_toolOrder); the base keeps its order.
  virtual void ArrangeToolOrder(CCAMDoc& doc);
  // Edits the rapid move record at `index` of the operation list (modal); the base edits nothing.
  virtual void EditRapidMove(CCAMDoc& doc, int index);
};
void SetMachiningDialogs(std::unique_ptr<MachiningDialogs> dialogs);
MachiningDialogs& Dialogs();

// A machining enabled (its solid rebuilt and shown) or disabled (its presentation removed);
// the document is marked modified.
void EnableCut(CCAMDoc& doc, QCut& cut);
void DisableCut(CCAMDoc& doc, QCut& cut);
// True when an enabled machining of `bar` depends on the probing `probing`; with `second` only
// ordinary machinings count, their second probe references too.
bool ProbingNeeded(const QBar& bar, const QCut& probing, bool second);
// True when `cut` relies on `probing` for enabling: the probing's link id is one of its probe
// references (with `second` its second ones too) or its group is the cut's probe group.
bool UsesProbing(const QCut& cut, const QCut& probing, bool second);

void OnEnableAll(CCAMDoc& doc);
void OnDisableAll(CCAMDoc& doc);
void OnDisableAllOthers(CCAMDoc& doc);
void OnInvertEnabling(CCAMDoc& doc);
void OnDisableUnusedProbings(CCAMDoc& doc);

// The sequence of ordered pieces.
void OnConvertOrdered(CCAMDoc& doc);
// Moves the one selected machining of an ordered piece to sequence position `typed` (brought
// into 1..n). False when refused (the message was shown) or nothing to move.
bool MoveCutTo(CCAMDoc& doc, int typed);
void OnMoveCutTo(CCAMDoc& doc);
void OnSortByX(CCAMDoc& doc);
void OnSortByTool(CCAMDoc& doc);
// Sorts by sequence number and numbers 1..n; an ordered piece keeps only the probings' groups.
void SortCutsBySequence(QBar& bar);
// Sorts the machinings by the position of their tool in `order` (compared without case).
void SortCutsByToolOrder(QBar& bar, const std::vector<std::string>& order);
// The document's tool order table: the distinct tool names of every machining of every piece.
std::vector<std::string> CollectToolOrder(const CCAMDoc& doc);
// On an ordered current piece: sequence = list position, and the views follow.
void RenumberSequence(CCAMDoc& doc);

// One machining per repetition point of `cut` (which goes); one undo step.
void ExplodeRepetition(CCAMDoc& doc, QCut& cut);

// Groups rows of identical machinings evenly spaced along X into repetitions (start, step,
// count), starting at eligible machining `index`; the number of rows made.
int GroupCuts(CCAMDoc& doc, int index, std::vector<QCut*>& cuts, bool show);
// Machinings that alone bear a new highest group number lose their group.
void ClearSingleCutGroups(CCAMDoc& doc);
// Another program changed the shape `text` (a path or a name): the current piece's shape
// machinings of that LAV are read again from their file, keeping their parameter values.
void OnShapeChanged(CCAMDoc& doc, const std::string& text);

// The pieces of a document of several pieces.
void OnDeletePieceAsked(CCAMDoc& doc);
void OnImportLdtIntoPiece(CCAMDoc& doc);
void OnGroupCuts(CCAMDoc& doc);
// Not a shape machining, and a blade cut only at side angle 0 or 180.
bool CanReverse(const QCut& cut);
// Turns every selected machining that can be turned to the opposite side of the piece.
void OnReverseCuts(CCAMDoc& doc);

// The rows of these commands in the document's table (the piece commands' and the operation
// list's among them).
std::vector<Command> MachiningCommandRows();
std::vector<Command> PieceCommandRows();

}  // namespace document
