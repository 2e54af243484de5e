#include <gtest/gtest.h>

#include <thread>

#include "client/common/comerror/comerror.h"
#include "platform/com/dispatch.h"
#include "platform/com/errorinfo.h"

namespace {

TEST(ComError, AttachesSourceAndDescriptionToTheThread) {
  const HRESULT notFound = VlHr(0x800090F8u);
  EXPECT_EQ(SetComError(notFound, L"ChromeElementAction", L"ObjectNotFound"), notFound);

  IErrorInfo* info = nullptr;
  ASSERT_EQ(GetErrorInfo(0, &info), S_OK);
  ASSERT_NE(info, nullptr);
  GUID guid{};
  BSTR source = nullptr, description = nullptr, helpFile = nullptr;
  DWORD helpContext = 7;
  info->GetGUID(&guid);
  info->GetSource(&source);
  info->GetDescription(&description);
  info->GetHelpFile(&helpFile);
  info->GetHelpContext(&helpContext);
  EXPECT_EQ(guid, IID_OF(IDispatch));
  EXPECT_STREQ(source, L"ChromeElementAction");
  EXPECT_STREQ(description, L"ObjectNotFound");
  EXPECT_TRUE(helpFile == nullptr || *helpFile == L'\0');
  EXPECT_EQ(helpContext, 0u);
  SysFreeString(source);
  SysFreeString(description);
  SysFreeString(helpFile);
  info->Release();

  // Per thread: another thread's error stays with it.
  std::thread([] { SetComError(E_FAIL, L"other", L"other thread"); }).join();
  IErrorInfo* none = nullptr;
  EXPECT_EQ(GetErrorInfo(0, &none), S_FALSE);
  EXPECT_EQ(none, nullptr);
}

}  // namespace
