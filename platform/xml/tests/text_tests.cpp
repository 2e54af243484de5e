#include <gtest/gtest.h>

#include <clocale>

#include "platform/xml/xml_dom.h"
#include "platform/xml/xml_text.h"

TEST(XmlText, NumbersReadLikeTheRuntime) {
  struct Row {
    const wchar_t* text;
    int32_t i32;
    int64_t i64;
    uint32_t u32;
    double d;
  } rows[] = {
      {L"", 0, 0, 0, 0},
      {L"abc", 0, 0, 0, 0},
      {L" 7", 7, 7, 7, 7},
      {L"12px", 12, 12, 12, 12},
      {L"\t-42x", -42, -42, 4294967254u, -42},
      {L"+3", 3, 3, 3, 3},
      {L"1.5e3", 1, 1, 1, 1500},
      {L".25", 0, 0, 0, 0.25},
      {L"2e", 2, 2, 2, 2},
      {L"99999999999", INT32_MAX, 99999999999, UINT32_MAX, 99999999999.0},
      {L"-99999999999999999999", INT32_MIN, INT64_MIN, UINT32_MAX, -99999999999999999999.0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::wstring(r.text).size());
    EXPECT_EQ(XmlTextToInt32(r.text), r.i32);
    EXPECT_EQ(XmlTextToInt64(r.text), r.i64);
    EXPECT_EQ(XmlTextToUInt32(r.text), r.u32);
    EXPECT_DOUBLE_EQ(XmlTextToDouble(r.text), r.d);
  }
}

TEST(XmlText, NumbersFormatLikeTheRuntimeWhateverTheLocale) {
  std::string old = setlocale(LC_NUMERIC, nullptr);
  setlocale(LC_NUMERIC, "de_DE.UTF-8");  // a decimal comma, where installed
  EXPECT_EQ(XmlFormatFixed(1.5), L"1.500000");
  EXPECT_EQ(XmlFormatFixed(0.0000001), L"0.000000");
  EXPECT_EQ(XmlFormatExponent(1.5), L"1.500000e+00");
  EXPECT_EQ(XmlFormatExponent(-12345.678), L"-1.234568e+04");
  EXPECT_EQ(XmlFormatInt32(INT32_MIN), L"-2147483648");
  EXPECT_EQ(XmlFormatInt64(INT64_MIN), L"-9223372036854775808");
  EXPECT_EQ(XmlFormatUInt32(UINT32_MAX), L"4294967295");
  EXPECT_FLOAT_EQ(XmlValueText<float>::Parse(XmlValueText<float>::Format(0.1f)), 0.1f);
  setlocale(LC_NUMERIC, old.c_str());
}

TEST(XmlText, FlagsAreExactlyOneOrZero) {
  bool v = false;
  EXPECT_TRUE(XmlTextToFlag(L"1", &v) && v);
  EXPECT_TRUE(XmlTextToFlag(L"0", &v) && !v);
  for (const wchar_t* other : {L"", L"true", L"2", L" 1", L"01"}) EXPECT_FALSE(XmlTextToFlag(other, &v));
}

TEST(XmlText, Base64EncodesAndRejectsBadText) {
  struct Row {
    std::string bytes;
    const wchar_t* text;
  } rows[] = {{"", L""}, {"f", L"Zg=="}, {"fo", L"Zm8="}, {"foo", L"Zm9v"}, {std::string("\0\xff\x10", 3), L"AP8Q"}};
  for (const Row& r : rows) {
    EXPECT_EQ(XmlBase64Encode(r.bytes.data(), r.bytes.size()), r.text);
    std::vector<uint8_t> back;
    ASSERT_TRUE(XmlBase64Decode(r.text, &back));
    EXPECT_EQ(std::string(back.begin(), back.end()), r.bytes);
  }
  std::vector<uint8_t> back;
  EXPECT_TRUE(XmlBase64Decode(L"Zm9v\r\nZm8=", &back));
  EXPECT_EQ(std::string(back.begin(), back.end()), "foofo");
  EXPECT_TRUE(XmlBase64Decode(L"Zm8", &back));  // padding may be left out
  EXPECT_EQ(std::string(back.begin(), back.end()), "fo");
  for (const wchar_t* bad : {L"Z", L"Zg=a", L"Z===", L"Zm9v*", L"=Zg=", L"Zm=v"})
    EXPECT_FALSE(XmlBase64Decode(bad, &back)) << std::wstring(bad).size();
}

TEST(XmlText, XPathLiteralMatchesExactlyTheValue) {
  const std::wstring values[] = {L"plain", L"it's", L"say \"hi\"", L"both ' and \"", L"'\"'", L"'", L"\"", L""};
  XmlDocument doc;
  ASSERT_EQ(XmlDocument::LoadXml(L"<r/>", &doc), S_OK);
  XmlNode root = doc.DocumentElement();
  for (const std::wstring& v : values) {
    XmlNode item = doc.CreateElement(L"item");
    ASSERT_EQ(item.SetAttribute(L"name", L"", v), S_OK);
    ASSERT_EQ(root.AppendChild(item), S_OK);
  }
  for (const std::wstring& v : values) {
    XmlNodeList found = root.SelectNodes(L"item[@name=" + XPathStringLiteral(v) + L"]");
    ASSERT_EQ(found.Length(), 1) << XPathStringLiteral(v).size();
    std::wstring name;
    found.Item(0).GetAttribute(L"name", &name);
    EXPECT_EQ(name, v);
  }
}

TEST(XmlText, ErrorTextNamesTheCode) {
  EXPECT_EQ(XmlErrorText(E_POINTER), L"Invalid pointer");
  EXPECT_EQ(XmlErrorText(VlHr(0x80001234u)), L"Error 0x80001234");
  XmlDocument doc;
  EXPECT_EQ(XmlDocument::LoadXml(L"<a></b>", &doc), E_FAIL);
  EXPECT_NE(XmlLastErrorDetail().find(L"line 1"), std::wstring::npos);
}
