// Documents and stylesheets from outside never make the layer fetch, expand or write
// anything: a loopback server counts the connections that would have come.
#include <gtest/gtest.h>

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
  struct Case {
    const char* name;
    std::string body;
  } cases[] = {
      {"document()", "<xsl:template match='/'><o><xsl:copy-of select=\"document('" + server.Url("/d.xml") +
                         "')\"/></o></xsl:template>"},
      {"import", "<xsl:import href='" + server.Url("/i.xsl") + "'/><xsl:template match='/'><o/></xsl:template>"},
      {"xsl:document", "<xsl:template match='/'><xsl:document href='" + written +
                           "'><o/></xsl:document></xsl:template>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string sheet = dir.File("s.xsl");
    WriteBytes(sheet, "<xsl:stylesheet version='1.1' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>" + c.body +
                          "</xsl:stylesheet>");
    XslTransform xsl;
    std::string out;
    if (SUCCEEDED(xsl.Load(sheet))) {
      HRESULT hr = xsl.Transform(input, &out);
      if (std::string(c.name) == "xsl:document") {
        EXPECT_TRUE(FAILED(hr));
      }
    }
    EXPECT_EQ(out.find("SECRET"), std::string::npos);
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
  if (SUCCEEDED(xsl.Load(sheet))) xsl.Transform(input, &out);
  EXPECT_EQ(out.find("SECRET"), std::string::npos);
  EXPECT_EQ(server.Connections(), 0);
}
