#include "platform/ui/tests/uitest.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/filename.h>
#include <wx/radiobut.h>
#include <wx/utils.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <set>

#include "platform/ui/dialogwx.h"

namespace {

void Poll(const wxString& title, std::function<void(wxTopLevelWindow*)> body, std::chrono::steady_clock::time_point deadline) {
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
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    wxTheApp->SafeYieldFor(nullptr, wxEVT_CATEGORY_ALL);
    wxMilliSleep(10);
  }
}

bool UiTestScreenshot(wxWindow* window, const std::string& pngPath) {
  if (!window) return false;
  window->Raise();
  window->Update();
  UiTestPump(100);
  wxRect rect = window->GetScreenRect();
  wxBitmap bitmap(rect.width, rect.height, 24);
  {
    wxScreenDC screen;
    wxMemoryDC memory(bitmap);
    if (!memory.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y)) return false;
  }
  return bitmap.SaveFile(wxString::FromUTF8(pngPath), wxBITMAP_TYPE_PNG);
}

std::string UiTestScreenshotPath(const std::string& name) {
  std::string folder = VL_BINARY_DIR "/screenshots";
  wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
  return folder + "/" + name + ".png";
}
