// The export table of libqvpDAL.so against the name lists of the export families
// (libs/qvpdal/exports/<family>.list): every listed name is exported, and nothing else is.
#include <elf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The defined global symbols of the dynamic symbol table of a 64-bit ELF file.
std::set<std::string> DynamicExports(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::set<std::string> out;
  // A file that cannot be opened reads as no bytes and ends here too, with an empty set that the
  // test reports as a failure.
  if (bytes.size() < sizeof(Elf64_Ehdr)) return out;
  const auto* eh = reinterpret_cast<const Elf64_Ehdr*>(bytes.data());
  // The section headers are read in place, so their table, e_shnum entries from e_shoff on, has to
  // end within the file before it is indexed.
  if (eh->e_ident[EI_CLASS] != ELFCLASS64 || eh->e_shoff + size_t(eh->e_shnum) * sizeof(Elf64_Shdr) > bytes.size())
    return out;
  const auto* sh = reinterpret_cast<const Elf64_Shdr*>(bytes.data() + eh->e_shoff);
  for (int i = 0; i < eh->e_shnum; ++i) {
    // sh_link of a symbol table is the section index of its string table, checked here because the
    // next line uses it as an index.
    if (sh[i].sh_type != SHT_DYNSYM || sh[i].sh_link >= eh->e_shnum) continue;
    const Elf64_Shdr& str = sh[sh[i].sh_link];
    const auto* sym = reinterpret_cast<const Elf64_Sym*>(bytes.data() + sh[i].sh_offset);
    for (size_t k = 0; k < sh[i].sh_size / sizeof(Elf64_Sym); ++k) {
      const int bind = ELF64_ST_BIND(sym[k].st_info);
      // An undefined symbol is an import. Weak symbols count as exports, since other modules can
      // bind to them as well.
      if (sym[k].st_shndx == SHN_UNDEF || (bind != STB_GLOBAL && bind != STB_WEAK)) continue;
      out.insert(bytes.data() + str.sh_offset + sym[k].st_name);
    }
  }
  return out;
}

// family -> its names, from the list files (a line is a name; '#' starts a comment line).
std::map<std::string, std::vector<std::string>> ListedNames() {
  std::map<std::string, std::vector<std::string>> out;
  for (const auto& e : fs::directory_iterator(fs::path(TORNIX_SOURCE_DIR) / "libs/qvpdal/exports")) {
    if (e.path().extension() != ".list") continue;
    std::ifstream in(e.path());
    // Creates the family even when its list holds no names.
    auto& names = out[e.path().stem().string()];
    for (std::string line; std::getline(in, line);) {
      // Also removes the CR of a file with Windows line ends, which would keep a name from
      // matching its symbol.
      line.erase(std::remove_if(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r'; }),
                 line.end());
      if (!line.empty() && line[0] != '#') names.push_back(line);
    }
  }
  return out;
}

// Compares both ways, so adding or removing an exported function requires the same change in one
// of the lists.
TEST(ExportTable, HoldsExactlyTheNamesOfTheFamilies) {
  const std::set<std::string> exported = DynamicExports(QVPDAL_LIBRARY);
  ASSERT_FALSE(exported.empty()) << "no dynamic symbols read from " << QVPDAL_LIBRARY;
  std::map<std::string, std::string> familyOf;
  for (const auto& [family, names] : ListedNames()) {
    for (const auto& name : names) {
      // emplace leaves an existing entry alone, so on a duplicate it->second is still the family
      // that listed the name first. A name repeated within one list fails here as well.
      auto [it, fresh] = familyOf.emplace(name, family);
      EXPECT_TRUE(fresh) << name << " is listed by " << it->second << " and by " << family;
      EXPECT_TRUE(exported.count(name)) << family << ": " << name << " is listed but not exported";
    }
  }
  for (const auto& name : exported) EXPECT_TRUE(familyOf.count(name)) << name << " is exported but listed by no family";
}

}  // namespace
