#pragma once
// The parameter table file: an XML document "ParametersTable" holding "FileVersion" and
// "Parameters", one "Parameter" per parameter in table order, numbers with three decimals.
#include <string>
#include <vector>

#include <xercesc/dom/DOM.hpp>

#include "model/params/param_beside.h"
#include "model/params/param_model.h"

namespace xmldoc {
class MXmlDocX;
}

namespace CAMParam {

// What the reader and writer work on: a table's lists and the file's path.
struct CParamTableFile {
  CParamTable* table = nullptr;
  std::string path;
};

// --- element level: false when the document, element or a required child is missing
bool WriteParamValues(const std::vector<double>& values, xmldoc::MXmlDocX* document, xercesc::DOMNode* parent);
bool ReadParamValues(const xercesc::DOMNode* element, std::vector<double>& values);
bool WriteParameterElement(xmldoc::MXmlDocX* document, const CParameter& parameter, xercesc::DOMNode* parent);
bool ReadParameterElement(const xercesc::DOMNode* element, CParameter& parameter);
bool WriteParametersElement(xmldoc::MXmlDocX* document, const ParamList& list, xercesc::DOMNode* parent);
bool ReadParametersElement(const xercesc::DOMNode* element, CParamTable& table, bool append);

// --- file level
// The bytes of the file for a table: UTF-8, pretty-printed, LF line ends.
std::string ParamTableXmlText(const ParamList& list);
bool WriteParamTableXml(const CParamTableFile& file);
bool ReadParamTableXml(const CParamTableFile& file, bool append);
bool SaveParamTableFile(const CParamTable& table, const std::string& path);
// Unless `append`, empties the table first (also when the file then fails).
bool LoadParamTableFile(CParamTable& table, const std::string& path, bool append);

// The piece-file reader reads the table beside a piece file through this module.
void RegisterParamTableReader();
// Writes the table of `bar` beside its piece file `piecePath`. A piece without parameters
// writes none, but an older table file there is emptied so that its parameters do not return.
bool SaveTableBesidePiece(const CParamTable& table, const std::string& piecePath);

}  // namespace CAMParam
