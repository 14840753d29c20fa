#pragma once
// Two small functions other parts call: the test of the codes the rule data loader keeps, and
// the font setter of a window.
#include <cstdint>

class QFont;
class QWidget;

namespace ui {

// True for the codes the rules database may hold: 0, 10..19, 101..106, 110..113, 120..123,
// 130..132, 140, 150, 200..203, 300..303, 500, 501 and 10501.
bool IsKnownRuleDataCode(int32_t code);
// Gives `window` the font (its default font when null) and redraws it.
void SetWindowFont(const QFont* font, QWidget* window);

}  // namespace ui
