#pragma once
// The second and third sample pieces appended to a document that holds the first.
#include <gtest/gtest.h>

#include "doc_fixture.h"
#include "ldt/ldt_reader.h"

namespace doc_test {

inline void AppendSashAndMullion(CCAMDoc& doc) {
  for (const char* name : {"SASH", "MULLION"}) {
    QBar* bar = nullptr;
    ASSERT_EQ(ldt::LoadLDTFile(SamplePath(name), &bar, doc.m_tools, 1, &doc), 0) << name;
    doc.AddBar(bar);
  }
}

}  // namespace doc_test
