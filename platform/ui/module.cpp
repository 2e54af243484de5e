#include "platform/ui/module.h"

#include "platform/base/module.h"
#include "platform/ui/reslib.h"

namespace {
HINSTANCE g_resources = nullptr;
std::wstring& AppName() {
  static std::wstring name;
  return name;
}
}  // namespace

HINSTANCE AfxGetResourceHandle() { return g_resources; }
void AfxSetResourceHandle(HINSTANCE library) { g_resources = library; }
const std::wstring& AfxGetAppName() { return AppName(); }
void AfxSetAppName(const std::wstring& name) { AppName() = name; }

BOOL AfxLoadLanguageLibrary(const char* baseName, const std::string& language) {
  HINSTANCE h = LoadLanguageLibrary(ThisModuleFolder(), baseName, language);
  if (!h) return FALSE;
  AfxFreeLanguageLibrary();
  g_resources = h;
  return TRUE;
}

void AfxFreeLanguageLibrary() {
  FreeResourceLibrary(g_resources);
  g_resources = nullptr;
}

std::wstring AfxLoadString(UINT id) { return LoadResString(g_resources, id); }

int AfxMessageBox(const std::wstring& text, UINT type) { return MessageBox(nullptr, text, AppName(), type); }
int AfxMessageBox(UINT promptId, UINT type) { return AfxMessageBox(AfxLoadString(promptId), type); }
