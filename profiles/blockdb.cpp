/*
 * Loads clamp geometry from two XML files and turns it into coloured boxes with two corners each.
 * ReadBlockDB has ReadBlockStructList parse both files first, because the offsets of the block
 * file also place the boxes of the clamp file. While parsing, the document's cursor is shared
 * state: the small readers look below the element it stands on and put it back afterwards.
 */
#include "profiles/blockdb.h"

#include <algorithm>
#include <cstdlib>

#include "libs/xmldoc/mxmldocx.h"
#include "platform/numbers.h"

namespace profiles {
namespace {

// Text of the first child element `name` of the cursor that holds content; empty when missing.
bool ReadChildText(xmldoc::MXmlDocX& xml, const char* name, std::string& text) {
  // The search may move the cursor, so both ways out restore it and the next read starts from the
  // same parent. `text` is assigned only on success.
  xercesc::DOMElement* keep = xml.Cursor();
  if (xml.FindChildWithContent(name, 0) < 0) {
    xml.SetCursor(keep);
    return false;
  }
  xml.ReadItem();
  text = xml.ItemValue();
  xml.SetCursor(keep);
  return true;
}

// A missing element leaves `value` alone, so the defaults set in the structs stay in force.
void ReadInt(xmldoc::MXmlDocX& xml, const char* name, int32_t& value) {
  std::string t;
  if (ReadChildText(xml, name, t)) value = static_cast<int32_t>(platform::ParseInt(t));
}

void ReadReal(xmldoc::MXmlDocX& xml, const char* name, double& value) {
  std::string t;
  if (ReadChildText(xml, name, t)) value = platform::ParseReal(t);
}

int32_t Clamp255(int32_t v) { return std::clamp(v, 0, 255); }

}  // namespace

bool ReadBlockStructList(std::string_view path, BlcStructList& list) {
  list = BlcStructList();
  xmldoc::MXmlDocX xml;
  xml.SetRootRule(xmldoc::MXmlDocX::RootRule::DocumentElement);
  // True here means only that no count was contradicted; a missing file counts as an empty list,
  // not as a failure.
  if (xml.Load(path) != 0 || !xml.Root()) return true;
  if (xmldoc::NodeName(xml.Root()) != "BlockDB") return true;
  auto* root = static_cast<xercesc::DOMElement*>(xml.Root());
  xml.SetCursor(root);
  std::string text;
  if (!ReadChildText(xml, "NumStructs", text)) return true;
  list.numStructs = platform::ParseInt(text);
  ReadReal(xml, "OffsetY", list.offsetY);
  ReadReal(xml, "OffsetZ", list.offsetZ);
  bool complete = true;
  // The declared count drives the loop: with 3 declared and 2 present, both are kept, numStructs
  // stays 3 and the result is false. Structures beyond the declared count are not read.
  for (int i = 0; i < list.numStructs; ++i) {
    BlcStruttItem s;
    // The n-th structure is missing, so are all after it: no need to look further.
    if (xml.FindElement(root, "Struttura", i) != 0) {
      complete = false;
      break;
    }
    xercesc::DOMElement* structure = xml.Cursor();
    if (ReadChildText(xml, "Nome", text)) s.name = text.substr(0, 127);
    ReadInt(xml, "ColorR", s.colorR);
    ReadInt(xml, "ColorG", s.colorG);
    ReadInt(xml, "ColorB", s.colorB);
    s.colorR = Clamp255(s.colorR), s.colorG = Clamp255(s.colorG), s.colorB = Clamp255(s.colorB);
    ReadInt(xml, "OffXDepend", s.offXDepend);
    ReadInt(xml, "OffYDepend", s.offYDepend);
    ReadInt(xml, "OffZDepend", s.offZDepend);
    // Starts from the default of 1, so a structure without NumBlocks still gets one block. Zero or
    // a negative number gives none.
    int32_t n = s.numBlocks;
    ReadInt(xml, "NumBlocks", n);
    s.numBlocks = static_cast<int16_t>(n);
    for (int j = 0; j < s.numBlocks; ++j) {
      // A missing block is still added, with its defaults (a 10 x 10 x 10 box at the origin), and
      // does not turn the result false.
      BlcBlockItem b;
      xml.SetCursor(structure);
      if (xml.FindElement(structure, "Blocco", j) == 0) {
        ReadReal(xml, "OrigX", b.OrigX);
        ReadReal(xml, "OrigY", b.OrigY);
        ReadReal(xml, "OrigZ", b.OrigZ);
        ReadReal(xml, "DimX", b.DimX);
        ReadReal(xml, "DimY", b.DimY);
        ReadReal(xml, "DimZ", b.DimZ);
      }
      xml.SetCursor(structure);
      s.blocks.push_back(b);
    }
    list.structs.push_back(std::move(s));
    xml.SetCursor(root);
  }
  return complete;
}

int ReadBlockDB(ClampBlockDefinition& def, std::string_view clampPath, std::string_view blockPath,
                double yd, double zd) {
  def = ClampBlockDefinition();
  bool clampOk = ReadBlockStructList(clampPath, def.clampStructs);
  bool blockOk = ReadBlockStructList(blockPath, def.blockStructs);
  // The boxes are built even when this is set, so the caller has to test the flag before using
  // them.
  def.countsDisagree = !clampOk || !blockOk;
  const double oy = def.blockStructs.offsetY, oz = def.blockStructs.offsetZ;
  auto add = [&](const BlcStructList& list, bool clampFile) {
    for (const BlcStruttItem& s : list.structs)
      for (int j = 0; j < s.numBlocks && j < static_cast<int>(s.blocks.size()); ++j) {
        const BlcBlockItem& b = s.blocks[j];
        MSingleBlock m;
        m.red = s.colorR, m.green = s.colorG, m.blue = s.colorB;
        m.x1 = b.OrigX;
        if (clampFile) {
          // For the clamp file the block offset cancels out when the structure depends on the
          // profile. With OrigY 30, oy 10 and yd 5, a dependent clamp box starts at 30 + 15 - 10 =
          // 35, a dependent block box at 30 + 5 - 10 = 25, and an independent box of either file
          // at 20.
          m.y1 = b.OrigY + (s.offYDepend ? oy + yd : 0) - oy;
          m.z1 = b.OrigZ + (s.offZDepend ? oz + zd : 0) - oz;
        } else {
          m.y1 = b.OrigY + (s.offYDepend ? yd : 0) - oy;
          m.z1 = b.OrigZ + (s.offZDepend ? zd : 0) - oz;
        }
        m.x2 = m.x1 + b.DimX, m.y2 = m.y1 + b.DimY, m.z2 = m.z1 + b.DimZ;
        def.boxes.push_back(m);
      }
  };
  add(def.blockStructs, false);
  add(def.clampStructs, true);
  return 1;
}

}  // namespace profiles
