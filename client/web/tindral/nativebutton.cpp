#include "client/web/tindral/nativebutton.h"

#include <stdlib.h>

#include <algorithm>
#include <string>

#include "client/common/log/log.h"
#include "client/win/wincommon/wincommon.h"
#include "platform/base/wide.h"
#include "platform/user/winuser.h"

namespace {

// The file dialog's texts in each language the system speaks.
const wchar_t* const kOpenTexts[] = {L"打开(&O)", L"&Open", L"開く(&O)"};
const wchar_t* const kFileNameTexts[] = {L"文件名(&N):", L"File &name:", L"ファイル名(&N):"};

std::wstring RealPath(const std::string& path) {
  char* resolved = realpath(path.c_str(), nullptr);
  if (!resolved) return L"";
  std::wstring result = Utf8ToWide(resolved);
  free(resolved);
  return result;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[256] = {};
  GetClassName(window, name, 256);
  return name;
}

std::wstring TextOf(HWND window, int size) {
  std::wstring text(size, L'\0');
  text.resize(std::max(0, GetWindowText(window, text.data(), size)));
  return text;
}

template <size_t N>
bool IsOneOf(const std::wstring& text, const wchar_t* const (&texts)[N]) {
  return std::any_of(std::begin(texts), std::end(texts), [&](const wchar_t* one) { return text == one; });
}

// The first "Static" with a file-name text and the first "Edit" among the dialog's
// descendants, in enumeration order.
struct FileNameControls {
  HWND label = nullptr;
  HWND edit = nullptr;
};

BOOL FindFileNameControls(HWND window, LPARAM lParam) {
  auto* found = reinterpret_cast<FileNameControls*>(lParam);
  const std::wstring name = ClassOf(window);
  if (!found->label && name == L"Static" && IsOneOf(TextOf(window, 256), kFileNameTexts)) found->label = window;
  if (!found->edit && name == L"Edit") found->edit = window;
  return TRUE;
}

bool InOneOf(HWND window, const std::vector<std::wstring>& programs) {
  const std::wstring program = WindowProgramPath(window);
  VL_LOG_INFO(L"get process name is " + program + L" by hWindowUnderTheMouse.");
  if (program.empty()) return false;
  return std::any_of(programs.begin(), programs.end(),
                     [&](const std::wstring& one) { return !one.empty() && RealPath(WideToUtf8(one)) == program; });
}

}  // namespace

std::wstring WindowProgramPath(HWND window) {
  DWORD pid = 0;
  if (!GetWindowThreadProcessId(window, &pid) || !pid) return L"";
  return RealPath("/proc/" + std::to_string(pid) + "/exe");
}

std::vector<NativeStep> NativeButtonSteps(IStandardWindows* windows, HWND button,
                                          const std::vector<std::wstring>& programs) {
  std::vector<NativeStep> steps;
  if (!InOneOf(button, programs)) {
    VL_LOG_INFO("the button is not in the dialog of ie.");
    return steps;
  }
  VL_LOG_INFO("the button is in the dialog of ie.");
  HWND dialog = GetParent(button);
  if (dialog && ClassOf(dialog) == L"#32770" && IsOneOf(TextOf(button, 150), kOpenTexts)) {
    VL_LOG_INFO("may be the type of dialog is file-dialog.");
    FileNameControls found;
    EnumChildWindows(dialog, FindFileNameControls, reinterpret_cast<LPARAM>(&found));
    if (found.label && found.edit) {
      VL_LOG_INFO("succeed to find the static control and edit control.");
      NativeStep name{CWinCommon::GetWin32XmlTree(windows, found.edit), L""};
      if (name.xml.empty()) {
        VL_LOG_ERROR("GetWin32XmlTree failed");
        return steps;
      }
      wchar_t text[511] = {};
      DWORD_PTR copied = 0;
      if (!SendMessageTimeout(found.edit, WM_GETTEXT, 511, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 1000,
                              &copied)) {
        VL_LOG_ERROR("SendMessageTimeout WM_GETTEXT Failed.");
        return steps;
      }
      name.text = L"Set(" + std::wstring(text) + L")";
      steps.push_back(name);
    }
  }
  NativeStep press{CWinCommon::GetWin32XmlTree(windows, button), L"SimuClick()"};
  if (press.xml.empty()) {
    VL_LOG_ERROR("GetWin32XmlTree failed");
    return steps;
  }
  steps.push_back(press);
  return steps;
}
