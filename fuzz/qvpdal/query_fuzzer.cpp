// A query file from outside input: parsed, one query looked up, its text compiled into SQL with
// markers. Nothing may crash; a bad template is a DalError.
#include <cstddef>
#include <cstdint>
#include <string>

#include "libs/qvpdal/engine/dal_error.h"
#include "libs/qvpdal/engine/query_files.h"
#include "libs/qvpdal/engine/sql_template.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  // The first line names the query; the rest is the file.
  size_t nl = text.find('\n');
  std::string id(nl == std::string_view::npos ? std::string_view("Q") : text.substr(0, nl));
  std::string_view xml = nl == std::string_view::npos ? text : text.substr(nl + 1);
  if (auto sql = qvpdal::QueryFromXmlText(xml, id)) {
    for (bool raw : {false, true}) {
      try {
        qvpdal::SqlTemplate t = qvpdal::SqlTemplate::Compile(*sql, raw);
        std::vector<bool> half(t.Placeholders().size());
        for (size_t n = 0; n < half.size(); n += 2) half[n] = true;
        (void)t.RenderPartial(half);
      } catch (const qvpdal::DalError&) {
      }
    }
  }
  // The text itself as a template, too.
  try {
    (void)qvpdal::SqlTemplate::Compile(text);
  } catch (const qvpdal::DalError&) {
  }
  return 0;
}
