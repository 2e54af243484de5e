#pragma once
// The stand-in's test fixture: a private runtime folder, two fixture origins with
// nested and cross-origin frames, a headless launcher on the first's start page, and
// the way our code reaches a tab's document from its content window.
#include <gtest/gtest.h>

#include <memory>

#include "platform/base/wide.h"
#include "platform/com/smartptr.h"
#include "platform/mshtml/mshtml.h"
#include "platform/mshtml/testing/fixture_sites.h"
#include "platform/mshtml/testing/stand_in_access.h"
#include "platform/user/winuser.h"

// The test program's own runtime folder (one per process: the window layer keeps the
// broker it first reached).
CPrivateRuntimeDir& MshtmlTestRuntime();

class MshtmlFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The first "Internet Explorer_Server" window of the first "IEFrame".
  static HWND ContentWindow();
  // The tab's document through WM_HTML_GETOBJECT and ObjectFromLresult.
  static CComPtr<IHTMLDocument2> DocumentOf(HWND content);
  static CComPtr<IWebBrowser2> BrowserOf(IUnknown* object);

  CPrivateRuntimeDir* runtime_ = nullptr;
  std::unique_ptr<CFixtureSite> a_, b_;
  std::unique_ptr<CLauncherProcess> launcher_;
};

// The fixture's tab on a page with a link that opens in a new window ("out", to
// other.html) and a SPAN inside a link ("inner") beside a free one ("free").
class MshtmlLinksFixture : public MshtmlFixture {
 protected:
  void SetUp() override;
  // Clicks the link "out" as a user would (the browser may open its window).
  void ClickOut();

  CComPtr<IWebBrowser2> browser_;
};
