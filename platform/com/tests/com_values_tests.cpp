// BSTR, VARIANT, SAFEARRAY and the smart pointers.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/com/com.h"

namespace {

TEST(Bstr, NullAndEmptyDifferAndLengthsCountCharacters) {
  BSTR null = SysAllocString(nullptr);
  BSTR empty = SysAllocString(L"");
  EXPECT_EQ(null, nullptr);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(SysStringLen(null), 0u);
  EXPECT_EQ(SysStringLen(empty), 0u);
  EXPECT_EQ(empty[0], L'\0');

  const wchar_t withZero[] = {L'a', L'\0', L'中', L'😀'};
  BSTR text = SysAllocStringLen(withZero, 4);
  EXPECT_EQ(SysStringLen(text), 4u);
  EXPECT_EQ(SysStringByteLen(text), 4 * sizeof(wchar_t));
  EXPECT_EQ(BstrView(text), std::wstring_view(withZero, 4));
  EXPECT_EQ(text[4], L'\0');

  ASSERT_TRUE(SysReAllocString(&text, L"longer text than before"));
  EXPECT_EQ(BstrView(text), L"longer text than before");
  BSTR wide = SysAllocStringUtf8(u8"中文");
  EXPECT_EQ(BstrToUtf8(wide), u8"中文");
  SysFreeString(wide);

  BSTR odd = SysAllocStringByteLen("abc", 3);
  EXPECT_EQ(SysStringByteLen(odd), 3u);
  SysFreeString(odd);
  SysFreeString(text);
  SysFreeString(empty);
  SysFreeString(null);
}

TEST(Bstr, CComBstrOwnsCopiesAndAppends) {
  CComBSTR a(L"abc");
  CComBSTR b = a;
  EXPECT_NE(a.m_str, b.m_str);
  b += L"def";
  EXPECT_TRUE(b == L"abcdef");
  EXPECT_EQ(a.Length(), 3u);
  CComBSTR none;
  EXPECT_TRUE(!none);
  EXPECT_FALSE(none == L"");
  BSTR out = nullptr;
  ASSERT_EQ(none.CopyTo(&out), S_OK);
  EXPECT_EQ(out, nullptr);
  BSTR* slot = &b;  // taking the address for an out argument frees the old string
  EXPECT_EQ(*slot, nullptr);
  CComBSTR moved(std::move(a));
  EXPECT_EQ(a.m_str, nullptr);
  EXPECT_TRUE(moved == L"abc");
}

TEST(Variant, ChangeTypeConvertsWhatCallersUse) {
  struct Case {
    CComVariant from;
    VARTYPE to;
    HRESULT hr;
    CComVariant expected;
  } cases[] = {
      {CComVariant(L"42"), VT_I4, S_OK, CComVariant(42)},
      {CComVariant(L"  -7 "), VT_I4, S_OK, CComVariant(-7)},
      {CComVariant(L"2.5"), VT_R8, S_OK, CComVariant(2.5)},
      {CComVariant(L"abc"), VT_I4, DISP_E_TYPEMISMATCH, CComVariant()},
      {CComVariant(L""), VT_I4, DISP_E_TYPEMISMATCH, CComVariant()},
      {CComVariant(L"3000000000"), VT_I4, DISP_E_OVERFLOW, CComVariant()},
      {CComVariant(L"3000000000"), VT_I8, S_OK, CComVariant(3000000000LL)},
      {CComVariant(2.5), VT_I4, S_OK, CComVariant(2)},  // halves round to even
      {CComVariant(3.5), VT_I4, S_OK, CComVariant(4)},
      {CComVariant(1e300), VT_I4, DISP_E_OVERFLOW, CComVariant()},
      {CComVariant(300), VT_UI1, DISP_E_OVERFLOW, CComVariant()},
      {CComVariant(-1), VT_UI4, DISP_E_OVERFLOW, CComVariant()},
      {CComVariant(7), VT_BOOL, S_OK, CComVariant(true)},
      {CComVariant(0), VT_BOOL, S_OK, CComVariant(false)},
      {CComVariant(L"True"), VT_BOOL, S_OK, CComVariant(true)},
      {CComVariant(true), VT_I4, S_OK, CComVariant(-1)},
      {CComVariant(true), VT_BSTR, S_OK, CComVariant(L"-1")},
      {CComVariant(123), VT_BSTR, S_OK, CComVariant(L"123")},
      {CComVariant(0.1), VT_BSTR, S_OK, CComVariant(L"0.1")},
      {CComVariant(1e20), VT_BSTR, S_OK, CComVariant(L"1E+20")},
      {CComVariant(), VT_BSTR, S_OK, CComVariant(L"")},
      {CComVariant(), VT_I4, S_OK, CComVariant(0)},
      {CComVariant(L"x"), VT_DISPATCH, DISP_E_TYPEMISMATCH, CComVariant()},
  };
  for (auto& c : cases) {
    CComVariant out;
    HRESULT hr = VariantChangeType(&out, &c.from, 0, c.to);
    EXPECT_EQ(hr, c.hr) << "from vt " << c.from.vt << " to " << c.to;
    if (FAILED(c.hr)) {
      EXPECT_EQ(out.vt, VT_EMPTY);
      continue;
    }
    ASSERT_EQ(out.vt, c.expected.vt) << "from vt " << c.from.vt << " to " << c.to;
    if (out.vt == VT_BSTR)
      EXPECT_EQ(BstrView(out.bstrVal), BstrView(c.expected.bstrVal));
    else
      EXPECT_EQ(out.llVal, c.expected.llVal) << "from vt " << c.from.vt << " to " << c.to;
  }

  CComVariant alpha(true);
  ASSERT_EQ(VariantChangeType(&alpha, &alpha, VARIANT_ALPHABOOL, VT_BSTR), S_OK);
  EXPECT_EQ(BstrView(alpha.bstrVal), L"True");
  CComVariant null;
  null.vt = VT_NULL;
  CComVariant out;
  EXPECT_EQ(VariantChangeType(&out, &null, 0, VT_I4), DISP_E_TYPEMISMATCH);
}

TEST(Variant, CopyIsDeepAndCopyIndFollowsReferences) {
  CComVariant text(L"hello");
  CComVariant copy(text);
  EXPECT_NE(copy.bstrVal, text.bstrVal);
  EXPECT_EQ(BstrView(copy.bstrVal), L"hello");

  LONG number = 5;
  VARIANT byRef;
  VariantInit(&byRef);
  byRef.vt = VT_BYREF | VT_I4;
  byRef.plVal = &number;
  CComVariant value;
  ASSERT_EQ(VariantCopyInd(&value, &byRef), S_OK);
  EXPECT_EQ(value.vt, VT_I4);
  EXPECT_EQ(value.lVal, 5);

  VARIANT refToText;
  VariantInit(&refToText);
  refToText.vt = VT_BYREF | VT_VARIANT;
  refToText.pvarVal = &text;
  CComVariant through;
  ASSERT_EQ(VariantChangeType(&through, &refToText, 0, VT_BSTR), S_OK);
  EXPECT_EQ(BstrView(through.bstrVal), L"hello");
  EXPECT_EQ(VariantClear(&refToText), S_OK);  // a reference owns nothing
  EXPECT_EQ(BstrView(text.bstrVal), L"hello");

  VARIANT missing;
  VariantSetMissing(&missing);
  EXPECT_EQ(missing.vt, VT_ERROR);
  EXPECT_EQ(missing.scode, DISP_E_PARAMNOTFOUND);
  EXPECT_TRUE(VariantIsMissing(&missing));
}

TEST(SafeArray, BytesAndVariantsOwnTheirElements) {
  SAFEARRAY* bytes = SafeArrayCreateVector(VT_UI1, 0, 3);
  ASSERT_NE(bytes, nullptr);
  BYTE* data = nullptr;
  ASSERT_EQ(SafeArrayAccessData(bytes, reinterpret_cast<void**>(&data)), S_OK);
  data[0] = 1, data[1] = 2, data[2] = 255;
  EXPECT_EQ(SafeArrayDestroy(bytes), DISP_E_ARRAYISLOCKED);
  ASSERT_EQ(SafeArrayUnaccessData(bytes), S_OK);
  LONG lower = -1, upper = -1;
  SafeArrayGetLBound(bytes, 1, &lower);
  SafeArrayGetUBound(bytes, 1, &upper);
  EXPECT_EQ(lower, 0);
  EXPECT_EQ(upper, 2);
  VARTYPE vt = VT_EMPTY;
  SafeArrayGetVartype(bytes, &vt);
  EXPECT_EQ(vt, VT_UI1);

  SAFEARRAY* items = SafeArrayCreateVector(VT_VARIANT, 1, 2);
  LONG index = 1;
  CComVariant text(L"first");
  ASSERT_EQ(SafeArrayPutElement(items, &index, &text), S_OK);
  index = 2;
  VARIANT inner;
  VariantInit(&inner);
  inner.vt = VT_ARRAY | VT_UI1;
  inner.parray = bytes;  // the outer array now owns the bytes through this variant
  ASSERT_EQ(SafeArrayPutElement(items, &index, &inner), S_OK);
  SafeArrayDestroy(bytes);  // the element holds a copy
  index = 3;
  EXPECT_EQ(SafeArrayPutElement(items, &index, &text), DISP_E_BADINDEX);

  CComVariant holder;
  holder.vt = VT_ARRAY | VT_VARIANT;
  holder.parray = items;
  CComVariant copy(holder);
  ASSERT_NE(copy.parray, items);
  CComVariant element;
  index = 2;
  ASSERT_EQ(SafeArrayGetElement(copy.parray, &index, &element), S_OK);
  ASSERT_EQ(element.vt, VT_ARRAY | VT_UI1);
  BYTE last = 0;
  LONG byteIndex = 2;
  SafeArrayGetElement(element.parray, &byteIndex, &last);
  EXPECT_EQ(last, 255);
}

TEST(SafeArray, RedimKeepsWhatFits) {
  SAFEARRAY* strings = SafeArrayCreateVector(VT_BSTR, 0, 2);
  LONG i = 1;
  CComBSTR text(L"kept?");
  SafeArrayPutElement(strings, &i, text.m_str);
  SAFEARRAYBOUND shorter{1, 0};
  ASSERT_EQ(SafeArrayRedim(strings, &shorter), S_OK);  // frees element 1
  SAFEARRAYBOUND longer{4, 0};
  ASSERT_EQ(SafeArrayRedim(strings, &longer), S_OK);
  BSTR got = reinterpret_cast<BSTR>(1);
  i = 3;
  ASSERT_EQ(SafeArrayGetElement(strings, &i, &got), S_OK);
  EXPECT_EQ(got, nullptr);
  SafeArrayDestroy(strings);
}

}  // namespace
