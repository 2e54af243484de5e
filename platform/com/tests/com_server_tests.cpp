// Loading server libraries, registering them with regsvr (real processes) and creating
// registered classes by ProgID and CLSID.
#include <gtest/gtest.h>

#include <limits.h>
#include <stdlib.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/base/wide.h"
#include "platform/com/com.h"
#include "platform/com/tests/com_test_support.h"
#include "platform/com/tests/testserver/test_server.h"

namespace {

std::string RealPath(const char* path) {
  char buf[PATH_MAX];
  return realpath(path, buf) ? buf : path;
}

std::wstring ErrorText() {
  CComPtr<IErrorInfo> info;
  CComBSTR text;
  if (GetErrorInfo(0, &info) == S_OK) info->GetDescription(&text);
  return text.ToWide();
}

TEST(Loader, FailuresNameThePathAndTheLoadersReason) {
  SetLastError(0);
  EXPECT_EQ(LoadLibraryA("/nonexistent/Missing.so"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  EXPECT_NE(GetLoaderErrorText().find("/nonexistent/Missing.so"), std::string::npos) << GetLoaderErrorText();

  HMODULE plain = LoadLibraryW(Utf8ToWide(VL_NOT_A_SERVER).c_str());
  ASSERT_NE(plain, nullptr) << GetLoaderErrorText();
  EXPECT_NE(GetProcAddress(plain, "VlNotAServerAnswer"), nullptr);
  EXPECT_EQ(GetProcAddress(plain, "DllGetClassObject"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  EXPECT_NE(GetLoaderErrorText().find("DllGetClassObject"), std::string::npos);
  EXPECT_TRUE(FreeLibrary(plain));

  CComPtr<IUnknown> object;
  EXPECT_EQ(CoCreateInstanceFromLibrary("/nonexistent/Missing.so", CLSID_VlTestCalculator, nullptr, IID_IUnknown,
                                        reinterpret_cast<void**>(&object)),
            CO_E_DLLNOTFOUND);
  EXPECT_NE(ErrorText().find(L"/nonexistent/Missing.so"), std::wstring::npos);
  EXPECT_EQ(CoCreateInstanceFromLibrary(VL_NOT_A_SERVER, CLSID_VlTestCalculator, nullptr, IID_IUnknown,
                                        reinterpret_cast<void**>(&object)),
            CO_E_ERRORINDLL);
  std::wstring text = ErrorText();
  EXPECT_NE(text.find(Utf8ToWide(VL_NOT_A_SERVER)), std::wstring::npos) << text;
  EXPECT_NE(text.find(L"DllGetClassObject"), std::wstring::npos) << text;
}

TEST(Initialize, IsCountedPerThread) {
  EXPECT_EQ(CoInitialize(nullptr), S_OK);
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_FALSE);
  CoUninitialize();
  CoUninitialize();
  EXPECT_EQ(CoInitialize(nullptr), S_OK);
  CoUninitialize();
}

TEST(Initialize, TheLastUninitializeOfTheProcessShutsLoadedServersDownOnce) {
  // VlTestServer2.so is loaded by this test only; VlNotAServer.so has no VlServerShutdown.
  CComPtr<IUnknown> object;
  ASSERT_EQ(CoCreateInstanceFromLibrary(VL_TEST_SERVER2, CLSID_VlTestCalculator2, nullptr, IID_IUnknown,
                                        reinterpret_cast<void**>(&object)),
            S_OK);
  CoCreateInstanceFromLibrary(VL_NOT_A_SERVER, CLSID_VlTestCalculator, nullptr, IID_IUnknown,
                              reinterpret_cast<void**>(&object));
  HMODULE server = LoadLibraryA(VL_TEST_SERVER2);
  auto shutdowns = GetProcAddressAs<int (*)()>(server, "VlTestShutdownCount");
  ASSERT_NE(shutdowns, nullptr);

  std::mutex lock;
  std::condition_variable changed;
  int step = 0;  // 1: the other thread is initialized; 2: it may end
  std::thread other([&] {
    CoInitialize(nullptr);
    std::unique_lock<std::mutex> held(lock);
    step = 1;
    changed.notify_all();
    changed.wait(held, [&] { return step == 2; });
    held.unlock();
    CoUninitialize();
  });
  CoInitialize(nullptr);
  {
    std::unique_lock<std::mutex> held(lock);
    changed.wait(held, [&] { return step == 1; });
  }
  CoUninitialize();
  CoUninitialize();           // more than this thread began: ignored
  EXPECT_EQ(shutdowns(), 0);  // the other thread still holds COM
  {
    std::lock_guard<std::mutex> held(lock);
    step = 2;
  }
  changed.notify_all();
  other.join();
  EXPECT_EQ(shutdowns(), 1);
  CoInitialize(nullptr);
  CoUninitialize();
  EXPECT_EQ(shutdowns(), 1);
  FreeLibrary(server);
}

TEST(Regsvr, RegistersCreatesByProgIdAndUnregisters) {
  PrivateRegistry registry;
  std::string output;
  ASSERT_EQ(RunProcess({VL_REGSVR, VL_TEST_SERVER}, &output), 0) << output;
  EXPECT_NE(output.find("registered"), std::string::npos);

  CLSID clsid = GUID_NULL;
  ASSERT_EQ(CLSIDFromProgID(L"VlTest.Calculator", &clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_VlTestCalculator);
  ASSERT_EQ(CLSIDFromProgID(L"vltest.calculator.1", &clsid), S_OK);
  LPOLESTR progId = nullptr;
  ASSERT_EQ(ProgIDFromCLSID(CLSID_VlTestCalculator, &progId), S_OK);
  EXPECT_STREQ(progId, L"VlTest.Calculator.1");
  CoTaskMemFree(progId);

  const std::wstring classKey = L"HKEY_CLASSES_ROOT\\CLSID\\" + GuidToString(CLSID_VlTestCalculator);
  std::wstring value;
  ASSERT_EQ(RegistryGetString(classKey + L"\\InprocServer32", L"", &value), S_OK);
  EXPECT_EQ(WideToUtf8(value), RealPath(VL_TEST_SERVER));
  RegistryGetString(classKey + L"\\InprocServer32", L"ThreadingModel", &value);
  EXPECT_EQ(value, L"Apartment");
  RegistryGetString(classKey + L"\\VersionIndependentProgID", L"", &value);
  EXPECT_EQ(value, L"VlTest.Calculator");
  RegistryGetString(classKey + L"\\TypeLib", L"", &value);
  EXPECT_EQ(value, L"{0E4C7B2A-9D51-4F3A-8C26-7A1B3E5D9FFF}");
  RegistryGetString(L"HKEY_CLASSES_ROOT\\VlTest.Calculator\\CurVer", L"", &value);
  EXPECT_EQ(value, L"VlTest.Calculator.1");

  CComPtr<ICalculator> calc;
  ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_ICalculator, reinterpret_cast<void**>(&calc)),
            S_OK);
  LONG sum = 0;
  EXPECT_EQ(calc->Add(2, 3, &sum), S_OK);
  EXPECT_EQ(sum, 5);
  calc.Release();

  ASSERT_EQ(RunProcess({VL_REGSVR, "-u", VL_TEST_SERVER}, &output), 0) << output;
  EXPECT_EQ(
      CoCreateInstance(CLSID_VlTestCalculator, nullptr, CLSCTX_ALL, IID_ICalculator, reinterpret_cast<void**>(&calc)),
      REGDB_E_CLASSNOTREG);
  EXPECT_EQ(CLSIDFromProgID(L"VlTest.Calculator", &clsid), CO_E_CLASSSTRING);
  // A ProgID is one key name: it cannot reach into a deeper key.
  ASSERT_EQ(RegistrySetString(L"HKEY_CLASSES_ROOT\\Outer\\Inner\\CLSID", L"", GuidToString(CLSID_VlTestCalculator)),
            S_OK);
  EXPECT_EQ(CLSIDFromProgID(L"Outer\\Inner", &clsid), CO_E_CLASSSTRING);
  EXPECT_EQ(CLSIDFromProgID(L"", &clsid), CO_E_CLASSSTRING);
  EXPECT_EQ(RegistryGetString(L"HKEY_CLASSES_ROOT\\VlTest.Calculator.1", L"", &value), REGDB_E_KEYMISSING);
}

TEST(Regsvr, ReportsWhatFailedWithItsOwnExitCode) {
  PrivateRegistry registry;
  struct Case {
    std::vector<std::string> argv;
    int code;
    std::vector<std::string> mentions;
  } cases[] = {
      {{VL_REGSVR}, 2, {"usage"}},
      {{VL_REGSVR, "-x", VL_TEST_SERVER}, 2, {"usage"}},
      {{VL_REGSVR, "/nonexistent/Gone.so"}, 3, {"/nonexistent/Gone.so", "No such file"}},
      {{VL_REGSVR, VL_NOT_A_SERVER}, 4, {VL_NOT_A_SERVER, "DllRegisterServer"}},
      {{VL_REGSVR, "-u", VL_NOT_A_SERVER}, 4, {"DllUnregisterServer"}},
      {{VL_REGSVR, "-i", VL_NOT_A_SERVER}, 4, {"DllInstall"}},
      {{VL_REGSVR, "-ix", VL_TEST_SERVER}, 2, {"usage"}},
  };
  for (const auto& c : cases) {
    std::string output;
    EXPECT_EQ(RunProcess(c.argv, &output), c.code) << output;
    for (const auto& m : c.mentions) EXPECT_NE(output.find(m), std::string::npos) << output;
  }
}

TEST(Regsvr, WritesProgrammableVersionAndTheServersAppId) {
  PrivateRegistry registry;
  std::string output;
  ASSERT_EQ(RunProcess({VL_REGSVR, VL_TEST_SERVER}, &output), 0) << output;
  ASSERT_EQ(RunProcess({VL_REGSVR, VL_TEST_SERVER2}, &output), 0) << output;
  const std::wstring first = L"HKEY_CLASSES_ROOT\\CLSID\\" + GuidToString(CLSID_VlTestCalculator);
  const std::wstring second = L"HKEY_CLASSES_ROOT\\CLSID\\" + GuidToString(CLSID_VlTestCalculator2);
  const std::wstring appId = L"HKEY_CLASSES_ROOT\\AppID\\" + GuidToString(APPID_VlTest);
  const std::wstring firstModule = L"HKEY_CLASSES_ROOT\\AppID\\VlTestServer.so";
  const std::wstring secondModule = L"HKEY_CLASSES_ROOT\\AppID\\VlTestServer2.so";
  auto text = [](const std::wstring& key, const wchar_t* name) {
    std::wstring value;
    return RegistryGetString(key, name, &value) == S_OK ? value : L"<none>";
  };
  EXPECT_EQ(text(first + L"\\Programmable", L""), L"");
  EXPECT_EQ(text(first + L"\\Version", L""), L"<none>");
  EXPECT_EQ(text(first, L"AppID"), GuidToString(APPID_VlTest));
  EXPECT_EQ(text(second + L"\\Programmable", L""), L"<none>");
  EXPECT_EQ(text(second + L"\\Version", L""), L"1.0");
  // Both servers share the AppID: it is named after the one registered last.
  EXPECT_EQ(text(appId, L""), L"VlTestServer2");
  EXPECT_EQ(text(firstModule, L"AppID"), GuidToString(APPID_VlTest));
  EXPECT_EQ(text(secondModule, L"AppID"), GuidToString(APPID_VlTest));

  // Removing one server keeps the AppID the other one still names.
  ASSERT_EQ(RunProcess({VL_REGSVR, "-u", VL_TEST_SERVER}, &output), 0) << output;
  EXPECT_EQ(text(appId, L""), L"VlTestServer2");
  EXPECT_EQ(text(firstModule, L"AppID"), L"<none>");
  EXPECT_EQ(text(secondModule, L"AppID"), GuidToString(APPID_VlTest));
  ASSERT_EQ(RunProcess({VL_REGSVR, "-u", VL_TEST_SERVER2}, &output), 0) << output;
  EXPECT_EQ(text(appId, L""), L"<none>");
  EXPECT_EQ(text(secondModule, L"AppID"), L"<none>");
}

TEST(Regsvr, InstallRegistersAndRollsAFailedRegistrationBack) {
  PrivateRegistry registry;
  std::string output;
  CLSID clsid = GUID_NULL;
  ASSERT_EQ(RunProcess({VL_REGSVR, "-i:per user", VL_TEST_SERVER}, &output), 0) << output;
  EXPECT_EQ(CLSIDFromProgID(L"VlTest.Calculator", &clsid), S_OK);
  ASSERT_EQ(RunProcess({VL_REGSVR, "-u", "-i", VL_TEST_SERVER}, &output), 0) << output;
  EXPECT_EQ(CLSIDFromProgID(L"VlTest.Calculator", &clsid), CO_E_CLASSSTRING);

  // A value where the versioned ProgID's key belongs makes a new registration fail: the
  // registration there before is removed, not left half valid; the foreign value stays.
  ASSERT_EQ(RunProcess({VL_REGSVR, VL_TEST_SERVER}, &output), 0) << output;
  ASSERT_EQ(RegistryDeleteKey(L"HKEY_CLASSES_ROOT\\VlTest.Calculator.1"), S_OK);
  ASSERT_EQ(RegistrySetString(L"HKEY_CLASSES_ROOT", L"VlTest.Calculator.1", L"foreign"), S_OK);
  EXPECT_EQ(RunProcess({VL_REGSVR, "-i", VL_TEST_SERVER}, &output), 5);
  EXPECT_NE(output.find("VlTest.Calculator.1"), std::string::npos) << output;  // the registration's cause
  std::wstring value;
  EXPECT_EQ(RegistryGetString(L"HKEY_CLASSES_ROOT\\CLSID\\" + GuidToString(CLSID_VlTestCalculator), L"", &value),
            REGDB_E_KEYMISSING);
  EXPECT_EQ(CLSIDFromProgID(L"VlTest.Calculator", &clsid), CO_E_CLASSSTRING);
  EXPECT_EQ(RegistryGetString(L"HKEY_CLASSES_ROOT\\AppID\\VlTestServer.so", L"AppID", &value), REGDB_E_KEYMISSING);
  ASSERT_EQ(RegistryGetString(L"HKEY_CLASSES_ROOT", L"VlTest.Calculator.1", &value), S_OK);
  EXPECT_EQ(value, L"foreign");
}

TEST(Regsvr, KeepsAndReportsADamagedStore) {
  PrivateRegistry registry;
  const std::string damaged = "{ \"HKEY_CLASSES_ROOT\": { \"VlTest.Other\": ";
  registry.Write(damaged);
  std::string output;
  EXPECT_EQ(RunProcess({VL_REGSVR, VL_TEST_SERVER}, &output), 5);
  EXPECT_NE(output.find(registry.File()), std::string::npos) << output;
  EXPECT_NE(output.find("damaged"), std::string::npos) << output;
  EXPECT_EQ(registry.Read(), damaged);

  CLSID clsid;
  EXPECT_EQ(CLSIDFromProgID(L"VlTest.Calculator", &clsid), REGDB_E_READREGDB);
  std::wstring text = ErrorText();
  EXPECT_NE(text.find(Utf8ToWide(registry.File())), std::wstring::npos) << text;
  EXPECT_EQ(registry.Read(), damaged);
}

TEST(Regsvr, ConcurrentRegistrationsKeepEachOthersClasses) {
  for (int round = 0; round < 8; ++round) {
    PrivateRegistry registry;
    std::vector<std::unique_ptr<ChildProcess>> children;
    for (int i = 0; i < 3; ++i) {
      children.push_back(std::make_unique<ChildProcess>(std::vector<std::string>{VL_REGSVR, "-s", VL_TEST_SERVER}));
      children.push_back(std::make_unique<ChildProcess>(std::vector<std::string>{VL_REGSVR, "-s", VL_TEST_SERVER2}));
    }
    for (auto& child : children) ASSERT_EQ(child->Wait(), 0) << child->Output();
    CLSID first = GUID_NULL, second = GUID_NULL;
    EXPECT_EQ(CLSIDFromProgID(L"VlTest.Calculator", &first), S_OK) << "round " << round;
    EXPECT_EQ(CLSIDFromProgID(L"VlTest.Calculator2", &second), S_OK) << "round " << round;
    EXPECT_EQ(second, CLSID_VlTestCalculator2);
  }
}

TEST(CoCreate, ARegisteredLibraryThatIsGoneIsReported) {
  PrivateRegistry registry;
  const std::wstring classKey = L"HKEY_CLASSES_ROOT\\CLSID\\" + GuidToString(CLSID_VlTestCalculator);
  ASSERT_EQ(RegistrySetString(classKey + L"\\InprocServer32", L"", L"/nonexistent/Moved.so"), S_OK);
  CComPtr<IUnknown> object;
  EXPECT_EQ(CoCreateInstance(CLSID_VlTestCalculator, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                             reinterpret_cast<void**>(&object)),
            CO_E_DLLNOTFOUND);
  EXPECT_NE(ErrorText().find(L"/nonexistent/Moved.so"), std::wstring::npos);
  EXPECT_EQ(CoCreateInstance(CLSID_VlTestCalculator2, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                             reinterpret_cast<void**>(&object)),
            REGDB_E_CLASSNOTREG);
}

}  // namespace
