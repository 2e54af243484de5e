#pragma once
// CChromeDialogSink: the bridge's listener for closed JavaScript dialogs during a Chrome
// recording. Each report becomes the object XML of a WebDialog and the step "JsClick()",
// handed to the recorder's hidden window (the bridge calls on a thread of its own), which
// sends it to the plug-in. CChromeElementSink exists for registration only.
#include <string>

#include "client/web/tindral/itindralcom.h"
#include "platform/com/object.h"
#include "platform/com/server.h"

class CCalvorManager;

// What the sink posts to the hidden window (WM_CHROME_DIALOG_STEP, lParam); the window
// deletes it.
struct ChromeDialogStep {
  std::wstring xml;
  std::wstring text;
};

class CChromeDialogSink : public CComObjectRoot, public CMemberlessDispatch<IChromeDialogSink> {
 public:
  static constexpr CoClassInfo kClassInfo = {CLSID_ChromeDialogSink,
                                             nullptr,
                                             0,
                                             L"ChromeDialogSink Class",
                                             L"Apartment",
                                             LIBID_TindralLib,
                                             GUID_NULL,
                                             true,
                                             L"1.0"};
  using Interfaces = InterfaceList<IChromeDialogSink>;

  void SetBridge(CCalvorManager* loader, HWND record_window) {
    m_loader = loader;
    m_recordWindow = record_window;
  }

  // The report text arrives as a BSTR in the VARIANT passed for the result.
  STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* excepInfo, UINT* argErr) override;

  // The step of one report; S_OK with `step` empty when the report is to be ignored.
  HRESULT MakeStep(const std::string& report, ChromeDialogStep* step);

 private:
  CCalvorManager* m_loader = nullptr;
  HWND m_recordWindow = nullptr;
};

class CChromeElementSink : public CComObjectRoot, public CMemberlessDispatch<IChromeElementSink> {
 public:
  static constexpr CoClassInfo kClassInfo = {CLSID_ChromeElementSink,
                                             nullptr,
                                             0,
                                             L"ChromeElementSink Class",
                                             L"Apartment",
                                             LIBID_TindralLib,
                                             GUID_NULL,
                                             true,
                                             L"1.0"};
  using Interfaces = InterfaceList<IChromeElementSink>;
};
