#include "platform/ui/tests/uitest.h"

#include <dlfcn.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/radiobut.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <set>

#include "platform/base/wide.h"
#include "platform/ui/dialogwx.h"
#include "platform/ui/reslib.h"
#include "platform/ui/uilog.h"

namespace {

// A window that asks its library for a resource it lacks fails the running test.
void FailOnMissingResource(const std::wstring& text) {
  if (IsMissingResourceLine(text)) ADD_FAILURE() << "missing resource: " << WideToUtf8(text);
}
const bool g_failsOnMissingResources = (SetUiErrorObserver(&FailOnMissingResource), true);

void Poll(const wxString& title, std::function<void(wxTopLevelWindow*)> body,
          std::chrono::steady_clock::time_point deadline) {
  wxTopLevelWindow* window = UiTestFindWindow(title);
  if (window) {
    UiTestPump(150);  // let it map and paint
    body(window);
    return;
  }
  if (std::chrono::steady_clock::now() > deadline) {
    fprintf(stderr, "no window \"%s\" appeared\n", (const char*)title.utf8_str());
    return;
  }
  wxMilliSleep(10);
  wxTheApp->CallAfter([=] { Poll(title, body, deadline); });
}

}  // namespace

void UiTestWhenShown(const wxString& title, std::function<void(wxTopLevelWindow*)> body) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  wxTheApp->CallAfter([=] { Poll(title, body, deadline); });
}

wxTopLevelWindow* UiTestFindWindow(const wxString& title) {
  for (wxWindow* w : wxTopLevelWindows) {
    auto* top = dynamic_cast<wxTopLevelWindow*>(w);
    if (top && top->IsShown() && (title.empty() || top->GetTitle() == title)) return top;
  }
  return nullptr;
}

bool UiTestPress(wxWindow* top, int id) {
  wxWindow* control = top ? top->FindWindow(id) : nullptr;
  if (!control || !control->IsEnabled()) return false;
  wxEventType type = wxEVT_BUTTON;
  if (auto* check = dynamic_cast<wxCheckBox*>(control)) {
    check->SetValue(!check->GetValue());
    type = wxEVT_CHECKBOX;
  } else if (auto* radio = dynamic_cast<wxRadioButton*>(control)) {
    radio->SetValue(true);
    type = wxEVT_RADIOBUTTON;
  } else if (!dynamic_cast<wxButton*>(control)) {
    return false;
  }
  wxCommandEvent event(type, id);
  event.SetEventObject(control);
  control->GetEventHandler()->ProcessEvent(event);
  return true;
}

std::wstring UiTestText(wxWindow* top, int id) { return GetControlText(top ? top->FindWindow(id) : nullptr); }

void UiTestPump(int ms) {
  // Outside a running loop (a test body), a loop of our own handles the events.
  std::unique_ptr<wxEventLoopBase> own;
  if (!wxEventLoopBase::GetActive()) own.reset(wxTheApp->GetTraits()->CreateEventLoop());
  wxEventLoopActivator activate(own ? own.get() : wxEventLoopBase::GetActive());
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    wxEventLoopBase::GetActive()->YieldFor(wxEVT_CATEGORY_ALL);
    wxMilliSleep(10);
  }
}

namespace {

// Reads the window's own pixels from the X server (GDK is loaded with the toolkit and is
// reached by name, so no GTK development files are needed).
wxImage CaptureWindow(wxWindow* window) {
  void* gdk = dlopen("libgdk-3.so.0", RTLD_NOW | RTLD_NOLOAD);
  void* gtk = dlopen("libgtk-3.so.0", RTLD_NOW | RTLD_NOLOAD);
  wxImage image;
  if (gdk && gtk) {
    auto widgetWindow = reinterpret_cast<void* (*)(void*)>(dlsym(gtk, "gtk_widget_get_window"));
    auto fromWindow = reinterpret_cast<void* (*)(void*, int, int, int, int)>(dlsym(gdk, "gdk_pixbuf_get_from_window"));
    void* pixbufLib = dlopen("libgdk_pixbuf-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
    void* gobject = dlopen("libgobject-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
    auto pixels =
        pixbufLib ? reinterpret_cast<unsigned char* (*)(void*)>(dlsym(pixbufLib, "gdk_pixbuf_get_pixels")) : nullptr;
    auto rowstride =
        pixbufLib ? reinterpret_cast<int (*)(void*)>(dlsym(pixbufLib, "gdk_pixbuf_get_rowstride")) : nullptr;
    auto channels =
        pixbufLib ? reinterpret_cast<int (*)(void*)>(dlsym(pixbufLib, "gdk_pixbuf_get_n_channels")) : nullptr;
    auto unref = gobject ? reinterpret_cast<void (*)(void*)>(dlsym(gobject, "g_object_unref")) : nullptr;
    wxSize size = window->GetSize();
    void* gdkWindow = widgetWindow ? widgetWindow(window->GetHandle()) : nullptr;
    void* pixbuf = gdkWindow && fromWindow && pixels && rowstride && channels && unref
                       ? fromWindow(gdkWindow, 0, 0, size.x, size.y)
                       : nullptr;
    if (pixbuf) {
      image.Create(size.x, size.y, false);
      const unsigned char* src = pixels(pixbuf);
      int stride = rowstride(pixbuf), n = channels(pixbuf);
      unsigned char* dst = image.GetData();
      for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x, dst += 3) std::copy_n(src + y * stride + x * n, 3, dst);
      unref(pixbuf);
    }
    if (pixbufLib) dlclose(pixbufLib);
    if (gobject) dlclose(gobject);
  }
  if (gdk) dlclose(gdk);
  if (gtk) dlclose(gtk);
  return image;
}

}  // namespace

bool UiTestScreenshot(wxWindow* window, const std::string& pngPath) {
  if (!window) return false;
  window->Raise();
  window->Refresh();
  window->Update();
  UiTestPump(150);
  wxImage image = CaptureWindow(window);
  return image.IsOk() && image.SaveFile(wxString::FromUTF8(pngPath), wxBITMAP_TYPE_PNG);
}

int UiTestRunProcess(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    UiTestPump(10);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string UiTestScreenshotPath(const std::string& name) {
  std::string folder = VL_BINARY_DIR "/screenshots";
  wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
  return folder + "/" + name + ".png";
}
