/*
 * Reads a STEP file into an XCAF document and turns the document's labels into plain strings.
 * ReadXdeDocument parses the file, refuses it when ReadLeftFailures reports failures in the model,
 * copies the header texts and only then creates and fills the document. The texts are therefore
 * already set when the transfer itself fails. After a success the document stays open in the
 * shared XCAF application until it is closed, which XdeDocumentGuard does on leaving scope.
 */
#include "import3d/xde_document.h"

#include <HeaderSection_FileName.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_EntityIterator.hxx>
#include <StepData_StepModel.hxx>
#include <TCollection_HAsciiString.hxx>
#include <XSControl_WorkSession.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <Standard_Failure.hxx>
#include <TCollection_AsciiString.hxx>
#include <TDF_Tool.hxx>
#include <TDataStd_Name.hxx>
#include <XCAFApp_Application.hxx>

#include "core/files.h"
#include "import3d/model_files.h"

namespace import3d {

namespace {

std::string Text(const Handle(TCollection_HAsciiString)& text) { return text.IsNull() ? std::string() : text->ToCString(); }

}  // namespace

// Authors and organisations are appended to what `header` already holds, while the other texts are
// replaced, so pass a fresh struct for each file. Lists in this model count from 1.
void ReadStepHeaderTexts(const Handle(StepData_StepModel)& model, StepHeaderTexts& header) {
  if (model.IsNull()) return;
  for (Interface_EntityIterator it = model->Header(); it.More(); it.Next()) {
    Handle(HeaderSection_FileName) file = Handle(HeaderSection_FileName)::DownCast(it.Value());
    // The header holds entities of several kinds; the downcast gives a null handle for those that
    // are not a file name entity.
    if (file.IsNull()) continue;
    if (!file->Name().IsNull()) header.name = Text(file->Name());
    for (int i = 1; i <= file->NbAuthor(); ++i)
      if (!file->AuthorValue(i).IsNull()) header.authors += Text(file->AuthorValue(i)) + " ";
    for (int i = 1; i <= file->NbOrganization(); ++i)
      if (!file->OrganizationValue(i).IsNull()) header.organisations += Text(file->OrganizationValue(i)) + " ";
    if (!file->PreprocessorVersion().IsNull()) header.preprocessor = Text(file->PreprocessorVersion());
    if (!file->OriginatingSystem().IsNull()) header.system = Text(file->OriginatingSystem());
    if (!file->TimeStamp().IsNull()) header.timeStamp = Text(file->TimeStamp());
  }
}

bool ReadXdeDocument(const std::string& path, Handle(TDocStd_Document)& doc, StepHeaderTexts* header) {
  try {
    STEPCAFControl_Reader reader;
    reader.SetNameMode(true);
    // A file that does not parse has nothing to transfer (and the transfer would not survive it).
    if (reader.ReadFile(ToDiskPath(path).string().c_str()) != IFSelect_RetDone) return false;
    if (ReadLeftFailures(reader.ChangeReader().Model())) return false;
    if (header) ReadStepHeaderTexts(reader.ChangeReader().StepModel(), *header);
    XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", doc);
    if (reader.Transfer(doc)) return true;
    // The guard closes the document and nulls `doc` as this block returns, so the caller gets no
    // half-filled document.
    XdeDocumentGuard failed(doc);
    return false;
  } catch (const Standard_Failure&) {
    return false;
  }
}

// Works through a reference, so the caller's own handle becomes null too. A failure while closing
// is swallowed because an exception must not leave a destructor.
XdeDocumentGuard::~XdeDocumentGuard() {
  if (doc_.IsNull()) return;
  try {
    XCAFApp_Application::GetApplication()->Close(doc_);
  } catch (const Standard_Failure&) {
  }
  doc_.Nullify();
}

std::string LabelName(const TDF_Label& label) {
  Handle(TDataStd_Name) name;
  if (label.IsNull() || !label.FindAttribute(TDataStd_Name::GetID(), name)) return {};
  const TCollection_ExtendedString& text = name->Get();
  std::string out;
  out.reserve(text.Length());
  for (int i = 1; i <= text.Length(); ++i) {
    const char16_t c = text.Value(i);
    // Character 233 becomes the single byte 0xE9, while character 0x4E2D becomes "_".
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
