#pragma once
// A machining's working copy while the machining is edited.
class QCut;

// The plain copy `copy` that stands in for `edited` during its edit takes over what the plain
// copy leaves out (identity, probe slots, muted and excluded marks, the position members' flag
// words, the depth levels' coolant), so that committing it changes only what the edit changed.
void TakeOverUncopied(QCut& copy, const QCut& edited);
// Exactly the same machining: every value the piece file keeps or the wizard edits, the position
// members referring to the same objects.
bool IsEqualTo(const QCut& a, const QCut& b);
