#pragma once
// The open pieces that follow a profile drawing renamed or associated in the library.
#include <string>

class CCAMDoc;
class QBar;

namespace ui {

// The piece's profile names series/code and the drawing <DXF folder><series>\<code>.DXF.
void LinkPieceProfile(CCAMDoc& doc, QBar& bar, const std::string& series, const std::string& code);
// Every piece but the current one whose profile is oldSeries/oldCode (letter case aside) takes the
// new series and code, when the new drawing exists; the number of pieces changed.
int RenameProfileInBars(CCAMDoc& doc, const std::string& oldSeries, const std::string& oldCode,
                        const std::string& newSeries, const std::string& newCode);

}  // namespace ui
