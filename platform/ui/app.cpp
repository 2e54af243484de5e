#include "platform/ui/app.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <stdlib.h>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/thread.h>
#include <wx/utils.h>

#include <mutex>

#include "platform/base/wide.h"
#include "platform/ui/appwx.h"
#include "platform/ui/uilog.h"

namespace {

std::recursive_mutex g_startLock;
bool g_started = false;

// Templates are laid out in dialog units for compact controls; GTK's default theme pads
// buttons and entries well beyond that, so the GUI thread gets tighter paddings. GTK is
// already loaded by wx; it is reached by name so no GTK development files are needed.
void InstallCompactStyle() {
  void* gtk = dlopen("libgtk-3.so.0", RTLD_NOW | RTLD_NOLOAD);
  if (!gtk) return;
  typedef void* (*NewProvider)();
  typedef int (*LoadData)(void*, const char*, long, void**);
  typedef void* (*DefaultScreen)();
  typedef void (*AddProvider)(void*, void*, unsigned);
  auto newProvider = reinterpret_cast<NewProvider>(dlsym(gtk, "gtk_css_provider_new"));
  auto loadData = reinterpret_cast<LoadData>(dlsym(gtk, "gtk_css_provider_load_from_data"));
  auto defaultScreen = reinterpret_cast<DefaultScreen>(dlsym(gtk, "gdk_screen_get_default"));
  auto addProvider = reinterpret_cast<AddProvider>(dlsym(gtk, "gtk_style_context_add_provider_for_screen"));
  if (newProvider && loadData && defaultScreen && addProvider && defaultScreen()) {
    static const char css[] =
        "button { min-height: 0; min-width: 0; padding: 1px 6px; }\n"
        "entry { min-height: 0; padding-top: 1px; padding-bottom: 1px; }\n"
        "combobox button, combobox entry { min-height: 0; padding-top: 0; padding-bottom: 0; }\n"
        "checkbutton, radiobutton { min-height: 0; padding-top: 0; padding-bottom: 0; }\n"
        "check, radio { min-height: 12px; min-width: 12px; }\n";
    void* provider = newProvider();
    if (loadData(provider, css, -1, nullptr)) addProvider(defaultScreen(), provider, 600);
  }
  dlclose(gtk);
}

// Failed toolkit assertions are logged, never shown: a dialog would block an unattended
// run. Template control ids are WORDs (up to 65535) where the toolkit expects 32766 at
// most; they are kept as the templates give them, since the code finds controls by them.
void LogAssertion(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
  if (msg == "invalid id value") return;
  UiLog(LOG_LEVEL_ERROR, (L"toolkit assertion " + cond + L" failed in " + func + L": " + msg).ToStdWstring(),
        file.utf8_str(), line);
}

// Calls tryOnce until it succeeds, at most `attempts` times, pausing between tries.
template <class F>
bool TryRepeatedly(int attempts, int pauseMs, F tryOnce) {
  for (int attempt = 0; attempt < attempts; ++attempt) {
    if (attempt) wxMilliSleep(pauseMs);
    if (tryOnce()) return true;
  }
  return false;
}

// GTK sometimes refuses a display that is busy starting or serving many clients at
// once; it is given a few tries before the toolkit is started on it.
bool WaitForGtk() {
  void* gtk = dlopen("libgtk-3.so.0", RTLD_NOW | RTLD_NOLOAD);
  auto initCheck = gtk ? reinterpret_cast<int (*)(int*, char***)>(dlsym(gtk, "gtk_init_check")) : nullptr;
  bool ready = !initCheck ||  // without it, wx itself decides
               TryRepeatedly(20, 250, [&] { return initCheck(nullptr, nullptr) != 0; });
  if (gtk) dlclose(gtk);
  return ready;
}

}  // namespace

void UiOnAppStarted() {
  std::lock_guard<std::recursive_mutex> guard(g_startLock);
  if (g_started) return;
  g_started = true;
  wxSetAssertHandler(&LogAssertion);
  wxInitAllImageHandlers();
  InstallCompactStyle();
}

BOOL UiHasDisplay() {
  if (wxTheApp && g_started) return TRUE;
  const char* display = getenv("DISPLAY");
  if (!display || !*display) return FALSE;
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  if (!x11) return FALSE;
  typedef void* (*OpenDisplay)(const char*);
  typedef int (*CloseDisplay)(void*);
  auto open = reinterpret_cast<OpenDisplay>(dlsym(x11, "XOpenDisplay"));
  auto close = reinterpret_cast<CloseDisplay>(dlsym(x11, "XCloseDisplay"));
  // A server that resets as its last client leaves refuses connections for a moment;
  // a display that is really absent fails every try.
  void* connection = nullptr;
  if (open && close) TryRepeatedly(5, 100, [&] { return (connection = open(display)) != nullptr; });
  if (connection) close(connection);
  dlclose(x11);
  return connection ? TRUE : FALSE;
}

BOOL UiEnsureApp() {
  std::lock_guard<std::recursive_mutex> guard(g_startLock);
  if (wxTheApp) {
    // A program's own application, or one started here before.
    UiOnAppStarted();
    return TRUE;
  }
  if (!UiHasDisplay()) return FALSE;
  setenv("GDK_BACKEND", "x11", 0);  // windows, input and captures all live on X11
  // Scroll bars are always shown, not only while the pointer is over them.
  setenv("GTK_OVERLAY_SCROLLING", "0", 0);
  static int argc = 1;
  static char name[] = "vl";
  static char* argv[] = {name, nullptr};
  // Our windows draw without OpenGL, so GDK is spared probing it as it opens the display: on
  // a software-rendered display that loads the GL driver and its compiler, about a tenth of a
  // second of every start. Asked only for the toolkit's own start: the programs we start
  // inherit the environment as it was. A GDK_GL already set is left as it is.
  const bool glChosen = getenv("GDK_GL") != nullptr;
  if (!glChosen) setenv("GDK_GL", "disable", 1);
  bool started = WaitForGtk();
  if (started) {
    wxApp::SetInstance(new CVlApp);
    started = wxEntryStart(argc, argv);
  }
  if (!glChosen) unsetenv("GDK_GL");
  if (!started) {
    UI_LOG(LOG_LEVEL_ERROR, L"the window toolkit cannot start on this display");
    return FALSE;
  }
  wxTheApp->CallOnInit();
  UiOnAppStarted();
  return TRUE;
}

void CVlApp::OnUnhandledException() {
  const std::type_info* type = abi::__cxa_current_exception_type();
  int status = 0;
  char* readable = type ? abi::__cxa_demangle(type->name(), nullptr, nullptr, &status) : nullptr;
  UI_LOG(LOG_LEVEL_ERROR, L"an exception of type " +
                              Utf8ToWide(readable ? readable
                                         : type   ? type->name()
                                                  : "unknown") +
                              L" escaped an event handler");
  free(readable);
  wxApp::OnUnhandledException();
}

BOOL UiIsGuiThread() { return wxTheApp && g_started && wxIsMainThread() ? TRUE : FALSE; }
