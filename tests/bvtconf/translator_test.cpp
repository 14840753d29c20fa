// The library's texts come from its message file beside the program, read by the program's own
// message-file reader.
#include "libs/bvtconf/translator.h"

#include "tests/bvtconf/bvtconf_fixture.h"

namespace bvtconf_test {
namespace {

using namespace bvtconf;

TEST(TranslatorTest, ShippedMessageFileResolvesEveryKey) {
  ResetTranslator();
  const MTranslator& translator = Translator();
  std::string bytes = ReadFile(TORNIX_SOURCE_DIR "/libs/bvtconf/BVTCONF.MSG");
  int lines = 0;
  for (size_t at = 0; (at = bytes.find('\n', at)) != std::string::npos; ++at) ++lines;
  EXPECT_EQ(translator.Count(), lines) << translator.Path();
  EXPECT_EQ(Msg("ID_PROCESS_COMPLETED"), "Process completed.");
  EXPECT_EQ(MsgWith("ID_MSG_ELIMINA", "M1"), "Delete the configuration M1?");
  EXPECT_EQ(Msg("ID_NO_SUCH_KEY"), "ID_NO_SUCH_KEY");
  ResetTranslator();
}

}  // namespace
}  // namespace bvtconf_test
