#include "rpa/web/varnok/proxies/elementxpath.h"

#include <functional>

#include "client/common/log/log.h"
#include "client/web/webcommon/webcommon.h"
#include "platform/base/wide.h"
#include "platform/com/smartptr.h"
#include "platform/mshtml/mshtml.h"
#include "rpa/web/varnok/proxies/description.h"

namespace {

std::wstring TagOf(IHTMLElement* element) {
  CComBSTR tag;
  if (element) element->get_tagName(&tag);
  return tag.ToWide();
}

// The 1-based position of `element` among the children of `parent` with its tag; 0 when it
// is not among them.
LONG PositionInParent(IHTMLElement* element, IHTMLElement* parent, const std::wstring& tag) {
  CComPtr<IDispatch> children;
  CComQIPtr<IHTMLElementCollection> collection;
  LONG length = 0;
  if (FAILED(parent->get_children(&children)) || !(collection = CComQIPtr<IHTMLElementCollection>(children)) ||
      FAILED(collection->get_length(&length)))
    return 0;
  CWebCommon common;
  LONG counter = 1;
  for (LONG i = 0; i < length; ++i) {
    CComPtr<IDispatch> item;
    if (FAILED(collection->item(CComVariant(i), CComVariant(i), &item)) || !item) continue;
    CComQIPtr<IHTMLElement> child(item);
    if (!child || TagOf(child) != tag) continue;
    if (common.IsDispatchEqual(child, element)) return counter;
    ++counter;
  }
  return 0;
}

// True when the id is the only one of its kind in the element's document and the finder's
// dialect carries it unchanged inside '…'.
bool HasUsableUniqueId(IHTMLElement* element, const std::wstring& id) {
  if (id.empty() || id.size() > 1024) return false;
  for (wchar_t c : id)
    if (c == L'\'' || c == L'"' || c == L'|' || c == L'/' || c == L',' || c < 0x20 || c == 0x7f) return false;
  if (id.find(L"&quot;") != std::wstring::npos) return false;
  // The element carries the id, so it is the one element when the document has no second
  // element by that id (or by that name, which only makes the step positional).
  CComPtr<IDispatch> owner;
  CComQIPtr<IHTMLDocument2> document;
  CComPtr<IHTMLElementCollection> all;
  CComPtr<IDispatch> second;
  return SUCCEEDED(element->get_document(&owner)) && (document = CComQIPtr<IHTMLDocument2>(owner)) &&
         SUCCEEDED(document->get_all(&all)) && all &&
         SUCCEEDED(all->item(CComVariant(CComBSTR(id)), CComVariant(1), &second)) && !second;
}

// Steps from the element up to (not including) the document element; false on any failure.
bool WalkUp(IHTMLElement* element, const std::function<bool(IHTMLElement* current, IHTMLElement* parent,
                                                           const std::wstring& tag, LONG position)>& step) {
  CComPtr<IHTMLElement> current(element);
  for (;;) {
    CComPtr<IHTMLElement> parent;
    if (FAILED(current->get_parentElement(&parent))) return false;
    if (!parent) return true;
    std::wstring tag = TagOf(current);
    if (tag.empty()) return false;
    LONG position = PositionInParent(current, parent, tag);
    if (position == 0) return false;
    if (!step(current, parent, tag, position)) return true;
    current = parent;
  }
}

}  // namespace

std::wstring ElementXPath(IHTMLElement* element) {
  if (!element) return L"";
  std::wstring path;
  bool whole = WalkUp(element, [&path](IHTMLElement* current, IHTMLElement*, const std::wstring& tag, LONG position) {
    CComBSTR id;
    current->get_id(&id);
    std::wstring lower = ToLowerWide(tag);
    if (HasUsableUniqueId(current, id.ToWide())) {
      path = L"//" + lower + L"[@id='" + id.ToWide() + L"']" + path;
      return false;
    }
    path = L"/" + lower + L"[" + std::to_wstring(position) + L"]" + path;
    return true;
  });
  if (!whole) return L"";
  if (path.compare(0, 2, L"//") != 0) path = L"/HTML[1]" + path;
  return L"\"" + path + L"\"";
}

std::wstring ElementXPaths(IHTMLElement* element) {
  if (!element) return L"";
  std::wstring path;
  bool whole = WalkUp(element, [&path](IHTMLElement*, IHTMLElement*, const std::wstring& tag, LONG position) {
    path = L"/" + tag + L"[" + std::to_wstring(position) + L"]" + path;
    return true;
  });
  return whole ? CleanAttrValue(path) : L"";
}

namespace {

// The frames' paths, outermost first, each followed by `separator`; false when a frame
// cannot be matched or has no path.
bool FramePrefix(IHTMLElement* element, std::wstring (*path_of)(IHTMLElement*), const std::wstring& separator,
                 std::wstring* prefix) {
  CWebCommon common;
  WindowChain windows;
  common.GetEleParentWin2s(element, &windows);
  FrameList2 frames;
  if (common.GetEleParentFrames(element, &frames) != 0 || frames.size() != windows.size()) return false;
  for (const auto& frame : frames) {
    CComQIPtr<IHTMLElement> frame_element(frame);
    std::wstring path = frame_element ? path_of(frame_element) : L"";
    if (path.empty()) return false;
    *prefix = path + separator + *prefix;
  }
  return true;
}

}  // namespace

std::wstring FrameQualifiedXPath(IHTMLElement* element) {
  std::wstring prefix;
  std::wstring own = ElementXPath(element);
  if (own.empty() || !FramePrefix(element, ElementXPath, L",", &prefix)) return L"";
  return prefix + own;
}

std::wstring FrameQualifiedXPaths(IHTMLElement* element) {
  std::wstring prefix;
  std::wstring own = ElementXPaths(element);
  if (own.empty() || !FramePrefix(element, ElementXPaths, L"", &prefix)) return L"";
  return prefix + own;
}
