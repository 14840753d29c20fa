#include "import3d/xde_document.h"

#include <IFSelect_ReturnStatus.hxx>
#include <Interface_CheckIterator.hxx>
#include <XSControl_WorkSession.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <Standard_Failure.hxx>
#include <TCollection_AsciiString.hxx>
#include <TDF_Tool.hxx>
#include <TDataStd_Name.hxx>
#include <XCAFApp_Application.hxx>

#include "core/files.h"

namespace import3d {

bool ReadXdeDocument(const std::string& path, Handle(TDocStd_Document)& doc) {
  try {
    STEPCAFControl_Reader reader;
    reader.SetNameMode(true);
    // A file that does not parse has nothing to transfer (and the transfer would not survive it).
    if (reader.ReadFile(ToDiskPath(path).string().c_str()) != IFSelect_RetDone) return false;
    // Entities that failed their checks (broken references) crash the transfer.
    if (!reader.ChangeReader().WS()->ModelCheckList().IsEmpty(true)) return false;
    XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", doc);
    return reader.Transfer(doc);
  } catch (const Standard_Failure&) {
    return false;
  }
}

std::string LabelName(const TDF_Label& label) {
  Handle(TDataStd_Name) name;
  if (label.IsNull() || !label.FindAttribute(TDataStd_Name::GetID(), name)) return {};
  const TCollection_ExtendedString& text = name->Get();
  std::string out;
  out.reserve(text.Length());
  for (int i = 1; i <= text.Length(); ++i) {
    const char16_t c = text.Value(i);
    out += c < 256 ? static_cast<char>(c) : '_';
  }
  return out;
}

std::string LabelEntry(const TDF_Label& label) {
  TCollection_AsciiString entry;
  TDF_Tool::Entry(label, entry);
  return entry.ToCString();
}

}  // namespace import3d
