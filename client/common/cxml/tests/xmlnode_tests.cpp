#include <gtest/gtest.h>

#include "client/common/cxml/tests/xml_fixture.h"

using NodeTest = XmlFixture<XmlDiagnostics::kSilent>;

TEST_F(NodeTest, AttributeGettersFallBackToTheDefaultAndNeverWrite) {
  CXmlNodePtr r = Load(L"<r e='' abc='abc' n=' 12x' t='true' one='1' zero='0' f='2.5' big='-1'/>");
  const std::wstring before = r->GetOuterXml();
  EXPECT_EQ(r->GetAttribute(L"missing", L"x"), L"x");
  EXPECT_EQ(r->GetAttribute(L"e", L"x"), L"x");
  EXPECT_EQ(r->GetAttribute(L"missing"), L"");
  EXPECT_EQ(r->GetAttribute(L"abc", L"x"), L"abc");
  EXPECT_EQ(r->GetAttributeInt(L"missing", 5), 5);
  EXPECT_EQ(r->GetAttributeInt(L"abc", 5), 0);
  EXPECT_EQ(r->GetAttributeInt(L"n", 5), 12);
  EXPECT_EQ(r->GetAttributeLong(L"n", 5), 12);
  EXPECT_EQ(r->GetAttributeInt64(L"missing", -9000000000LL), -9000000000LL);
  EXPECT_FLOAT_EQ(r->GetAttributeFloat(L"missing", 0.0000001f), 0.0f);  // the default passes through "%f"
  EXPECT_FLOAT_EQ(r->GetAttributeFloat(L"missing", 0.1f), 0.1f);
  EXPECT_DOUBLE_EQ(r->GetAttributeDouble(L"f", 1), 2.5);
  EXPECT_EQ(r->GetAttributeDword(L"big", 0), 0xFFFFFFFFu);
  EXPECT_EQ(r->GetAttributeULong(L"missing", 7), 7u);
  EXPECT_TRUE(r->GetAttributeBool(L"one", false));
  EXPECT_FALSE(r->GetAttributeBool(L"zero", true));
  EXPECT_TRUE(r->GetAttributeBool(L"t", true));  // "true" is no flag
  EXPECT_FALSE(r->GetAttributeBool(L"t", false));
  EXPECT_TRUE(r->GetAttributeBool(L"missing", true));
  EXPECT_EQ(r->GetOuterXml(), before);
}

TEST_F(NodeTest, ValueGettersWriteTheDefaultIntoAnEmptyNode) {
  CXmlNodePtr r = Load(L"<r><i/><b>true</b><y>yes</y><z>0</z><s/><t/><f/><d/><u/><n>abc</n></r>");
  EXPECT_EQ(r->GetChild(L"i", FALSE)->GetValueInt(7), 7);
  EXPECT_EQ(r->GetChild(L"b", FALSE)->GetValueBool(true), true);
  EXPECT_EQ(r->GetChild(L"y", FALSE)->GetValueBool(false), false);
  EXPECT_EQ(r->GetChild(L"z", FALSE)->GetValueBool(true), false);
  EXPECT_EQ(r->GetChild(L"s", FALSE)->GetValue(L"dflt"), L"dflt");
  EXPECT_EQ(r->GetChild(L"t", FALSE)->GetValue(), L"");
  EXPECT_FLOAT_EQ(r->GetChild(L"f", FALSE)->GetValueFloat(1.25f), 1.25f);
  EXPECT_DOUBLE_EQ(r->GetChild(L"d", FALSE)->GetValueDouble(1.5), 1.5);
  EXPECT_EQ(r->GetChild(L"u", FALSE)->GetValueDword(4000000000u), 4000000000u);
  EXPECT_EQ(r->GetChild(L"n", FALSE)->GetValueInt(7), 0);  // converted, not replaced
  EXPECT_EQ(r->GetOuterXml(),
            L"<r><i>7</i><b>1</b><y>0</y><z>0</z><s>dflt</s><t/><f>1.250000</f><d>1.500000e+00</d>"
            L"<u>4000000000</u><n>abc</n></r>");
}

TEST_F(NodeTest, SettersWriteTheirFormats) {
  CXmlNodePtr r = Load(L"<r><v>a<c/>b</v></r>");
  CXmlNodePtr v = r->GetChild(L"v", FALSE);
  EXPECT_TRUE(v->SetValue(L"only"));
  EXPECT_EQ(v->GetOuterXml(), L"<v>only</v>");
  EXPECT_TRUE(v->SetValueInt64(-9000000000LL));
  EXPECT_EQ(v->GetValue(), L"-9000000000");
  EXPECT_TRUE(r->SetAttributeBool(L"b", true));
  EXPECT_TRUE(r->SetAttributeFloat(L"f", 1.5f));
  EXPECT_TRUE(r->SetAttributeDouble(L"d", 1.5));
  EXPECT_TRUE(r->SetAttributeInt(L"i", -3));
  EXPECT_TRUE(r->SetAttributeDword(L"u", 4000000000u));
  EXPECT_TRUE(r->SetAttribute(L"i", L"again"));
  EXPECT_TRUE(r->SetAttribute(L"a", L"v", L"p", L"urn:p"));
  EXPECT_EQ(r->GetAttribute(L"p:a"), L"v");
  EXPECT_EQ(r->GetNode().GetAttributeNode(L"p:a").NamespaceURI(), L"urn:p");
  EXPECT_EQ(r->GetOuterXml(),
            L"<r xmlns:p=\"urn:p\" b=\"1\" f=\"1.500000\" d=\"1.500000e+00\" i=\"again\" u=\"4000000000\" "
            L"p:a=\"v\"><v>-9000000000</v></r>");
  CXmlNodePtr text = std::make_shared<CXmlNode>(v->GetNode().FirstChild());
  EXPECT_FALSE(text->SetAttribute(L"a", L"v"));
  std::wstring value = L"untouched";
  EXPECT_FALSE(text->_GetAttribute(L"a", &value));
  EXPECT_EQ(value, L"untouched");
  EXPECT_TRUE(r->_GetAttribute(L"none", &value));
  EXPECT_EQ(value, L"");
}

TEST_F(NodeTest, ChildrenByLocalNameCreatedOnDemand) {
  CXmlNodePtr r = Load(L"<r xmlns:p='urn:p'><p:item/><x/></r>");
  EXPECT_EQ(r->GetChild(L"item", FALSE)->GetName(), L"p:item");
  EXPECT_TRUE(r->GetChild(L"new", FALSE)->IsNull());
  CXmlNodePtr created = r->GetChild(L"new", TRUE);
  EXPECT_EQ(r->GetOuterXml(), L"<r xmlns:p=\"urn:p\"><p:item/><x/><new/></r>");
  EXPECT_EQ(r->GetChild(L"new", TRUE)->GetNode(), created->GetNode());
  EXPECT_TRUE(r->GetChild(L"it's", TRUE)->IsNull());
  EXPECT_EQ(r->NewChild(L"x")->GetOuterXml(), L"<x/>");
  EXPECT_EQ(r->GetChildren()->GetCount(), 4);
}

TEST_F(NodeTest, DetachAttachRemoveAndParents) {
  CXmlNodePtr r = Load(L"<r><a>t<b/><!--c--></a><d/></r>");
  CXmlNodePtr a = r->GetChild(L"a", FALSE), d = r->GetChild(L"d", FALSE);
  EXPECT_EQ(r->GetParent()->GetName(), L"#document");
  CXmlNodePtr b = a->GetChild(L"b", FALSE);
  b->Detach();
  EXPECT_TRUE(b->GetParent()->IsNull());
  EXPECT_EQ(&b->Detach(), b.get());  // without a parent: nothing changes
  d->AttachChild(b);
  EXPECT_EQ(b->GetParent()->GetName(), L"d");
  EXPECT_TRUE(a->Remove());
  EXPECT_FALSE(a->HasChildren());
  EXPECT_EQ(r->GetOuterXml(), L"<r><a/><d><b/></d></r>");
  EXPECT_TRUE(r->RemoveAttribute(L"missing"));
  EXPECT_EQ(r->GetChildren()->GetItem(L"d")->GetName(), L"d");
}

TEST_F(NodeTest, InnerXml) {
  CXmlNodePtr r = Load(L"<r><a>x</a><b><e/></b><c/><d k='1'><e/><f>y</f></d></r>");
  struct Row {
    const wchar_t* child;
    const wchar_t* inner;
  } rows[] = {{L"a", L"x"}, {L"b", L"<e/>"}, {L"c", L"<c/>"}, {L"d", L"<e/><f>y</f>"}};
  for (const Row& row : rows) EXPECT_EQ(r->GetChild(row.child, FALSE)->GetInnerXml(), row.inner);
  EXPECT_EQ(std::make_shared<CXmlNode>()->GetInnerXml(), L"");
}

TEST_F(NodeTest, NullNodeGivesFailureResultsAndDefaults) {
  CXmlNode n;
  std::wstring text = L"kept";
  EXPECT_TRUE(n.IsNull());
  EXPECT_EQ(n.GetName(), L"");
  EXPECT_TRUE(n.GetChild(L"a", TRUE)->IsNull());
  EXPECT_TRUE(n.NewChild(L"a")->IsNull());
  EXPECT_EQ(n.GetChildren()->GetCount(), -1);
  EXPECT_FALSE(n.HasChildren());
  EXPECT_TRUE(n.GetParent()->IsNull());
  EXPECT_FALSE(n.Remove());
  EXPECT_FALSE(n.RemoveAttribute(L"a"));
  EXPECT_TRUE(n.SelectSingleNode(L"a")->IsNull());
  EXPECT_EQ(n.SelectNodes(L"a")->GetCount(), -1);
  EXPECT_EQ(n.GetOuterXml(), L"");
  EXPECT_FALSE(n._GetValue(&text));
  EXPECT_FALSE(n._GetAttribute(L"a", &text));
  EXPECT_EQ(text, L"kept");
  EXPECT_FALSE(n.SetValue(L"v"));
  EXPECT_FALSE(n.SetAttribute(L"a", L"v"));
  EXPECT_EQ(n.GetValue(L"d"), L"d");
  EXPECT_EQ(n.GetValueInt(3), 3);
  EXPECT_TRUE(n.GetValueBool(true));
  EXPECT_EQ(n.GetAttribute(L"a", L"d"), L"d");
  EXPECT_EQ(n.GetAttributeInt(L"a", 4), 4);
  n.AttachChild(CXmlNode());
  n.Detach();
}

TEST_F(NodeTest, ListsCountItemsAndNames) {
  CXmlNodePtr r = Load(L"<r><item k='1'/><Item/><item k='2'/></r>");
  CXmlNodesPtr children = r->GetChildren();
  EXPECT_EQ(children->GetCount(), 3);
  EXPECT_EQ(children->GetItem(L"item")->GetAttribute(L"k"), L"1");
  EXPECT_EQ((*children)[L"Item"]->GetAttribute(L"k", L"none"), L"none");
  EXPECT_TRUE(children->GetItem(L"ITEM")->IsNull());
  EXPECT_TRUE(children->GetItem(3)->IsNull());
  EXPECT_TRUE(children->GetItem(-1)->IsNull());
  EXPECT_EQ((*children)[2]->GetAttribute(L"k"), L"2");
  CXmlNodesPtr invalid = r->SelectNodes(L"item[");
  EXPECT_EQ(invalid->GetCount(), -1);
  EXPECT_TRUE(invalid->GetItem(0)->IsNull());
  EXPECT_EQ(r->SelectNodes(L"none")->GetCount(), 0);
  // Child lists are live.
  r->NewChild(L"more");
  EXPECT_EQ(children->GetCount(), 4);
}
