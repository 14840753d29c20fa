// Both configurator generations, bound by name as their clients bind them.
#include "libs/bvtconf/bvtconf_exports.h"

#include <cstring>

#include "platform/dynlib.h"
#include "platform/text.h"
#include "tests/bvtconf/bvtconf_fixture.h"

namespace bvtconf_test {
namespace {

// One client interface over either generation: generation 2 gets the folder as last argument.
struct Client {
  // Keeps the library loaded; function pointers taken from it are usable only while this object
  // lives.
  std::unique_ptr<platform::DynLib> lib;
  int generation;
  std::string folder;

  // Looking up by name does not check the signature. Both generations export the same names with
  // different argument lists, so F must be the type of the generation that was loaded, which is
  // why each method below branches first.
  template <class F>
  F Get(const char* name) const {
    auto f = lib->Function<F>(name);
    EXPECT_NE(f, nullptr) << name;
    return f;
  }
  int List(char* buffer) const {
    // Generation 1 has no folder argument and works on the library's own folder.
    if (generation == 1)
      return Get<BVTConf_GetConfigurationsList_t>("GetConfigurationsList")(buffer, nullptr);
    return Get<BVTConf2_GetConfigurationsList_t>("GetConfigurationsList")(buffer, folder.c_str());
  }
  int ListEx(char* buffer, int size) const {
    if (generation == 1)
      return Get<BVTConf_GetConfigurationsListEx_t>("GetConfigurationsListEx")(buffer, size, nullptr);
    return Get<BVTConf2_GetConfigurationsListEx_t>("GetConfigurationsListEx")(buffer, size,
                                                                               folder.c_str());
  }
  int Lines(char* buffer) const {
    if (generation == 1)
      return Get<BVTConf_GetConfigurationLinesList_t>("GetConfigurationLinesList")(buffer);
    return Get<BVTConf2_GetConfigurationLinesList_t>("GetConfigurationLinesList")(buffer,
                                                                                   folder.c_str());
  }
  int Composition(char* buffer, const char* line) const {
    if (generation == 1)
      return Get<BVTConf_GetLineComposition_t>("GetLineComposition")(buffer, line);
    return Get<BVTConf2_GetLineComposition_t>("GetLineComposition")(buffer, line, folder.c_str());
  }
  const char* Path(const char* config, const char* id) const {
    if (generation == 1)
      return Get<BVTConf_GetConfigurationPath_t>("GetConfigurationPath")(config, id);
    return Get<BVTConf2_GetConfigurationPath_t>("GetConfigurationPath")(config, id, folder.c_str());
  }
  const char* Val(const char* config, const char* key) const {
    if (generation == 1) return Get<BVTConf_GetConfigVal_t>("GetConfigVal")(config, key);
    return Get<BVTConf2_GetConfigVal_t>("GetConfigVal")(config, key, folder.c_str());
  }
  int SetPath(const char* config, const char* id, const char* value) const {
    if (generation == 1)
      return Get<BVTConf_SetConfigurationPath_t>("SetConfigurationPath")(config, id, value);
    return Get<BVTConf2_SetConfigurationPath_t>("SetConfigurationPath")(config, id, value,
                                                                         folder.c_str());
  }
  const char* NameOf(const char* key, const char* value) const {
    if (generation == 1) return Get<BVTConf_GetConfigName_t>("GetConfigName")(key, value);
    return Get<BVTConf2_GetConfigName_t>("GetConfigName")(key, value, folder.c_str());
  }
};

class ExportsTest : public ConfigFixture, public ::testing::WithParamInterface<int> {
 protected:
  // The library is loaded first, then the sample is written where that generation looks for it.
  // file_ records the place, so that a test can compare or replace the file without knowing the
  // generation.
  Client Bind() {
    Client client;
    client.generation = GetParam();
    std::string error;
    client.lib = platform::DynLib::Load(
        client.generation == 1 ? BVTCONF_LIBRARY_NAME : BVTCONF2_LIBRARY_NAME, &error);
    EXPECT_NE(client.lib, nullptr) << error;
    if (client.generation == 1) {
      WriteShared(Sample());
      file_ = SharedFile();
    } else {
      // Generation 2 is told the folder; the library's own folder holds something else.
      client.folder = (root_.path() / "machines").string();
      file_ = root_.path() / "machines" / "BVTConf.xml";
      WriteFile(file_, Sample());
      // A query that ignored its folder argument would meet OTHER here instead of the sample's
      // names.
      WriteShared(Xml(Config("OTHER")));
    }
    return client;
  }
  std::filesystem::path file_;
};

TEST_P(ExportsTest, SampleComesBackThroughEveryQuery) {
  Client c = Bind();
  ASSERT_NE(c.lib, nullptr);
  EXPECT_STREQ(c.Get<BVTConf_GetConfiguratorVersion_t>("GetConfiguratorVersion")(),
               "Configuratore v3.5/1");
  char buffer[4096];
  int n = c.List(buffer);
  // Each name is 10 characters and a zero, so n is 22, and the closing zero makes 23 bytes.
  EXPECT_EQ(std::string(buffer, n + 1), std::string("SAMPLE_ALU\0SAMPLE_PVC\0\0", 23));
  n = c.Lines(buffer);
  EXPECT_EQ(std::string(buffer, n + 1), std::string("Line_1\0\0", 8));
  n = c.Composition(buffer, "Line_1");
  EXPECT_EQ(std::string(buffer, n + 1), std::string("SAMPLE_ALU\0SAMPLE_PVC\0\0", 23));

  // Queries accept the caller's identifiers, such as ID_WORK, as well as the file's own element
  // names, such as clamp_path. A null value means that the query must return null, either because
  // the configuration lacks the entry or because no such configuration exists.
  const struct {
    const char* config;
    const char* id;
    const char* value;
  } paths[] = {
      {"GLOBAL", "ID_DXF", "C:\\Tornix\\Dxf\\"},
      {"SAMPLE_ALU", "ID_WORK", "C:\\Tornix\\Cam\\"},
      {"SAMPLE_ALU", "ID_LDT", "C:\\Tornix\\Ldt\\"},
      {"SAMPLE_ALU", "ID_MACHINE", "C:\\Tornix\\"},
      {"SAMPLE_ALU", "clamp_path", "C:\\Tornix\\Clamps\\"},
      {"SAMPLE_ALU", "lda_version", "102"},
      {"SAMPLE_ALU", "ID_CUTTING", "TRUE"},
      {"SAMPLE_PVC", "ID_CUTTING", "FALSE"},
      {"SAMPLE_PVC", "ID_PVC", "yes"},
      {"SAMPLE_PVC", "ID_KPX", nullptr},
      {"NOPE", "ID_WORK", nullptr},
  };
  for (const auto& p : paths) {
    const char* got = c.Path(p.config, p.id);
    if (p.value == nullptr) {
      EXPECT_EQ(got, nullptr) << p.config << " " << p.id;
    } else {
      ASSERT_NE(got, nullptr) << p.config << " " << p.id;
      EXPECT_STREQ(got, p.value) << p.config << " " << p.id;
    }
  }
  EXPECT_STREQ(c.Val("SAMPLE_PVC", "mrx"), "no");
  EXPECT_STREQ(c.NameOf("pvc_machine", "yes"), "SAMPLE_PVC");
  // ID_KPX has no entry in SAMPLE_PVC, as the table shows, and setting it returns 0 instead of
  // adding one. The file comparison has to come before the next call, which succeeds and changes
  // the file.
  EXPECT_EQ(c.SetPath("SAMPLE_PVC", "ID_KPX", "x"), 0);
  EXPECT_EQ(ReadFile(file_), Sample()) << "a refused set leaves the file as it was";
  EXPECT_EQ(c.SetPath("SAMPLE_PVC", "ID_WORK", "D:\\Cam\\"), 1);
  EXPECT_STREQ(c.Path("SAMPLE_PVC", "ID_WORK"), "D:\\Cam\\");
}

TEST_P(ExportsTest, ListsNeverRunPastTheBuffer) {
  Client c = Bind();
  ASSERT_NE(c.lib, nullptr);
  std::string body;
  // Every name has 12 characters, so with its zero it takes 13 bytes, and 400 of them need 5200.
  for (int i = 0; i < 400; ++i) body += Config(platform::Format("MACHINE_%04d", i));
  WriteFile(file_, Xml(body));
  // The filler shows which bytes were written: any 'x' still in place was not touched.
  std::vector<char> buffer(6000, 'x');
  const int n = c.List(buffer.data());
  // One byte of the list size is kept for the closing zero.
  EXPECT_LE(n, BVTCONF_LIST_BUFFER_SIZE - 1);
  // A count that is a multiple of 13 means that no name was cut in the middle.
  EXPECT_EQ(n % 13, 0) << "cut at a whole name";
  EXPECT_EQ(buffer[n], '\0');
  EXPECT_EQ(buffer[BVTCONF_LIST_BUFFER_SIZE], 'x');
  std::fill(buffer.begin(), buffer.end(), 'x');
  // Two names take 26 bytes and the closing zero makes 27, which fits in 30. A third would need
  // 40, so it is left out whole, and byte 27 keeps its filler although it lies inside the given
  // size.
  EXPECT_EQ(c.ListEx(buffer.data(), 30), 26);
  EXPECT_EQ(std::string(buffer.data(), 27), std::string("MACHINE_0000\0MACHINE_0001\0\0", 27));
  EXPECT_EQ(buffer[27], 'x');
}

// The parameter is the generation that Bind reads, so each test above runs once against either
// library.
INSTANTIATE_TEST_SUITE_P(Generations, ExportsTest, ::testing::Values(1, 2));

}  // namespace
}  // namespace bvtconf_test
