// The object XML and step texts of the add dialogs, and Key.xml.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "client/common/cxml/xml.h"
#include "client/web/lumbrel/addstep/keyconfig.h"
#include "client/web/lumbrel/addstep/objectxml.h"
#include "client/web/lumbrel/addstep/steptext.h"
#include "client/web/webcommon/webcommon.h"
#include "platform/base/wide.h"

namespace {

std::wstring Attribute(const std::wstring& xml, const std::wstring& xpath, const std::wstring& name) {
  CXml doc;
  if (!doc.LoadXml(xml)) return L"<not xml>";
  CXmlNodePtr node = doc.SelectSingleNode(xpath);
  std::wstring value = L"<none>";
  if (!node->IsNull()) node->_GetAttribute(name, &value);
  return value;
}

}  // namespace

TEST(MarkerXml, IsTheFixedTextWithItsPictureAndADistinctName) {
  const std::wstring first = MakeMarkerXml(L"wait_mini.png", CWebCommon::GUID_Generator());
  const std::wstring second = MakeMarkerXml(L"wait_mini.png", CWebCommon::GUID_Generator());
  EXPECT_EQ(
      L"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?><Root version=\"6.0\"><Object type=\"Web\" "
      L"ObjImage=\"key_mini.png\" class=\"Browser\" name=\"G\"/></Root>",
      MakeMarkerXml(L"key_mini.png", L"G"));
  EXPECT_EQ(L"wait_mini.png", Attribute(first, L"//Object", L"ObjImage"));
  EXPECT_NE(Attribute(first, L"//Object", L"name"), Attribute(second, L"//Object", L"name"));
}

TEST(ChromeBrowserXml, AnyUrlAndTitleGiveADocumentThatReadsThemBack) {
  const std::wstring url = L"http://127.0.0.1:8000/p?a=1&b=<2>";
  const std::wstring title = L"Tom's \"page\" \u4e2d\u6587\x01\x1f";
  const std::wstring xml = MakeChromeBrowserXml(L"G", L"Bg1.jpg", url, title);
  EXPECT_EQ(0u, xml.find(L"<?xml version='1.0' encoding='UTF-8' standalone='no'?>\t\t\t\t\t<Root version='6.0'>"));
  EXPECT_EQ(url, Attribute(xml, L"//item[@name='url']", L"value"));
  EXPECT_EQ(L"Tom's \"page\" \u4e2d\u6587", Attribute(xml, L"//item[@name='title']", L"value"));  // controls dropped
  EXPECT_EQ(L"Bg1.jpg", Attribute(xml, L"//Object", L"ObjImage"));
  EXPECT_EQ(L"", Attribute(xml, L"//Object", L"BgImage"));
  EXPECT_EQ(L"23", Attribute(xml, L"//Object", L"image"));
}

TEST(IEBrowserXml, TheProxiesDescriptionGoesUnderRootWithItsPictures) {
  std::wstring xml;
  ASSERT_TRUE(
      MakeIEBrowserXml(L"<?xml version=\"1.0\"?><Object class=\"Browser\" name=\"b\"><Properties><item "
                       L"name=\"title\" value=\"a&amp;b\"/></Properties></Object>",
                       L"Object1.jpg", L"Bg1.jpg", &xml));
  EXPECT_EQ(0u, xml.find(L"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?><Root version=\"6.0\"><Object"));
  EXPECT_EQ(std::wstring::npos, xml.find(L"<?xml", 5));
  EXPECT_EQ(L"Object1.jpg", Attribute(xml, L"/Root/Object", L"ObjImage"));
  EXPECT_EQ(L"Bg1.jpg", Attribute(xml, L"/Root/Object", L"BgImage"));
  EXPECT_EQ(L"a&b", Attribute(xml, L"//item", L"value"));
  for (const wchar_t* bad : {L"", L"not xml", L"<Root/>"}) {
    std::wstring untouched = L"same";
    EXPECT_FALSE(MakeIEBrowserXml(bad, L"o", L"b", &untouched)) << bad;
    EXPECT_EQ(L"same", untouched);
  }
}

TEST(InnermostImages, OnlyTheElementsObjectNamesThePictures) {
  const std::wstring tree =
      L"<Root><Object class=\"Browser\"><Object class=\"Page\"><Object class=\"Frame\"><Object class=\"WebEdit\"/>"
      L"</Object></Object></Object></Root>";
  std::wstring xml;
  ASSERT_TRUE(SetInnermostImages(tree, L"Object1.jpg", L"Bg1.jpg", &xml));
  EXPECT_EQ(L"Object1.jpg", Attribute(xml, L"//Object[@class='WebEdit']", L"ObjImage"));
  EXPECT_EQ(L"Bg1.jpg", Attribute(xml, L"//Object[@class='WebEdit']", L"BgImage"));
  CXml doc;
  ASSERT_TRUE(doc.LoadXml(xml));
  EXPECT_EQ(1, doc.SelectNodes(L"//Object[@ObjImage or @BgImage]")->GetCount());
  std::wstring untouched = L"same";
  EXPECT_FALSE(SetInnermostImages(L"<Root/>", L"o", L"b", &untouched));
  EXPECT_EQ(L"same", untouched);
}

TEST(StepRules, EachPageAcceptsItsClasses) {
  struct Case {
    StepPageKind page;
    const wchar_t* objectClass;
    bool accepted;
  } cases[] = {
      {StepPageKind::kClick, L"WebCheckBox", true},       {StepPageKind::kClick, L"WebList", false},
      {StepPageKind::kClick, L"WebFile", true},           {StepPageKind::kMoveMouse, L"Image", true},
      {StepPageKind::kMoveMouse, L"WebTable", false},     {StepPageKind::kInput, L"WebEdit", true},
      {StepPageKind::kInput, L"WebElement", false},       {StepPageKind::kOutput, L"Link", true},
      {StepPageKind::kOutput, L"Image", false},           {StepPageKind::kCheckProperty, L"WebTable", false},
      {StepPageKind::kCheckProperty, L"WebButton", true}, {StepPageKind::kClick, L"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.accepted, PageAcceptsClass(c.page, c.objectClass)) << c.objectClass;
}

TEST(StepRules, SecondsAreAWholeNumberFromOneTo300) {
  struct Case {
    const wchar_t* text;
    bool ok;
    int seconds;
  } cases[] = {{L"0", false, 0},  {L"", false, 0},   {L"301", false, 0}, {L"300", true, 300}, {L"1", true, 1},
               {L" 5 ", true, 5}, {L"-1", false, 0}, {L"5s", false, 0},  {L"0005", false, 0}};
  for (const Case& c : cases) {
    int seconds = -7;
    EXPECT_EQ(c.ok, ParseStepSeconds(c.text, &seconds)) << c.text;
    if (c.ok) EXPECT_EQ(c.seconds, seconds) << c.text;
  }
}

TEST(StepRules, StepTexts) {
  EXPECT_EQ(L"SimuDoubleClick()", ClickStepText(L"模拟双击"));
  EXPECT_EQ(L"JsClick()", ClickStepText(L"Js点击"));
  EXPECT_EQ(L"MoveMouse()", ClickStepText(L"移动鼠标"));
  EXPECT_EQ(L"", ClickStepText(L""));
  EXPECT_EQ(L"Sleep(300)", SleepStepText(300));
  EXPECT_EQ(L"Key(spec|17+65)", KeyStepText(L"spec", L"17+65"));
  EXPECT_EQ(L"CheckExist(5)", CheckExistStepText(5));
  EXPECT_EQ(L"Close(title|Tom's|0)", CloseStepText(L"title", L"Tom's", false));
  // The expected value is the text as read, trimmed: the service splits at the first and
  // last "|", and the check compares values as the page gives them.
  const std::wstring value = ExpectedValueText(L"  a|\"b\"\\c \t");
  EXPECT_EQ(L"a|\"b\"\\c", value);
  EXPECT_EQ(L"CheckProperty(value|a|\"b\"\\c|1)", CheckPropertyStepText(L"value", value, true));
}

class KeyConfig : public ::testing::Test {
 protected:
  void SetUp() override {
    char folder[] = "/tmp/keyconfigXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(folder));
    m_path = std::string(folder) + "/Key.xml";
  }
  void Write(const std::string& text) { std::ofstream(m_path) << text; }
  std::string m_path;
};

TEST_F(KeyConfig, ListsTheKeysInOrderAndADoubledNameTakesItsFirstValue) {
  Write(
      "<root><Key><a name=\"Enter\" value=\"13\"/><b name=\"Select all\" value=\"17+65\"/>"
      "<c name=\"Enter\" value=\"108\"/><d value=\"9\"/></Key></root>");
  std::vector<SpecialKey> keys;
  ASSERT_TRUE(LoadKeyConfig(Utf8ToWide(m_path), &keys));
  ASSERT_EQ(4u, keys.size());
  EXPECT_EQ(L"Enter", keys[2].name);
  EXPECT_EQ(L"", keys[3].name);
  EXPECT_EQ(L"13", SpecialKeyValue(keys, L"Enter"));
  EXPECT_EQ(L"17+65", SpecialKeyValue(keys, L"Select all"));
}

TEST_F(KeyConfig, AMissingDamagedOrEmptyFileGivesNoKeys) {
  std::vector<SpecialKey> keys = {{L"x", L"1"}};
  EXPECT_FALSE(LoadKeyConfig(Utf8ToWide(m_path), &keys));
  EXPECT_TRUE(keys.empty());
  Write("<root><Key><a name=");
  EXPECT_FALSE(LoadKeyConfig(Utf8ToWide(m_path), &keys));
  for (const char* empty : {"<root/>", "<root><Key/></root>"}) {
    Write(empty);
    EXPECT_TRUE(LoadKeyConfig(Utf8ToWide(m_path), &keys)) << empty;
    EXPECT_TRUE(keys.empty());
  }
}
