#include <gtest/gtest.h>

#include "platform/base/wide.h"
#include "platform/xml/tests/test_files.h"
#include "rpa/common/cxml/xml.h"
#include "rpa/web/sorvane/xml/xmldomcommon.h"
#include "rpa/web/sorvane/xml/xsl.h"

TEST(SorvaneDom, AttributesOfObjectNodes) {
  CXml xml;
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
  CXml source;
  ASSERT_TRUE(source.LoadXml(L"<r v='1'/>"));
  CXsl xsl;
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
