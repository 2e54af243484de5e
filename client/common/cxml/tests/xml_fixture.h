#pragma once
// A document of the XML wrappers in one mode, a private folder for its files, and the
// root element of a text loaded into it.
#include <gtest/gtest.h>

#include <string>

#include "client/common/cxml/xml.h"
#include "platform/base/wide.h"
#include "platform/xml/tests/test_files.h"

template <XmlDiagnostics kMode>
struct XmlFixture : ::testing::Test {
  TempFolder dir;
  CXml xml{kMode};
  std::wstring File(const std::string& name) const { return Utf8ToWide(dir.File(name)); }
  CXmlNodePtr Load(const std::wstring& text) {
    EXPECT_TRUE(xml.LoadXml(text));
    return xml.GetRoot();
  }
};
