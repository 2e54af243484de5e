// Description properties: the fixed-width text a property list travels in, and reading and
// changing a test object's description properties and ordinal through the common actions.
#include <gtest/gtest.h>

#include <string>

#include "client/common/text/hashmap.h"
#include "client/win/mestrel/action/commonfunc.h"
#include "client/win/mestrel/data/propertylist.h"
#include "client/win/mestrel/data/testobjectdata.h"
#include "client/win/mestrel/objects/controls.h"
#include "client/win/mestrel/objects/mestrelcom.h"
#include "client/win/mestrel/objects/properties.h"
#include "client/win/mestrel/report/errorcodes.h"
#include "platform/com/smartptr.h"

namespace {

const MestrelKind kButton = {L"WinButton", false, VLE_CONTROL_NOT_IN_LIBRARY, VLE_OBJECT_NOT_FOUND};

CHashMap ListOf(std::initializer_list<std::pair<std::wstring, std::wstring>> pairs) {
  CHashMap list;
  for (const auto& p : pairs) list.Add(CHashMap::Entry(p.first, p.second));
  return list;
}

TEST(PropertyListText, WritesFixedWidthsAndReadsThemBack) {
  const std::wstring long2048(2048, L'x'), long2049(2049, L'y');
  struct Case {
    CHashMap list;
    std::wstring text;
  } cases[] = {
      {ListOf({{L"text", L"OK"}, {L"enabled", L"True"}}), L"00204text00002OK07enabled00004True"},
      {ListOf({}), L"000"},
      {ListOf({{L"名", L"中文 \"q\""}}), L"00101名00006中文 \"q\""},
      {ListOf({{L"a", long2048}}), L"00101a02048" + long2048},
      {ListOf({{L"a", long2049}}), L"00101a02049" + long2049},  // kept whole, not emptied
  };
  for (const Case& c : cases) {
    std::wstring text;
    ASSERT_EQ(PropertyListToText(c.list, &text), S_OK);
    EXPECT_EQ(text, c.text);
    CHashMap back;
    PropertyListFromText(text, &back);
    EXPECT_EQ(back.GetEntries(), c.list.GetEntries());
  }
}

TEST(PropertyListText, RefusesWhatTheWidthsCannotHoldAndReadsShortTextsSafely) {
  CHashMap many;
  for (int i = 0; i < 1000; ++i) many.Add(CHashMap::Entry(L"n", L"v"));
  std::wstring text = L"unchanged";
  EXPECT_EQ(PropertyListToText(many, &text), VLE_RUNTIME);
  EXPECT_EQ(PropertyListToText(ListOf({{std::wstring(100, L'n'), L"v"}}), &text), VLE_RUNTIME);
  EXPECT_EQ(PropertyListToText(ListOf({{L"n", std::wstring(100000, L'v')}}), &text), VLE_RUNTIME);
  EXPECT_EQ(text, L"unchanged");

  CHashMap read;
  PropertyListFromText(L"001", &read);
  ASSERT_EQ(read.GetCount(), 1);
  EXPECT_EQ(read.GetAt(0), CHashMap::Entry(L"", L""));
  PropertyListFromText(L"00299abc", &read);  // lengths past the end: what is there, then nothing
  ASSERT_EQ(read.GetCount(), 2);
  EXPECT_EQ(read.GetAt(0).key, L"abc");
  EXPECT_EQ(read.GetAt(1), CHashMap::Entry(L"", L""));
  PropertyListFromText(L"x", &read);
  EXPECT_EQ(read.GetCount(), 0);
}

class DescriptionProperties : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(m_data.InitByProperties(nullptr, ListOf({{L"text", L"OK"}, {L"Index", L"1"}, {L"empty", L"x"}})), S_OK);
  }
  HRESULT Get(const wchar_t* name, std::wstring* value) {
    CComBSTR property(name);
    return CommonFunc::GetTOProperty(&m_data, property, value);
  }
  HRESULT Set(const wchar_t* name, const wchar_t* value) {
    CComBSTR property(name), text(value);
    return CommonFunc::SetTOProperty(&m_data, property, text);
  }
  CTestObjectData m_data{kButton};
};

TEST_F(DescriptionProperties, ReadAndChangeValuesAndTheOrdinal) {
  std::wstring value;
  EXPECT_EQ(Get(L"text", &value), S_OK);
  EXPECT_EQ(value, L"OK");
  EXPECT_EQ(Get(L"Index", &value), S_OK);
  EXPECT_EQ(value, L"1");
  EXPECT_EQ(Get(L"index", &value), VLE_NO_PROPERTY);  // only "Index" is the ordinal
  EXPECT_EQ(Get(nullptr, &value), VLE_BAD_INPUT);

  EXPECT_EQ(Set(L"text", L"Cancel"), S_OK);
  EXPECT_EQ(Set(L"Index", L"3"), S_OK);
  EXPECT_EQ(Set(L"missing", L"v"), VLE_NO_PROPERTY);
  EXPECT_EQ(Get(L"text", &value), S_OK);
  EXPECT_EQ(value, L"Cancel");
  EXPECT_EQ(m_data.GetOrdinal(), 3);
  // The finder sees the change: identification and description alike.
  std::wstring xml;
  ASSERT_EQ(m_data.LoadDescription(&xml), S_OK);
  EXPECT_NE(xml.find(L"<item name=\"text\" value=\"Cancel\" match=\"0\"/>"), std::wstring::npos) << xml;
  EXPECT_EQ(xml.find(L"value=\"OK\""), std::wstring::npos) << xml;
  EXPECT_EQ(xml.find(L"missing"), std::wstring::npos);
}

TEST_F(DescriptionProperties, AnObjectWithoutOrdinalOrDescriptionAnswersPlainly) {
  CTestObjectData bare(kButton);
  ASSERT_EQ(bare.InitByProperties(nullptr, ListOf({{L"text", L"OK"}})), S_OK);
  EXPECT_EQ(bare.GetOrdinal(), -1);
  CTestObjectData unbound(kButton);
  std::wstring value = L"kept";
  CComBSTR name(L"text");
  EXPECT_EQ(CommonFunc::GetTOProperty(&unbound, name, &value), VLE_RUNTIME);
  EXPECT_EQ(value, L"kept");
}

TEST(DescriptionOperations, ReadPropertiesKeepsFirstPlaceAndLastValue) {
  CHashMap list;
  ReadProperties(
      L"<Object><Properties><item name=\"a\" value=\"1\"/><item name=\"b\"/>"
      L"<item name=\"a\" value=\"3\"/></Properties></Object>",
      &list);
  EXPECT_EQ(list.GetEntries(), ListOf({{L"a", L"3"}, {L"b", L""}}).GetEntries());
  ReadProperties(L"<Object", &list);  // unreadable: nothing added
  EXPECT_EQ(list.GetCount(), 2);
}

}  // namespace

namespace {

// Test objects and the root say which interfaces carry error information: their own only,
// E_FAIL for any other.
TEST(ErrorInfoSupport, OnlyTheObjectsOwnInterfaceAndEFailOtherwise) {
  CComPtr<IWinButtonEx> button;
  ASSERT_EQ(CreateComObject<CWinButtonEx>(&button), S_OK);
  CComPtr<ISupportErrorInfo> support;
  ASSERT_EQ(button->QueryInterface(IID_OF(ISupportErrorInfo), reinterpret_cast<void**>(&support)), S_OK);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_OF(IWinButtonEx)), S_OK);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IDispatch), E_FAIL);
  CComPtr<IMestrelCom> root;
  ASSERT_EQ(CreateComObject<CMestrelCom>(&root), S_OK);
  support.Release();
  ASSERT_EQ(root->QueryInterface(IID_OF(ISupportErrorInfo), reinterpret_cast<void**>(&support)), S_OK);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_OF(IMestrelCom)), S_OK);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_OF(IWinButtonEx)), E_FAIL);
}

// The property objects and collections: each of the four answers for its own interface;
// the property container and the utility object offer no error information.
template <class T, class I>
void ExpectErrorInfo(const char* name, bool offered) {
  CComPtr<I> object;
  ASSERT_EQ(CreateComObject<T>(&object), S_OK) << name;
  CComPtr<ISupportErrorInfo> support;
  const HRESULT hr = object->QueryInterface(IID_OF(ISupportErrorInfo), reinterpret_cast<void**>(&support));
  if (!offered) {
    EXPECT_EQ(hr, E_NOINTERFACE) << name;
    return;
  }
  ASSERT_EQ(hr, S_OK) << name;
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_OF(I)), S_OK) << name;
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IDispatch), E_FAIL) << name;
}

TEST(ErrorInfoSupport, ThePropertyObjectsAndCollections) {
  ExpectErrorInfo<CWinProperty, IWinProperty>("WinProperty", true);
  ExpectErrorInfo<CVlProperty, IVlProperty>("VlProperty", true);
  ExpectErrorInfo<CVlPropertyContainer, IVlPropertyContainer>("VlPropertyContainer", true);
  ExpectErrorInfo<COsprelContainer, IOsprelContainer>("OsprelContainer", true);
  ExpectErrorInfo<CPropertyContainer, IPropertyContainer>("PropertyContainer", false);
  ExpectErrorInfo<CSystemUtilEx, ISystemUtilEx>("SystemUtilEx", false);

  // An empty collection: no items, and an index past the end writes nothing.
  CComPtr<IOsprelContainer> empty;
  ASSERT_EQ(CreateComObject<COsprelContainer>(&empty), S_OK);
  LONG count = -1;
  EXPECT_EQ(empty->Count(&count), S_OK);
  EXPECT_EQ(count, 0);
  IDispatch* item = reinterpret_cast<IDispatch*>(0x1);
  EXPECT_EQ(empty->Item(0, &item), S_OK);
  EXPECT_EQ(item, reinterpret_cast<IDispatch*>(0x1));
}

}  // namespace
