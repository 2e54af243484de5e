#include <gtest/gtest.h>

#include <filesystem>

#include "platform/xml/tests/test_files.h"
#include "platform/xml/xml_dom.h"

namespace {

XmlDocument Parse(const std::wstring& text) {
  XmlDocument doc;
  EXPECT_EQ(XmlDocument::LoadXml(text, &doc), S_OK) << std::string(text.begin(), text.end());
  return doc;
}

std::wstring Names(const XmlNodeList& list) {
  std::wstring out;
  for (long i = 0; i < list.Length(); ++i) out += (i ? L"," : L"") + list.Item(i).NodeName();
  return out;
}

}  // namespace

TEST(XmlParse, DropsBlankTextBetweenElementsButKeepsPreservedAndMixedText) {
  XmlDocument doc = Parse(L"<r>\n  <a> x </a>\n  <b xml:space='preserve'>  <c/>  </b>\n  <d>t <e/> u</d>\n</r>");
  XmlNode root = doc.DocumentElement();
  EXPECT_EQ(Names(root.ChildNodes()), L"a,b,d");
  EXPECT_EQ(root.FirstChild().Text(), L" x ");
  EXPECT_EQ(root.SelectSingleNode(L"b").ChildCount(), 3);
  EXPECT_EQ(root.SelectSingleNode(L"d").ChildCount(), 3);
  EXPECT_EQ(root.Xml(), L"<r><a> x </a><b xml:space=\"preserve\">  <c/>  </b><d>t <e/> u</d></r>");
}

TEST(XmlParse, TextKeepsOrDropsTheDeclarationAsTheSourceHadIt) {
  EXPECT_EQ(Parse(L"<a>中文</a>").Xml(), L"<a>中文</a>\n");
  // The text is already decoded: the declared encoding is neither applied nor repeated.
  EXPECT_EQ(Parse(L"<?xml version=\"1.0\" encoding=\"GB2312\"?><a>中文</a>").Xml(),
            L"<?xml version=\"1.0\"?>\n<a>中文</a>\n");
}

TEST(XmlParse, RejectsTextThatIsNotWellFormed) {
  for (const wchar_t* bad : {L"", L"<a>", L"<a></b>", L"text", L"<a/><b/>", L"<a x='1' x='2'/>"}) {
    XmlDocument doc;
    EXPECT_EQ(XmlDocument::LoadXml(bad, &doc), E_FAIL) << std::wstring(bad).size();
    EXPECT_TRUE(doc.IsNull());
  }
}

TEST(XmlParse, LoadsFilesInTheirDeclaredEncoding) {
  TempFolder dir;
  // "中文" in GB2312 is D6 D0 CE C4.
  WriteBytes(dir.File("gbk.xml"), "<?xml version=\"1.0\" encoding=\"GB2312\"?><a v=\"\xD6\xD0\">\xCE\xC4</a>");
  XmlDocument doc;
  ASSERT_EQ(XmlDocument::Load(dir.File("gbk.xml"), &doc), S_OK);
  EXPECT_EQ(doc.DocumentElement().Text(), L"文");
  std::wstring v;
  EXPECT_EQ(doc.DocumentElement().GetAttribute(L"v", &v), S_OK);
  EXPECT_EQ(v, L"中");
  EXPECT_EQ(doc.Url(), dir.File("gbk.xml"));
  EXPECT_EQ(XmlDocument::Load(dir.File("missing.xml"), &doc), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(XmlDocument::Load(dir.Path(), &doc), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
}

TEST(XmlNodes, NamesTypesAndValuesOfEachKind) {
  XmlDocument doc = Parse(L"<p:r xmlns:p='urn:p' p:a='1'><!--c--><?pi d?><![CDATA[<x>]]>t</p:r>");
  XmlNode root = doc.DocumentElement();
  struct Row {
    XmlNode node;
    XmlNodeType type;
    const wchar_t* name;
    const wchar_t* typeName;
    HRESULT valueHr;
    const wchar_t* value;
  } rows[] = {
      {doc.AsNode(), NODE_DOCUMENT, L"#document", L"document", S_FALSE, L""},
      {root, NODE_ELEMENT, L"p:r", L"element", S_FALSE, L""},
      {root.GetAttributeNode(L"p:a"), NODE_ATTRIBUTE, L"p:a", L"attribute", S_OK, L"1"},
      {root.ChildNodes().Item(0), NODE_COMMENT, L"#comment", L"comment", S_OK, L"c"},
      {root.ChildNodes().Item(1), NODE_PROCESSING_INSTRUCTION, L"pi", L"processinginstruction", S_OK, L"d"},
      {root.ChildNodes().Item(2), NODE_CDATA_SECTION, L"#cdata-section", L"cdatasection", S_OK, L"<x>"},
      {root.ChildNodes().Item(3), NODE_TEXT, L"#text", L"text", S_OK, L"t"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(r.node.NodeType(), r.type) << r.name;
    EXPECT_EQ(r.node.NodeName(), r.name);
    EXPECT_EQ(r.node.NodeTypeString(), r.typeName);
    std::wstring value;
    EXPECT_EQ(r.node.GetNodeValue(&value), r.valueHr) << r.name;
    EXPECT_EQ(value, r.value);
  }
  EXPECT_EQ(root.BaseName(), L"r");
  EXPECT_EQ(root.Prefix(), L"p");
  EXPECT_EQ(root.NamespaceURI(), L"urn:p");
  EXPECT_EQ(root.Text(), L"<x>t");
  EXPECT_EQ(root.ParentNode(), doc.AsNode());
  EXPECT_TRUE(doc.AsNode().ParentNode().IsNull());
  EXPECT_TRUE(rows[2].node.ParentNode().IsNull());  // attributes have no parent
  EXPECT_TRUE(doc.AsNode().OwnerDocument().IsNull());
  EXPECT_EQ(root.OwnerDocument(), doc);
}

TEST(XmlNodes, ChildListIsLiveAndSiblingsFollowTheTree) {
  XmlDocument doc = Parse(L"<r><a/><b/></r>");
  XmlNode root = doc.DocumentElement();
  XmlNodeList children = root.ChildNodes();
  ASSERT_EQ(children.Length(), 2);
  XmlNode c = doc.CreateElement(L"c");
  ASSERT_EQ(root.InsertBefore(c, children.Item(1)), S_OK);
  EXPECT_EQ(Names(children), L"a,c,b");
  EXPECT_EQ(c.PreviousSibling().NodeName(), L"a");
  EXPECT_EQ(c.NextSibling().NodeName(), L"b");
  ASSERT_EQ(root.RemoveChild(children.Item(0)), S_OK);
  EXPECT_EQ(Names(children), L"c,b");
  EXPECT_TRUE(children.Item(2).IsNull());
  EXPECT_TRUE(children.Item(-1).IsNull());
  EXPECT_EQ(children.NextNode().NodeName(), L"c");
  EXPECT_EQ(children.NextNode().NodeName(), L"b");
  EXPECT_TRUE(children.NextNode().IsNull());
  children.Reset();
  EXPECT_EQ(children.NextNode().NodeName(), L"c");
}

TEST(XmlNodes, InsertionMovesANodeAndRefusesWhatCannotStandThere) {
  XmlDocument doc = Parse(L"<r><a><x/></a><b/></r>");
  XmlNode root = doc.DocumentElement();
  XmlNode a = root.FirstChild(), b = root.LastChild(), x = a.FirstChild();
  ASSERT_EQ(b.AppendChild(x), S_OK);
  EXPECT_EQ(root.Xml(), L"<r><a/><b><x/></b></r>");

  XmlNode text = doc.CreateTextNode(L"t");
  struct Case {
    XmlNode parent, child, ref;
    HRESULT hr;
  } cases[] = {
      {a, root, XmlNode(), E_FAIL},                                // an ancestor into its descendant
      {a, a, XmlNode(), E_FAIL},                                   // into itself
      {doc.AsNode(), doc.CreateElement(L"s"), XmlNode(), E_FAIL},  // a second document element
      {doc.AsNode(), text, XmlNode(), E_FAIL},                     // text beside the document element
      {text, doc.CreateElement(L"s"), XmlNode(), E_FAIL},          // under a text node
      {a, root.GetAttributeNode(L"none"), XmlNode(), E_POINTER},
      {a, doc.AsNode(), XmlNode(), E_INVALIDARG},
      {a, doc.CreateElement(L"s"), x, E_INVALIDARG},  // a reference that is not a child of a
  };
  for (Case& c : cases) EXPECT_EQ(c.parent.InsertBefore(c.child, c.ref), c.hr);
  EXPECT_EQ(root.Xml(), L"<r><a/><b><x/></b></r>");
}

TEST(XmlNodes, AdjacentTextNodesStaySeparateNodes) {
  XmlDocument doc = Parse(L"<r>a</r>");
  XmlNode root = doc.DocumentElement();
  XmlNode t = doc.CreateTextNode(L"b");
  ASSERT_EQ(root.AppendChild(t), S_OK);
  ASSERT_EQ(root.ChildCount(), 2);
  ASSERT_EQ(t.SetText(L"c"), S_OK);  // the handle still names the inserted node
  EXPECT_EQ(root.Text(), L"ac");
}

TEST(XmlNodes, ReplaceCloneAndSetText) {
  XmlDocument doc = Parse(L"<r><a k='v'><x/></a><b/></r>");
  XmlNode root = doc.DocumentElement();
  XmlNode a = root.FirstChild();
  XmlNode shallow = a.CloneNode(false), deep = a.CloneNode(true);
  EXPECT_EQ(shallow.Xml(), L"<a k=\"v\"/>");
  EXPECT_EQ(deep.Xml(), L"<a k=\"v\"><x/></a>");
  EXPECT_TRUE(deep.ParentNode().IsNull());
  ASSERT_EQ(root.ReplaceChild(deep, root.LastChild()), S_OK);
  EXPECT_EQ(root.Xml(), L"<r><a k=\"v\"><x/></a><a k=\"v\"><x/></a></r>");
  ASSERT_EQ(a.SetText(L"1 < 2 & \"q\""), S_OK);
  EXPECT_EQ(a.Xml(), L"<a k=\"v\">1 &lt; 2 &amp; \"q\"</a>");
  EXPECT_EQ(a.ChildCount(), 1);
  ASSERT_EQ(a.SetText(L""), S_OK);
  EXPECT_FALSE(a.HasChildNodes());
  // The document element can be replaced, never doubled.
  ASSERT_EQ(doc.AsNode().ReplaceChild(doc.CreateElement(L"n"), root), S_OK);
  EXPECT_EQ(doc.Xml(), L"<n/>\n");
}

TEST(XmlNodes, NodeOfAnotherDocumentIsCopiedIn) {
  XmlDocument target = Parse(L"<Root/>"), source = Parse(L"<p:o xmlns:p='urn:p' p:k='1'><i/></p:o>");
  XmlNode inserted;
  ASSERT_EQ(target.DocumentElement().AppendChild(source.DocumentElement(), &inserted), S_OK);
  EXPECT_EQ(inserted.OwnerDocument(), target);
  EXPECT_EQ(source.DocumentElement().NodeName(), L"p:o");  // the source keeps its node
  source = XmlDocument();
  EXPECT_EQ(target.Xml(), L"<Root><p:o xmlns:p=\"urn:p\" p:k=\"1\"><i/></p:o></Root>\n");
}

TEST(XmlNodes, NodesOutliveTheirDocumentHandleAndDetachedSubtrees) {
  XmlNode kept, detached;
  {
    XmlDocument doc = Parse(L"<r><p:a xmlns:p='urn:p'><p:b p:k='1'/></p:a><c/></r>");
    kept = doc.DocumentElement().LastChild();
    detached = doc.DocumentElement().FirstChild().FirstChild();
    XmlNode a = doc.DocumentElement().FirstChild();
    ASSERT_EQ(a.RemoveChild(detached), S_OK);
    // The subtree that declared the namespace goes away entirely.
    ASSERT_EQ(doc.DocumentElement().RemoveChild(a), S_OK);
  }
  EXPECT_EQ(kept.NodeName(), L"c");
  EXPECT_EQ(kept.ParentNode().NodeName(), L"r");
  EXPECT_EQ(detached.NamespaceURI(), L"urn:p");
  EXPECT_EQ(detached.GetAttributeNode(L"p:k").NamespaceURI(), L"urn:p");
  ASSERT_EQ(kept.AppendChild(detached), S_OK);
  EXPECT_EQ(kept.OwnerDocument().Xml(), L"<r><c><p:b xmlns:p=\"urn:p\" p:k=\"1\"/></c></r>\n");
}

TEST(XmlAttributes, SetReplaceRemoveAndNamespaces) {
  XmlDocument doc = Parse(L"<r/>");
  XmlNode r = doc.DocumentElement();
  ASSERT_EQ(r.SetAttribute(L"a", L"", L"1"), S_OK);
  ASSERT_EQ(r.SetAttribute(L"a", L"", L"<2 & \"3\">"), S_OK);
  ASSERT_EQ(r.SetAttribute(L"p:a", L"urn:p", L"x"), S_OK);
  EXPECT_EQ(r.AttributeCount(), 2);
  std::wstring v;
  EXPECT_EQ(r.GetAttribute(L"a", &v), S_OK);
  EXPECT_EQ(v, L"<2 & \"3\">");
  EXPECT_EQ(r.GetAttributeNode(L"p:a").NamespaceURI(), L"urn:p");
  EXPECT_EQ(r.GetAttribute(L"A", &v), S_FALSE);  // exact names
  EXPECT_EQ(v, L"");
  EXPECT_EQ(r.AttributeAt(1).NodeName(), L"p:a");
  EXPECT_TRUE(r.AttributeAt(2).IsNull());
  EXPECT_EQ(r.Xml(), L"<r xmlns:p=\"urn:p\" a=\"&lt;2 &amp; &quot;3&quot;&gt;\" p:a=\"x\"/>");
  EXPECT_EQ(r.RemoveAttribute(L"a"), S_OK);
  EXPECT_EQ(r.RemoveAttribute(L"a"), S_FALSE);

  struct Bad {
    const wchar_t *name, *uri;
  } bad[] = {{L"", L""}, {L"1a", L""}, {L"a b", L""}, {L"q:a", L""}, {L"a", L"urn:x"}, {L"p:a", L"urn:other"}};
  for (const Bad& b : bad) EXPECT_EQ(r.SetAttribute(b.name, b.uri, L"v"), E_INVALIDARG) << b.name;
  XmlNode text = doc.CreateTextNode(L"t");
  EXPECT_EQ(text.SetAttribute(L"a", L"", L"v"), E_POINTER);
  EXPECT_EQ(text.GetAttribute(L"a", &v), E_POINTER);
  EXPECT_EQ(text.AttributeCount(), -1);
}

TEST(XmlCreate, ElementsWithAndWithoutNamespace) {
  XmlDocument doc = XmlDocument::CreateNew();
  ASSERT_EQ(doc.SetXmlDeclaration(L"version=\"1.0\" "), S_OK);
  XmlNode root = doc.CreateElement(L"Root");
  ASSERT_EQ(doc.AsNode().AppendChild(root), S_OK);
  XmlNode pa = doc.CreateElement(L"p:a", L"urn:u");
  EXPECT_EQ(pa.NodeName(), L"p:a");
  EXPECT_EQ(pa.NamespaceURI(), L"urn:u");
  ASSERT_EQ(root.AppendChild(pa), S_OK);
  EXPECT_EQ(doc.Xml(), L"<?xml version=\"1.0\"?>\n<Root><p:a xmlns:p=\"urn:u\"/></Root>\n");
  HRESULT hr;
  EXPECT_TRUE(doc.CreateElement(L"p:a", L"", &hr).IsNull());
  EXPECT_EQ(hr, E_INVALIDARG);
  EXPECT_TRUE(doc.CreateElement(L"<a>", L"", &hr).IsNull());
  EXPECT_TRUE(doc.CreateProcessingInstruction(L"xml", L"version='1.0'", &hr).IsNull());
  EXPECT_EQ(doc.SetXmlDeclaration(L"version=1.0"), E_INVALIDARG);
}

TEST(XmlXPath, SelectsRelativeAbsoluteAndPrefixedNodes) {
  XmlDocument doc = Parse(L"<r xmlns:n='urn:n'><a id='1'><b/></a><a id='2'/><n:c/></r>");
  XmlNode a = doc.DocumentElement().FirstChild();
  EXPECT_EQ(Names(a.SelectNodes(L"b")), L"b");
  EXPECT_EQ(Names(a.SelectNodes(L"//a")), L"a,a");
  EXPECT_EQ(Names(doc.AsNode().SelectNodes(L"/r/a/@id")), L"id,id");
  EXPECT_EQ(a.SelectSingleNode(L"../a[@id='2']/@id").Text(), L"2");

  HRESULT hr;
  EXPECT_TRUE(a.SelectSingleNode(L"//zz", &hr).IsNull());
  EXPECT_EQ(hr, S_FALSE);
  XmlNodeList none = a.SelectNodes(L"//zz", &hr);
  EXPECT_FALSE(none.IsNull());
  EXPECT_EQ(none.Length(), 0);
  for (const wchar_t* failing : {L"//m:c", L"//a[", L"count(//a)", L""}) {
    EXPECT_TRUE(a.SelectNodes(failing, &hr).IsNull()) << std::wstring(failing).size();
    EXPECT_TRUE(FAILED(hr));
  }
  ASSERT_EQ(doc.SetSelectionNamespaces(L"xmlns:m='urn:n'"), S_OK);
  EXPECT_EQ(Names(a.SelectNodes(L"//m:c")), L"n:c");
  EXPECT_EQ(doc.SetSelectionNamespaces(L"xmlns:m"), E_INVALIDARG);
  EXPECT_EQ(doc.SelectionNamespaces(), L"xmlns:m='urn:n'");
}

TEST(XmlXPath, ResultListKeepsItsNodesWhileTheyAreRemoved) {
  XmlDocument doc = Parse(L"<r><i/><i/><i/><k/></r>");
  XmlNodeList items = doc.DocumentElement().SelectNodes(L"i");
  ASSERT_EQ(items.Length(), 3);
  for (long i = 0; i < items.Length(); ++i) ASSERT_EQ(doc.DocumentElement().RemoveChild(items.Item(i)), S_OK);
  EXPECT_EQ(doc.Xml(), L"<r><k/></r>\n");
  EXPECT_EQ(items.Item(2).NodeName(), L"i");
}

TEST(XmlSave, WritesPlainAndIndentedFilesAndReplacesOnlyOnSuccess) {
  TempFolder dir;
  std::string file = dir.File("out.xml");
  WriteBytes(file, std::string(4096, 'x'));
  XmlDocument doc = Parse(L"<?xml version=\"1.0\"?><r><a k=\"中\">文</a></r>");
  ASSERT_EQ(doc.Save(file), S_OK);
  EXPECT_EQ(ReadBytes(file), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r><a k=\"中\">文</a></r>\n");
  ASSERT_EQ(doc.SaveFormatted(file, "UTF-8"), S_OK);
  EXPECT_EQ(ReadBytes(file), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r>\n  <a k=\"中\">文</a>\n</r>\n");
  EXPECT_EQ(doc.SaveFormatted(file, "no-such-encoding"), E_INVALIDARG);
  EXPECT_EQ(doc.Save(dir.File("missing/out.xml")), HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(ReadBytes(file), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r>\n  <a k=\"中\">文</a>\n</r>\n");
  // Nothing is left behind beside the target.
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.Path())) entries += e.is_regular_file();
  EXPECT_EQ(entries, 1);
  // A document without declaration is saved without one.
  ASSERT_EQ(Parse(L"<r/>").Save(file), S_OK);
  EXPECT_EQ(ReadBytes(file), "<r/>\n");
}

TEST(XmlSave, KeepsTheDocumentsOwnEncodingAndTheFileMode) {
  TempFolder dir;
  std::string in = dir.File("gbk.xml");
  WriteBytes(in, "<?xml version=\"1.0\" encoding=\"GB2312\"?><a>\xCE\xC4</a>");
  std::filesystem::permissions(in, std::filesystem::perms(0600));
  XmlDocument doc;
  ASSERT_EQ(XmlDocument::Load(in, &doc), S_OK);
  ASSERT_EQ(doc.Save(in), S_OK);
  EXPECT_EQ(ReadBytes(in), "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<a>\xCE\xC4</a>\n");
  EXPECT_EQ(std::filesystem::status(in).permissions(), std::filesystem::perms(0600));
}

TEST(XmlBinary, Base64ContentRoundTrips) {
  XmlDocument doc = Parse(L"<b/>");
  XmlNode b = doc.DocumentElement();
  const uint8_t bytes[] = {0, 1, 2, 0xFF, 0x80, 0};
  ASSERT_EQ(b.SetBinaryValue(bytes, sizeof bytes), S_OK);
  EXPECT_EQ(b.Text(), L"AAEC/4AA");
  std::vector<uint8_t> back;
  ASSERT_EQ(b.GetBinaryValue(&back), S_OK);
  EXPECT_EQ(back, std::vector<uint8_t>(bytes, bytes + sizeof bytes));
  b.SetText(L"**");
  EXPECT_EQ(b.GetBinaryValue(&back), E_INVALIDARG);
}
