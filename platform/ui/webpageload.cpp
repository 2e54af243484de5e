// CWebPageWindow::New: loads the web view's library beside this one the first time a page
// window is asked for. WebKit and its hundred-odd libraries come with it; loaded at start
// they cost every program of the window layer a good part of its start, pages or not.
#include <dlfcn.h>

#include <string>

#include "platform/base/module.h"
#include "platform/base/wide.h"
#include "platform/ui/uilog.h"
#include "platform/ui/webpage.h"

namespace {

typedef CWebPageWindow* (*NewPageWindowFn)(wxWindow*, const wxRect&);

NewPageWindowFn LoadPageWindowFactory() {
  const std::string library = ThisModuleFolder() + "/libvl_ui_web.so";
  // Local: WebKit's libraries stay out of the symbol lookups of everything loaded later.
  void* handle = dlopen(library.c_str(), RTLD_LAZY | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    UI_LOG(LOG_LEVEL_ERROR, L"the web view cannot be loaded: " + Utf8ToWide(why ? why : library));
    return nullptr;
  }
  auto factory = reinterpret_cast<NewPageWindowFn>(dlsym(handle, "VlNewWebPageWindow"));
  if (!factory) UI_LOG(LOG_LEVEL_ERROR, L"the web view library has no page window: " + Utf8ToWide(library));
  return factory;
}

}  // namespace

CWebPageWindow* CWebPageWindow::New(wxWindow* parent, const wxRect& rect) {
  static const NewPageWindowFn factory = LoadPageWindowFactory();  // the library stays loaded
  return factory ? factory(parent, rect) : nullptr;
}
