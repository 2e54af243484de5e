// An action editor stand-in in a process of its own: one window that takes the recorded
// steps (1182 with a StepData, then 1209) and prints each as a line, then ends.
//   record_receiver   prints "HWND <n>", then "STEP <row> <method>|<params>|<class>|<w>x<h>" per
//                     step and "END <count>", and exits after 1209
#include <stdio.h>

#include "client/common/stepaction/stepdatacodec.h"
#include "platform/base/wide.h"
#include "platform/user/winuser.h"

namespace {

LRESULT ReceiverProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == 1182) {
    const StepData& step = *reinterpret_cast<const StepData*>(lParam);
    printf("STEP %u %s|%s|%s|%dx%d\n", unsigned(wParam), WideToUtf8(step.methodName).c_str(),
           WideToUtf8(step.params).c_str(), WideToUtf8(step.className).c_str(), step.thumbnail.Width(),
           step.thumbnail.Height());
    fflush(stdout);
    return 0;
  }
  if (message == 1209) {
    printf("END %u\n", unsigned(wParam));
    fflush(stdout);
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

int main() {
  RegisterStepDataCodec();
  WNDCLASS wc{};
  wc.lpfnWndProc = ReceiverProc;
  wc.lpszClassName = L"RecordReceiver";
  RegisterClass(&wc);
  HWND window =
      CreateWindow(L"RecordReceiver", L"receiver", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  if (!window) return 2;
  printf("HWND %d\n", HandleToLong(window));
  fflush(stdout);
  MSG m;
  while (GetMessage(&m, nullptr, 0, 0) > 0) DispatchMessage(&m);
  return 0;
}
