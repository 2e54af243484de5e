#pragma once
// The IE road's tests: a headless launcher on one page, and that page's document once
// it completed (the frames given a moment to follow).
#include <unistd.h>

#include <memory>
#include <string>

#include "client/web/webcommon/ie/iebrowsercommon.h"
#include "platform/base/module.h"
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

// The web object proxies are loaded from beside the module, as in the package folder.
inline void PlaceVarnokBesideModule() {
  const std::string beside = ThisModuleFolder() + "/Varnok.so";
  if (access(beside.c_str(), F_OK) != 0) symlink(VL_STAGE_DIR "/Varnok.so", beside.c_str());
}
