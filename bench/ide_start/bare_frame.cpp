// The baseline of bench_ide_start: a bare wx program with the main frame's furniture (an AUI
// manager with a toolbar pane, four side panes and a notebook, a status bar) and nothing else.
#include <wx/app.h>
#include <wx/aui/auibar.h>
#include <wx/aui/auibook.h>
#include <wx/aui/framemanager.h>
#include <wx/frame.h>
#include <wx/panel.h>

class CBareApp : public wxApp {
 public:
  bool OnInit() override {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bare", wxPoint(0, 0), wxSize(1200, 900),
                              wxMINIMIZE_BOX | wxMAXIMIZE_BOX | wxBORDER_NONE);
    frame->CreateStatusBar(4);
    auto* panes = new wxAuiManager(frame);
    auto* bar = new wxAuiToolBar(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxAUI_TB_TEXT);
    for (int i = 0; i < 8; ++i) bar->AddTool(100 + i, wxString::Format("Tool %d", i), wxBitmap(wxImage(48, 48)));
    bar->Realize();
    panes->AddPane(bar, wxAuiPaneInfo().Top().CaptionVisible(false).DockFixed());
    for (int i = 0; i < 4; ++i)
      panes->AddPane(new wxPanel(frame), wxAuiPaneInfo()
                                             .Caption(wxString::Format("Pane %d", i))
                                             .Direction(i < 2 ? wxAUI_DOCK_RIGHT : wxAUI_DOCK_LEFT)
                                             .Show(i >= 2));
    panes->AddPane(new wxAuiNotebook(frame), wxAuiPaneInfo().CenterPane());
    panes->Update();
    frame->Show();
    return true;
  }
};

wxIMPLEMENT_APP(CBareApp);
