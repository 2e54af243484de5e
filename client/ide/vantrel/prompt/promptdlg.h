#pragma once
// The tip window (template 1006): a tip page with "readed" (ends with IDOK), the check box
// "noshow" (do not show again), "minBtn" and "closeBtn" (ends with IDCANCEL). The check box
// reaches the dialog as message 1284 with its value "true" or "false".
#include <string>

#include "client/ide/vantrel/htmlwnd/htmlayoutwnd.h"
#include "client/ide/vantrel/htmlwnd/htmldlg.h"

// wParam 0, lParam a `const wchar_t*` valid during the call: "true" or "false".
#define WM_PROMPT_NOSHOW (0x0400 + 260)

class CPromptLayoutWnd : public CHtmlayoutWnd {
 protected:
  bool OnBehaviorEvent(const SPageEvent& event) override;
};

class CPromptDlg : public CHtmlDlg {
 public:
  explicit CPromptDlg(wxWindow* parent = nullptr);

  void SetPage(const std::string& path) { m_pagePath = path; }
  bool IsNoShow() const { return m_noShow; }
  CPromptLayoutWnd& Page() { return m_page; }

  BOOL OnInitDialog() override;

 protected:
  BOOL GetPagePath(std::string* path) override;

 private:
  CPromptLayoutWnd m_page;
  std::string m_pagePath;
  bool m_noShow = false;
};
