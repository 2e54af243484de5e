#include <gtest/gtest.h>

#include "platform/xml/tests/test_files.h"
#include "platform/xml/xml_dom.h"
#include "platform/xml/xml_xslt.h"

namespace {

const char kSheet[] =
    "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform' xmlns:n='urn:n'>\n"
    "  <xsl:output method='xml' encoding='UTF-8' indent='no'/>\n"
    "  <xsl:param name='title' select=\"'none'\"/>\n"
    "  <xsl:param name='n:tag' select=\"'untagged'\"/>\n"
    "  <xsl:template match='/list'>\n"
    "    <table title='{$title}' tag='{$n:tag}'><xsl:apply-templates select='item'/></table>\n"
    "  </xsl:template>\n"
    "  <xsl:template match='item'><row><xsl:value-of select='@name'/><xsl:text> </xsl:text></row></xsl:template>\n"
    "</xsl:stylesheet>\n";

struct Xslt : ::testing::Test {
  TempFolder dir;
  std::string sheet = dir.File("t.xsl");
  XmlDocument input;
  void SetUp() override {
    WriteBytes(sheet, kSheet);
    ASSERT_EQ(XmlDocument::LoadXml(L"<list><item name='一'/><item name='b'/></list>", &input), S_OK);
  }
};

}  // namespace

TEST_F(Xslt, TransformsWithStringParametersToTextAndFile) {
  XslTransform xsl;
  ASSERT_EQ(xsl.Load(sheet), S_OK);
  std::string out;
  ASSERT_EQ(xsl.Transform(input, &out), S_OK);
  EXPECT_EQ(out,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<table xmlns:n=\"urn:n\" title=\"none\" tag=\"untagged\"><row>一 </row><row>b </row></table>");
  // Parameters are strings, never expressions; a namespaced one is named by its URI.
  ASSERT_EQ(xsl.AddParameter(L"title", L"it's \"1\" + count(//item)"), S_OK);
  ASSERT_EQ(xsl.AddParameter(L"tag", L"T", L"urn:n"), S_OK);
  std::string file = dir.File("out.xml");
  WriteBytes(file, std::string(10000, 'x'));
  ASSERT_EQ(xsl.TransformToFile(input, file), S_OK);
  EXPECT_EQ(ReadBytes(file),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<table xmlns:n=\"urn:n\" title=\"it's &quot;1&quot; + count(//item)\" tag=\"T\">"
            "<row>一 </row><row>b </row></table>");
  EXPECT_EQ(input.Xml(), L"<list><item name=\"一\"/><item name=\"b\"/></list>\n");  // the input is untouched
  EXPECT_EQ(xsl.TransformToFile(input, dir.File("no/such/folder.xml")), HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND));
}

TEST_F(Xslt, RefusesWhatIsNoStylesheetAndWorkBeforeLoading) {
  XslTransform xsl;
  std::string out;
  EXPECT_EQ(xsl.Transform(input, &out), E_POINTER);
  EXPECT_EQ(xsl.AddParameter(L"a", L"b"), E_POINTER);
  EXPECT_EQ(xsl.Load(dir.File("missing.xsl")), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
  WriteBytes(dir.File("plain.xml"), "<notxsl/>");
  EXPECT_EQ(xsl.Load(dir.File("plain.xml")), E_FAIL);
  WriteBytes(dir.File("broken.xsl"), "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>");
  EXPECT_EQ(xsl.Load(dir.File("broken.xsl")), E_FAIL);
  EXPECT_FALSE(xsl.IsLoaded());
  ASSERT_EQ(xsl.Load(sheet), S_OK);
  EXPECT_EQ(xsl.AddParameter(L"bad name", L"b"), E_INVALIDARG);
  // A transformation that stops with an error fails.
  WriteBytes(dir.File("stop.xsl"),
             "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
             "<xsl:template match='/'><xsl:message terminate='yes'>stop</xsl:message></xsl:template></xsl:stylesheet>");
  ASSERT_EQ(xsl.Load(dir.File("stop.xsl")), S_OK);
  EXPECT_EQ(xsl.Transform(input, &out), E_FAIL);
}
