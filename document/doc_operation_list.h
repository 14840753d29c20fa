#pragma once
// The operation list of a document of several pieces, as the document's commands edit it: the
// records of the machinings of every piece, the searches over the list, the tree commands that
// reorder it, insert clamp positions and rapid moves, delete an entry, and group and lock
// operations. The list itself belongs to the layer that builds the machine's program; it lends
// it to the document through SetOperationListLookup.
#include <cstdint>
#include <functional>
#include <vector>

#include "document/command_map.h"
#include "ldt/operations.h"

class CCAMDoc;
class QCut;

namespace document {

enum : int {
  ID_ANTICIPA_OPERAZIONE = 32962,
  ID_POSTICIPA_OPERAZIONE = 32963,
  ID_INSERISCI_POS_MORSE = 32964,
  ID_GROUP_OPERATIONS = 32965,
  ID_UNGROUP_OPERATIONS = 32966,
  ID_LOCK_OPERATIONS = 32967,
  ID_UNLOCK_OPERATIONS = 32968,
  ID_INSERISCI_MOVEG0 = 32969,
};

// Record kinds beyond those of COperation.
constexpr int16_t kGroupRecord = 6;

// The document's operation list, or null when the document keeps none.
using OperationListLookup = std::function<COperationList*(CCAMDoc&)>;
void SetOperationListLookup(OperationListLookup lookup);
COperationList* OperationListOf(CCAMDoc& doc);

// Searches and moves over a list (records compared by identity).
int FindOperationIndex(const COperationList& list, const COperation* op);
COperation* FindPreviousMainOperation(const COperation* op, const COperationList& list);
COperation* FindNextMainOperation(const COperation* op, const COperationList& list);
int MoveOperationAfter(COperation* first, COperation* second, COperationList& list);
void InsertOperationAt(COperationList& list, int index, std::unique_ptr<COperation> op);
// A machining record for every enabled machining of every piece, appended. Pieces whose
// machinings are listed already get no second record of a machining (they would run twice).
void ListAllMachinings(CCAMDoc& doc);
// Drops the record of machining `cut` of piece `bar` and renumbers the later machinings of that
// piece; after a piece was deleted (`cut` -1) its records go and the later pieces' move down.
void RemoveCutOperation(COperationList& list, int16_t bar, int16_t cut);
void RemovePieceOperations(COperationList& list, int16_t bar);
// The same for a machining of the document about to leave its piece.
void ForgetCutOperation(CCAMDoc& doc, const QCut* cut);
// Lookups of a machining's record: null or -1 when it has none.
COperation* FindOperationById(CCAMDoc& doc, int id);
int16_t GetOperationBarIndex(CCAMDoc& doc, const QCut* cut);
int16_t GetOperationCutIndex(CCAMDoc& doc, const QCut* cut);
// Appends a machining record (bar, cut) when the document keeps a list.
void AppendCutOperation(CCAMDoc& doc, int16_t bar, int16_t cut);

// The lock and group words of a record (the first two 16-bit words of its second text).
int16_t LockWord(const COperation& op);
int16_t GroupWord(const COperation& op);

void OnMoveOperationEarlier(CCAMDoc& doc);
void OnMoveOperationLater(CCAMDoc& doc);
void OnInsertClampPositions(CCAMDoc& doc);
void OnInsertRapidMove(CCAMDoc& doc);
void OnGroupOperations(CCAMDoc& doc);
void OnUngroupOperations(CCAMDoc& doc);
void OnLockOperations(CCAMDoc& doc, bool lock);

std::vector<Command> OperationListCommandRows();

}  // namespace document
