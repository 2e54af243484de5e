#include "client/win/osprel/identsettings.h"

#include "client/common/cxml/xml.h"
#include "client/common/cxml/xmlnode.h"
#include "client/common/log/log.h"

namespace {

// By object-type id.
const wchar_t* const kKindNames[kWindowsKinds] = {
    L"Dialog",       L"Static",    L"WinButton",    L"WinCalendar", L"WinCheckBox", L"WinComboBox", L"Window",
    L"WinEdit",      L"WinEditor", L"WinList",      L"WinListView", L"WinMenu",     L"Osprel",      L"WinRadioButton",
    L"WinScrollBar", L"WinSpin",   L"WinStatusBar", L"WinTab",      L"WinToolbar",  L"WinTreeView"};

const std::wstring kNone;

// An XPath string literal for any text (names come from our table, but stay literals).
std::wstring Literal(const std::wstring& text) {
  if (text.find(L'\'') == std::wstring::npos) return L"'" + text + L"'";
  return L"\"" + text + L"\"";
}

}  // namespace

const wchar_t* KindName(int objectType) {
  return objectType >= 0 && objectType < kWindowsKinds ? kKindNames[objectType] : L"";
}

void CIdentSettings::Read(const std::wstring& path) {
  Clear();
  if (!CXml::IsFileExist(path)) {
    VL_LOG_ERROR(L"ObjectIdentification.xml Faile Not Exist.");
    return;
  }
  CXml doc;
  if (!doc.Open(path)) {
    VL_LOG_ERROR(L"Open ObjectIdentification.xml Failed.");
    return;
  }
  for (int id = 0; id < kWindowsKinds; ++id) {
    CXmlNodePtr entry = doc.SelectSingleNode(L"//root/user/Env/Object[@name=" + Literal(kKindNames[id]) + L"]");
    if (!entry || entry->IsNull()) {
      VL_LOG_ERROR(std::wstring(L"SelectSingleNode Failed. ") + kKindNames[id]);
      continue;
    }
    m_entries[static_cast<size_t>(id)] = entry->GetXml();
  }
}

const std::wstring& CIdentSettings::EntryOf(int objectType) const {
  return objectType >= 0 && objectType < kWindowsKinds ? m_entries[static_cast<size_t>(objectType)] : kNone;
}

void CIdentSettings::Clear() {
  for (auto& entry : m_entries) entry.clear();
}
