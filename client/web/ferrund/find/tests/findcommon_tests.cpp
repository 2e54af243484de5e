// Reading object descriptions for the finders, and the pieces of the path dialect.
#include <gtest/gtest.h>

#include "client/web/ferrund/find/findcommon.h"
#include "client/web/ferrund/find/iepropertysetfind.h"
#include "client/web/ferrund/find/iexpathfind.h"
#include "client/web/ferrund/find/pathitem.h"

namespace {

std::wstring Object(const std::wstring& attributes, const std::wstring& items) {
  return L"<Object class=\"WebEdit\"" + attributes + L"><Properties>" + items + L"</Properties></Object>";
}

TEST(FindCommonAnalyseXml, PropertyListKeepsEveryItemInOrder) {
  CHashMap items;
  items.Add(CHashMap::Entry(L"stale", L"x"));
  const std::wstring xml =
      Object(L"",
             L"<item name=\"xpath\" value=\"a\" match=\"0\"/><item name=\"id\" value=\"user\" match=\"1\" "
             L"pattern=\"2\"/><item name=\"xpath\" value=\"b\" match=\" 3x\"/><x/>");
  ASSERT_EQ(CFindCommon::AnalyseXml(xml, &items), S_OK);
  ASSERT_EQ(items.GetCount(), 4);
  EXPECT_EQ(items.GetValue(L"xpath"), L"a");  // the first of two
  EXPECT_EQ(items.GetAt(1), CHashMap::Entry(L"id", L"user", 1, 2));
  EXPECT_EQ(items.GetAt(2).match, 3);  // leading digits
  EXPECT_EQ(items.GetAt(3), CHashMap::Entry(L"", L"", 0, 0));

  // Properties at any depth; an empty one gives an empty list.
  EXPECT_EQ(CFindCommon::AnalyseXml(L"<Root><Object><Object><Properties/></Object></Object></Root>", &items), S_OK);
  EXPECT_EQ(items.GetCount(), 0);
}

TEST(FindCommonAnalyseXml, IdentificationTakesTheLastValuesAndOnlyComparedItems) {
  IdentificationXml ident;
  ident.index = L"kept";
  const std::wstring xml = Object(L" identtype=\"1\"",
                                  L"<item name=\"xpath\" value=\"a\" match=\"1\"/><item name=\"index\" value=\"2\"/>"
                                  L"<item name=\"xpath\" value=\"b\" match=\"0\"/><item name=\"xpaths\" value=\"c\"/>"
                                  L"<item name=\"id\" value=\"u\" match=\"abc\"/><item name=\"tag\" value=\"IN\" "
                                  L"match=\"1\" pattern=\"1\"/>");
  ASSERT_EQ(CFindCommon::AnalyseXml(xml, &ident), S_OK);
  EXPECT_EQ(ident.identType, IDENT_PROPERTY_SET);
  EXPECT_EQ(ident.xpath, L"b");
  EXPECT_EQ(ident.xpaths, L"c");
  EXPECT_EQ(ident.index, L"2");
  ASSERT_EQ(ident.matched.GetCount(), 2);
  EXPECT_EQ(ident.matched.GetAt(0), CHashMap::Entry(L"xpath", L"a", 1, 0));  // match 0 later: not replaced
  EXPECT_EQ(ident.matched.GetAt(1), CHashMap::Entry(L"tag", L"IN", 1, 1));

  IdentificationXml empty;
  empty.xpath = L"before";
  ASSERT_EQ(CFindCommon::AnalyseXml(L"<Object><Properties/></Object>", &empty), S_OK);
  EXPECT_EQ(empty.identType, IDENT_XPATH);  // missing: by path
  EXPECT_EQ(empty.xpath, L"before");
}

TEST(FindCommonAnalyseXml, MalformedDescriptionsFail) {
  CHashMap items;
  IdentificationXml ident;
  std::wstring className, image, bg;
  struct Case {
    const wchar_t* xml;
    HRESULT list, identification, images;
  } cases[] = {
      {L"<Object><Properties>", E_FAIL, E_FAIL, E_FAIL},
      {L"", E_FAIL, E_FAIL, E_FAIL},
      {L"<Object identtype=\"2\"/>", E_FAIL, E_FAIL, S_OK},
      {L"<Root><Object><Properties/></Object></Root>", S_OK, E_FAIL, E_FAIL},
      {L"<Object><Inner><Properties/></Inner></Object>", E_FAIL, E_FAIL, S_OK},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CFindCommon::AnalyseXml(c.xml, &items), c.list) << c.xml;
    EXPECT_EQ(CFindCommon::AnalyseXml(c.xml, &ident), c.identification) << c.xml;
    EXPECT_EQ(CFindCommon::AnalyseXml(c.xml, &className, &image, &bg), c.images) << c.xml;
  }
  IdentificationXml typed;
  EXPECT_EQ(CFindCommon::AnalyseXml(L"<Object identtype=\"2\"/>", &typed), E_FAIL);
  EXPECT_EQ(typed.identType, IDENT_TEXT);  // stored before the failure
}

TEST(FindCommonAnalyseXml, ImagesOfTheRootObject) {
  std::wstring className = L"x", image = L"x", bg = L"x";
  ASSERT_EQ(CFindCommon::AnalyseXml(L"<Object class=\"WebButton\" ObjImage=\"o.jpg\"/>", &className, &image, &bg),
            S_OK);
  EXPECT_EQ(className, L"WebButton");
  EXPECT_EQ(image, L"o.jpg");
  EXPECT_EQ(bg, L"");
}

TEST(IEXPathDialect, SplitUnquoteAndIdSteps) {
  typedef std::vector<std::wstring> Pieces;
  EXPECT_EQ(CIEXPathFindCommon::SplitPath(L"/A[1]/B[2]", L'/'), (Pieces{L"", L"A[1]", L"B[2]"}));
  EXPECT_EQ(CIEXPathFindCommon::SplitPath(L"//D[@id='m']/U[1]/", L'/'), (Pieces{L"", L"", L"D[@id='m']", L"U[1]"}));
  EXPECT_EQ(CIEXPathFindCommon::SplitPath(L"BODY", L'/'), (Pieces{L"BODY"}));

  struct Case {
    const wchar_t* value;
    const wchar_t* path;
  } cases[] = {
      {L"\"/HTML[1]/BODY[1]/IFRAME[1]\",\"/HTML[1]/BODY[1]/INPUT[1]\"", L"/HTML[1]/BODY[1]/INPUT[1]"},
      // three layers: the last one, not all after the first comma
      {L"\"/HTML[1]/BODY[1]/IFRAME[1]\",\"/HTML[1]/BODY[1]/IFRAME[2]\",\"/HTML[1]/BODY[1]/A[3]\"",
       L"/HTML[1]/BODY[1]/A[3]"},
      {L"\"/HTML[1]/BODY[1]\"", L"/HTML[1]/BODY[1]"},
      {L"/HTML[1]/BODY[1]", L"/HTML[1]/BODY[1]"},  // no quotes: nothing is cut
      {L"\"", L""},
      {L"", L""},
  };
  for (const Case& c : cases) EXPECT_EQ(CIEXPathFindCommon::LastPath(c.value), c.path) << c.value;

  std::wstring tag, id;
  EXPECT_TRUE(CIEXPathFindCommon::GetHtmlId(L"DIV[@id='main']", &tag, &id));
  EXPECT_EQ(tag, L"DIV");
  EXPECT_EQ(id, L"main");
  EXPECT_TRUE(CIEXPathFindCommon::GetHtmlId(L"@id=", &tag, &id));  // no brackets, no quotes: no id
  EXPECT_EQ(id, L"");
  EXPECT_FALSE(CIEXPathFindCommon::GetHtmlId(L"DIV[2]", &tag, &id));

  EXPECT_TRUE(IsAbsentValue(L""));
  EXPECT_TRUE(IsAbsentValue(L"-1"));
  EXPECT_FALSE(IsAbsentValue(L"\"/HTML[1]\""));
}

TEST(IEPropertySetPatterns, ComparesByPattern) {
  struct Case {
    const wchar_t* running;
    const wchar_t* recorded;
    int pattern;
    bool matches;
  } cases[] = {
      {L"Login", L"Login", 0, true}, {L"Login", L"login", 0, false}, {L"Login", L"Log", 1, true},
      {L"Login", L"log", 1, false},  {L"Login", L"", 1, true},       {L"Login", L"^L.*n$", 2, true},
      {L"a(b", L"a(b", 2, true},     {L"xyz", L"(", 2, false},       {L"anything", L"else", 7, true},
      {L"用户名", L"用户", 1, true}, {L"Login", L"ogi", 1, true},  // partial: in the middle too
  };
  for (const Case& c : cases)
    EXPECT_EQ(CIEPropertySetFindCommon::Matches(c.running, c.recorded, c.pattern), c.matches)
        << c.running << " " << c.recorded << " " << c.pattern;
}

}  // namespace
