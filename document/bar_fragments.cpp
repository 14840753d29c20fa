/*
 * Distributes the document's pieces over stock bars and turns each usable remainder into a new
 * piece. The layout itself works on plain lengths and knows nothing of the document; MakeFragments
 * feeds it, translates its indices back and then adds the fragments.
 */
#include "document/bar_fragments.h"

#include "core/messages.h"
#include "document/cam_doc.h"
#include "ldt/ldt_env.h"
#include "model/qbar.h"
#include "model/qprofile_base.h"
#include "platform/paths.h"

namespace document {

// Only the bar opened last is tried, and bars already in the list are not filled. Profiles in the
// order A, B, A therefore open three bars.
void LayOutOnStockBars(const std::vector<PieceToLay>& pieces, std::vector<StockBar>& bars) {
  StockBar* current = nullptr;
  for (size_t i = 0; i < pieces.size(); ++i) {
    const PieceToLay& p = pieces[i];
    for (int copy = 0; copy < p.quantity; ++copy) {
      // The test leaves out kerf and gap, which are added after each piece. With the defaults,
      // pieces of 600 start at 0, 605 and 1210; used is then 1815, and as 1815 + 600 is not below
      // 2000 a fourth opens a new bar. A piece longer than the stock still gets a bar of its own.
      if (current && current->series == p.series && current->code == p.code &&
          current->used + p.length < current->stock) {
        current->pieces.push_back({static_cast<int>(i), current->used});
        current->used += p.length + current->kerf + current->gap;
        continue;
      }
      StockBar bar;
      bar.series = p.series;
      bar.code = p.code;
      bar.pieces.push_back({static_cast<int>(i), 0});
      bar.used = p.length + bar.kerf + bar.gap;
      bars.push_back(bar);
      // Taken again after each push_back, which may move the bars in memory.
      current = &bars.back();
    }
  }
}

int MakeFragments(CCAMDoc& doc, std::vector<StockBar>& bars, const std::vector<int>& quantities) {
  std::vector<PieceToLay> pieces;
  std::vector<int> index;  // document index of each piece laid
  for (int i = 0; i < doc.BarCount(); ++i) {
    if (doc.Extras(i).fragment) continue;
    const QBar& bar = *doc.m_vBar[i];
    PieceToLay p;
    if (bar.profile) {
      p.series = bar.profile->series;
      p.code = bar.profile->code;
    }
    p.length = bar.length;
    // The quantities are indexed by document position, skipped fragments included. A quantity of 0
    // lays nothing.
    p.quantity = i < static_cast<int>(quantities.size()) ? quantities[i] : doc.Extras(i).quantity;
    pieces.push_back(p);
    index.push_back(i);
  }
  const size_t firstNew = bars.size();
  LayOutOnStockBars(pieces, bars);
  for (size_t b = firstNew; b < bars.size(); ++b)
    for (StockBar::Laid& laid : bars[b].pieces) {
      // The layout numbers only the pieces it was given. If document piece 0 is a fragment, laid
      // piece 0 is document piece 1.
      laid.piece = index[static_cast<size_t>(laid.piece)];
      // With several copies, the last one laid sets the offset.
      doc.Extras(laid.piece).stockOffset = laid.offset;
    }
  int made = 0;
  for (size_t b = firstNew; b < bars.size(); ++b) {
    StockBar& stock = bars[b];
    // A stock bar used up to its end has no remaining piece to stand for.
    if (stock.FragmentLength() <= 0 || stock.pieces.empty()) continue;
    const std::string dxf = platform::JoinWindows(platform::JoinWindows(doc.settings.dxfFolder, stock.series),
                                                  stock.code + ".dxf");
    QBar* fragment = doc.NewBar();
    if (!fragment) continue;
    if (QProfileBase* section = ldt::Profiles().FromDxf(fragment, dxf)) fragment->SetProfile(section);
    fragment->length = stock.FragmentLength();
    fragment->name = GetMessageText("IDS_SPEZZONE");
    // NewBar appends, so the fragment is the last piece.
    const int at = doc.BarCount() - 1;
    doc.Extras(at).fragment = true;
    doc.Extras(at).stockOffset = stock.used;
    stock.pieces.push_back({at, stock.used});
    ++made;
  }
  if (doc.BarCount() > 0) doc.SetCurrentBar(0);
  doc.UpdateAllViewsEx(nullptr, 0);
  return made;
}

void OnMakeFragments(CCAMDoc& doc) {
  std::vector<StockBar> bars;
  MakeFragments(doc, bars);
}

}  // namespace document
