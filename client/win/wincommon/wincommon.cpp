#include "client/win/wincommon/wincommon.h"

#include <vector>

#include "client/common/cxml/xml.h"
#include "client/common/log/log.h"
#include "client/common/objecttype/objecttype.h"
#include "client/win/osprel/istandardwindows.h"
#include "platform/com/bstr.h"
#include "platform/user/winuser.h"

namespace {

// The window and the dialogs and windows above it, innermost first.
std::vector<HWND> WindowChain(HWND window) {
  std::vector<HWND> chain;
  if (!window) return chain;
  chain.push_back(window);
  for (HWND parent = GetParent(window); parent; parent = GetParent(parent)) {
    const int32_t kind = GetObjectTypeByWin32Class(parent);
    if (kind == OBJECT_TYPE_DIALOG || kind == OBJECT_TYPE_WINDOW) chain.push_back(parent);
  }
  return chain;
}

// The object server's identification XML of one window; "" when it gives none.
std::wstring IdentificationXml(IStandardWindows* windows, HWND window) {
  const LONG handle = HandleToLong(window);
  CComBSTR attributes, identification;
  if (FAILED(windows->GetObjectAttrs(handle, &attributes))) return L"";
  if (FAILED(windows->GetObjectIdentAttrs(HandleToLong(GetParent(window)), handle, attributes, &identification)))
    return L"";
  return std::wstring(BstrView(identification));
}

}  // namespace

std::wstring CWinCommon::GetWin32XmlTree(IStandardWindows* windows, HWND window) {
  VL_LOG_ENTER();
  const std::vector<HWND> chain = WindowChain(window);
  CXml tree;
  if (!tree.Create(L"Root")) {
    VL_LOG_ERROR("the window tree document cannot be made");
    return L"";
  }
  XmlNode current = tree.GetRoot()->GetNode();
  if (!windows && !chain.empty()) {
    VL_LOG_ERROR("no Windows object server to describe the window");
    return L"";
  }
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    CXml one;
    CXmlNodePtr element;
    XmlNode placed;
    // The element is copied into the tree; the copy holds the next level.
    if (!one.LoadXml(IdentificationXml(windows, *it)) || (element = one.GetRoot())->IsNull() ||
        FAILED(current.AppendChild(element->GetNode(), &placed))) {
      VL_LOG_ERROR(L"the window's identification XML cannot be read: " + std::to_wstring(HandleToLong(*it)));
      return L"";
    }
    current = placed;
  }
  return tree.GetXml();
}
