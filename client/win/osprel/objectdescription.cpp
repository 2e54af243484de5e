#include "client/win/osprel/objectdescription.h"

#include <cwctype>
#include <utility>
#include <vector>

#include "client/common/cxml/xml.h"
#include "client/common/cxml/xmlnode.h"
#include "client/common/cxml/xmlnodes.h"
#include "client/common/log/log.h"
#include "client/win/osprel/objectcapture.h"
#include "client/win/osprel/windowattributes.h"
#include "platform/base/guid.h"
#include "platform/user/winuser.h"

namespace {

constexpr size_t kNameChars = 10;

std::wstring NewGuidText() {
  GUID g;
  return SUCCEEDED(CoCreateGuid(&g)) ? GuidToString(g) : std::wstring();
}

// Every item of `list` gets the window's current value of the attribute it names.
void FillValues(HWND hwnd, const CXmlNodePtr& list) {
  CXmlNodesPtr items = list->GetChildren();
  for (LONG i = 0; items && i < items->GetCount(); ++i) {
    CXmlNodePtr item = items->GetItem(i);
    if (!item || item->IsNull()) continue;
    item->SetAttribute(L"value", GetWindowAttribute(hwnd, item->GetAttribute(L"name", L"")));
  }
}

bool Present(const CXmlNodePtr& node) { return node && !node->IsNull(); }

struct Candidates {
  HWND parent;
  std::vector<HWND> windows;
};

BOOL CALLBACK_AddWindow(HWND h, LPARAM context) {
  reinterpret_cast<Candidates*>(context)->windows.push_back(h);
  return TRUE;
}

BOOL CALLBACK_AddOwned(HWND h, LPARAM context) {
  auto* c = reinterpret_cast<Candidates*>(context);
  if (GetParent(h) == c->parent || GetWindow(h, GW_OWNER) == c->parent) c->windows.push_back(h);
  return TRUE;
}

}  // namespace

BOOL BuildObjectXml(HWND hwnd, const std::wstring& identification, const std::wstring& typeName, std::wstring* xml) {
  CXml doc;
  if (!doc.LoadXml(identification)) {
    VL_LOG_ERROR(L"CWebElementProxy::LoadXml fail3");
    return FALSE;
  }
  CXmlNodePtr root = doc.GetRoot();
  if (!Present(root)) {
    VL_LOG_ERROR(L"CWebFrameProxy::ToXml fail3");
    return FALSE;
  }
  CXmlNodePtr properties = doc.SelectSingleNode(L"/Object/Properties");
  CXmlNodePtr mandatory = doc.SelectSingleNode(L"//Object/Identify/Mandatory");
  CXmlNodePtr smart = doc.SelectSingleNode(L"//Object/Identify/Smart");
  if (!Present(properties) || !Present(mandatory) || !Present(smart)) {
    VL_LOG_ERROR(L"CWebFrameProxy::ToXml fail4");
    return FALSE;
  }
  root->SetAttribute(L"class", typeName);
  root->SetAttribute(L"name", NewGuidText());
  if (typeName != L"Dialog" && typeName != L"Window") {
    ObjectImages images = CaptureObjectImages(hwnd);
    root->SetAttribute(L"ObjImage", images.object);
    root->SetAttribute(L"BgImage", images.background);
  }
  FillValues(hwnd, properties);
  FillValues(hwnd, mandatory);
  FillValues(hwnd, smart);
  *xml = root->GetXml();
  return TRUE;
}

BOOL BuildIdentXml(HWND parent, HWND hwnd, const std::wstring& description, std::wstring* xml) {
  CXml doc;
  if (!doc.LoadXml(description)) {
    VL_LOG_ERROR(L"CWebFrameProxy::ToXml fail2");
    return FALSE;
  }
  const std::pair<const wchar_t*, const wchar_t*> parts[] = {
      {L"//Object", L"CWebElementProxy::ToXml fail3"},
      {L"//Object/Properties", L"CWebFrameProxy::ToXml fail4"},
      {L"//Object/Identify/Mandatory", L"CWebElementProxy::ToXml fail5"},
      {L"//Object/Identify/Ordinal", L"CWebElementProxy::ToXml fail10"},
  };
  CXmlNodePtr found[4];
  for (size_t i = 0; i < 4; ++i) {
    found[i] = doc.SelectSingleNode(parts[i].first);
    if (!Present(found[i])) {
      VL_LOG_ERROR(parts[i].second);
      return FALSE;
    }
  }
  long index = GetOrdinalIndex(parent, hwnd, *found[2]);
  found[3]->SetAttribute(L"value", std::to_wstring(index));
  *xml = found[0]->GetXml();
  return TRUE;
}

long GetOrdinalIndex(HWND parent, HWND hwnd, const CXmlNode& mandatory) {
  Candidates c{parent, {}};
  if (parent) {
    EnumChildWindows(parent, &CALLBACK_AddWindow, reinterpret_cast<LPARAM>(&c));
    EnumWindows(&CALLBACK_AddOwned, reinterpret_cast<LPARAM>(&c));
  } else {
    EnumWindows(&CALLBACK_AddWindow, reinterpret_cast<LPARAM>(&c));
  }
  CXmlNodesPtr items = mandatory.GetChildren();
  if (!items || items->GetCount() == 0) {
    VL_LOG_ERROR(L"mandatoryNum wrong");
    return -1;
  }
  for (LONG i = 0; i < items->GetCount(); ++i) {
    CXmlNodePtr item = items->GetItem(i);
    if (!Present(item)) continue;
    std::wstring name = item->GetAttribute(L"name", L""), value = item->GetAttribute(L"value", L"");
    std::vector<HWND> kept;
    for (HWND w : c.windows)
      if (GetWindowAttribute(w, name) == value) kept.push_back(w);
    c.windows.swap(kept);
  }
  if (c.windows.empty()) {
    VL_LOG_ERROR(L"Unkonwn Failed.");
    return -1;
  }
  for (size_t i = 0; i < c.windows.size(); ++i)
    if (c.windows[i] == hwnd) return static_cast<long>(i);
  return -1;  // a single survivor that is another window is not this one
}

std::wstring CleanName(const std::wstring& text) {
  size_t end = text.find_last_not_of(L" \t\r\n\v\f");
  std::wstring s = end == std::wstring::npos ? std::wstring() : text.substr(0, end + 1);
  size_t start = s.find_first_not_of(L" \t\r\n\v\f");
  s = start == std::wstring::npos ? std::wstring() : s.substr(start);
  static const std::wstring kRemoved = L"\r\n !$%@~^&*()";
  std::wstring clean;
  for (wchar_t ch : s)
    if (kRemoved.find(ch) == std::wstring::npos) clean += ch;
  return clean;
}

std::wstring BuildObjectName(HWND hwnd) {
  std::wstring name;
  for (const wchar_t* attribute : {L"text", L"window id", L"nativeclass"}) {
    name = CleanName(GetWindowAttribute(hwnd, attribute));
    if (!name.empty()) break;
  }
  if (name.empty()) name = L"Osprel";
  return name.substr(0, kNameChars);
}
