// Documents and stylesheets from outside never make the layer fetch, expand or write
// anything: a loopback server counts the connections that would have come.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "client/common/interfmanager/testing/rawhttpserver.h"
#include "platform/base/wide.h"
#include "platform/xml/tests/test_files.h"
#include "platform/xml/xml_dom.h"
#include "platform/xml/xml_text.h"
#include "platform/xml/xml_xslt.h"

namespace {

const char kSecret[] = "SECRET-1234";

struct Hostile : ::testing::Test {
  CRawHttpServer server{[](const SRecordedRequest&) {
    return CRawHttpServer::Reply(200, std::string("<!ENTITY leak '") + kSecret + "'>", "application/xml");
  }};
  TempFolder dir;
  std::string secretFile = dir.File("secret.txt");

  void SetUp() override { WriteBytes(secretFile, kSecret); }

  // A document that asks for a network DTD and for external entities by network and file.
  std::wstring Document() const {
    return L"<?xml version=\"1.0\"?>\n<!DOCTYPE r SYSTEM \"" + server.WUrl("/evil.dtd") +
           L"\" [\n <!ENTITY net SYSTEM \"" + server.WUrl("/entity") + L"\">\n <!ENTITY file SYSTEM \"file://" +
           Utf8ToWide(secretFile) + L"\">\n <!ENTITY % p SYSTEM \"" + server.WUrl("/param") +
           L"\"> %p;\n]>\n<r a=\"1\">&net;&file;&leak;<c>text</c></r>";
  }
};

}  // namespace

TEST_F(Hostile, ParsingTextFetchesNothingAndExpandsNoExternalEntity) {
  XmlDocument doc;
  ASSERT_EQ(XmlDocument::LoadXml(Document(), &doc), S_OK);
  XmlNode root = doc.DocumentElement();
  EXPECT_EQ(root.SelectSingleNode(L"c").Text(), L"text");
  EXPECT_EQ(root.Text().find(L"SECRET"), std::wstring::npos);
  EXPECT_EQ(doc.Xml().find(L"SECRET"), std::wstring::npos);
  EXPECT_EQ(server.Connections(), 0);
}

TEST_F(Hostile, LoadingAFileFetchesNothingAndRefusesNetworkUrls) {
  std::string file = dir.File("in.xml");
  WriteBytes(file, WideToUtf8(Document()));
  XmlDocument doc;
  ASSERT_EQ(XmlDocument::Load(file, &doc), S_OK);
  EXPECT_EQ(doc.DocumentElement().Text().find(L"SECRET"), std::wstring::npos);
  EXPECT_EQ(XmlDocument::Load(server.Url("/doc.xml"), &doc), E_ACCESSDENIED);
  ASSERT_EQ(XmlDocument::Load("file://" + file, &doc), S_OK);
  EXPECT_EQ(server.Connections(), 0);
}

TEST_F(Hostile, EntityBombIsRefused) {
  std::wstring bomb = L"<!DOCTYPE b [<!ENTITY a \"aaaaaaaaaa\">";
  std::wstring prev = L"a";
  for (int level = 1; level <= 9; ++level) {
    std::wstring name = L"e" + std::to_wstring(level);
    bomb += L"<!ENTITY " + name + L" \"";
    for (int i = 0; i < 10; ++i) bomb += L"&" + prev + L";";
    bomb += L"\">";
    prev = name;
  }
  bomb += L"]><b>&" + prev + L";</b>";
  XmlDocument doc;
  EXPECT_EQ(XmlDocument::LoadXml(bomb, &doc), E_FAIL);
}

TEST_F(Hostile, TransformationsNeitherReachTheNetworkNorWriteFiles) {
  XmlDocument input;
  ASSERT_EQ(XmlDocument::LoadXml(L"<r><c>x</c></r>", &input), S_OK);
  std::string written = dir.File("written.xml");
  // A local document whose DTD asks for the secret file: document() must not expand it.
  std::string local = dir.File("local.xml");
  WriteBytes(local, "<!DOCTYPE d [<!ENTITY file SYSTEM 'file://" + secretFile + "'>]><d>&file;</d>");
  struct Case {
    const char* name;
    std::string body;
    bool loads;       // a stylesheet that imports from the network does not load
    bool transforms;  // a refused document() or xsl:document fails the transformation
  } cases[] = {
      {"document()",
       "<xsl:template match='/'><o><xsl:copy-of select=\"document('" + server.Url("/d.xml") +
           "')\"/></o></xsl:template>",
       true, false},
      {"document() of a local file",
       "<xsl:template match='/'><o><xsl:value-of select=\"document('" + local +
           "')\"/><xsl:copy-of select=\"document('" + local + "')\"/></o></xsl:template>",
       true, true},
      {"import", "<xsl:import href='" + server.Url("/i.xsl") + "'/><xsl:template match='/'><o/></xsl:template>", false,
       false},
      {"xsl:document",
       "<xsl:template match='/'><xsl:document href='" + written + "'><o/></xsl:document></xsl:template>", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string sheet = dir.File("s.xsl");
    WriteBytes(sheet, "<xsl:stylesheet version='1.1' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>" + c.body +
                          "</xsl:stylesheet>");
    XslTransform xsl;
    ASSERT_EQ(SUCCEEDED(xsl.Load(sheet)), c.loads);
    if (!c.loads) continue;
    std::string out;
    ASSERT_EQ(SUCCEEDED(xsl.Transform(input, &out)), c.transforms);
    if (c.transforms) {
      EXPECT_NE(out.find("<o"), std::string::npos) << out;
    }
    EXPECT_EQ(out.find("SECRET"), std::string::npos) << out;
  }
  EXPECT_FALSE(std::filesystem::exists(written));
  EXPECT_EQ(server.Connections(), 0);
}

TEST_F(Hostile, StylesheetsAreParsedWithoutExternalEntities) {
  std::string sheet = dir.File("s.xsl");
  WriteBytes(sheet, "<!DOCTYPE x [<!ENTITY file SYSTEM 'file://" + secretFile + "'><!ENTITY net SYSTEM '" +
                        server.Url("/e") +
                        "'>]><xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
                        "<xsl:template match='/'><o>&file;&net;</o></xsl:template></xsl:stylesheet>");
  XmlDocument input;
  ASSERT_EQ(XmlDocument::LoadXml(L"<r/>", &input), S_OK);
  XslTransform xsl;
  std::string out;
  ASSERT_EQ(xsl.Load(sheet), S_OK);
  ASSERT_EQ(xsl.Transform(input, &out), S_OK);
  EXPECT_NE(out.find("<o"), std::string::npos) << out;
  EXPECT_EQ(out.find("SECRET"), std::string::npos) << out;
  EXPECT_EQ(server.Connections(), 0);
}

namespace {

// `count` references to the entity `name`.
std::string References(const std::string& name, int count) {
  std::string refs;
  for (int i = 0; i < count; ++i) refs += "&" + name + ";";
  return refs;
}

}  // namespace

// A small Config.xml with one large internal entity referenced many times: every read of the
// value would build hundreds of millions of characters. Loading refuses it at once, however
// the references reach the value; documents that use entities within the bound still load
// and read whole, and a transformation cannot read such a document either.
TEST_F(Hostile, EntityExpansionIsBoundedWhenTheDocumentLoads) {
  const std::string big = "<!ENTITY big '" + std::string(20000, 'x') + "'>";
  struct Case {
    const char* name;
    std::string text;
  } refused[] = {
      {"attribute", "<!DOCTYPE root [" + big + "]><root><RC language='" + References("big", 10000) + "'/></root>"},
      {"content", "<!DOCTYPE root [" + big + "]><root><RC>" + References("big", 10000) + "</RC></root>"},
      {"through a second entity", "<!DOCTYPE root [" + big + "<!ENTITY more '" + References("big", 100) +
                                      "'>]><root><RC language='" + References("more", 100) + "'/></root>"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    std::string file = dir.File("Config.xml");
    WriteBytes(file, c.text);
    auto start = std::chrono::steady_clock::now();
    XmlDocument doc;
    ASSERT_EQ(XmlDocument::Load(file, &doc), E_FAIL);
    ASSERT_EQ(XmlDocument::LoadXmlUtf8(c.text, &doc), E_FAIL);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  }

  XmlDocument doc;
  ASSERT_EQ(
      XmlDocument::LoadXml(L"<!DOCTYPE r [<!ENTITY c 'Com'><!ENTITY co '&c;pany'>]><r a='&co; Ltd'>&co;</r>", &doc),
      S_OK);
  std::wstring value;
  ASSERT_EQ(doc.DocumentElement().GetAttribute(L"a", &value), S_OK);
  EXPECT_EQ(value, L"Company Ltd");
  EXPECT_EQ(doc.DocumentElement().Text(), L"Company");
  const std::string thousand = "<!ENTITY k '" + std::string(1000, 'k') + "'>";
  ASSERT_EQ(XmlDocument::LoadXmlUtf8("<!DOCTYPE r [" + thousand + "]><r>" + References("k", 1000) + "</r>", &doc),
            S_OK);
  EXPECT_EQ(doc.DocumentElement().Text().size(), 1000000u);

  std::string bomb = dir.File("bomb.xml");
  WriteBytes(bomb, refused[0].text);
  std::string sheet = dir.File("read.xsl");
  WriteBytes(sheet,
             "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
             "<xsl:output method='text'/><xsl:template match='/'>[<xsl:value-of select=\"document('" +
                 bomb + "')//RC/@language\"/>]</xsl:template></xsl:stylesheet>");
  XslTransform xsl;
  ASSERT_EQ(xsl.Load(sheet), S_OK);
  std::string out;
  xsl.Transform(doc, &out);
  EXPECT_LT(out.size(), 100u);
}
