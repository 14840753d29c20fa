#pragma once
// A STEP file read into an XDE document (product structure, names, placements).
#include <TDF_Label.hxx>
#include <StepData_StepModel.hxx>
#include <TDocStd_Document.hxx>

#include <string>

namespace import3d {

// The header texts of a STEP file, each empty when the file does not give it.
struct StepHeaderTexts {
  std::string name, authors, organisations, preprocessor, system, timeStamp;
};

// The header texts of a read STEP model (authors and organisations each followed by a blank).
void ReadStepHeaderTexts(const Handle(StepData_StepModel)& model, StepHeaderTexts& header);

// False when the file does not parse or its transfer fails. `header`, when given, gets the file's
// header texts (authors and organisations each followed by a blank).
bool ReadXdeDocument(const std::string& path, Handle(TDocStd_Document)& doc, StepHeaderTexts* header = nullptr);
// Closes the document when it goes: the application keeps every document it made until then.
class XdeDocumentGuard {
 public:
  explicit XdeDocumentGuard(Handle(TDocStd_Document)& doc) : doc_(doc) {}
  ~XdeDocumentGuard();
  XdeDocumentGuard(const XdeDocumentGuard&) = delete;
  XdeDocumentGuard& operator=(const XdeDocumentGuard&) = delete;

 private:
  Handle(TDocStd_Document)& doc_;
};

// The label's name attribute as 8-bit text (characters above 255 become "_"); empty when none.
std::string LabelName(const TDF_Label& label);
// The label's entry, "0:1:1:4".
std::string LabelEntry(const TDF_Label& label);

}  // namespace import3d
