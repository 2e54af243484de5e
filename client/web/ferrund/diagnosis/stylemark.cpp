#include "client/web/ferrund/diagnosis/stylemark.h"

namespace {

CComPtr<IDispatch> StyleObject(IDispatch* element, const wchar_t* name) {
  CComVariant style;
  if (FAILED(InvokeByName(element, name, DISPATCH_PROPERTYGET, nullptr, 0, &style)) || style.vt != VT_DISPATCH ||
      !style.pdispVal)
    return nullptr;
  return CComPtr<IDispatch>(style.pdispVal);
}

bool ReadCssText(IDispatch* style, std::wstring* text) {
  CComVariant value;
  if (FAILED(InvokeByName(style, L"cssText", DISPATCH_PROPERTYGET, nullptr, 0, &value))) return false;
  if (value.vt == VT_EMPTY || value.vt == VT_NULL) {
    text->clear();
    return true;
  }
  if (value.vt != VT_BSTR) return false;
  *text = value.bstrVal ? value.bstrVal : L"";
  return true;
}

void WriteCssText(IDispatch* style, const std::wstring& text) {
  CComVariant value(text.c_str());
  InvokeByName(style, L"cssText", DISPATCH_PROPERTYPUT, &value, 1, nullptr);
}

}  // namespace

bool CStyleMark::Mark(IDispatch* element, const std::wstring& css) {
  Restore();
  if (!element) return false;
  // The runtime style leaves the page's own style alone; the inline style is kept before
  // the mark, which wins by coming last.
  bool runtime = true;
  CComPtr<IDispatch> style = StyleObject(element, L"runtimeStyle");
  if (!style) {
    runtime = false;
    style = StyleObject(element, L"style");
  }
  std::wstring saved;
  if (!style || !ReadCssText(style, &saved)) return false;
  m_element = element;
  m_style = style;
  m_saved = saved;
  WriteCssText(style, runtime ? css : saved + L";" + css);
  return true;
}

void CStyleMark::Restore() {
  if (m_style) WriteCssText(m_style, m_saved);
  m_style.Release();
  m_element.Release();
}
