// Descriptions as the script's strings build them and as the finder reads them, and the
// object library's keeping of the last good load.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "client/common/text/hashmap.h"
#include "client/win/mestrel/data/objectlib.h"
#include "client/win/mestrel/data/testobjectdata.h"
#include "client/win/mestrel/find/objectfinder.h"
#include "client/win/mestrel/report/errorcodes.h"

namespace {

const MestrelKind kButton = {L"WinButton", false, VLE_CONTROL_NOT_IN_LIBRARY, VLE_OBJECT_NOT_FOUND};

TEST(DescriptionItem, SplitsAtTheFirstSeparatorAndRefusesEmptyParts) {
  struct Case {
    const wchar_t* text;
    HRESULT hr;
    const wchar_t* name;
    const wchar_t* value;
  } cases[] = {
      {L" text := OK ", S_OK, L"text", L"OK"},           {L"regexpwndtitle:=a:=b", S_OK, L"regexpwndtitle", L"a:=b"},
      {L"text:=说 \"hi\"", S_OK, L"text", L"说 \"hi\""}, {L"text", VLE_BAD_INPUT, nullptr, nullptr},
      {L":=OK", VLE_BAD_INPUT, nullptr, nullptr},        {L"text:=  ", VLE_BAD_INPUT, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    CHashMap list;
    EXPECT_EQ(AddDescriptionItem(c.text, &list), c.hr) << c.text;
    if (c.name) {
      ASSERT_EQ(list.GetCount(), 1);
      EXPECT_EQ(list.GetAt(0).key, c.name);
      EXPECT_EQ(list.GetAt(0).value, c.value);
    } else {
      EXPECT_EQ(list.GetCount(), 0) << c.text;
    }
  }
}

TEST(Description, PairsBecomeMandatoryPropertiesAndIndexTheOrdinal) {
  CHashMap list;
  list.Add(CHashMap::Entry(L"nativeclass", L"Button"));
  list.Add(CHashMap::Entry(L"Index", L"2"));
  list.Add(CHashMap::Entry(L"text", L"O'K \"中\""));
  list.Add(CHashMap::Entry(L"index", L"7"));
  list.Add(CHashMap::Entry(L"Index", L"5"));
  CTestObjectData data(kButton);
  ASSERT_EQ(data.InitByProperties(nullptr, list), S_OK);
  std::wstring xml;
  ASSERT_EQ(data.LoadDescription(&xml), S_OK);
  IdentDescription description;
  ASSERT_EQ(CObjectFinder::AnalyseXml(xml, &description), S_OK);
  ASSERT_EQ(description.mandatory.size(), 3u);
  EXPECT_EQ(description.mandatory[0].name, L"nativeclass");
  EXPECT_EQ(description.mandatory[1].value, L"O'K \"中\"");
  EXPECT_EQ(description.mandatory[2].name, L"index");  // only "Index" is the ordinal
  for (const IdentProperty& p : description.mandatory) EXPECT_EQ(p.match, 0);
  EXPECT_EQ(description.ordinal, L"2");
  EXPECT_NE(xml.find(L"micclass=\"WinButton\""), std::wstring::npos);
}

TEST(Description, ANameGivenTwiceKeepsItsPlaceAndTakesTheLastValue) {
  IdentDescription description;
  ASSERT_EQ(CObjectFinder::AnalyseXml(LR"(<Object><Identify><Mandatory>
      <item name="a" value="1" match="0"/><item name="b" value="2"/><item name="a" value="3" match=" 2x"/>
      </Mandatory><Smart><p name="c" value="4" match="-1"/></Smart></Identify></Object>)",
                                      &description),
            S_OK);
  ASSERT_EQ(description.mandatory.size(), 2u);
  EXPECT_EQ(description.mandatory[0].name, L"a");
  EXPECT_EQ(description.mandatory[0].value, L"3");
  EXPECT_EQ(description.mandatory[0].match, 2);
  ASSERT_EQ(description.smart.size(), 1u);
  EXPECT_EQ(description.smart[0].match, -1);
  EXPECT_EQ(description.ordinal, L"");
  EXPECT_EQ(CObjectFinder::AnalyseXml(L"<Object", &description), VLE_RUNTIME);
}

TEST(Description, AnObjectNeverBoundHasNone) {
  CTestObjectData data(kButton);
  std::wstring xml;
  EXPECT_EQ(data.LoadDescription(&xml), VLE_RUNTIME);
}

TEST(ObjectLibrary, AFailedLoadKeepsTheLibraryLoadedBefore) {
  char folder[] = "/tmp/mestrel-lib-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string good = std::string(folder) + "/good.xml", bad = std::string(folder) + "/bad.xml";
  std::ofstream(good) << "<Root><Object class=\"Window\" name=\"Main\"/></Root>";
  std::ofstream(bad) << "<Root><Object";
  CObjectLibManagerEx* library = CObjectLibManagerEx::GetInstance();
  XmlNode node;
  EXPECT_EQ(library->GetObjectNode(L"//Object", &node), VLE_NOT_IN_LIBRARY);  // nothing loaded yet
  ASSERT_EQ(library->Open(std::wstring(good.begin(), good.end())), S_OK);
  EXPECT_EQ(library->Open(std::wstring(bad.begin(), bad.end())), E_FAIL);
  EXPECT_EQ(library->GetObjectNode(L"//Object[@name='Main']", &node), S_OK);
  EXPECT_EQ(library->GetObjectNode(L"//Object[@name='Other']", &node), VLE_NOT_IN_LIBRARY);
  std::remove(good.c_str());
  std::remove(bad.c_str());
  rmdir(folder);
}

}  // namespace
