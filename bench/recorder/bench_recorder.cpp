// One recorded Chrome click against the work it cannot do without (bench/common/recordclick.h).
// Recorder road: the web recorder made directly through the class factory of Tindral.so
// beside this program, reporting to the bench window as its callback window, and begun and
// ended by the messages posted to its hidden window.
#include <string>

#include "bench/common/recordclick.h"
#include "client/web/tindral/itindralcom.h"
#include "platform/com/loader.h"
#include "platform/com/smartptr.h"

namespace {

// The recorder object from its library's class factory, reporting to `callback`, and its
// hidden window. The library stays loaded: a thread of the recorder may still be ending
// after the release.
bool MakeRecorder(HWND callback, CComPtr<ITindralCom>& recorder, HWND* recordWindow) {
  const std::string library = ThisModuleFolder() + "/Tindral.so";
  HMODULE module = LoadLibraryA(library.c_str());
  if (!module) {
    std::fprintf(stderr, "bench_recorder: %s\n", GetLoaderErrorText().c_str());
    return false;
  }
  auto getClassObject = GetProcAddressAs<HRESULT (*)(REFCLSID, REFIID, void**)>(module, "DllGetClassObject");
  CComPtr<IClassFactory> factory;
  LONG window = 0;
  if (!getClassObject ||
      getClassObject(CLSID_TindralCom, IID_IClassFactory, reinterpret_cast<void**>(&factory)) != S_OK ||
      factory->CreateInstance(nullptr, IID_ITindralCom, reinterpret_cast<void**>(&recorder)) != S_OK ||
      recorder->SetCallBackHwnd(static_cast<LONG>(reinterpret_cast<intptr_t>(callback))) != S_OK ||
      recorder->GetRecordHwnd(&window) != S_OK || !window) {
    std::fprintf(stderr, "bench_recorder: no recorder, or no recorder window, from the class factory\n");
    return false;
  }
  *recordWindow = reinterpret_cast<HWND>(static_cast<intptr_t>(window));
  return true;
}

}  // namespace

int main() {
  using namespace record_click;
  CComPtr<ITindralCom> tindral;
  HWND recordWindow = nullptr;
  const Recorder recorder{"bench_recorder", L"BenchRecorder",
                          [&](HWND bench) {
                            return MakeRecorder(bench, tindral, &recordWindow) &&
                                   PostMessage(recordWindow, WM_BEGIN_RECORD, 0, 0);
                          },
                          [&] {
                            if (recordWindow) PostMessage(recordWindow, WM_END_RECORD, 0, 0);
                            Pump(300);
                            tindral.Release();
                          }};
  return MeasureRecordedClick(recorder, "recorder_click", "1.5");
}
