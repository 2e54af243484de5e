#include "client/web/ferrund/find/iepropertysetfind.h"

#include <vector>

#include "client/common/log/log.h"
#include "client/common/regexcommon/regexcommon.h"
#include "client/web/ferrund/data/objectdata.h"
#include "client/web/ferrund/find/findcommon.h"
#include "client/web/webcommon/ivarnokcom.h"
#include "client/web/webcommon/varnokmanager.h"
#include "client/web/webcommon/webcommon.h"
#include "platform/base/json_text.h"
#include "platform/base/wide.h"
#include "platform/com/safearray.h"
#include "platform/mshtml/collection_items.h"
#include "platform/mshtml/mshtml.h"

namespace {

typedef std::vector<CComPtr<IDispatch>> Candidates;

bool IsFrameTag(const std::wstring& tag) {
  std::wstring upper = tag;
  for (wchar_t& ch : upper)
    if (ch >= L'a' && ch <= L'z') ch = static_cast<wchar_t>(ch - L'a' + L'A');
  return upper == L"IFRAME" || upper == L"FRAME";
}

// FALSE (logged) when the candidates cannot be had; an empty list is no failure.
BOOL CollectCandidates(IHTMLDocument2* document, const std::wstring& tag, Candidates* candidates) {
  CComQIPtr<IHTMLDocument3> document3(document);
  if (!document3) {
    VL_LOG_ERROR(L"get IHTMLDocument3 Failed.");
    return FALSE;
  }
  if (IsFrameTag(tag)) {
    FrameList frames;
    CWebCommon().GetFramesInPage(document, &frames);
    for (auto& frame : frames) candidates->push_back(CComQIPtr<IDispatch>(frame));
    return TRUE;
  }
  CComPtr<IHTMLElementCollection> elements;
  HRESULT hr = document3->getElementsByTagName(CComBSTR(tag.c_str()), &elements);
  if (FAILED(hr) || !elements) {
    VL_LOG_ERROR(L"getElementsByTagName Failed. hr = " + Utf8ToWide(HexText(static_cast<unsigned long>(hr))));
    return FALSE;
  }
  Candidates items;
  ReadCollectionItems(elements, &items);
  if (items.empty()) {
    VL_LOG_ERROR(L"get_length 0");
    return FALSE;
  }
  for (auto& item : items)
    if (item) candidates->push_back(item);
  return TRUE;
}

// The running value of one property for every candidate, null where it cannot be read:
// one batch read of the proxies, or candidate by candidate where that is refused.
std::vector<CComBSTR> RunningValues(IVarnokCom* proxy, const Candidates& candidates, const std::wstring& name) {
  std::vector<CComBSTR> running(candidates.size());
  SAFEARRAY* array = SafeArrayCreateVector(VT_DISPATCH, 0, ULONG(candidates.size()));
  for (LONG i = 0; array && i < LONG(candidates.size()); ++i) SafeArrayPutElement(array, &i, candidates[i].p);
  CComVariant objects, values;
  if (array) {
    objects.vt = VT_ARRAY | VT_DISPATCH;
    objects.parray = array;
  }
  LONG high = -1;
  if (array && SUCCEEDED(proxy->GetElementsAttr(objects, CComBSTR(name.c_str()), &values)) &&
      values.vt == (VT_ARRAY | VT_BSTR) && SUCCEEDED(SafeArrayGetUBound(values.parray, 1, &high)) &&
      size_t(high + 1) == candidates.size()) {
    for (LONG i = 0; i <= high; ++i) SafeArrayGetElement(values.parray, &i, &running[i].m_str);
    return running;
  }
  for (size_t i = 0; i < candidates.size(); ++i)
    proxy->GetElementAttr(candidates[i], CComBSTR(name.c_str()), &running[i]);
  return running;
}

// The key of how a find chooses among the elements of a tag: every compared property with its
// recorded value and pattern, and the index. The proxies remember under it the element the find
// took, and hand it out again while the tag's elements are the same and read the same.
std::wstring ChoiceKey(const std::vector<CHashMap::Entry>& entries, int index) {
  std::wstring key = L"[" + std::to_wstring(index);
  for (const CHashMap::Entry& entry : entries) {
    key += L",";
    AppendJsonString(&key, entry.key);
    key += L",";
    AppendJsonString(&key, entry.value);
    key += L"," + std::to_wstring(entry.pattern);
  }
  return key + L"]";
}

// Judges every element of the tag from one read of the proxies for all compared names, and
// takes the chosen one from the page; a find made again on a page that did not change gets the
// element it took last time from that same read. False when they cannot be judged so (a name
// needs work of each element of its own) or the page changed before the chosen one was taken:
// the caller then compares element by element.
bool FindFromTagRead(IVarnokCom* proxy, IHTMLDocument2* document, const std::wstring& tag, const CHashMap& compared,
                     int index, IDispatch** element) {
  const std::vector<CHashMap::Entry>& entries = compared.GetEntries();
  if (entries.empty()) return false;
  SAFEARRAY* names = SafeArrayCreateVector(VT_BSTR, 0, ULONG(entries.size()));
  if (!names) return false;
  CComVariant asked, values;
  asked.vt = VT_ARRAY | VT_BSTR;
  asked.parray = names;
  for (LONG i = 0; i < LONG(entries.size()); ++i)
    SafeArrayPutElement(names, &i, CComBSTR(entries[size_t(i)].key).m_str);
  const CComBSTR choice(ChoiceKey(entries, index).c_str());
  if (proxy->GetTagElementsAttrsFor(document, CComBSTR(tag.c_str()), asked, choice, &values) != S_OK) return false;
  if (values.vt == VT_DISPATCH && values.pdispVal) {
    VL_LOG_INFO(L"the elements of the tag read as when this find chose last: the same element is taken.");
    *element = values.pdispVal;
    (*element)->AddRef();
    return true;
  }
  LONG high = -1;
  if (values.vt != (VT_ARRAY | VT_BSTR) || FAILED(SafeArrayGetUBound(values.parray, 1, &high)) ||
      size_t(high + 1) % entries.size() != 0)
    return false;
  const LONG count = LONG(size_t(high + 1) / entries.size());
  VL_LOG_INFO(L"getElementsByTagName size:" + std::to_wstring(count));
  std::vector<LONG> kept;
  for (LONG e = 0; e < count; ++e) {
    bool matches = true;
    for (size_t k = 0; matches && k < entries.size(); ++k) {
      LONG at = LONG(size_t(e) * entries.size() + k);
      CComBSTR running;
      SafeArrayGetElement(values.parray, &at, &running.m_str);
      matches = CIEPropertySetFindCommon::Matches(std::wstring(running.View()), entries[k].value, entries[k].pattern);
    }
    if (matches) kept.push_back(e);
  }
  VL_LOG_INFO(L"筛选后对象个数为" + std::to_wstring(kept.size()));
  LONG chosen = -1;
  if (kept.size() == 1) {
    chosen = kept.front();
  } else if (kept.size() > 1 && index >= 0 && static_cast<size_t>(index) < kept.size()) {
    chosen = kept[static_cast<size_t>(index)];
  } else if (kept.size() > 1) {
    VL_LOG_ERROR(L"the index " + std::to_wstring(index) + L" chooses none of " + std::to_wstring(kept.size()) +
                 L" matching elements.");
  }
  if (chosen < 0) return true;
  CComVariant taken;
  if (proxy->TakeTagElement(document, CComBSTR(tag.c_str()), chosen, count, choice, &taken) != S_OK ||
      taken.vt != VT_DISPATCH || !taken.pdispVal) {
    VL_LOG_INFO(L"the elements of the tag changed while they were compared; comparing them one by one.");
    return false;
  }
  *element = taken.pdispVal;
  (*element)->AddRef();
  return true;
}

}  // namespace

bool CIEPropertySetFindCommon::Matches(const std::wstring& running, const std::wstring& recorded, int pattern) {
  switch (pattern) {
    case 0: return running == recorded;
    case 1: return running.find(recorded) != std::wstring::npos;
    case 2: {
      VARIANT_BOOL matched = VARIANT_FALSE;
      if (FAILED(RegexIsMatch(running, recorded, &matched))) VL_LOG_ERROR(L"regex test error.");
      return matched == VARIANT_TRUE;
    }
    default: return true;
  }
}

void CIEPropertySetFindCommon::GetAvailableObjects(IHTMLDocument2* document, const std::wstring& tag,
                                                   const CHashMap& compared, int index, IDispatch** element) {
  VL_LOG_ENTER();
  *element = nullptr;
  if (!document) {
    VL_LOG_ERROR(L"input params faild.");
    return;
  }
  IVarnokCom* proxy = CVarnokManager::GetInstance()->GetObject();
  if (!proxy) {
    VL_LOG_ERROR(L"the web object proxies are not available: nothing can be compared.");
    return;
  }
  // Usually every candidate is judged from one read of the page.
  if (!IsFrameTag(tag) && FindFromTagRead(proxy, document, tag, compared, index, element)) return;
  Candidates candidates;
  if (!CollectCandidates(document, tag, &candidates)) return;
  VL_LOG_INFO(L"getElementsByTagName size:" + std::to_wstring(candidates.size()));
  // Each compared property is read for every candidate still kept, in one batch.
  Candidates kept;
  for (auto& candidate : candidates)
    if (CComQIPtr<IHTMLElement>(candidate)) kept.push_back(candidate);
  for (const CHashMap::Entry& property : compared.GetEntries()) {
    if (kept.empty()) break;
    std::vector<CComBSTR> running = RunningValues(proxy, kept, property.key);
    Candidates still;
    for (size_t i = 0; i < kept.size(); ++i) {
      if (!running[i]) {
        // This candidate cannot be judged; the others still can.
        VL_LOG_ERROR(L"GetElementAttr Faild.");
        continue;
      }
      VL_LOG_INFO(L"name:" + property.key + L" record(" + property.value + L") running(" + std::wstring(running[i]) +
                  L")");
      VL_LOG_INFO(L"current match pattern : " + std::to_wstring(property.pattern));
      if (Matches(std::wstring(running[i]), property.value, property.pattern)) still.push_back(kept[i]);
    }
    kept.swap(still);
  }
  VL_LOG_INFO(L"筛选后对象个数为" + std::to_wstring(kept.size()));
  if (kept.size() == 1) {
    *element = kept.front().Detach();
  } else if (kept.size() > 1 && index >= 0 && static_cast<size_t>(index) < kept.size()) {
    *element = kept[static_cast<size_t>(index)].Detach();
  } else if (kept.size() > 1) {
    VL_LOG_ERROR(L"the index " + std::to_wstring(index) + L" chooses none of " + std::to_wstring(kept.size()) +
                 L" matching elements.");
  }
}

HRESULT CIEPropertySetFindCommon::Find(const std::wstring& xml, IHTMLDocument2* document, const CHashMap& compared,
                                       int index, int, IDispatch** element) {
  VL_LOG_ENTER();
  *element = nullptr;
  CHashMap items;
  if (FAILED(CFindCommon::AnalyseXml(xml, &items))) return E_FAIL;
  GetAvailableObjects(document, items.GetValue(L"html tag"), compared, index, element);
  return *element ? S_OK : E_FAIL;
}

HRESULT CIEPropertySetFindCommon::Find(CObjectData* data, IHTMLDocument2* document, const CHashMap& compared, int index,
                                       int flag, IDispatch** element) {
  std::wstring xml;
  if (element) *element = nullptr;
  if (!data || !document || !data->GetXml(xml)) {
    VL_LOG_ERROR(L"input params faild.");
    return E_FAIL;
  }
  return Find(xml, document, compared, index, flag, element);
}
