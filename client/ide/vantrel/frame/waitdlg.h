#pragma once
// The please-wait window (template 291): shown while a slow request runs on a worker
// thread; the GUI thread keeps painting and handling messages, with user input off.
#include <functional>
#include <string>

#include "platform/ui/dialogwx.h"

class CWaitDlg : public CDialog {
 public:
  explicit CWaitDlg(wxWindow* owner);
};

// Opens the window with the text in its label 247; the caller closes exactly this window.
CWaitDlg* StartWaitDlg(wxWindow* owner, const std::wstring& text);
void EndWaitDlg(CWaitDlg* dialog);

// Runs `work` on a worker thread while the window shows; returns its result.
BOOL RunWithWaitDlg(wxWindow* owner, const std::wstring& text, const std::function<BOOL()>& work);
