#include "client/ide/vantrel/htmlwnd/pagepath.h"

#include <wx/gdicmn.h>

#include "client/common/config/config.h"
#include "client/common/log/log.h"
#include "platform/base/module.h"
#include "platform/base/wide.h"

int GetDeviceDPI() { return static_cast<int>(wxGetDisplayPPI().x / 0.96); }

std::string HtmlAppFolder() { return ThisModuleFolder(); }

BOOL ScaledPagePath(const std::string& appFolder, const char* kind, int scale, const std::wstring& language,
                    std::string* path) {
  if (language != L"ch" && language != L"en" && language != L"jp") {
    VL_LOG_ERROR("get language failed.");
    return FALSE;
  }
  *path = appFolder + "/html/" + kind + (scale == 100 ? "/main-100-" : "/main-125-") + WideToUtf8(language) + ".htm";
  return TRUE;
}

BOOL ScaledPagePath(const char* kind, std::string* path) {
  std::wstring language;
  CConfig::GetInstance()->GetLanguage(language);
  return ScaledPagePath(HtmlAppFolder(), kind, GetDeviceDPI(), language, path);
}
