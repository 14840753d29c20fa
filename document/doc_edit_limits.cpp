/*
 * Refuses typed numbers that fall outside their field's range and tells the user which range
 * applies. CheckTypedValue asks InRange, which takes its limits from RangeOf; on a refusal the
 * warning is built from the same RangeOf limits, so test and message agree. ScopedBusy stands
 * apart: it switches the busy cursor on when built and off when destroyed.
 */
#include "document/doc_edit_limits.h"

#include <cmath>

#include "core/messages.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "platform/ui_service.h"

namespace document {

ValueRange RangeOf(TypedField field) {
  switch (field) {
    case TypedField::PieceLength: return {0, kMaxPieceLength, false};
    case TypedField::CutAngle: return {0, 180, false};
    case TypedField::HeadAngle: return {-360, 360};
    case TypedField::Position: return {-kMaxPieceLength, kMaxPieceLength};
    case TypedField::Dimension: return {0, kMaxPieceLength, false};
    case TypedField::Steps: return {0, 999, false};
    case TypedField::Speed: return {0, 1e6};
    case TypedField::Coolant: return {0, 999};
    case TypedField::SketchCoordinate: return {-kMaxPieceLength, kMaxPieceLength};
  }
  // Reached only by a value outside the enumerators; the default range of 0 to 0 then accepts
  // nothing but zero.
  return {};
}

bool InRange(TypedField field, double value) {
  const ValueRange r = RangeOf(field);
  if (!std::isfinite(value) || value > r.high) return false;
  // With an open lower end the bound itself fails: a cut angle of 0 is refused, 180 is accepted.
  return r.lowIncluded ? value >= r.low : value > r.low;
}

bool CheckTypedValue(TypedField field, double value, bool inches, std::string_view typed) {
  if (InRange(field, value)) return true;
  const ValueRange r = RangeOf(field);
  const bool length = field == TypedField::PieceLength || field == TypedField::Position ||
                      field == TypedField::Dimension || field == TypedField::SketchCoordinate;
  // `value` and the limits are in mm. Only lengths are scaled for the message, so 30000 mm is
  // shown as about 1181.1 inches.
  const double k = inches && length ? 1 / 25.4 : 1;
  const std::string shown = typed.empty() ? platform::FormatGeneral(value * k) : std::string(typed);
  const std::string text = platform::Format(GetMessageText("IDS_VALUE_OUT_OF_RANGE").c_str(), shown.c_str(),
                                            platform::FormatGeneral(r.low * k).c_str(),
                                            platform::FormatGeneral(r.high * k).c_str());
  platform::Ui().MessageBox(text, "Tornix", platform::MB_OK | platform::MB_ICONWARNING);
  return false;
}

ScopedBusy::ScopedBusy() { platform::Ui().SetBusy(true); }
ScopedBusy::~ScopedBusy() { platform::Ui().SetBusy(false); }

}  // namespace document
