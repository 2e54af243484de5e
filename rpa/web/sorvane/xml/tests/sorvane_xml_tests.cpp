#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>

#include "client/common/config/config.h"
#include "client/common/cxml/xmldomcommon.h"
#include "client/common/log/log.h"
#include "platform/base/wide.h"
#include "platform/xml/tests/test_files.h"
#include "rpa/common/cxml/xml.h"
#include "rpa/web/sorvane/xml/xmldomcommon.h"

TEST(SorvaneDom, AttributesOfObjectNodes) {
  CXml xml(XmlDiagnostics::kTrace);
  ASSERT_TRUE(xml.LoadXml(L"<Object micclass='WebEdit' BgImage='' n='12abc' t='true' one='1'><Properties/></Object>"));
  XmlNode object = xml.GetRoot()->GetDomNode();
  EXPECT_EQ(GetAttribute(object, L"missing", L"d"), L"d");
  EXPECT_EQ(GetAttribute(object, L"BgImage", L"d"), L"d");
  EXPECT_EQ(GetAttribute(object, L"BgImage"), L"");
  EXPECT_EQ(GetAttributeInt(object, L"missing", 7), 7);
  EXPECT_EQ(GetAttributeInt(object, L"n", 7), 12);
  EXPECT_EQ(GetAttributeBool(object, L"t", TRUE), TRUE);
  EXPECT_EQ(GetAttributeBool(object, L"t", FALSE), FALSE);
  EXPECT_EQ(GetAttributeBool(object, L"one", FALSE), TRUE);

  EXPECT_TRUE(SetAttribute(object, L"micclass", L"WebButton"));
  EXPECT_TRUE(SetAttribute(object, L"count", 3));
  EXPECT_TRUE(_SetAttribute(object, L"k", L"v", L"p", L"urn:p"));
  EXPECT_EQ(_GetAttribute(object, L"micclass"), L"WebButton");
  EXPECT_EQ(object.AttributeCount(), 7);
  EXPECT_EQ(object.GetAttributeNode(L"p:k").NamespaceURI(), L"urn:p");
  EXPECT_EQ(_GetAttribute(object, L"count"), L"3");
  XmlNode text = xml.GetDocument().CreateTextNode(L"t");
  EXPECT_FALSE(SetAttribute(text, L"a", L"v"));
  EXPECT_EQ(_GetAttribute(XmlNode(), L"a"), L"");

  EXPECT_EQ(GetName(object), L"Object");
  EXPECT_TRUE(HasChildren(object));
  EXPECT_EQ(GetChildren(object).Length(), 1);
  XmlNode created = CreateNode(object, L"Object", L"", L"");
  EXPECT_EQ(created.NodeName(), L"Object");
  EXPECT_TRUE(created.ParentNode().IsNull());
  EXPECT_TRUE(CreateNode(object, L"bad name", L"", L"").IsNull());
}

TEST(SorvaneXsl, TransformsIntoAFileAndReportsEveryFailure) {
  TempFolder dir;
  WriteBytes(dir.File("t.xsl"),
             "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
             "<xsl:output method='text'/><xsl:param name='p'/>"
             "<xsl:template match='/'><xsl:value-of select='$p'/>:<xsl:value-of select='/r/@v'/></xsl:template>"
             "</xsl:stylesheet>");
  WriteBytes(dir.File("plain.xml"), "<r/>");
  CXml source(XmlDiagnostics::kTrace);
  ASSERT_TRUE(source.LoadXml(L"<r v='1'/>"));
  CXsl xsl(XmlDiagnostics::kTrace);
  EXPECT_FALSE(xsl.Transform(source, Utf8ToWide(dir.File("out.txt"))));
  EXPECT_FALSE(xsl.AddParameter(L"p", L"x"));
  EXPECT_FALSE(xsl.Open(Utf8ToWide(dir.File("plain.xml"))));
  ASSERT_TRUE(xsl.Open(Utf8ToWide(dir.File("t.xsl"))));
  ASSERT_TRUE(xsl.AddParameter(L"p", L"x"));
  ASSERT_TRUE(xsl.Transform(source, Utf8ToWide(dir.File("out.txt"))));
  EXPECT_EQ(ReadBytes(dir.File("out.txt")), "x:1");
  // A folder that does not exist: nothing is written, and that is a failure.
  EXPECT_FALSE(xsl.Transform(source, Utf8ToWide(dir.File("missing/out.txt"))));
}

namespace {

// The diagnostic lines go to standard error once VL_XML_TRACE is set, which is read once:
// set it before any test runs.
const bool kTraceOn = setenv("VL_XML_TRACE", "1", 1) == 0;

}  // namespace

// The package links the common library (its configuration store and DOM functions, silent)
// beside its own helpers (tracing): one set of XML classes serves both in one process.
TEST(SorvaneXml, LinksBesideTheCommonLibraryAndOnlyItsOwnHelpersTrace) {
  ASSERT_TRUE(kTraceOn);
  TempFolder dir;
  std::filesystem::create_directory(dir.File("log"));
  CLog::SetFolder(dir.File("log"));
  WriteBytes(dir.File("Config.xml"), "<root><RC language='en'/></root>");
  CConfig config(Utf8ToWide(dir.File("Config.xml")));
  std::wstring language;
  ASSERT_TRUE(config.GetLanguage(language));
  EXPECT_EQ(language, L"en");

  CXml common;
  ASSERT_TRUE(common.LoadXml(L"<Object>text</Object>"));
  XmlNode text = common.GetRoot()->GetDomNode().FirstChild();
  testing::internal::CaptureStderr();
  EXPECT_FALSE(SetNodeAttribute(text, L"micclass", L"WebEdit"));
  EXPECT_TRUE(CreateElementNode(text, L"bad name", L"", L"").IsNull());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  testing::internal::CaptureStderr();
  EXPECT_FALSE(SetAttribute(text, L"micclass", L"WebEdit"));
  EXPECT_TRUE(CreateNode(text, L"bad name", L"", L"").IsNull());
  EXPECT_EQ(GetAttribute(XmlNode(), L"BgImage", L"d"), L"d");  // no node: no line
  EXPECT_FALSE(CXsl(XmlDiagnostics::kTrace).Transform(common, Utf8ToWide(dir.File("out.txt"))));
  std::string written = testing::internal::GetCapturedStderr();
  EXPECT_EQ(written.rfind("CXmlNode::_SetAttribute failed:", 0), 0u) << written;
  EXPECT_NE(written.find("\nCXml::CreateNode( bad name, , ) failed:"), std::string::npos) << written;
  EXPECT_NE(written.find("\nCXsl::Transform failed:"), std::string::npos) << written;
  EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 3) << written;
  CLog::SetFolder("");
}
