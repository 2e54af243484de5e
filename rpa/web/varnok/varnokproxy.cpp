// Varnok.so: the web object proxies' COM object and the library's exports. Every method
// works on the objects handed in, on the caller's thread; outs are null unless it succeeds.
#include <new>
#include <string>
#include <vector>

#include "client/common/log/log.h"
#include "client/common/objecttype/objecttype.h"
#include "client/web/webcommon/ivarnokcom.h"
#include "platform/base/module.h"
#include "platform/com/object.h"
#include "platform/com/safearray.h"
#include "platform/com/server.h"
#include "platform/com/smartptr.h"
#include "platform/mshtml/mshtml.h"
#include "rpa/web/varnok/objectidentification.h"
#include "rpa/web/varnok/proxies/elementgetters.h"
#include "rpa/web/varnok/proxies/elementindex.h"
#include "rpa/web/varnok/proxies/elementpage.h"
#include "rpa/web/varnok/proxies/webbrowserproxy.h"
#include "rpa/web/varnok/proxies/webelementproxy.h"
#include "rpa/web/varnok/proxies/webpageproxy.h"

namespace {

// The kind whose template describes an element of this object type; K_KIND_COUNT for none.
VarnokKind KindOfType(int32_t type) {
  switch (type) {
    case OBJECT_TYPE_FRAME: return K_FRAME;
    case OBJECT_TYPE_IMAGE: return K_IMAGE;
    case OBJECT_TYPE_LINK: return K_LINK;
    case OBJECT_TYPE_WEBAREA: return K_WEBAREA;
    case OBJECT_TYPE_WEBBUTTON: return K_WEBBUTTON;
    case OBJECT_TYPE_WEBCHECKBOX: return K_WEBCHECKBOX;
    case OBJECT_TYPE_WEBEDIT: return K_WEBEDIT;
    case OBJECT_TYPE_WEBELEMENT: return K_WEBELEMENT;
    case OBJECT_TYPE_WEBFILE: return K_WEBFILE;
    case OBJECT_TYPE_WEBLIST: return K_WEBLIST;
    case OBJECT_TYPE_WEBRADIO: return K_WEBRADIO;
    case OBJECT_TYPE_WEBTABLE: return K_WEBTABLE;
    default: return K_KIND_COUNT;
  }
}

template <class Interface>
CComPtr<Interface> As(IDispatch* object) {
  CComPtr<Interface> typed;
  if (object) object->QueryInterface(IID_OF(Interface), reinterpret_cast<void**>(&typed));
  return typed;
}

// What a method's work answers when it succeeds without a text for its out.
constexpr HRESULT kNoText = S_FALSE;

// Runs `work`; a throw (out of memory) is a failure.
template <class Work>
HRESULT Guarded(Work work) {
  try {
    return work();
  } catch (const std::bad_alloc&) {
    VL_LOG_ERROR("Memory exception");
    return E_OUTOFMEMORY;
  } catch (...) {
    VL_LOG_ERROR("Common exception");
    return E_FAIL;
  }
}

// Runs `work` for a text out: null on entry, set only when `work` succeeds.
template <class Work>
HRESULT TextOut(BSTR* out, Work work) {
  if (!out) return E_POINTER;
  *out = nullptr;
  return Guarded([&] {
    std::wstring text;
    HRESULT hr = work(&text);
    if (hr == S_OK) *out = SysAllocStringView(text);
    return hr == kNoText ? S_OK : hr;
  });
}

std::wstring Text(BSTR text) { return std::wstring(BstrView(text)); }

class CVarnokProxy : public CComObjectRoot, public CDispatchImpl<IVarnokCom> {
 public:
  static constexpr CoClassInfo kClassInfo = {CLSID_VarnokCom, L"Varnok.VarnokCom", 1,           L"VarnokCom Class",
                                             L"Apartment",    LIBID_VarnokLib,     APPID_Varnok};
  using Interfaces = InterfaceList<IVarnokCom>;

  HRESULT FinalConstruct() {
    m_templates = LoadObjectIdentification(ThisModuleFolder() + "/ObjectIdentification.xml");
    return S_OK;
  }

  STDMETHODIMP GetBrowserAttr(IDispatch* browser, BSTR name, BSTR* value) override {
    return TextOut(value, [&](std::wstring* text) {
      CComPtr<IWebBrowser2> typed = As<IWebBrowser2>(browser);
      if (!typed) return E_FAIL;
      *text = CWebBrowserProxy::GetAttr(typed, Text(name));
      return S_OK;
    });
  }

  STDMETHODIMP GetBrowserAttrs(IDispatch* browser, BSTR* xml) override {
    return TextOut(xml, [&](std::wstring* text) {
      CComPtr<IWebBrowser2> typed = As<IWebBrowser2>(browser);
      return typed ? CWebBrowserProxy::ToXml(typed, m_templates[K_BROWSER], text) : E_FAIL;
    });
  }

  // No identification text is made of a browser or page: S_OK without one.
  STDMETHODIMP GetBrowserIdentAttrs(IDispatch* browser, BSTR, BSTR* xml) override {
    return TextOut(xml, [&](std::wstring*) { return As<IWebBrowser2>(browser) ? kNoText : E_FAIL; });
  }

  STDMETHODIMP GetPageAttr(IDispatch* document, BSTR name, BSTR* value) override {
    return TextOut(value, [&](std::wstring* text) {
      CComPtr<IHTMLDocument2> typed = As<IHTMLDocument2>(document);
      if (!typed) return E_FAIL;
      *text = CWebPageProxy::GetAttr(typed, Text(name));
      return S_OK;
    });
  }

  STDMETHODIMP GetPageAttrs(IDispatch* document, BSTR* xml) override {
    return TextOut(xml, [&](std::wstring* text) {
      CComPtr<IHTMLDocument2> typed = As<IHTMLDocument2>(document);
      return typed ? CWebPageProxy::ToXml(typed, m_templates[K_PAGE], text) : E_FAIL;
    });
  }

  STDMETHODIMP GetPageIdentAttrs(IDispatch* document, BSTR, BSTR* xml) override {
    return TextOut(xml, [&](std::wstring*) { return As<IHTMLDocument2>(document) ? kNoText : E_FAIL; });
  }

  STDMETHODIMP GetElementAttr(IDispatch* object, BSTR name, BSTR* value) override {
    VL_LOG_ENTER();
    return TextOut(value, [&](std::wstring* text) {
      CComPtr<IHTMLElement> element = As<IHTMLElement>(object);
      if (!element) return E_FAIL;
      *text = CWebElementProxy::GetElementAttr(element, Text(name));
      return S_OK;
    });
  }

  STDMETHODIMP GetElementAttrs(IDispatch* object, LONG, BSTR* xml) override {
    return TextOut(xml, [&](std::wstring* text) {
      CComPtr<IHTMLElement> element = As<IHTMLElement>(object);
      if (!element) {
        VL_LOG_ERROR("CVarnokProxy::GetElementAttrs failed");
        return E_VARNOK_NO_ELEMENT;
      }
      // One read of the page for the element's kind and plain properties; the getters share it.
      ElementFacts facts = ElementFacts::WithPlainProperties(element);
      int32_t type = GetObjectTypeByTag(facts.Property(L"tagName"), facts.Markup(L"type"), ElementKindRules::OfElement);
      VL_LOG_INFO("test object type is " + std::to_string(type));
      VarnokKind kind = KindOfType(type);
      if (kind == K_KIND_COUNT) return E_VARNOK_UNKNOWN_KIND;
      return CWebElementProxy::GetElementAttrs(facts, m_templates[kind], KindName(kind), text);
    });
  }

  STDMETHODIMP GetBrowserName(IDispatch* browser, BSTR* value) override {
    return TextOut(value, [&](std::wstring* text) {
      CComPtr<IWebBrowser2> typed = As<IWebBrowser2>(browser);
      if (!typed) return E_FAIL;
      *text = CWebBrowserProxy::GetName(typed);
      return S_OK;
    });
  }

  STDMETHODIMP GetPageName(IDispatch* document, BSTR* value) override {
    return TextOut(value, [&](std::wstring* text) {
      CComPtr<IHTMLDocument2> typed = As<IHTMLDocument2>(document);
      if (!typed) return E_FAIL;
      *text = CWebPageProxy::GetName(typed);
      return S_OK;
    });
  }

  STDMETHODIMP GetElementName(IDispatch* object, BSTR* value) override {
    return TextOut(value, [&](std::wstring* text) {
      CComPtr<IHTMLElement> element = As<IHTMLElement>(object);
      if (!element) return E_VARNOK_NO_ELEMENT;
      *text = CWebElementProxy::GetElementName(element);
      return S_OK;
    });
  }

  // Always writes a text, "-1" when the element has no index.
  STDMETHODIMP GetElementIndex(IDispatch* object, BSTR xml, BSTR* value) override {
    if (!value) return E_POINTER;
    *value = nullptr;
    LONG index = -1;
    HRESULT hr = E_VARNOK_NO_ELEMENT;
    CComPtr<IHTMLElement> element = As<IHTMLElement>(object);
    if (!element) {
      VL_LOG_ERROR("CVarnokProxy::GetElementIndex: no element");
    } else {
      try {
        hr = GetElementIndexFromXml(element, Text(xml), &index);
      } catch (...) {
        VL_LOG_ERROR("Common exception");
        hr = E_FAIL;
      }
    }
    *value = SysAllocStringView(std::to_wstring(index));
    return hr;
  }

  STDMETHODIMP GetElementsAttr(VARIANT objects, BSTR name, VARIANT* values) override {
    VL_LOG_ENTER();
    if (!values) return E_POINTER;
    VariantInit(values);
    std::vector<CComPtr<IHTMLElement>> held;
    if (!ElementsOfArray(objects, &held)) return E_INVALIDARG;
    return Guarded([&] {
      std::vector<IHTMLElement*> elements;
      for (const auto& element : held)
        if (element) elements.push_back(element);
      std::vector<std::wstring> texts = CWebElementProxy::GetElementsAttr(elements, Text(name));
      SAFEARRAY* out = SafeArrayCreateVector(VT_BSTR, 0, ULONG(held.size()));
      if (!out) return E_OUTOFMEMORY;
      size_t next = 0;
      for (LONG i = 0; i < LONG(held.size()); ++i) {
        if (!held[i]) continue;  // the slot stays a null text
        CComBSTR text(texts[next++].c_str());
        SafeArrayPutElement(out, &i, text.m_str);
      }
      values->vt = VT_ARRAY | VT_BSTR;
      values->parray = out;
      return S_OK;
    });
  }

  STDMETHODIMP GetTagElementsAttrs(IDispatch* document, BSTR tag, VARIANT names, VARIANT* values) override {
    return TagElementsAttrs(document, tag, names, nullptr, values);
  }

  STDMETHODIMP GetTagElementsAttrsFor(IDispatch* document, BSTR tag, VARIANT names, BSTR choice,
                                      VARIANT* values) override {
    const std::wstring key = Text(choice);
    return TagElementsAttrs(document, tag, names, &key, values);
  }

  STDMETHODIMP TakeTagElement(IDispatch* document, BSTR tag, LONG position, LONG count, BSTR choice,
                              VARIANT* element) override {
    if (!element) return E_POINTER;
    VariantInit(element);
    CComPtr<IHTMLDocument2> typed = As<IHTMLDocument2>(document);
    if (!typed) return E_FAIL;
    CComPtr<IDispatch> taken;
    if (!::TakeTagElement(typed, Text(tag), position, count, Text(choice), &taken)) return S_FALSE;
    element->vt = VT_DISPATCH;
    element->pdispVal = taken.Detach();
    return S_OK;
  }

 private:
  static HRESULT TagElementsAttrs(IDispatch* document, BSTR tag, const VARIANT& names, const std::wstring* choice,
                                  VARIANT* values) {
    if (!values) return E_POINTER;
    VariantInit(values);
    std::vector<std::wstring> asked;
    if (!TextsOfArray(names, &asked)) return E_INVALIDARG;
    CComPtr<IHTMLDocument2> typed = As<IHTMLDocument2>(document);
    if (!typed) return E_FAIL;
    return Guarded([&] {
      std::vector<std::wstring> texts;
      CComPtr<IDispatch> chosen;
      HRESULT hr = CWebElementProxy::GetTagElementsAttrs(typed, Text(tag), asked, &texts, choice, &chosen);
      if (hr != S_OK) return hr;
      if (chosen) {
        values->vt = VT_DISPATCH;
        values->pdispVal = chosen.Detach();
        return S_OK;
      }
      SAFEARRAY* out = SafeArrayCreateVector(VT_BSTR, 0, ULONG(texts.size()));
      if (!out) return E_OUTOFMEMORY;
      for (LONG i = 0; i < LONG(texts.size()); ++i) {
        CComBSTR text(texts[size_t(i)].c_str());
        SafeArrayPutElement(out, &i, text.m_str);
      }
      values->vt = VT_ARRAY | VT_BSTR;
      values->parray = out;
      return S_OK;
    });
  }

  // The texts of a one-dimensional array of texts or of variants holding texts; false when
  // `names` is no such array.
  static bool TextsOfArray(const VARIANT& names, std::vector<std::wstring>* texts) {
    const VARIANT& array = names.vt == (VT_BYREF | VT_VARIANT) && names.pvarVal ? *names.pvarVal : names;
    VARTYPE item = array.vt & ~VT_ARRAY;
    if (!(array.vt & VT_ARRAY) || !array.parray || SafeArrayGetDim(array.parray) != 1 ||
        (item != VT_BSTR && item != VT_VARIANT))
      return false;
    LONG low = 0, high = -1;
    SafeArrayGetLBound(array.parray, 1, &low);
    SafeArrayGetUBound(array.parray, 1, &high);
    for (LONG i = low; i <= high; ++i) {
      CComVariant one;
      if (item == VT_VARIANT) {
        SafeArrayGetElement(array.parray, &i, &one);
      } else {
        one.vt = VT_BSTR;
        one.bstrVal = nullptr;
        SafeArrayGetElement(array.parray, &i, &one.bstrVal);
      }
      if (one.vt != VT_BSTR) return false;
      texts->push_back(Text(one.bstrVal));
    }
    return true;
  }

  // The objects of a one-dimensional array of objects or of variants, each as an element or
  // null; false when `objects` is no such array.
  static bool ElementsOfArray(const VARIANT& objects, std::vector<CComPtr<IHTMLElement>>* elements) {
    const VARIANT& array = objects.vt == (VT_BYREF | VT_VARIANT) && objects.pvarVal ? *objects.pvarVal : objects;
    VARTYPE item = array.vt & ~VT_ARRAY;
    if (!(array.vt & VT_ARRAY) || !array.parray || SafeArrayGetDim(array.parray) != 1 ||
        (item != VT_DISPATCH && item != VT_UNKNOWN && item != VT_VARIANT))
      return false;
    LONG low = 0, high = -1;
    SafeArrayGetLBound(array.parray, 1, &low);
    SafeArrayGetUBound(array.parray, 1, &high);
    for (LONG i = low; i <= high; ++i) {
      CComPtr<IUnknown> unknown;
      if (item == VT_VARIANT) {
        CComVariant one;
        SafeArrayGetElement(array.parray, &i, &one);
        if (one.vt == VT_DISPATCH || one.vt == VT_UNKNOWN) unknown = one.punkVal;
      } else {
        SafeArrayGetElement(array.parray, &i, &unknown.p);
      }
      CComPtr<IHTMLElement> element;
      if (unknown) unknown->QueryInterface(IID_OF(IHTMLElement), reinterpret_cast<void**>(&element));
      elements->push_back(element);
    }
    return true;
  }

  IdentificationTexts m_templates;
};

}  // namespace

VL_EXPORT_COM_SERVER(CVarnokProxy)
