#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <functional>

#include "client/common/cxml/tests/xml_fixture.h"
#include "platform/base/wide.h"
#include "platform/xml/tests/test_files.h"
#include "rpa/common/cxml/xml.h"

using RpaXml = XmlFixture<XmlDiagnostics::kTrace>;

TEST_F(RpaXml, TypedOverloadsReadWriteAndFallBack) {
  CXmlNodePtr r = Load(L"<r a='12px' t='true' one='1'><i/><b>true</b><c>1</c><l/><f/><d/><u/><s/></r>");
  const std::wstring before = r->GetOuterXml();
  EXPECT_EQ(r->GetAttribute(L"missing", 5), 5);
  EXPECT_EQ(r->GetAttribute(L"a", 5), 12);
  EXPECT_EQ(r->GetAttribute(L"missing", 9000000000L), 9000000000L);
  EXPECT_EQ(r->GetAttribute(L"missing", 9000000000LL), 9000000000LL);
  EXPECT_FLOAT_EQ(r->GetAttribute(L"missing", 0.1f), 0.1f);
  EXPECT_FLOAT_EQ(r->GetAttribute(L"missing", 0.0000001f), 0.0f);
  EXPECT_DOUBLE_EQ(r->GetAttribute(L"missing", 2.5), 2.5);
  EXPECT_EQ(r->GetAttribute(L"missing", DWORD{7}), 7u);
  EXPECT_TRUE(r->GetAttribute(L"t", true));
  EXPECT_FALSE(r->GetAttribute(L"t", false));
  EXPECT_TRUE(r->GetAttribute(L"one", false));
  EXPECT_EQ(r->GetAttribute(L"missing", L"x"), L"x");
  EXPECT_EQ(r->GetAttribute(L"missing"), L"");
  EXPECT_EQ(r->GetOuterXml(), before);  // attribute reads never write

  EXPECT_EQ(r->GetChild(L"i", FALSE)->GetValue(5), 5);
  EXPECT_TRUE(r->GetChild(L"b", FALSE)->GetValue(true));
  EXPECT_TRUE(r->GetChild(L"c", FALSE)->GetValue(false));
  EXPECT_EQ(r->GetChild(L"l", FALSE)->GetValue(-9000000000L), -9000000000L);
  EXPECT_FLOAT_EQ(r->GetChild(L"f", FALSE)->GetValue(0.5f), 0.5f);
  EXPECT_DOUBLE_EQ(r->GetChild(L"d", FALSE)->GetValue(0.25), 0.25);
  EXPECT_EQ(r->GetChild(L"u", FALSE)->GetValue(DWORD{4000000000u}), 4000000000u);
  EXPECT_EQ(r->GetChild(L"s", FALSE)->GetValue(L"text"), L"text");
  EXPECT_EQ(r->GetInnerXml(),
            L"<i>5</i><b>1</b><c>1</c><l>-9000000000</l><f>0.500000</f><d>2.500000e-01</d><u>4000000000</u>"
            L"<s>text</s>");

  CXmlNodePtr s = r->GetChild(L"s", FALSE);
  struct Row {
    BOOL written;
    const wchar_t* text;
  } rows[] = {{s->SetValue(true), L"1"},
              {s->SetValue(-3), L"-3"},
              {s->SetValue(5000000000LL), L"5000000000"},
              {s->SetValue(1.5f), L"1.500000"},
              {s->SetValue(1.5), L"1.500000e+00"},
              {s->SetValue(DWORD{4000000000u}), L"4000000000"}};
  for (const Row& row : rows) EXPECT_TRUE(row.written);
  EXPECT_EQ(s->GetValue(), L"4000000000");
  EXPECT_TRUE(r->SetAttribute(L"n", 5));
  EXPECT_TRUE(r->SetAttribute(L"n", L"again"));
  EXPECT_TRUE(r->SetAttribute(L"k", L"v", L"p", L"urn:p"));
  EXPECT_EQ(r->GetAttribute(L"n"), L"again");
  EXPECT_EQ(r->GetDomNode().GetAttributeNode(L"p:k").NamespaceURI(), L"urn:p");
}

TEST_F(RpaXml, StructureOperations) {
  CXmlNodePtr r = Load(L"<r xmlns:p='urn:p'><p:a>x<b/>y</p:a><c/></r>");
  CXmlNodePtr a = r->GetChild(L"a", FALSE);
  EXPECT_EQ(a->GetName(), L"p:a");
  EXPECT_TRUE(r->GetChild(L"z", FALSE)->IsNull());
  CXmlNodePtr z = r->GetChild(L"z", TRUE);
  EXPECT_EQ(r->GetChild(L"z", TRUE)->GetDomNode(), z->GetDomNode());
  CXmlNodePtr b = a->GetChild(L"b", FALSE);
  b->Detach();
  EXPECT_TRUE(b->GetParent()->IsNull());
  b->Detach();  // no parent: nothing changes
  r->GetChild(L"c", FALSE)->AttachChild(b);
  EXPECT_TRUE(a->Remove());
  EXPECT_FALSE(a->HasChildren());
  EXPECT_TRUE(r->RemoveAttribute(L"missing"));
  EXPECT_EQ(r->GetOuterXml(), L"<r xmlns:p=\"urn:p\"><p:a/><c><b/></c><z/></r>");
  EXPECT_EQ(r->GetParent()->GetName(), L"#document");

  CXmlNodesPtr children = r->GetChildren();
  EXPECT_EQ(children->GetCount(), 3);
  EXPECT_EQ(children->GetItem(L"c")->GetName(), L"c");
  EXPECT_TRUE(children->GetItem(L"C")->IsNull());
  EXPECT_TRUE(children->GetItem(3)->IsNull());
  EXPECT_EQ(CXmlNodes().GetCount(), -1);
  EXPECT_EQ(r->SelectNodes(L"[")->GetCount(), -1);
  EXPECT_EQ(r->GetChild(L"c", FALSE)->GetInnerXml(), L"<b/>");
  EXPECT_EQ(r->GetChild(L"z", FALSE)->GetInnerXml(), L"<z/>");
}

TEST_F(RpaXml, DocumentFileAndBase64) {
  WriteBytes(dir.File("id.xml"), "<root><user><Env><Object name='WebEdit'/></Env></user></root>");
  WriteBytes(dir.File("bad.xml"), "<root>");
  ASSERT_TRUE(xml.Open(File("id.xml")));
  EXPECT_EQ(xml.GetFilePath(), File("id.xml"));
  EXPECT_EQ(xml.SelectSingleNode(L"//root/user/Env/Object[@name='WebEdit']")->GetOuterXml(),
            L"<Object name=\"WebEdit\"/>");
  EXPECT_FALSE(xml.Open(File("missing.xml")));
  EXPECT_EQ(xml.GetFilePath(), File("id.xml"));
  EXPECT_FALSE(xml.Open(File("bad.xml")));
  EXPECT_EQ(xml.GetFilePath(), File("bad.xml"));
  EXPECT_EQ(xml.GetXml(), L"");
  EXPECT_TRUE(xml.SelectSingleNode(L"//root")->IsNull());

  ASSERT_TRUE(xml.Create(L"Root"));
  EXPECT_EQ(xml.GetXml(), L"<?xml version=\"1.0\"?>\n<Root/>\n");
  EXPECT_FALSE(xml.Save());
  ASSERT_TRUE(xml.Save(File("out.xml").c_str()));
  xml.GetRoot()->NewChild(L"more");
  ASSERT_TRUE(xml.Save());
  EXPECT_EQ(ReadBytes(dir.File("out.xml")), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root><more/></Root>\n");
  EXPECT_FALSE(xml.SaveWithFormatted(File("out.xml").c_str(), L"no-such-encoding"));
  ASSERT_TRUE(xml.SaveWithFormatted(File("out.xml").c_str(), L"UTF-8"));
  EXPECT_EQ(ReadBytes(dir.File("out.xml")), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root>\n  <more/>\n</Root>\n");

  LONG length = 0;
  EXPECT_EQ(xml.Base64Encode(nullptr, 0), L"");
  ASSERT_TRUE(xml.Base64Decode(L"", nullptr, &length));
  EXPECT_EQ(length, 0);
  ASSERT_TRUE(xml.Base64Decode(xml.Base64Encode(reinterpret_cast<const BYTE*>("xyz"), 3), nullptr, &length));
  EXPECT_EQ(length, 3);
  BYTE two[2] = {};
  length = 2;
  EXPECT_FALSE(xml.Base64Decode(L"eHl6", two, &length));
  EXPECT_EQ(two[0], 0);
  EXPECT_FALSE(xml.Base64Decode(L"%%", nullptr, &length));
}

namespace {

// The diagnostic lines go to standard error once VL_XML_TRACE is set, which is read once:
// set it before any test runs.
const bool kTraceOn = setenv("VL_XML_TRACE", "1", 1) == 0;

// What one operation writes to standard error.
template <class Operation>
std::string TraceOf(Operation operation) {
  testing::internal::CaptureStderr();
  operation();
  return testing::internal::GetCapturedStderr();
}

}  // namespace

// One class serves the common library (silent) and the edition (tracing): the same failures
// write their line only in the tracing mode, and the nodes and lists a document hands out
// trace as it does.
TEST(RpaXmlTrace, FailuresWriteTheirLineOnlyInTheTracingMode) {
  ASSERT_TRUE(kTraceOn);
  TempFolder dir;
  WriteBytes(dir.File("bad.xml"), "<r>");
  const std::wstring bad = Utf8ToWide(dir.File("bad.xml"));
  struct Case {
    const char* line;  // the start of the line written in the tracing mode; "" for none
    std::function<void(CXml&)> operation;
  } cases[] = {
      {"CXml::Create( bad name, , ) failed:", [](CXml& x) { x.Create(L"bad name"); }},
      {"CXml::CreateNode( bad name, , ) failed:", [](CXml& x) { x.CreateNode(L"bad name"); }},
      {"CXml::Save(  ) failed:", [](CXml& x) { x.Save(); }},
      {"CXml::Base64Decode failed:",
       [](CXml& x) {
         LONG n = 0;
         x.Base64Decode(L"%%", nullptr, &n);
       }},
      {"CXmlNode::SelectSingleNode( [ ) failed:", [](CXml& x) { x.SelectSingleNode(L"["); }},
      {"CXmlNode::SelectNodes failed:", [](CXml& x) { x.GetRoot()->SelectNodes(L"["); }},
      {"CXmlNodes::GetCount failed:",
       [](CXml& x) {
         x.Close();
         x.SelectNodes(L"a")->GetCount();
       }},
      {"CXmlNode::Detach failed:", [](CXml& x) { x.CreateNode(L"loose")->Detach(); }},
      {"CXmlNode::GetName failed:", [](CXml& x) { x.GetRoot()->GetChild(L"none", FALSE)->GetName(); }},
      {"CXmlNode::_SetAttribute failed:",
       [](CXml& x) { x.GetRoot()->GetChild(L"c", FALSE)->GetChildren()->GetItem(0)->SetAttribute(L"a", L"v"); }},
      // Not failures worth a line: a null node's attributes, a file that does not parse.
      {"", [](CXml& x) { x.GetRoot()->GetChild(L"none", FALSE)->GetAttribute(L"a"); }},
      {"", [&](CXml& x) { x.Open(bad); }},
      {"", [](CXml& x) { x.LoadXml(L"<r>"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    for (XmlDiagnostics mode : {XmlDiagnostics::kTrace, XmlDiagnostics::kSilent}) {
      CXml xml(mode);
      ASSERT_TRUE(xml.LoadXml(L"<r><c>text</c></r>"));
      std::string written = TraceOf([&] { c.operation(xml); });
      if (mode == XmlDiagnostics::kSilent || !*c.line) {
        EXPECT_EQ(written, "");
      } else {
        EXPECT_EQ(written.rfind(c.line, 0), 0u) << written;
        EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 1) << written;
      }
    }
  }
}
