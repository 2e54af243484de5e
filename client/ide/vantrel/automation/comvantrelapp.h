#pragma once
// CComVantrelApp: the IDE's automation object. Another program of the same user shows,
// hides or quits the running IDE through it (served on a socket by CVantrelAppServer).
// Three members work (Show, Quit, Ping); Reserved4 to Reserved9 accept anything and succeed.
#include "platform/com/dispimpl.h"
#include "platform/com/object.h"

struct IComVantrelApp : IDispatch {
  STDMETHOD(Show)(LONG cmdShow) = 0;
  STDMETHOD(Quit)() = 0;
  STDMETHOD(Ping)(LONG* first, LONG* second) = 0;
  STDMETHOD(Reserved4)(VARIANT value) = 0;
  STDMETHOD(Reserved5)(VARIANT value) = 0;
  STDMETHOD(Reserved6)(VARIANT value) = 0;
  STDMETHOD(Reserved7)(VARIANT value) = 0;
  STDMETHOD(Reserved8)(VARIANT value) = 0;
  STDMETHOD(Reserved9)(VARIANT value) = 0;
};
VL_DEFINE_IID(IComVantrelApp, "{EEB33D1F-0278-469D-836C-7FDBCE1440D8}")
VL_BEGIN_DISP_MAP(IComVantrelApp)
VL_DISP_METHOD(L"Show", 1, &IComVantrelApp::Show, L"cmdShow")
VL_DISP_METHOD(L"Quit", 2, &IComVantrelApp::Quit)
VL_DISP_METHOD(L"Ping", 3, &IComVantrelApp::Ping, L"first", L"second")
VL_DISP_METHOD(L"Reserved4", 4, &IComVantrelApp::Reserved4, L"[optional] value")
VL_DISP_METHOD(L"Reserved5", 5, &IComVantrelApp::Reserved5, L"[optional] value")
VL_DISP_METHOD(L"Reserved6", 6, &IComVantrelApp::Reserved6, L"[optional] value")
VL_DISP_METHOD(L"Reserved7", 7, &IComVantrelApp::Reserved7, L"[optional] value")
VL_DISP_METHOD(L"Reserved8", 8, &IComVantrelApp::Reserved8, L"[optional] value")
VL_DISP_METHOD(L"Reserved9", 9, &IComVantrelApp::Reserved9, L"[optional] value")
VL_END_DISP_MAP()

class CComVantrelApp : public CComObjectRoot, public CDispatchImpl<IComVantrelApp>, public ISupportErrorInfo {
 public:
  using Interfaces = InterfaceList<IComVantrelApp, ISupportErrorInfo>;

  // The IDE's main window, or null while there is none. Called on the GUI thread.
  typedef HWND (*MainWindowGetter)();
  static void SetMainWindowGetter(MainWindowGetter getter);

  STDMETHODIMP Show(LONG cmdShow) override;
  STDMETHODIMP Quit() override;
  STDMETHODIMP Ping(LONG* first, LONG* second) override;
  STDMETHODIMP Reserved4(VARIANT) override { return S_OK; }
  STDMETHODIMP Reserved5(VARIANT) override { return S_OK; }
  STDMETHODIMP Reserved6(VARIANT) override { return S_OK; }
  STDMETHODIMP Reserved7(VARIANT) override { return S_OK; }
  STDMETHODIMP Reserved8(VARIANT) override { return S_OK; }
  STDMETHODIMP Reserved9(VARIANT) override { return S_OK; }
  STDMETHODIMP InterfaceSupportsErrorInfo(REFIID iid) override { return iid == IID_OF(IComVantrelApp) ? S_OK : E_FAIL; }

  // The running program's folder, without a trailing separator, as a new BSTR.
  HRESULT GetInstallFolder(BSTR* folder);
};
