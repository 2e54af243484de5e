#include "client/win/mestrel/find/objectfinder.h"

#include <cwchar>

#include "client/common/log/log.h"
#include "client/common/regexcommon/regexcommon.h"
#include "client/win/mestrel/data/testobjectdata.h"
#include "client/win/mestrel/find/standardwindowsclient.h"
#include "client/win/mestrel/report/errorcodes.h"
#include "platform/com/bstr.h"
#include "platform/user/vl_winsys.h"
#include "platform/user/winuser.h"
#include "platform/xml/xml_dom.h"

namespace {

BOOL EnumWindowProc(HWND wnd, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(wnd);
  return TRUE;
}

// The integer a text begins with (blanks, a sign, digits); 0 without digits.
int LeadingInt(const std::wstring& text) { return static_cast<int>(std::wcstol(text.c_str(), nullptr, 10)); }

const wchar_t* ModeText(int match) {
  switch (match) {
    case 0: return L"完全匹配";
    case 1: return L"部分匹配";
    case 2: return L"正则表达式匹配";
    default: return L"";
  }
}

void ReadList(const XmlNode& root, const wchar_t* xpath, std::vector<IdentProperty>* list) {
  XmlNode parent = root.SelectSingleNode(xpath);
  if (parent.IsNull()) return;
  for (XmlNode child = parent.FirstChild(); !child.IsNull(); child = child.NextSibling()) {
    if (child.NodeType() != NODE_ELEMENT) continue;
    IdentProperty property;
    std::wstring match;
    child.GetAttribute(L"name", &property.name);
    child.GetAttribute(L"value", &property.value);
    child.GetAttribute(L"match", &match);
    property.match = LeadingInt(match);
    bool known = false;
    for (IdentProperty& entry : *list) {
      if (entry.name != property.name) continue;
      entry.value = property.value;
      entry.match = property.match;
      known = true;
      break;
    }
    if (!known) list->push_back(property);
  }
}

// Whether a window's value matches: S_OK with *matched, or 0x8000900C.
HRESULT Matches(const std::wstring& actual, const IdentProperty& property, bool* matched) {
  switch (property.match) {
    case 0: *matched = actual == property.value; return S_OK;
    case 1: *matched = actual.find(property.value) != std::wstring::npos; return S_OK;
    case 2: {
      VARIANT_BOOL result = VARIANT_FALSE;
      HRESULT hr = RegexIsMatch(actual, property.value, &result);
      if (FAILED(hr)) {
        VL_LOG_ERROR(L"the pattern " + property.value + L" cannot be used.");
        return VLE_BAD_REGEX;
      }
      *matched = result != VARIANT_FALSE;
      return S_OK;
    }
    default: *matched = false; return S_OK;
  }
}

// Keeps the candidates whose value of the property matches.
HRESULT Filter(IStandardWindows* server, const IdentProperty& property, std::vector<HWND>* candidates) {
  std::vector<HWND> kept;
  for (HWND wnd : *candidates) {
    CComBSTR name(property.name.c_str());
    BSTR value = nullptr;
    server->GetObjectAttr(HandleToLong(wnd), name, &value);
    if (!value) {
      VL_LOG_ERROR(L"CVarnokProxy::GetElementAttr failed");
      return VLE_NO_ATTRIBUTE;
    }
    const std::wstring actual(value, SysStringLen(value));
    SysFreeString(value);
    bool matched = false;
    HRESULT hr = Matches(actual, property, &matched);
    if (FAILED(hr)) return hr;
    if (matched) kept.push_back(wnd);
  }
  candidates->swap(kept);
  return S_OK;
}

class CStageLines {
 public:
  explicit CStageLines(std::wstring* report) : m_report(report) {}
  void Say(const std::wstring& line) const {
    if (m_report)
      *m_report += line;
    else
      VL_LOG_INFO(line);
  }
  static std::wstring Property(const wchar_t* stage, const IdentProperty& p) {
    return std::wstring(stage) + L" " + p.name + L"=\"" + p.value + L"\" 匹配方式：" + ModeText(p.match) + L" 查找，";
  }

 private:
  std::wstring* m_report;
};

}  // namespace

HRESULT CObjectFinder::AnalyseXml(const std::wstring& xml, IdentDescription* description) {
  XmlDocument document;
  if (FAILED(XmlDocument::LoadXml(xml, &document))) {
    VL_LOG_ERROR(L"加载Xml字符串失败！");
    return VLE_RUNTIME;
  }
  *description = IdentDescription();
  const XmlNode root = document.AsNode();
  ReadList(root, L"//Object/Identify/Mandatory", &description->mandatory);
  ReadList(root, L"//Object/Identify/Smart", &description->smart);
  XmlNode ordinal = root.SelectSingleNode(L"//Object/Identify/Ordinal");
  if (!ordinal.IsNull()) ordinal.GetAttribute(L"value", &description->ordinal);
  return S_OK;
}

HRESULT CObjectFinder::FindAmong(const std::vector<HWND>& candidates, const IdentDescription& description,
                                 IStandardWindows* server, HWND* wnd, std::wstring* report) {
  const CStageLines lines(report);
  if (description.mandatory.empty() && description.smart.empty() && description.ordinal.empty()) {
    VL_LOG_ERROR(L"the description names no property and no ordinal: it finds nothing.");
    return S_OK;
  }
  std::vector<HWND> survivors = candidates;
  for (const IdentProperty& property : description.mandatory) {
    HRESULT hr = Filter(server, property, &survivors);
    if (FAILED(hr)) return hr;
    std::wstring line = CStageLines::Property(L"通过对象属性", property) + L"共找到 " +
                        std::to_wstring(survivors.size()) + L" 个满足要求的对象。";
    if (survivors.empty()) {
      lines.Say(line + L"该属性值可能动态变化,建议修改属性值。\n");
      break;
    }
    lines.Say(line + L"\n");
  }
  if (survivors.size() == 1) {
    lines.Say(L"对象识别成功<br/>");
    *wnd = survivors.front();
    return S_OK;
  }
  for (const IdentProperty& property : description.smart) {
    std::vector<HWND> all = candidates;
    HRESULT hr = Filter(server, property, &all);
    if (FAILED(hr)) return hr;
    if (all.size() == 1) {
      lines.Say(CStageLines::Property(L"智能识别：属性", property) + L"对象识别成功。\n");
      *wnd = all.front();
      return S_OK;
    }
    lines.Say(CStageLines::Property(L"智能识别：属性", property) + L"共找到 " + std::to_wstring(all.size()) +
              L" 个满足要求的对象。\n");
  }
  lines.Say(L"启动索引识别<br/>");
  const int n = LeadingInt(description.ordinal);
  if (n >= 0 && static_cast<size_t>(n) < survivors.size()) {
    lines.Say(L"索引识别:对象识别成功  Index=" + description.ordinal + L"<br/>");
    *wnd = survivors[static_cast<size_t>(n)];
  }
  return S_OK;
}

std::vector<HWND> CObjectFinder::TopLevelWindows() {
  std::vector<HWND> windows;
  EnumWindows(EnumWindowProc, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

std::vector<HWND> CObjectFinder::WindowsInside(HWND parent) {
  std::vector<HWND> windows;
  EnumChildWindows(parent, EnumWindowProc, reinterpret_cast<LPARAM>(&windows));
  for (HWND top : TopLevelWindows())
    if (GetParent(top) == parent) windows.push_back(top);
  return windows;
}

namespace {

// The window of one level of the chain among `candidates`.
HRESULT FindLevel(const CTestObjectData* data, const std::vector<HWND>& candidates, HWND* wnd, std::wstring* report) {
  std::wstring xml;
  HRESULT hr = data->LoadDescription(&xml);
  if (FAILED(hr)) return hr;
  VL_LOG_INFO(xml);
  IdentDescription description;
  hr = CObjectFinder::AnalyseXml(xml, &description);
  if (FAILED(hr)) {
    VL_LOG_ERROR(L"AnalyseXml Failed.");
    return S_OK;
  }
  CComPtr<IStandardWindows> server = CStandardWindowsClient::GetInstance()->GetServer();
  if (!server) return S_OK;
  hr = CObjectFinder::FindAmong(candidates, description, server, wnd, report);
  if (FAILED(hr)) VL_LOG_ERROR(L"the search for the " + data->GetType() + L" object failed.");
  return S_OK;
}

}  // namespace

HRESULT CObjectFinder::GetOsprel(const CTestObjectData* data, HWND* wnd) {
  VL_LOG_ENTER();
  if (!data) return VLE_RUNTIME;
  // One find is one short read: each window another process owns is looked up once for all
  // the properties asked of it. The next find looks afresh.
  CVlWindowReadScope oneLook;
  VL_LOG_WARN(data->GetType());
  const CTestObjectData* parent = data->GetParent().get();
  if (!parent) {
    HWND found = nullptr;
    HRESULT hr = FindLevel(data, TopLevelWindows(), &found, nullptr);
    if (FAILED(hr)) return hr;
    *wnd = found;
    if (!found) {
      VL_LOG_ERROR(L"未找到Window对象");
      return VLE_WINDOW_NOT_FOUND;
    }
    return S_OK;
  }
  HWND parentWnd = nullptr;
  HRESULT hr = GetOsprel(parent, &parentWnd);
  if (FAILED(hr)) return hr;
  *wnd = nullptr;
  if (!parentWnd) return S_OK;
  std::wstring report;
  HWND found = nullptr;
  hr = FindLevel(data, WindowsInside(parentWnd), &found, &report);
  if (FAILED(hr)) return hr;
  VL_LOG_INFO(report);
  *wnd = found;
  return S_OK;
}
