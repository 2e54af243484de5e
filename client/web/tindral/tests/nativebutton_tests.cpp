// A press on a native button of the browser's process: the file dialog's Open button
// gives the file name's step and the button's, in each language's texts; other buttons
// give the click alone; buttons of other programs give nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/web/tindral/nativebutton.h"
#include "client/win/wincommon/testing/nativewindows.h"
#include "platform/base/wide.h"
#include "platform/com/smartptr.h"
#include "platform/user/commctrl.h"
#include "platform/user/winuser.h"

namespace {

const std::vector<std::wstring> kThisProgram{L"/proc/self/exe"};

class NativeButton : public ::testing::Test {
 protected:
  void SetUp() override {
    wincommon_testing::RegisterPlainClasses({L"#32770", L"Button", L"Static", L"Edit", L"VlOtherDialog"});
    ASSERT_EQ(wincommon_testing::MakeStandardWindows(OSPREL_SO, &m_windows), S_OK);
  }
  void TearDown() override {
    if (m_dialog) DestroyWindow(m_dialog);
  }

  // A dialog of `dialog_class` with a name field labelled `label` and a button `button`.
  HWND MakeDialog(const wchar_t* dialog_class, const wchar_t* label, const wchar_t* button) {
    m_dialog = CreateWindowEx(0, dialog_class, L"Open file", WS_POPUP | WS_CAPTION, 10, 10, 400, 200, nullptr, nullptr,
                              nullptr, nullptr);
    CreateWindowEx(0, L"Static", label, WS_CHILD | WS_VISIBLE, 10, 10, 80, 20, m_dialog, nullptr, nullptr, nullptr);
    CreateWindowEx(0, L"Edit", L"/home/ann/报告.txt", WS_CHILD | WS_VISIBLE, 100, 10, 200, 24, m_dialog, nullptr,
                   nullptr, nullptr);
    return CreateWindowEx(0, L"Button", button, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 100, 80, 30, m_dialog,
                          nullptr, nullptr, nullptr);
  }

  std::vector<std::wstring> Texts(const std::vector<NativeStep>& steps) {
    std::vector<std::wstring> texts;
    for (const NativeStep& step : steps) texts.push_back(step.text);
    return texts;
  }

  CComPtr<IStandardWindows> m_windows;
  HWND m_dialog = nullptr;
};

TEST_F(NativeButton, FileDialogOpenGivesTheNameThenTheClick) {
  const struct {
    const wchar_t* label;
    const wchar_t* button;
  } languages[] = {{L"文件名(&N):", L"打开(&O)"}, {L"File &name:", L"&Open"}, {L"ファイル名(&N):", L"開く(&O)"}};
  for (const auto& language : languages) {
    HWND button = MakeDialog(L"#32770", language.label, language.button);
    std::vector<NativeStep> steps = NativeButtonSteps(m_windows, button, kThisProgram);
    EXPECT_EQ(Texts(steps), (std::vector<std::wstring>{L"Set(/home/ann/报告.txt)", L"SimuClick()"}))
        << WideToUtf8(language.button);
    if (steps.size() == 2) {
      // The field and the button, each under its dialog.
      EXPECT_NE(steps[0].xml.find(L"Open file"), std::wstring::npos);
      EXPECT_NE(steps[0].xml.find(L"class=\"WinEdit\""), std::wstring::npos);
      EXPECT_NE(steps[1].xml.find(L"class=\"WinButton\""), std::wstring::npos);
    }
    DestroyWindow(m_dialog);
    m_dialog = nullptr;
  }
}

TEST_F(NativeButton, OtherButtonsGiveTheClickAndOtherProgramsNothing) {
  const struct {
    const wchar_t* dialog_class;
    const wchar_t* label;
    const wchar_t* button;
    std::vector<std::wstring> programs;
    std::vector<std::wstring> texts;
  } cases[] = {
      {L"#32770", L"File &name:", L"Cancel", kThisProgram, {L"SimuClick()"}},
      {L"#32770", L"Name:", L"&Open", kThisProgram, {L"SimuClick()"}},  // no file-name label
      {L"VlOtherDialog", L"File &name:", L"&Open", kThisProgram, {L"SimuClick()"}},
      {L"#32770", L"File &name:", L"&open", kThisProgram, {L"SimuClick()"}},  // texts compare with case
      {L"#32770", L"File &name:", L"&Open", {L"/bin/true", L""}, {}},
  };
  for (const auto& c : cases) {
    HWND button = MakeDialog(c.dialog_class, c.label, c.button);
    EXPECT_EQ(Texts(NativeButtonSteps(m_windows, button, c.programs)), c.texts) << WideToUtf8(c.button);
    DestroyWindow(m_dialog);
    m_dialog = nullptr;
  }
}

}  // namespace
