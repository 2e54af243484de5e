#include "client/ide/vantrel/prompt/promptdlg.h"

#include "client/common/log/log.h"
#include "client/ide/vantrel/resourceids.h"
#include "platform/ui/module.h"
#include "platform/user/winuser.h"

bool CPromptLayoutWnd::OnBehaviorEvent(const SPageEvent& event) {
  if (event.type != kButtonClick || !GetDialog()) return false;
  if (event.name == L"readed") {
    GetDialog()->PostOk();
    return true;
  }
  if (event.name == L"noshow") {
    const std::wstring value = event.value;
    const LPARAM text = reinterpret_cast<LPARAM>(value.c_str());  // valid while the message is sent
    LRESULT result = 0;
    if (GetDialog()->GetSafeHwnd())
      SendMessage(GetDialog()->GetSafeHwnd(), WM_PROMPT_NOSHOW, 0, text);
    else
      GetDialog()->OnWindowMessage(WM_PROMPT_NOSHOW, 0, text, &result);
    return true;
  }
  return HandleFrameButton(event.name);
}

CPromptDlg::CPromptDlg(wxWindow* parent) : CHtmlDlg(IDD_PROMPT, m_page, parent) {
  OnMessage(WM_PROMPT_NOSHOW, [this](WPARAM, LPARAM lParam) -> LRESULT {
    const std::wstring value = lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"";
    if (value == L"true")
      m_noShow = true;
    else if (value == L"false")
      m_noShow = false;
    return 0;
  });
}

BOOL CPromptDlg::OnInitDialog() {
  VL_LOG_ENTER_AS("CPromptDlg::OnCreate");
  return CHtmlDlg::OnInitDialog();
}

BOOL CPromptDlg::GetPagePath(std::string* path) {
  *path = m_pagePath;
  return TRUE;
}
