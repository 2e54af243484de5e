#pragma once
// The IE road's tests: a headless launcher on one page, and that page's document once
// it completed (the frames given a moment to follow).
#include <memory>
#include <string>

#include "client/web/webcommon/ie/iebrowsercommon.h"
#include "platform/base/systime.h"
#include "platform/mshtml/tests/mshtml_fixture.h"

inline CComPtr<IHTMLDocument2> OpenStandInPage(std::unique_ptr<CLauncherProcess>* launcher, const std::string& url) {
  *launcher = std::make_unique<CLauncherProcess>(std::vector<std::string>{"-nohome", url});
  if ((*launcher)->WaitForTabs(1).empty()) return nullptr;
  HWND content = nullptr;
  for (int i = 0; i < 100 && !(content = FirstContentWindow()); ++i) Sleep(100);
  CComPtr<IHTMLDocument2> document = DocumentOfContentWindow<IHTMLDocument2>(content);
  if (document) CIEBrowserCommon().WaitDocReady(document);
  Sleep(500);
  return document;
}
