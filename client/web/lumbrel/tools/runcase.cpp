// vl-run-case -p <project id> -c <case id> -r <run id> -u <user id>
//
// Plays one case with all its flows and nodes through the web plug-in, unattended (message
// boxes answer themselves), ends the test report and prints each step's result from it and
// the report's address. Exits 0 only when every step of the report passed.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "client/common/config/runconfig.h"
#include "client/common/interfmanager/interfmanager.h"
#include "client/common/log/log.h"
#include "client/common/report/reportcommon.h"
#include "client/web/lumbrel/app/ivlplugin.h"
#include "client/web/lumbrel/tools/runrequest.h"
#include "platform/base/module.h"
#include "platform/base/systime.h"
#include "platform/base/wide.h"
#include "platform/com/loader.h"
#include "platform/com/smartptr.h"
#include "platform/ui/app.h"
#include "platform/ui/msgbox.h"
#include "platform/user/winuser.h"

namespace {

const char kUsage[] = "usage: vl-run-case -p <project id> -c <case id> -r <run id> -u <user id>\n";

int Fail(const std::string& text) {
  std::fprintf(stderr, "vl-run-case: %s\n", text.c_str());
  return 2;
}

// The plug-in, loaded from beside this program.
HRESULT CreatePlugin(IVlPlugin** plugin) {
  const std::string path = ThisModuleFolder() + "/Lumbrel.so";
  HMODULE module = LoadLibraryA(path.c_str());
  if (!module) {
    std::fprintf(stderr, "vl-run-case: %s\n", GetLoaderErrorText().c_str());
    return E_FAIL;
  }
  using GetClassObject = HRESULT (*)(REFCLSID, REFIID, void**);
  auto getClassObject = GetProcAddressAs<GetClassObject>(module, "DllGetClassObject");
  if (!getClassObject) return E_FAIL;
  CComPtr<IClassFactory> factory;
  HRESULT hr = getClassObject(CLSID_VlPlugin, IID_IClassFactory, reinterpret_cast<void**>(&factory));
  if (FAILED(hr)) return hr;
  return factory->CreateInstance(nullptr, IID_IVlPlugin, reinterpret_cast<void**>(plugin));
}

// The command-line run stands where the IDE would: the hook host that confirms the run's
// real clicks lives only while a window of the IDE's main-frame class and title is there,
// and without it every click would wait out its confirmation. Hidden; the running dialog's
// loop serves it.
HWND CreateIdeWindowStandIn() {
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = L"XTPMainFrame";
  RegisterClass(&wc);
  return CreateWindowEx(0, L"XTPMainFrame", L"Vantrel", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                        nullptr);
}

// An X server resets when its last client leaves (a browser that just closed, say) and
// refuses connections until it is back, which on a busy machine takes longer than the
// toolkit's own few tries. The window toolkit is started here, before the run, on a display
// given this long to answer; from then on its connection keeps the server from resetting
// under the run. A display that does not answer in that time is reported as such.
constexpr DWORD kDisplayAnswerBoundMs = 15000;

bool StartWindowToolkit(DWORD boundMs) {
  const DWORD deadline = GetTickCount() + boundMs;
  while (!UiHasDisplay()) {
    if (LONG(deadline - GetTickCount()) <= 0) return false;
    Sleep(200);
  }
  return UiEnsureApp() != FALSE;
}

}  // namespace

int main(int argc, char** argv) {
  std::wstring project, caseId, runId, user;
  for (int opt; (opt = getopt(argc, argv, "p:c:r:u:")) != -1;) {
    switch (opt) {
      case 'p': project = Utf8ToWide(optarg); break;
      case 'c': caseId = Utf8ToWide(optarg); break;
      case 'r': runId = Utf8ToWide(optarg); break;
      case 'u': user = Utf8ToWide(optarg); break;
      default: std::fputs(kUsage, stderr); return 2;
    }
  }
  if (project.empty() || caseId.empty() || runId.empty() || user.empty() || optind != argc) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  SetUnattended(TRUE);

  std::string request, error;
  if (!BuildCaseRunRequest(project, runId, user, caseId, &request, &error)) return Fail(error);
  if (!StartWindowToolkit(kDisplayAnswerBoundMs)) {
    const char* display = getenv("DISPLAY");
    return Fail(std::string("the running dialog needs an X display, and ") +
                (display && *display ? "display " + std::string(display) + " did not accept a connection within " +
                                           std::to_string(kDisplayAnswerBoundMs / 1000) + " s"
                                     : "DISPLAY is not set"));
  }
  CComPtr<IVlPlugin> plugin;
  HRESULT hr = CreatePlugin(&plugin);
  if (FAILED(hr))
    return Fail("Lumbrel.so cannot be created (see the log): " + std::to_string(static_cast<unsigned>(hr)));
  BSTR projectText = SysAllocStringView(project), userText = SysAllocStringView(user);
  BSTR requestText = SysAllocStringView(Utf8ToWide(request));
  HWND ide = FindWindow(L"XTPMainFrame", L"Vantrel") ? nullptr : CreateIdeWindowStandIn();
  hr = plugin->RunCase(projectText, userText, requestText, 1);
  if (ide) DestroyWindow(ide);
  SysFreeString(projectText);
  SysFreeString(userText);
  SysFreeString(requestText);
  if (FAILED(hr)) return Fail("the run could not be shown: " + std::to_string(static_cast<unsigned>(hr)));

  std::wstring address, reportText;
  if (!CReportCommon::ReportEnd(Utf8ToWide(request), &address) || address.empty())
    return Fail("the test report could not be ended (see the log)");
  std::vector<ReportStep> steps;
  const wchar_t* joint = address.find(L'?') == std::wstring::npos ? L"?" : L"&";  // after the report token
  if (!CInterfManager::GetInstance()->GetData(address + joint + L"format=json", reportText) ||
      !ReadReportSteps(WideToUtf8(reportText), &steps))
    return Fail("the test report cannot be read from " + WideToUtf8(address));
  size_t passed = 0;
  std::string lastNode;
  for (const ReportStep& step : steps) {
    if (step.node != lastNode) std::printf("node %s\n", (lastNode = step.node).c_str());
    std::printf("  %-14s %s\n", StepStatusName(step.status), step.step.c_str());
    if (StepPassed(step)) ++passed;
  }
  std::printf("%zu of %zu steps passed\nreport: %s\n", passed, steps.size(), WideToUtf8(address).c_str());
  return !steps.empty() && passed == steps.size() ? 0 : 1;
}
