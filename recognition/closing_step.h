#pragma once
// The pieces of a run's closing step that both pipelines share: the staged machinings the
// discharge checks or a union took out go, the others join the piece, and countersinks and taps
// may leave their groups.
class QBar;

namespace recognition {

class RecognitionRun;

// Deletes the discharged machinings (the staged ones, and the piece's own when the settings let
// the user agree) and forgets the staged records of those freed; the number deleted.
int DeleteDischargedStagedCuts(RecognitionRun& run);
// Deletes the staged machinings flagged as joined into another; the number deleted.
int DeleteDuplicateStagedCuts(RecognitionRun& run);
// Moves every staged machining into the piece's machining list; the number moved.
int CommitStagedCuts(RecognitionRun& run);
// Countersinks and taps made without group priorities: both machinings of the pair leave their
// group, and the drilling's Z grows by 0.1.
void DropGroupPriorities(QBar& bar);

}  // namespace recognition
