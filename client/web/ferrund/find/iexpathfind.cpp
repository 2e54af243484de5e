#include "client/web/ferrund/find/iexpathfind.h"

#include "client/common/log/log.h"
#include "client/web/ferrund/data/objectdata.h"
#include "client/web/ferrund/find/findcommon.h"
#include "client/web/ferrund/find/pathitem.h"
#include "client/web/webcommon/webcommon.h"
#include "platform/base/wide.h"

namespace {

std::wstring Upper(std::wstring text) {
  for (wchar_t& ch : text)
    if (ch >= L'a' && ch <= L'z') ch = static_cast<wchar_t>(ch - L'a' + L'A');
  return text;
}

std::wstring Hr(HRESULT hr) { return Utf8ToWide(HexText(static_cast<unsigned long>(hr))); }

}  // namespace

std::vector<std::wstring> CIEXPathFindCommon::SplitPath(const std::wstring& text, wchar_t separator) {
  std::vector<std::wstring> pieces;
  if (text.find(separator) == std::wstring::npos) {
    pieces.push_back(text);
    return pieces;
  }
  size_t start = 0;
  for (size_t at; (at = text.find(separator, start)) != std::wstring::npos; start = at + 1)
    pieces.push_back(text.substr(start, at - start));
  if (start < text.size()) pieces.push_back(text.substr(start));
  return pieces;
}

bool CIEXPathFindCommon::GetHtmlId(const std::wstring& piece, std::wstring* tag, std::wstring* id) {
  VL_LOG_TRACE(L"CIEXPathFindCommon::GetHtmlId");
  if (piece.find(L"@id=") == std::wstring::npos) return false;
  const size_t open = piece.find(L'[');
  *tag = piece.substr(0, open);
  const std::wstring rest = open == std::wstring::npos ? std::wstring() : piece.substr(open + 1);
  const size_t first = rest.find(L'\'');
  const std::wstring after = first == std::wstring::npos ? std::wstring() : rest.substr(first + 1);
  *id = after.substr(0, after.find(L'\''));
  return true;
}

std::wstring CIEXPathFindCommon::LastPath(const std::wstring& value) {
  std::wstring path = value;
  const size_t comma = path.rfind(L',');
  if (comma != std::wstring::npos) path = path.substr(comma + 1);
  if (!path.empty() && path.front() == L'"') path.erase(0, 1);
  if (!path.empty() && path.back() == L'"') path.pop_back();
  return path;
}

HRESULT CIEXPathFindCommon::GetChild(IHTMLElement* parent, const std::wstring& tag, int n, IHTMLElement** child) {
  VL_LOG_ENTER();
  *child = nullptr;
  CComPtr<IDispatch> children;
  HRESULT hr = parent->get_children(&children);
  if (FAILED(hr) || !children) {
    VL_LOG_ERROR(L"get_children Failed.error : " + Hr(hr));
    return FAILED(hr) ? hr : E_FAIL;
  }
  CComQIPtr<IHTMLElementCollection> collection(children);
  if (!collection) {
    VL_LOG_ERROR(L"get IHTMLElementCollection Failed.error : " + Hr(E_NOINTERFACE));
    return E_FAIL;
  }
  LONG length = 0;
  if (FAILED(hr = collection->get_length(&length))) {
    VL_LOG_ERROR(L"get_length Failed.error : " + Hr(hr));
    return E_FAIL;
  }
  VL_LOG_INFO(L"child count : " + std::to_wstring(length));
  if (length < n) {
    VL_LOG_ERROR(L"child index is larger than length of children.");
    return E_FAIL;
  }
  const std::wstring wanted = Upper(tag);
  std::vector<CComPtr<IHTMLElement>> kept;
  for (LONG i = 0; i < length; ++i) {
    CComPtr<IDispatch> item;
    collection->item(CComVariant(i), CComVariant(i), &item);
    CComQIPtr<IHTMLElement> element(item);
    CComBSTR name;
    if (!element || FAILED(hr = element->get_tagName(&name))) {
      VL_LOG_ERROR(L"get_tagName Failed. error : " + Hr(element ? hr : E_NOINTERFACE));
      continue;
    }
    if (!name) {
      VL_LOG_ERROR(L"get_tagName tag is null.");
      continue;
    }
    VL_LOG_INFO(L"<" + std::wstring(name) + L">");
    if (Upper(std::wstring(name)) == wanted) kept.push_back(element);
  }
  if (n < 1 || static_cast<size_t>(n) > kept.size()) {
    VL_LOG_ERROR(L"the child index is larger than the count of the same tag elements.");
    return E_FAIL;
  }
  *child = kept[static_cast<size_t>(n - 1)].Detach();
  return S_OK;
}

void CIEXPathFindCommon::GetAvailableObjects(IHTMLDocument2* document, const std::wstring& value,
                                             IHTMLElement** element, DWORD docWaitMs) {
  VL_LOG_ENTER();
  *element = nullptr;
  if (!document) {
    VL_LOG_ERROR(L"input params Failed.");
    return;
  }
  const std::wstring path = LastPath(value);
  if (!WaitDocumentComplete(document, docWaitMs)) VL_LOG_WARN(L"the document is searched before it completed.");
  CComQIPtr<IHTMLDocument3> document3(document);
  if (!document3) {
    VL_LOG_ERROR(L"QueryInterface IHTMLDocument3 Faild.hr = " + Hr(E_NOINTERFACE));
    return;
  }
  const std::vector<std::wstring> pieces = SplitPath(path, L'/');
  // A single step from the root leaves nothing to walk: no element.
  if (pieces.size() < 3) return;
  CComPtr<IHTMLElement> current;
  size_t step = 2;
  std::wstring tag, id;
  if (GetHtmlId(pieces[2], &tag, &id)) {
    HRESULT hr = document3->getElementById(CComBSTR(id.c_str()), &current);
    if (FAILED(hr)) {
      VL_LOG_ERROR(L"getElementById Failed html id = " + id + L" error :" + Hr(hr));
      return;
    }
    if (!current) {
      VL_LOG_ERROR(L"can not find object that html id = " + id);
      return;
    }
    step = 3;
  } else {
    HRESULT hr = document3->get_documentElement(&current);
    if (FAILED(hr) || !current) {
      VL_LOG_ERROR(L"get_documentElement Failed. hr =" + Hr(hr));
      return;
    }
  }
  for (; step < pieces.size(); ++step) {
    const std::wstring& piece = pieces[step];
    VL_LOG_INFO(L"find element : " + piece);
    const size_t open = piece.find(L'['), close = piece.find(L']');
    if (open == std::wstring::npos || close == std::wstring::npos) {
      VL_LOG_ERROR(L"[ ] is not matched.");
      return;
    }
    const int n = close > open ? LeadingNumber(piece.substr(open + 1, close - open - 1), 0) : 0;
    CComPtr<IHTMLElement> child;
    if (FAILED(GetChild(current, piece.substr(0, open), n, &child))) {
      VL_LOG_ERROR(L"GetChild failed,find child element failed.");
      return;
    }
    current = child;
  }
  *element = current.Detach();
}

HRESULT CIEXPathFindCommon::Find(const std::wstring& xml, const std::wstring& property, IHTMLDocument2* document, int,
                                 IDispatch** element, DWORD docWaitMs) {
  VL_LOG_ENTER();
  *element = nullptr;
  CHashMap items;
  if (FAILED(CFindCommon::AnalyseXml(xml, &items))) return E_FAIL;
  std::wstring value;
  if (!TakePathItem(items, property, &value)) return E_FAIL;
  CComPtr<IHTMLElement> found;
  GetAvailableObjects(document, value, &found, docWaitMs);
  if (!found) return E_FAIL;
  return found->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(element));
}

HRESULT CIEXPathFindCommon::Find(CObjectData* data, const std::wstring& property, IHTMLDocument2* document, int flag,
                                 IDispatch** element) {
  std::wstring xml;
  if (element) *element = nullptr;
  if (!data || !data->GetXml(xml)) return E_FAIL;
  return Find(xml, property, document, flag, element);
}
