#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "client/common/cxml/xml.h"
#include "client/common/log/log.h"
#include "platform/base/wide.h"
#include "platform/xml/tests/test_files.h"

namespace {

struct XmlTest : ::testing::Test {
  TempFolder dir;
  std::wstring File(const std::string& name) const { return Utf8ToWide(dir.File(name)); }
};

}  // namespace

TEST_F(XmlTest, OpenKeepsTheOldDocumentForAMissingFileAndEmptiesItForADamagedOne) {
  WriteBytes(dir.File("good.xml"), "<r><a/></r>");
  WriteBytes(dir.File("bad.xml"), "this is not xml");
  CXml xml;
  ASSERT_TRUE(xml.Open(File("good.xml")));
  xml.AddNamespace(L"p", L"urn:p");
  EXPECT_FALSE(xml.Open(File("missing.xml")));
  EXPECT_EQ(xml.GetPath(), File("good.xml"));
  EXPECT_EQ(xml.SelectSingleNode(L"a")->GetName(), L"a");
  EXPECT_EQ(xml.GetDocument().SelectionNamespaces(), L"xmlns:p='urn:p' ");

  EXPECT_FALSE(xml.Open(File("bad.xml")));
  EXPECT_EQ(xml.GetPath(), File("bad.xml"));
  EXPECT_TRUE(xml.GetRoot()->IsNull());
  EXPECT_EQ(xml.GetXml(), L"");
  EXPECT_FALSE(CXml::IsFileExist(File("missing.xml")));
  EXPECT_FALSE(CXml::IsFileExist(Utf8ToWide(dir.Path())));
}

TEST_F(XmlTest, CreateMakesADeclarationAndARootElement) {
  CXml xml;
  ASSERT_TRUE(xml.Create(L"Root"));
  EXPECT_EQ(xml.GetXml(), L"<?xml version=\"1.0\"?>\n<Root/>\n");
  EXPECT_EQ(xml.GetPath(), L"");
  EXPECT_EQ(xml.GetVersion(), 60);
  ASSERT_TRUE(xml.Create(L"a", L"p", L"urn:u"));
  EXPECT_EQ(xml.GetRoot()->GetName(), L"p:a");
  EXPECT_EQ(xml.GetRoot()->GetNode().NamespaceURI(), L"urn:u");
  CXmlNodePtr n = xml.CreateNode(L"a", L"p", L"urn:u");
  EXPECT_EQ(n->GetName(), L"p:a");
  EXPECT_TRUE(n->GetParent()->IsNull());
  EXPECT_EQ(xml.CreateNode(L"b")->GetName(), L"b");
  EXPECT_FALSE(xml.Create(L"bad name"));
}

TEST_F(XmlTest, NamespacesAreListedInPrefixOrderAndReplaced) {
  CXml xml;
  ASSERT_TRUE(xml.LoadXml(L"<r xmlns:x='u1' xmlns:y='u2'><x:i/><y:i/></r>"));
  xml.AddNamespace(L"b", L"u2");
  xml.AddNamespace(L"a", L"u1");
  EXPECT_EQ(xml.GetDocument().SelectionNamespaces(), L"xmlns:a='u1' xmlns:b='u2' ");
  EXPECT_EQ(xml.SelectSingleNode(L"b:i")->GetName(), L"y:i");
  xml.AddNamespace(L"a", L"u3");
  EXPECT_EQ(xml.GetDocument().SelectionNamespaces(), L"xmlns:a='u3' xmlns:b='u2' ");
  EXPECT_TRUE(xml.SelectSingleNode(L"a:i")->IsNull());
  ASSERT_TRUE(xml.LoadXml(L"<r/>"));  // a new document forgets them
  EXPECT_EQ(xml.GetDocument().SelectionNamespaces(), L"");
}

TEST_F(XmlTest, QueriesStartAtTheRootElement) {
  CXml xml;
  ASSERT_TRUE(xml.LoadXml(L"<root><URL><INTERF_URL url='u'/></URL></root>"));
  EXPECT_EQ(xml.SelectSingleNode(L"//root/URL/INTERF_URL")->GetAttribute(L"url"), L"u");
  EXPECT_EQ(xml.SelectSingleNode(L"URL/INTERF_URL")->GetAttribute(L"url"), L"u");
  EXPECT_TRUE(xml.SelectSingleNode(L"//nothing")->IsNull());
  EXPECT_TRUE(xml.SelectSingleNode(L"//[")->IsNull());
  EXPECT_EQ(xml.SelectNodes(L"//[")->GetCount(), -1);
}

TEST_F(XmlTest, EveryOperationWithoutADocumentFails) {
  CXml xml;
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_FALSE(xml.Save(File("x.xml").c_str()));
    EXPECT_FALSE(xml.SaveWithFormatted(File("x.xml").c_str()));
    EXPECT_EQ(xml.GetXml(), L"");
    EXPECT_TRUE(xml.GetRoot()->IsNull());
    EXPECT_TRUE(xml.SelectSingleNode(L"a")->IsNull());
    EXPECT_EQ(xml.SelectNodes(L"a")->GetCount(), -1);
    EXPECT_TRUE(xml.CreateNode(L"a")->IsNull());
    xml.AddNamespace(L"p", L"u");
    EXPECT_EQ(xml.GetVersion(), 0);
    ASSERT_TRUE(xml.LoadXml(L"<r/>"));
    xml.Close();
  }
  EXPECT_FALSE(std::filesystem::exists(dir.File("x.xml")));
}

TEST_F(XmlTest, SaveRemembersThePathAndFormattedSaveReplacesTheFile) {
  CXml xml;
  ASSERT_TRUE(xml.Create(L"Root"));
  EXPECT_FALSE(xml.Save());  // no path yet
  xml.GetRoot()->NewChild(L"item")->SetAttribute(L"name", L"中文");
  ASSERT_TRUE(xml.Save(File("a.xml").c_str()));
  xml.GetRoot()->NewChild(L"second");
  ASSERT_TRUE(xml.Save());
  EXPECT_EQ(ReadBytes(dir.File("a.xml")),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root><item name=\"中文\"/><second/></Root>\n");

  WriteBytes(dir.File("b.xml"), std::string(5000, ' '));
  ASSERT_TRUE(xml.SaveWithFormatted(File("b.xml").c_str(), L"UTF-8"));
  EXPECT_EQ(xml.GetPath(), File("b.xml"));
  EXPECT_EQ(ReadBytes(dir.File("b.xml")),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root>\n  <item name=\"中文\"/>\n  <second/>\n</Root>\n");
}

TEST_F(XmlTest, RefusedEncodingLeavesTheFileAndIsLogged) {
  std::string logs = dir.File("log");
  std::filesystem::create_directory(logs);
  CLog::SetFolder(logs);
  setenv("VANTREL_LOG_LEVEL", "ERROR", 1);
  WriteBytes(dir.File("c.xml"), "old");
  CXml xml;
  ASSERT_TRUE(xml.Create(L"Root"));
  EXPECT_FALSE(xml.SaveWithFormatted(File("c.xml").c_str(), L"no-such-encoding"));
  EXPECT_EQ(ReadBytes(dir.File("c.xml")), "old");
  std::string logged;
  for (auto& f : std::filesystem::directory_iterator(logs)) logged += ReadBytes(f.path().string());
  EXPECT_NE(logged.find("CXml::SaveWithFormatted( " + dir.File("c.xml") + " ) failed:"), std::string::npos) << logged;
  unsetenv("VANTREL_LOG_LEVEL");
  CLog::SetFolder("");
}

TEST_F(XmlTest, Base64DecodeReportsTheLengthAndNeverOverrunsTheBuffer) {
  CXml xml;
  EXPECT_EQ(xml.Base64Encode(reinterpret_cast<const BYTE*>("abcd"), 4), L"YWJjZA==");
  EXPECT_EQ(xml.Base64Encode(nullptr, 0), L"");
  LONG length = 99;
  ASSERT_TRUE(xml.Base64Decode(L"YWJjZA==", nullptr, &length));
  EXPECT_EQ(length, 4);
  BYTE small[3] = {7, 7, 7};
  length = 3;
  EXPECT_FALSE(xml.Base64Decode(L"YWJjZA==", small, &length));
  EXPECT_EQ(length, 4);
  EXPECT_EQ(small[0], 7);
  BYTE exact[4];
  ASSERT_TRUE(xml.Base64Decode(L"YWJjZA==", exact, &length));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(exact), 4), "abcd");
  ASSERT_TRUE(xml.Base64Decode(L"", nullptr, &length));
  EXPECT_EQ(length, 0);
  EXPECT_FALSE(xml.Base64Decode(L"!!", nullptr, &length));
}

TEST_F(XmlTest, NodesStayUsableAfterClose) {
  CXmlNodePtr item;
  CXmlNodesPtr list;
  {
    CXml xml;
    ASSERT_TRUE(xml.LoadXml(L"<r><item k='1'/><item k='2'/></r>"));
    item = xml.SelectSingleNode(L"item");
    list = xml.SelectNodes(L"item");
    xml.Close();
  }
  EXPECT_EQ(item->GetAttribute(L"k"), L"1");
  EXPECT_EQ(list->GetItem(1)->GetAttribute(L"k"), L"2");
  EXPECT_EQ(item->GetParent()->GetOuterXml(), L"<r><item k=\"1\"/><item k=\"2\"/></r>");
}

TEST_F(XmlTest, StylesheetTransformsADocumentIntoAFile) {
  WriteBytes(dir.File("t.xsl"),
             "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
             "<xsl:output method='text' encoding='UTF-8'/><xsl:param name='sep'/>"
             "<xsl:template match='/'><xsl:for-each select='//item'><xsl:value-of select='@name'/>"
             "<xsl:value-of select='$sep'/></xsl:for-each></xsl:template></xsl:stylesheet>");
  CXml xml;
  ASSERT_TRUE(xml.LoadXml(L"<r><item name='甲'/><item name='乙'/></r>"));
  CXsl xsl;
  EXPECT_FALSE(xsl.Transform(xml, File("out.txt")));  // no stylesheet yet
  EXPECT_FALSE(xsl.Open(File("missing.xsl")));
  ASSERT_TRUE(xsl.Open(File("t.xsl")));
  ASSERT_TRUE(xsl.AddParameter(L"sep", L";"));
  ASSERT_TRUE(xsl.Transform(xml, File("out.txt")));
  EXPECT_EQ(ReadBytes(dir.File("out.txt")), "甲;乙;");
  EXPECT_FALSE(xsl.Transform(xml, File("no/folder/out.txt")));
  CXml empty;
  EXPECT_FALSE(xsl.Transform(empty, File("out2.txt")));
}
