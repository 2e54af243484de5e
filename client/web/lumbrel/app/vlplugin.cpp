// Lumbrel.so: the web plug-in's COM objects and the library's exports. The application starts
// at the first request for a class object. A failed start answers E_FAIL and leaves nothing
// started, so the next request (after the configuration was mended and the library loaded
// again, which need not unmap it) tries afresh. The plug-in's Uninitialize and unloading the
// library shut it down.
#include <wx/window.h>

#include <cstdlib>
#include <mutex>

#include "client/common/config/runconfig.h"
#include "client/common/log/log.h"
#include "client/web/lumbrel/addstep/addstep.h"
#include "client/web/lumbrel/app/ivlplugin.h"
#include "client/web/lumbrel/app/lumbrelapp.h"
#include "client/web/lumbrel/dialog/runningdlg.h"
#include "client/web/lumbrel/record/recordconfigwebdlg.h"
#include "client/web/lumbrel/record/tindraldlg.h"
#include "client/web/lumbrel/run/runningmanager.h"
#include "platform/base/module.h"
#include "platform/com/object.h"
#include "platform/com/server.h"
#include "platform/ui/app.h"
#include "platform/ui/windowmap.h"

namespace {

// IDispatch without a type library: late-bound calls fail.
template <class I>
class CNoTypeLibDispatch : public I {
 public:
  STDMETHODIMP GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }
};

std::wstring Text(BSTR text) { return text ? std::wstring(BstrView(text)) : std::wstring(); }

// Runs an add dialog; on OK both texts go back as new BSTRs (the caller frees them).
HRESULT AddStep(AddStepDialog run, wxWindow* owner, BSTR* objectXml, BSTR* stepText) {
  if (!objectXml || !stepText) return E_POINTER;
  std::wstring xml, step;
  const HRESULT hr = run(&xml, &step, owner);
  if (hr != S_OK) return hr;
  BSTR xmlOut = SysAllocStringLen(xml.data(), UINT(xml.size()));
  BSTR stepOut = SysAllocStringLen(step.data(), UINT(step.size()));
  if (!xmlOut || !stepOut) {
    SysFreeString(xmlOut);
    SysFreeString(stepOut);
    return E_OUTOFMEMORY;
  }
  *objectXml = xmlOut;
  *stepText = stepOut;
  return S_OK;
}

enum class StartState { NotStarted, Running };

std::mutex g_startLock;
StartState g_state = StartState::NotStarted;

// Ends the application (its browser type, language library and services); the next request
// for a class object starts it again.
void StopApplication() {
  std::lock_guard<std::mutex> lock(g_startLock);
  if (g_state == StartState::Running) LumbrelApp().ExitInstance();
  g_state = StartState::NotStarted;
}

class CVlPlugin : public CComObjectRoot, public CNoTypeLibDispatch<IVlPlugin> {
 public:
  static constexpr CoClassInfo kClassInfo = {CLSID_VlPlugin,   nullptr,      0, L"VlPlugin Class", L"Apartment",
                                             LIBID_LumbrelLib, APPID_Lumbrel};
  using Interfaces = InterfaceList<IVlPlugin>;

  STDMETHODIMP SetMainWindow(LONG window) override {
    m_mainWindow = reinterpret_cast<HWND>(static_cast<intptr_t>(window));
    LumbrelApp().SetMainWindow(m_mainWindow);
    return S_OK;
  }
  STDMETHODIMP Uninitialize() override {
    StopApplication();
    return S_OK;
  }
  // The settings first; a cancelled settings dialog records nothing and is no failure.
  STDMETHODIMP BeginRecord(LONG receiver) override {
    VL_LOG_ENTER();
    CRecordConfigWebDlg settings;
    if (settings.DoModal() != IDOK) return S_OK;
    CTindralDlg dialog;
    dialog.SetReceiverWindow(LongToHwnd(receiver));
    if (dialog.DoModal() == -1) {
      VL_LOG_ERROR("the recording dialog cannot be shown");
      return E_FAIL;
    }
    return S_OK;
  }
  STDMETHODIMP SetText(BSTR) override { return S_OK; }
  STDMETHODIMP RunCase(BSTR projectId, BSTR userId, BSTR runRequest, LONG) override {
    VL_LOG_ENTER();
    CRunConfig* config = CRunConfig::GetInstance();
    config->Load(Text(projectId));
    config->SetUserId(Text(userId));
    CRunningManager::GetInstance()->SetRunIds(Text(projectId), Text(userId));
    // The dialog's window needs the toolkit on a display: without one the reason is logged
    // apart from a dialog that could not be made.
    if (!UiEnsureApp()) {
      const char* display = getenv("DISPLAY");
      VL_LOG_ERROR(std::string("the running dialog cannot be shown: the window toolkit cannot start on display \"") +
                   (display ? display : "") + "\"");
      return E_FAIL;
    }
    // The first node's interpreter loads while the dialog comes up; whatever the dialog
    // does, none of the run's interpreters is left when it has gone.
    CRunningManager* manager = CRunningManager::GetInstance();
    manager->BeginRun();
    manager->StartAhead();
    CRunningDlg dialog;
    dialog.SetRunJson(Text(runRequest));
    const bool shown = dialog.DoModal() != -1;
    manager->Stop();
    if (!shown) {
      VL_LOG_ERROR("the running dialog cannot be shown");
      return E_FAIL;
    }
    return S_OK;
  }
  STDMETHODIMP Reserved() override { return S_OK; }
  STDMETHODIMP AddOperation(BSTR* objectXml, BSTR* stepText) override {
    return AddStep(RunAddOperationDialog, ShownMainWindow(), objectXml, stepText);
  }
  STDMETHODIMP AddCheckPoint(BSTR* objectXml, BSTR* stepText) override {
    return AddStep(RunAddCheckPointDialog, ShownMainWindow(), objectXml, stepText);
  }

 private:
  // The add dialogs open over the IDE's window; while it stepped aside, over the screen.
  wxWindow* ShownMainWindow() const {
    wxWindow* main = UiWindowFromHandle(m_mainWindow);
    return main && main->IsShown() ? main : nullptr;
  }

  HWND m_mainWindow = nullptr;
};

class CInitPlugin : public CComObjectRoot, public CNoTypeLibDispatch<IInitPlugin> {
 public:
  static constexpr CoClassInfo kClassInfo = {CLSID_InitPlugin, nullptr,      0, L"InitPlugin Class", L"Apartment",
                                             LIBID_LumbrelLib, APPID_Lumbrel};
  using Interfaces = InterfaceList<IInitPlugin>;
  STDMETHODIMP Init(LONG) override { return S_OK; }
};

using LumbrelClasses = CoClassTable<CVlPlugin, CInitPlugin>;

// Shuts the application down when the library is unloaded.
struct SUnloadGuard {
  ~SUnloadGuard() { StopApplication(); }
} g_unloadGuard;

HRESULT EnsureStarted() {
  std::lock_guard<std::mutex> lock(g_startLock);
  if (g_state == StartState::NotStarted) {
    if (LumbrelApp().InitInstance())
      g_state = StartState::Running;
    else
      LumbrelApp().ExitInstance();
  }
  return g_state == StartState::Running ? S_OK : E_FAIL;
}

}  // namespace

extern "C" VL_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** ppv) {
  if (FAILED(EnsureStarted())) {
    if (ppv) *ppv = nullptr;
    return E_FAIL;
  }
  return ServerGetClassObject(LumbrelClasses::entries, LumbrelClasses::count, clsid, iid, ppv);
}

extern "C" VL_EXPORT HRESULT DllCanUnloadNow() { return ModuleLockCount() <= 0 ? S_OK : S_FALSE; }

extern "C" VL_EXPORT HRESULT DllRegisterServer() {
  return RegisterCoClasses(ThisModulePath(), LumbrelClasses::entries, LumbrelClasses::count);
}

extern "C" VL_EXPORT HRESULT DllUnregisterServer() {
  return UnregisterCoClasses(LumbrelClasses::entries, LumbrelClasses::count);
}
