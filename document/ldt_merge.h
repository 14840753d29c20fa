#pragma once
// Merging another piece file into the current piece: the machinings and guides of an absolute
// or relative LDT appended where they stand, or the machinings of a generic LDT placed at a host
// machining. A plain LDT and an LDT package are both accepted.
//
// The file is read into a copy of the piece; only a complete read replaces the piece, so a file
// that cannot be read leaves the piece as it was. The objects that come in take ids of their
// own (the file's ids would repeat the piece's, and a saved piece links its objects by id).
#include <string>
#include <string_view>
#include <vector>

#include "document/ldt_package.h"

namespace document {

// What the header and records of an LDT tell about merging it.
struct LdtMergeFacts {
  int version = 0;
  bool ordered = false;
  bool probing = false;            // it holds probing operations (kinds 27 to 29)
  std::string series, code;
  int validity = 1;                // 0 any profile, 1 its own profile, 2 its specific codes
  std::vector<std::pair<std::string, std::string>> specificCodes;
  int kind = 1;                    // 1 absolute, 2 relative (named guides), 3 and 4 generic
  int referencePoints = 0;         // machinings on reference points of a design-database profile
  double placeRot = 0;
  int placeMirror = 0;
  // True when the file is not made for `series` and `code`.
  bool ProfileDiffers(const std::string& series, const std::string& code) const;
};
// False when the bytes are no LDT.
bool ReadLdtMergeFacts(std::string_view bytes, LdtMergeFacts& facts);

// The piece file to merge: the file itself, or the LDT member of a package with the package's
// other members (only those with single file names).
struct MergeSource {
  std::string ldtName, bytes;
  std::vector<PackageMember> companions;
};
// False with `why` when the file cannot be read or holds no piece file.
bool ReadMergeSource(const std::string& path, MergeSource& source, std::string& why);
// Writes the companions into `folder`; a file already there is left as it is.
void PlaceCompanions(const std::vector<PackageMember>& companions, const std::string& folder);

}  // namespace document
