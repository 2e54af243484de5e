#include "client/ide/vantrel/frame/waitdlg.h"

#include <wx/app.h>
#include <wx/utils.h>

#include <atomic>
#include <thread>

#include "client/ide/vantrel/resourceids.h"
#include "platform/ui/module.h"

CWaitDlg::CWaitDlg(wxWindow* owner) : CDialog(AfxGetResourceHandle(), IDD_WAIT, owner) {}

CWaitDlg* StartWaitDlg(wxWindow* owner, const std::wstring& text) {
  auto* dialog = new CWaitDlg(owner);
  if (!dialog->Create()) {
    dialog->Destroy();
    return nullptr;
  }
  dialog->SetDlgItemText(247, text);
  dialog->CentreOnScreen();
  dialog->Show();
  dialog->Update();
  return dialog;
}

void EndWaitDlg(CWaitDlg* dialog) {
  if (dialog) dialog->Destroy();
}

BOOL RunWithWaitDlg(wxWindow* owner, const std::wstring& text, const std::function<BOOL()>& work) {
  CWaitDlg* dialog = StartWaitDlg(owner, text);
  std::atomic<bool> done{false};
  BOOL result = FALSE;
  {
    wxWindowDisabler inputOff(dialog);
    std::thread worker([&] {
      result = work();
      done = true;
      wxWakeUpIdle();
    });
    while (!done) {
      wxTheApp->Yield(true);
      if (!done) wxMilliSleep(10);
    }
    worker.join();
  }
  EndWaitDlg(dialog);
  return result;
}
