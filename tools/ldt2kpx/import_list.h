#pragma once
// LDT2KPX's importer: a piece-list INI of the main program, or a folder of DLW piece lists,
// becomes a lot file of the lot program, and the profiles (and colours) the pieces use join the
// lot program's archives. Questions and errors go to the UI service as message boxes.
#include <string>

namespace lottara {
class MLotto;
class MListaProfili;
class MListaColori;
}  // namespace lottara
class MTranslator;

namespace ldt2kpx {

// The lot program's settings file, where its folders are.
inline constexpr const char* kTakIni = "C:\\Tak\\Tak.ini";
// The lot library the lot program installs; its version is compared with ours.
inline constexpr const char* kTakLibrary = "C:\\TAK\\Lottara.dll";

// The version of a Windows library file as major * 10000 + minor * 100 + build, from its fixed
// file version; -1 when the file or its version cannot be read.
int LibraryFileVersion(const std::string& path);

// The INI path of a command line "//file:<path>": the text after "/file:" (found without regard
// to case), without blanks and quotes around it; empty when the switch is absent.
std::string IniPathOfCommandLine(const std::string& commandLine);

class MImportaLista {
 public:
  // `translator` gives the texts of the message keys (the keys themselves without one).
  explicit MImportaLista(const MTranslator* translator = nullptr) : translator_(translator) {}

  // 1 when the lot file (and the profile archive) were written, 0 otherwise.
  int ImportFromIni(const std::string& iniPath);
  void ConvertDlwFolder(const std::string& inFolder, const std::string& outFolder);
  // Fills the empty lot from one DLW file and extends the archives; false when the file cannot
  // be opened or is damaged (then the lot and the archives are as they were).
  bool ConvertDlwFile(const std::string& path, lottara::MLotto* lot, lottara::MListaProfili* profiles,
                      lottara::MListaColori* colours);

  std::string machine;  // machine name of the run's job orders

 private:
  std::string Msg(const char* key) const;
  void ReadFolders();
  const MTranslator* translator_;
  std::string profileFolder_, dxfFolder_;
};

}  // namespace ldt2kpx
