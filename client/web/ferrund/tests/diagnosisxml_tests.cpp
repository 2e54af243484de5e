// The descriptions a diagnosis writes: the rewritten step, the script text, the
// verification candidate, picture names and logged XML.
#include <gtest/gtest.h>

#include "client/web/ferrund/diagnosis/diagnosisxml.h"
#include "platform/xml/xml_dom.h"

namespace {

const wchar_t kStep[] =
    LR"(<Object class="Browser" name="浏览器"><Object class="Page" name="Demo">)"
    LR"(<Object class="WebButton" name="Log in" identtype="0" ObjImage="old.jpg" BgImage="oldbg.jpg"><Properties>)"
    LR"(<item name="xpath" value="[&quot;//button[1]&quot;]" match="1"/>)"
    LR"(<item name="html tag" value="BUTTON" match="1" pattern="0"/>)"
    LR"(<item name="id" value="login" match="1" pattern="0"/>)"
    LR"(<item name="event" value="onclick" match="0"/>)"
    LR"(<item name="outertext" value="Log in" match="0"/>)"
    LR"(</Properties></Object></Object></Object>)";

struct Item {
  std::wstring value, match, pattern;
  bool present = false;
};

Item ItemOf(const std::wstring& xml, const std::wstring& objectName, const std::wstring& name) {
  XmlDocument document;
  EXPECT_EQ(S_OK, XmlDocument::LoadXml(xml, &document));
  XmlNode node = document.AsNode().SelectSingleNode(L"//Object[@name='" + objectName + L"']/Properties/item[@name='" +
                                                    name + L"']");
  Item item;
  if (node.IsNull()) return item;
  item.present = true;
  node.GetAttribute(L"value", &item.value);
  node.GetAttribute(L"match", &item.match);
  node.GetAttribute(L"pattern", &item.pattern);
  return item;
}

std::wstring ObjectAttribute(const std::wstring& xml, const std::wstring& objectName, const wchar_t* attribute) {
  XmlDocument document;
  EXPECT_EQ(S_OK, XmlDocument::LoadXml(xml, &document));
  std::wstring value;
  document.AsNode().SelectSingleNode(L"//Object[@name='" + objectName + L"']").GetAttribute(attribute, &value);
  return value;
}

}  // namespace

TEST(DiagnosisStepXml, XPathKeepsItemsOutsideIdentificationAndRewritesThePictures) {
  IdentChoice choice;
  choice.xpath = LR"(["//form/button[2]"])";
  const std::wstring xml = UpdateStepXml(kStep, L"WebButton", L"Log in", choice, L"Object1.jpg", L"Bg1.jpg");
  ASSERT_FALSE(xml.empty());
  EXPECT_EQ(L"Object1.jpg", ObjectAttribute(xml, L"Log in", L"ObjImage"));
  EXPECT_EQ(L"Bg1.jpg", ObjectAttribute(xml, L"Log in", L"BgImage"));
  EXPECT_EQ(L"0", ObjectAttribute(xml, L"Log in", L"identtype"));
  EXPECT_EQ(choice.xpath, ItemOf(xml, L"Log in", L"xpath").value);
  // The actions still read these: they stay, but no longer identify.
  for (const wchar_t* kept : {L"html tag", L"id", L"event", L"outertext"}) {
    Item item = ItemOf(xml, L"Log in", kept);
    EXPECT_TRUE(item.present) << kept;
    EXPECT_EQ(L"0", item.match) << kept;
  }
  EXPECT_EQ(L"Demo", ObjectAttribute(xml, L"Demo", L"name"));
}

TEST(DiagnosisStepXml, PropertySetWritesMatchModesAndIndex) {
  IdentChoice choice;
  choice.type = IDENT_PROPERTY_SET;
  choice.properties = {{L"html tag", L"BUTTON", 0}, {L"id", L"log.*", 2}};
  choice.index = L"1";
  const std::wstring xml = UpdateStepXml(kStep, L"WebButton", L"Log in", choice, L"o.jpg", L"b.jpg");
  EXPECT_EQ(L"1", ObjectAttribute(xml, L"Log in", L"identtype"));
  Item id = ItemOf(xml, L"Log in", L"id");
  EXPECT_EQ(L"log.*", id.value);
  EXPECT_EQ(L"1", id.match);
  EXPECT_EQ(L"2", id.pattern);
  EXPECT_EQ(L"1", ItemOf(xml, L"Log in", L"index").value);
  EXPECT_EQ(L"0", ItemOf(xml, L"Log in", L"xpath").match);
}

TEST(DiagnosisStepXml, TheNamedObjectOfTheClassIsRewrittenElseTheFirst) {
  const std::wstring nested =
      LR"(<Object class="Page" name="p"><Object class="Frame" name="outer" identtype="0"><Properties/>)"
      LR"(<Object class="Frame" name="inner" identtype="0"><Properties/></Object></Object></Object>)";
  IdentChoice choice;
  choice.xpath = L"x";
  std::wstring xml = UpdateStepXml(nested, L"Frame", L"inner", choice, L"o.jpg", L"b.jpg");
  EXPECT_EQ(L"o.jpg", ObjectAttribute(xml, L"inner", L"ObjImage"));
  EXPECT_EQ(L"", ObjectAttribute(xml, L"outer", L"ObjImage"));
  xml = UpdateStepXml(nested, L"Frame", L"renamed", choice, L"o.jpg", L"b.jpg");
  EXPECT_EQ(L"o.jpg", ObjectAttribute(xml, L"outer", L"ObjImage"));
}

TEST(DiagnosisStepXml, AClassFromOutsideNeverChangesTheQuery) {
  IdentChoice choice;
  choice.xpath = L"x";
  EXPECT_EQ(L"", UpdateStepXml(kStep, LR"(x"]|//Object[@class="Page)", L"Log in", choice, L"o", L"b"));
  EXPECT_EQ(L"", UpdateStepXml(kStep, L"x']|//Object[@class='Page", L"Log in", choice, L"o", L"b"));
  EXPECT_EQ(L"", UpdateStepXml(L"<Object", L"WebButton", L"Log in", choice, L"o", L"b"));
}

TEST(DiagnosisScript, ChainsEveryObjectWithQuotedNames) {
  EXPECT_EQ(LR"(Browser("浏览器").Page("Demo").WebButton("Log in").)", GetScript(kStep));
  EXPECT_EQ(L"", GetScript(LR"(<Object class="Web Button" name="a"/>)"));
  EXPECT_EQ(L"", GetScript(LR"X(<Object class="x(&quot;a&quot;)" name="a"/>)X"));
  EXPECT_EQ(L"", GetScript(L"not xml"));
}

TEST(DiagnosisScript, NamesStayInsideTheirLiterals) {
  const struct {
    std::wstring name, script;
  } cases[] = {
      {L"登录", LR"(WebButton("登录").)"},
      {LR"X(") + __import__("os").system("id") + (")X",
       LR"X(WebButton("\") + __import__(\"os\").system(\"id\") + (\"").)X"},
      {L"a\nb", LR"(WebButton("a\nb").)"},
  };
  for (const auto& c : cases) {
    const std::wstring xml = L"<Object class=\"WebButton\" name=\"\"/>";
    XmlDocument document;
    ASSERT_EQ(S_OK, XmlDocument::LoadXml(xml, &document));
    document.DocumentElement().SetAttribute(L"name", L"", c.name);
    EXPECT_EQ(c.script, GetScript(document.Xml())) << c.name;
  }
}

TEST(DiagnosisVerify, TheCandidateIsTheObjectAloneWithTheChoice) {
  const std::wstring frame =
      LR"(<Object class="Frame" name="f" identtype="1"><Properties><item name="id" value="a" match="1"/></Properties>)"
      LR"(<Object class="WebEdit" name="e"/></Object>)";
  const std::wstring single = GetSingleObjectXml(frame, L"Frame");
  EXPECT_EQ(std::wstring::npos, single.find(L"WebEdit"));
  IdentChoice choice;
  choice.xpath = L"[\"//iframe[1]\"]";
  const std::wstring candidate = BuildVerifyXml(single, choice);
  EXPECT_EQ(choice.xpath, ItemOf(candidate, L"f", L"xpath").value);
  EXPECT_FALSE(ItemOf(candidate, L"f", L"id").present);
  EXPECT_EQ(L"", GetSingleObjectXml(frame, L"WebButton"));
  EXPECT_EQ(L"", BuildVerifyXml(L"", choice));
}

TEST(DiagnosisPictures, OnlyAPlainLastSegmentNamesALocalFile) {
  const struct {
    std::wstring location, name;
  } cases[] = {
      {L"http://127.0.0.1:8080/files/Object1.jpg", L"Object1.jpg"},
      {L"Object1.jpg", L"Object1.jpg"},
      {L"http://h/files/", L""},
      {L"http://h/files/..", L""},
      {L"http://h/files/.", L""},
      {L"", L""},
      {L"http://h/a\\..\\..\\x.jpg", L""},
      {std::wstring(L"http://h/a\x01.jpg"), L""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.name, LocalPictureName(c.location)) << c.location;
}

TEST(DiagnosisLog, PasswordFieldValuesAreMasked) {
  const std::wstring xml =
      LR"(<Object class="Page" name="p"><Object class="WebEdit" name="pw"><Properties>)"
      LR"(<item name="type" value="password"/><item name="value" value="s3cret"/></Properties></Object>)"
      LR"(<Object class="WebEdit" name="user"><Properties><item name="type" value="text"/>)"
      LR"(<item name="value" value="alice"/></Properties></Object></Object>)";
  const std::wstring logged = MaskPasswordValues(xml);
  EXPECT_EQ(std::wstring::npos, logged.find(L"s3cret"));
  EXPECT_NE(std::wstring::npos, logged.find(L"alice"));
}
