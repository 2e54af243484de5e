// A frame "Bench buttons" with 500 buttons "Item 0" … "Item 499" for bench_mestrel; prints
// "ready" once they are laid out and have their handles.
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <cstdio>

#include "platform/ui/appwx.h"
#include "platform/ui/msgwindow.h"

namespace {

class CButtonsApp : public CVlApp {
 public:
  bool OnInit() override {
    CVlApp::OnInit();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Bench buttons", wxPoint(0, 0), wxSize(1200, 900));
    auto* panel = new wxPanel(frame, wxID_ANY);
    for (int i = 0; i < 500; ++i)
      new wxButton(panel, 2000 + i, wxString::Format("Item %d", i), wxPoint(5 + (i % 20) * 58, 5 + (i / 20) * 34),
                   wxSize(56, 30));
    frame->Show();
    UiStartMessagePump();
    CallAfter([] {
      wxTheApp->CallAfter([] {
        std::printf("ready\n");
        std::fflush(stdout);
      });
    });
    return true;
  }
};

}  // namespace

wxIMPLEMENT_APP(CButtonsApp);
