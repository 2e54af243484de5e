// The package's hook procedures, the hook section they count in and the hook processor.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "client/web/ferrund/action/hookprocessor.h"
#include "client/web/ferrund/action/hookprocs.h"
#include "client/web/ferrund/action/hooksection.h"
#include "platform/input/hooks.h"
#include "platform/user/testing/private_runtime_dir.h"
#include "platform/user/vl_winsys.h"
#include "platform/user/winuser.h"

namespace {

// The window broker, the hook section and the pipes of these tests stay among themselves.
CPrivateRuntimeDir g_runtime("vl-ferrund-input", 200);

std::vector<char> g_copied;
ULONG_PTR g_copiedTag = 0;

LRESULT ReceiverProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COPYDATA) {
    auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    g_copiedTag = data->dwData;
    g_copied.assign(static_cast<const char*>(data->lpData), static_cast<const char*>(data->lpData) + data->cbData);
    return 1;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

HWND MakeReceiver() {
  WNDCLASS wc{};
  wc.lpfnWndProc = ReceiverProc;
  wc.lpszClassName = L"HookTestReceiver";
  RegisterClass(&wc);
  return CreateWindow(L"HookTestReceiver", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

LRESULT CallGetMessageProc(int code, WPARAM remove, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG msg{nullptr, message, wParam, lParam, 0, {0, 0}};
  return GetMessageProc(code, remove, reinterpret_cast<LPARAM>(&msg));
}

}  // namespace

TEST(HookProcs, OnlyTheTakenMarkerMessageCountsForTheMessageHook) {
  ASSERT_TRUE(g_runtime.ok());
  struct Case {
    int code;
    WPARAM remove;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LONG counted;
  } cases[] = {
      {HC_ACTION, PM_REMOVE, WM_USER, 1234, 5678, 50}, {HC_ACTION, PM_NOREMOVE, WM_USER, 1234, 5678, 0},  // a peek
      {HC_ACTION, PM_REMOVE, WM_USER, 1234, 0, 0},     {HC_ACTION, PM_REMOVE, WM_USER + 1, 1234, 5678, 0},
      {1, PM_REMOVE, WM_USER, 1234, 5678, 0},
  };
  for (const Case& c : cases) {
    hook_section::ResetEvents();
    CallGetMessageProc(c.code, c.remove, c.message, c.wParam, c.lParam);
    EXPECT_EQ(hook_section::EventCount(), c.counted) << c.code << " " << c.remove << " " << c.message;
  }
  hook_section::ResetEvents();
  KeyboardHookProc(HC_ACTION, WM_KEYDOWN, 0);
  MouseHookProc(-1, WM_MOUSEMOVE, 0);  // every call counts, whatever the code
  EXPECT_EQ(hook_section::EventCount(), 2);
}

TEST(HookProcs, TheSectionIsAPrivatePageOfTheRuntimeFolderSharedByMapping) {
  hook_section::ResetEvents();
  hook_section::AddEvents(7);
  const std::string path = g_runtime.path() + "/ferrund-hook-section";
  struct stat info;
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // Another process maps the same file: what it sees is what the package counts.
  int fd = open(path.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  auto* page = static_cast<int32_t*>(mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
  close(fd);
  ASSERT_NE(page, MAP_FAILED);
  EXPECT_EQ(page[0], 7);
  EXPECT_EQ(page[1], hook_section::kDataBufferSize);
  page[0] += 3;
  EXPECT_EQ(hook_section::EventCount(), 10);
  munmap(page, 4096);
}

TEST(HookProcessor, TheMessageHookCountsTheMarkerWhenThisThreadTakesIt) {
  HWND window = MakeReceiver();
  ASSERT_NE(window, nullptr);
  HookProcessor hook;
  ASSERT_TRUE(hook.Initialize("GetMessageProc", WH_GETMESSAGE, window, 0));
  hook_section::ResetEvents();
  ASSERT_TRUE(PostMessage(window, WM_USER, kHookMarkerWParam, kHookMarkerLParam));
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(hook_section::EventCount(), 0);
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(hook_section::EventCount(), 50);

  hook.Dispose();
  hook.Dispose();  // twice is harmless
  EXPECT_FALSE(hook.HasHook());
  PostMessage(window, WM_USER, kHookMarkerWParam, kHookMarkerLParam);
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(hook_section::EventCount(), 50);  // no longer hooked
  DestroyWindow(window);
}

TEST(HookProcessor, PushDataReachesTheHookedWindowOnlyOnceAHookIsSet) {
  HWND window = MakeReceiver();
  ASSERT_NE(window, nullptr);
  g_copied.clear();
  HookProcessor unhooked;
  EXPECT_FALSE(unhooked.Initialize("NoSuchHookProc", WH_GETMESSAGE, window, 0));
  EXPECT_FALSE(unhooked.PushData(L"x"));
  EXPECT_TRUE(g_copied.empty());

  HookProcessor hook;
  ASSERT_TRUE(hook.Initialize("GetMessageProc", WH_GETMESSAGE, window, 0));
  ASSERT_TRUE(hook.PushData(L"aB中"));
  EXPECT_EQ(g_copiedTag, 1u);
  const char expected[] = {'a', 0, 'B', 0, 0x2D, 0x4E};  // UTF-16, no terminator
  EXPECT_EQ(g_copied, std::vector<char>(expected, expected + sizeof expected));
  DestroyWindow(window);
}

TEST(HookProcessor, PullDataTakesOneWholeMessageFromTheReturnPipe) {
  HookProcessor hook;
  hook.Initialize("GetMessageProc", WH_GETMESSAGE, nullptr, 1);
  const std::string path = HookProcessor::PipePath(static_cast<DWORD>(getpid()));
  struct stat info;
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  std::string message(3000, '\0');  // more than one read buffer, with zero bytes
  for (size_t i = 0; i < message.size(); ++i) message[i] = static_cast<char>(i * 7);
  std::thread browser([&] {
    int fd = socket(AF_UNIX, SOCK_SEQPACKET, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path.c_str());
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
      (void)!send(fd, message.data(), message.size(), 0);
    }
    close(fd);
  });
  std::vector<char> data{'>'};
  EXPECT_EQ(hook.PullData(&data), 3001);
  browser.join();
  EXPECT_EQ(std::string(data.begin() + 1, data.end()), message);
  hook.Dispose();
  EXPECT_NE(stat(path.c_str(), &info), 0);  // the pipe goes with the processor
}

TEST(HookProcs, ThePackageLibraryExportsTheThreeProceduresByName) {
  void* package = dlopen(VL_STAGE_DIR "/Ferrund.so", RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(package, nullptr) << dlerror();
  for (const char* name : {"KeyboardHookProc", "MouseHookProc", "GetMessageProc"}) {
    EXPECT_NE(dlsym(package, name), nullptr) << name;
  }
  dlclose(package);
}
