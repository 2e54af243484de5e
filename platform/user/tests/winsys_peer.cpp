// A process with windows, for the tests that cross processes (see winsys_peer.h).
#include "platform/user/tests/winsys_peer.h"

#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "platform/base/systime.h"
#include "platform/base/wide.h"

namespace {

LRESULT PeerProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PEER_ECHO: return static_cast<LRESULT>(wParam) + lParam;
    case WM_PEER_SLEEP: Sleep(static_cast<DWORD>(wParam)); return 1;
    case WM_PEER_RELAY: return SendMessage(reinterpret_cast<HWND>(wParam), WM_PEER_ECHO, 1000, lParam) + 1;
    case WM_PEER_CRASH: abort();
    case WM_PEER_POSTBACK:
      return PostMessage(reinterpret_cast<HWND>(wParam), WM_PEER_ANSWER, static_cast<WPARAM>(lParam),
                         static_cast<LPARAM>(GetCurrentProcessId()));
    case WM_PEER_QUIT: PostQuitMessage(0); return 0;
    case WM_PEER_REGMSG: return RegisterWindowMessage(kPeerSharedMessage);
    case WM_COPYDATA: return PeerChecksum(*reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    case WM_PEER_RECORD: return PeerChecksum(*reinterpret_cast<const std::string*>(lParam));
    default: return DefWindowProc(h, msg, wParam, lParam);
  }
}

HWND Make(const std::wstring& title, DWORD style, HWND parent, int id, int x, int y) {
  HWND h = CreateWindowEx(0, kPeerClass, title.c_str(), style, x, y, 200, 100, parent,
                          reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
  if (!h) {
    fprintf(stderr, "winsys_peer: CreateWindowEx failed (%u)\n", GetLastError());
    exit(2);
  }
  printf("HWND %d\n", HandleToLong(h));
  return h;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: winsys_peer serve|many|tree ...\n");
    return 2;
  }
  WNDCLASS wc{};
  wc.lpfnWndProc = PeerProc;
  wc.lpszClassName = kPeerClass;
  RegisterClass(&wc);
  RegisterPeerTextCodec();
  std::string mode = argv[1];
  std::wstring title = Utf8ToWide(argv[argc - 1]);
  if (mode == "serve") {
    Make(title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, 0, 10, 10);
  } else if (mode == "many" && argc == 4) {
    for (int i = 0, n = atoi(argv[2]); i < n; ++i)
      Make(title + L" " + std::to_wstring(i), WS_OVERLAPPED, nullptr, 0, 0, 0);
  } else if (mode == "tree") {
    HWND top = Make(title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, 0, 300, 200);
    HWND c1 = Make(L"c1", WS_CHILD | WS_VISIBLE, top, 11, 10, 20);
    Make(L"g", WS_CHILD | WS_VISIBLE, c1, 12, 1, 2);
    Make(L"c2", WS_CHILD | WS_VISIBLE, top, 13, 50, 60);
    Make(L"popup", WS_POPUP, top, 0, 0, 0);
    Make(L"owned", WS_OVERLAPPED, top, 0, 0, 0);
  } else {
    fprintf(stderr, "winsys_peer: unknown mode\n");
    return 2;
  }
  printf("READY\n");
  fflush(stdout);
  MSG m;
  while (GetMessage(&m, nullptr, 0, 0) > 0) {
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  return 0;
}
