// A piece list opened with its pieces read ahead on worker threads gives the pieces, their
// numbering and the messages of the list opened serially (TORNIX_THREADS=1).
#include <cstdlib>

#include "document/piece_lists.h"
#include "ldt/ldt_reader.h"
#include "ldt/ldt_writer.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qprofile_base.h"
#include "profiles/solid_cache.h"
#include "tests/document/doc_fixture.h"

namespace doc_test {
namespace {

class ListOpenParallel : public DocTest {
 protected:
  struct Opened {
    std::vector<std::string> pieces;  // each piece file as written, GUIDs cleared
    std::vector<int32_t> ids;
    std::vector<std::string> boxes;
    int loaded = 0;
  };

  Opened Open(const std::string& list, const char* threads) {
    setenv("TORNIX_THREADS", threads, 1);
    profiles::ClearSolidCache();
    const size_t boxesBefore = ui_->Boxes().size();
    cyberSpaceCount = 100000;  // both opens number from the same start
    CCAMDoc doc;
    doc.settings = doc_->settings;
    doc.services = services_;
    doc.m_tools = ldt_test::OneTool();
    Opened o;
    o.loaded = document::LoadGvplList(doc, list, Scratch(std::string("x") + threads) + "/");
    unsetenv("TORNIX_THREADS");
    for (QBar* bar : doc.m_vBar) {
      std::vector<CyberSpace*> all{bar->profile, bar->guide, bar->origin};
      all.insert(all.end(), bar->objects.begin(), bar->objects.end());
      all.insert(all.end(), bar->cuts.begin(), bar->cuts.end());
      for (CyberSpace* c : all) {
        if (!c) continue;
        o.ids.push_back(c->id);
        c->guid1 = c->guid2 = CMGuid{};
      }
      std::string bytes;
      EXPECT_TRUE(ldt::EncodeLDT(*bar, bytes));
      o.pieces.push_back(bytes);
    }
    const auto boxes = ui_->Boxes();
    for (size_t i = boxesBefore; i < boxes.size(); ++i) o.boxes.push_back(boxes[i].text);
    return o;
  }
};

TEST_F(ListOpenParallel, PiecesNumbersAndMessagesAsASerialOpenGivesThem) {
  doc_->settings.ldtFolder = Scratch("ldt") + "/";
  const char* samples[] = {"JAMB", "SASH", "MULLION"};
  for (int i = 0; i < 14; ++i) {
    QBar* bar = nullptr;
    ASSERT_EQ(ldt::LoadLDTFile(SamplePath(samples[i % 3]), &bar, doc_->m_tools, 1, doc_.get()), ldt::kLoadOk);
    bar->name = "P" + std::to_string(i);
    bar->length = 900 + 300 * (i % 4);
    bar->endAngle2 = i % 5 == 0 ? 45 : 90;
    doc_->AddBar(bar);
    const fs::path folder = fs::path(doc_->settings.ldtFolder) / bar->profile->series;
    fs::create_directories(folder);
    std::string why;
    ASSERT_TRUE(ldt::SaveLDTFile(bar, (folder / (bar->name + ".ldt")).string(), &why)) << why;
  }
  // A piece whose profile the DXF folder lacks is told about at its place in the list.
  doc_->m_vBar[6]->profile->code = "MISSING";
  const std::string list = Scratch("LOT.GVPL");
  ASSERT_TRUE(document::SaveGvplList(*doc_, list, "5, 0, 4, 2818"));

  const Opened serial = Open(list, "1");
  const Opened parallel = Open(list, "4");
  EXPECT_EQ(serial.loaded, 13);
  EXPECT_EQ(parallel.loaded, serial.loaded);
  EXPECT_EQ(parallel.ids, serial.ids);
  EXPECT_EQ(parallel.boxes, serial.boxes);
  ASSERT_EQ(serial.boxes.size(), 1u);
  ASSERT_EQ(parallel.pieces.size(), serial.pieces.size());
  for (size_t i = 0; i < serial.pieces.size(); ++i) EXPECT_TRUE(parallel.pieces[i] == serial.pieces[i]) << "piece " << i;
}

}  // namespace
}  // namespace doc_test
