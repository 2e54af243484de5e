#include <gtest/gtest.h>

#include "client/common/cxml/xmldomcommon.h"
#include "client/common/cxml/xmlwrapper.h"

namespace {

XmlDocument Parse(const std::wstring& text) {
  XmlDocument doc;
  EXPECT_EQ(XmlDocument::LoadXml(text, &doc), S_OK);
  return doc;
}

}  // namespace

TEST(DomFunctions, AttributesByName) {
  XmlDocument doc = Parse(L"<o e='' n=' 7' p='12px' a='abc' t='1' f='0' w='true'/>");
  XmlNode o = doc.DocumentElement();
  EXPECT_TRUE(SetNodeAttribute(o, L"micclass", L"WebEdit"));
  EXPECT_TRUE(SetNodeAttribute(o, L"micclass", L"WebButton"));
  EXPECT_TRUE(SetNodeAttribute(o, L"a", L"v", L"p", L"urn:p"));
  EXPECT_TRUE(SetNodeAttribute(o, L"count", 42));
  EXPECT_EQ(ReadNodeAttribute(o, L"micclass"), L"WebButton");
  EXPECT_EQ(ReadNodeAttribute(o, L"count"), L"42");
  EXPECT_EQ(o.GetAttributeNode(L"p:a").NamespaceURI(), L"urn:p");
  EXPECT_FALSE(SetNodeAttribute(XmlNode(), L"a", L"v"));
  EXPECT_FALSE(SetNodeAttribute(doc.CreateTextNode(L"t"), L"a", L"v"));

  EXPECT_EQ(GetNodeAttribute(o, L"missing"), L"");
  EXPECT_EQ(GetNodeAttribute(o, L"missing", L"x"), L"x");
  EXPECT_EQ(GetNodeAttribute(o, L"e", L"x"), L"x");
  EXPECT_EQ(GetNodeAttribute(o, L"a", L"x"), L"abc");
  EXPECT_EQ(GetNodeAttributeInt(o, L"missing", 5), 5);
  EXPECT_EQ(GetNodeAttributeInt(o, L"n", 5), 7);
  EXPECT_EQ(GetNodeAttributeInt(o, L"p", 5), 12);
  EXPECT_EQ(GetNodeAttributeInt(o, L"a", 5), 0);
  EXPECT_TRUE(GetNodeAttributeBool(o, L"t", false));
  EXPECT_FALSE(GetNodeAttributeBool(o, L"f", true));
  EXPECT_TRUE(GetNodeAttributeBool(o, L"w", true));
  EXPECT_FALSE(GetNodeAttributeBool(o, L"e", false));

  XmlNode created = CreateElementNode(o, L"a", L"q", L"urn:q");
  EXPECT_EQ(created.NodeName(), L"q:a");
  EXPECT_TRUE(created.ParentNode().IsNull());
  EXPECT_TRUE(CreateElementNode(XmlNode(), L"a", L"", L"").IsNull());
  EXPECT_FALSE(HasChildNodes(o));
  EXPECT_EQ(GetChildNodes(o).Length(), 0);
  EXPECT_EQ(GetNodeName(o), L"o");
}

TEST(NodeWrapper, InsertionsByIndexAndReference) {
  XmlDocument doc = Parse(L"<r><a/><b/></r>");
  CXmlNodeWrapper r(doc.DocumentElement());
  XmlNode a = r.GetChildAt(0);
  XmlNode copy = r.InsertCopyAt(0, a);
  EXPECT_NE(copy, a);
  r.InsertCopyAt(99, a);  // beyond the end: appended
  EXPECT_EQ(r.GetNodeXml(), L"<r><a/><a/><b/><a/></r>");
  XmlNode b = r.GetChildAt(2);
  EXPECT_EQ(r.InsertNodeAfter(r.GetChildAt(3), b), b);  // moves to the end
  EXPECT_EQ(r.InsertElementAt(0, L"first").NodeName(), L"first");
  r.InsertElementBefore(b, L"beforeB");
  r.InsertElementAfter(b, L"last");
  EXPECT_EQ(r.GetNodeXml(), L"<r><first/><a/><a/><a/><beforeB/><b/><last/></r>");
  EXPECT_EQ(r.RemoveChildNode(b), b);
  r.ReplaceChildNode(r.GetChildAt(0), b);
  EXPECT_EQ(r.GetNodeXml(), L"<r><b/><a/><a/><a/><beforeB/><last/></r>");
  EXPECT_EQ(r.GetChildCount(), 6);
  EXPECT_TRUE(r.GetChildAt(6).IsNull());
  EXPECT_TRUE(r.InsertCopyAt(0, XmlNode()).IsNull());
}

TEST(NodeWrapper, RemoveMatchingRemovesEveryMatch) {
  XmlDocument doc = Parse(L"<r><i/><i/><i/><i/><k><i/></k></r>");
  CXmlNodeWrapper r(doc.DocumentElement());
  r.RemoveMatching(L"//i");
  EXPECT_EQ(r.GetNodeXml(), L"<r><k/></r>");
  r.RemoveMatching(L"[");  // an expression that fails removes nothing
  EXPECT_EQ(r.GetNodeXml(), L"<r><k/></r>");
}

TEST(NodeWrapper, AttributesAndTexts) {
  XmlDocument doc = Parse(L"<r id='1'>t</r>");
  CXmlNodeWrapper r(doc.DocumentElement());
  r.SetAttributeText(L"b", true);
  r.SetAttributeText(L"c", false);
  r.SetAttributeText(L"d", 1.5);
  r.SetAttributeText(L"f", 2.25f);
  r.SetAttributeText(L"l", static_cast<LONG>(-7));
  r.SetAttributeText(L"s", static_cast<SHORT>(3));
  r.SetAttributeText(L"w", L"text");
  EXPECT_EQ(r.GetAttributeCount(), 8);
  EXPECT_EQ(r.GetAttributeNameAt(1), L"b");
  EXPECT_EQ(r.GetAttributeTextAt(1), L"True");
  EXPECT_EQ(r.GetAttributeTextAt(8), L"");
  EXPECT_EQ(r.GetAttributeText(L"d"), L"1.500000");
  EXPECT_EQ(r.GetAttributeText(L"f"), L"2.250000");
  EXPECT_TRUE(r.HasAttributeNamed(L"id"));
  EXPECT_FALSE(r.HasAttributeNamed(L"ID"));
  EXPECT_EQ(r.GetNodeText(), L"t");
  r.SetNodeText(L"u");
  EXPECT_EQ(r.GetNodeText(), L"u");
  EXPECT_EQ(r.GetBaseName(), L"r");
  EXPECT_EQ(r.GetNodeTypeName(), L"element");
  EXPECT_EQ(r.SelectSingle(L"@id").Text(), L"1");
  EXPECT_EQ(r.FindFirst(L"@id"), r.SelectSingle(L"@id"));
  EXPECT_EQ(r.SelectAll(L"@*").Length(), 8);
  CXmlNodeWrapper text(r.PeekNode().FirstChild());
  EXPECT_EQ(text.GetAttributeCount(), 0);
  EXPECT_EQ(text.GetAttributeNameAt(0), L"");
}

TEST(NodeWrapper, EmptyWrapperGivesNothing) {
  CXmlNodeWrapper w;
  EXPECT_FALSE(w.HasNode());
  EXPECT_TRUE(w.GetParentNode().IsNull());
  EXPECT_TRUE(w.GetOwnerDocument().IsNull());
  EXPECT_EQ(w.GetChildCount(), 0);
  EXPECT_FALSE(w.GetChildList().HasList());
  EXPECT_TRUE(w.InsertElementAt(0, L"a").IsNull());
  EXPECT_EQ(w.GetAttributeText(L"a"), L"");
  EXPECT_EQ(w.GetNodeXml(), L"");
  w.SetAttributeText(L"a", L"b");
  w.RemoveMatching(L"//a");
  XmlDocument doc = Parse(L"<r/>");
  w.SetNode(doc.DocumentElement());
  EXPECT_TRUE(w.HasNode());
  EXPECT_EQ(w.DetachNode().NodeName(), L"r");
  EXPECT_FALSE(w.HasNode());
}

TEST(DocumentWrapper, LoadsSavesAndClones) {
  CXmlDocumentWrapper w;
  ASSERT_TRUE(w.HasDocument());
  EXPECT_TRUE(w.LoadText(L"<r><a/></r>"));
  EXPECT_EQ(w.GetRootElement().NodeName(), L"r");
  XmlDocument clone = w.CloneDocument();
  clone.DocumentElement().RemoveChild(clone.DocumentElement().FirstChild());
  EXPECT_EQ(w.GetDocumentXml(), L"<r><a/></r>\n");
  EXPECT_FALSE(w.SaveFile(L""));  // parsed from text: no URL to save to
  EXPECT_FALSE(w.LoadText(L"<broken"));
  EXPECT_TRUE(w.GetRootElement().IsNull());
  EXPECT_FALSE(w.LoadFile(L"http://127.0.0.1:1/x.xml"));
  XmlDocument detached = w.DetachDocument();
  EXPECT_FALSE(w.HasDocument());
  EXPECT_FALSE(w.LoadText(L"<r/>"));
}

TEST(NodeListWrapper, IteratesAndCopiesIntoADocument) {
  XmlDocument doc = Parse(L"<r><a k='1'/><b/></r>");
  CXmlNodeListWrapper list(doc.DocumentElement().ChildNodes());
  EXPECT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.NextItem().NodeName(), L"a");
  EXPECT_EQ(list.NextItem().NodeName(), L"b");
  EXPECT_TRUE(list.NextItem().IsNull());
  list.ResetCursor();
  EXPECT_EQ(list.NextItem().NodeName(), L"a");
  EXPECT_EQ(list.ToDocument().Xml(), L"<NodeList><a k=\"1\"/><b/></NodeList>\n");
  EXPECT_EQ(doc.Xml(), L"<r><a k=\"1\"/><b/></r>\n");  // copies, not moves
  CXmlNodeListWrapper empty(doc.DocumentElement().SelectNodes(L"none"));
  EXPECT_EQ(empty.ToDocument().Xml(), L"<NodeList/>\n");
  EXPECT_TRUE(CXmlNodeListWrapper().ToDocument().IsNull());
}
