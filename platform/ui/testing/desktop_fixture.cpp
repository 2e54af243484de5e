// A wx program with one control of each kind, for tests that read and drive another
// process's controls through their handles. It prints one line per handler call
// ("button 1003", "listbox 1010 2" ...), "ready" once its windows are up, and hangs
// on the menu command kHangCommand (WM_COMMAND with that id and no control). With
// VL_FIXTURE_HANDLES set, it first writes "<id> <handle>" lines into that file for
// the dialog (id 0) and its controls, for tests that cannot walk windows themselves. With
// VL_FIXTURE_ALERT set, an owned "Alert" dialog with an OK button (1301) that closes it.
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/scrolbar.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/ui/appwx.h"
#include "platform/ui/msgwindow.h"
#include "platform/ui/windowmap.h"
#include "platform/user/winuser.h"

namespace {

constexpr int kHangCommand = 9999;

void Say(const wxString& line) {
  std::printf("%s\n", line.utf8_str().data());
  std::fflush(stdout);
}

wxPoint At(int x, int y) { return wxPoint(x, y); }
wxSize Size(int w, int h) { return wxSize(w, h); }

class CFixtureDialog : public wxDialog {
 public:
  explicit CFixtureDialog(wxWindow* owner)
      : wxDialog(owner, wxID_ANY, "Fixture dialog", wxPoint(40, 120), wxSize(720, 560),
                 wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX) {
    auto* page = new wxPanel(this, 1100, At(0, 0), Size(720, 560));
    new wxStaticText(page, 1101, "Name:", At(10, 14), Size(55, 20));
    new wxTextCtrl(page, 1001, "Alice", At(70, 10), Size(150, 28));
    new wxStaticText(page, 1102, "Password:", At(10, 50), Size(55, 20));
    new wxTextCtrl(page, 1002, "secret", At(70, 46), Size(150, 28), wxTE_PASSWORD);
    new wxButton(page, 1003, "OK", At(10, 86), Size(80, 30));
    new wxButton(page, 1004, "OK", At(100, 86), Size(80, 30));
    new wxCheckBox(page, 1006, "Remember", At(10, 124), Size(120, 24), wxCHK_3STATE | wxCHK_ALLOW_3RD_STATE_FOR_USER);
    new wxRadioButton(page, 1007, "Red", At(10, 154), Size(80, 24), wxRB_GROUP);
    new wxRadioButton(page, 1008, "Blue", At(100, 154), Size(80, 24));
    new wxStaticBox(page, 1009, "Group", At(240, 10), Size(220, 110));
    wxArrayString fruits;
    for (const wchar_t* f : {L"苹果", L"香蕉", L"cherry", L"Date"}) fruits.Add(f);
    fruits.Add(wxString(std::wstring(1000, L'长')));
    new wxStaticText(page, 1103, "Fruits:", At(10, 184), Size(60, 20));
    new wxListBox(page, 1010, At(10, 206), Size(150, 110), fruits, wxLB_EXTENDED);
    wxArrayString numbers;
    for (const char* n : {"one", "two", "three"}) numbers.Add(n);
    (new wxComboBox(page, 1011, "two", At(180, 206), Size(140, 30), numbers))->SetSelection(1);
    wxArrayString colours;
    for (const wchar_t* c : {L"红", L"绿", L"蓝"}) colours.Add(c);
    new wxChoice(page, 1012, At(180, 246), Size(140, 30), colours);
    auto* view = new wxListCtrl(page, 1013, At(340, 130), Size(160, 110), wxLC_REPORT);
    view->InsertColumn(0, "Name");
    for (const char* t : {"x", "y", "z"}) view->InsertItem(view->GetItemCount(), t);
    auto* tree = new wxTreeCtrl(page, 1014, At(520, 10), Size(180, 140));
    wxTreeItemId disk = tree->AddRoot("Disk");
    wxTreeItemId docs = tree->AppendItem(disk, "Docs");
    wxTreeItemId report = tree->AppendItem(docs, "Report");
    tree->AppendItem(disk, "Music");
    tree->ExpandAll();
    tree->SelectItem(report);
    auto* tabs = new wxNotebook(page, 1015, At(10, 330), Size(300, 120));
    tabs->AddPage(new wxPanel(tabs, 1201), "First");
    tabs->AddPage(new wxPanel(tabs, 1202), "Second", true);
    new wxDatePickerCtrl(page, 1016, wxDateTime(6, wxDateTime::Mar, 2020), At(340, 260), Size(160, 30));
    auto* noDate =
        new wxDatePickerCtrl(page, 1017, wxDefaultDateTime, At(340, 300), Size(160, 30), wxDP_DEFAULT | wxDP_ALLOWNONE);
    noDate->SetValue(wxDefaultDateTime);
    new wxTextCtrl(page, 1018, "7", At(520, 170), Size(60, 28));
    new wxSpinButton(page, 1019, At(582, 170), wxDefaultSize);
    (new wxScrollBar(page, 1020, At(520, 210), Size(180, 20)))->SetScrollbar(0, 10, 100, 10);
    auto* outer = new wxPanel(page, 1021, At(340, 360), Size(200, 90), wxBORDER_SIMPLE);
    auto* inner = new wxPanel(outer, 1022, At(10, 10), Size(180, 70));
    new wxButton(inner, 1005, "OK", At(10, 10), Size(80, 30));

    // A context menu on the page's free space.
    page->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent&) {
      wxMenu menu;
      menu.Append(801, "Copy");
      menu.Append(802, "Paste");
      PopupMenu(&menu);
    });
    Bind(wxEVT_BUTTON, [](wxCommandEvent& e) { Say(wxString::Format("button %d", e.GetId())); });
    Bind(wxEVT_CHECKBOX, [](wxCommandEvent& e) { Say(wxString::Format("checkbox %d %d", e.GetId(), e.GetInt())); });
    Bind(wxEVT_RADIOBUTTON, [](wxCommandEvent& e) { Say(wxString::Format("radio %d", e.GetId())); });
    Bind(wxEVT_LISTBOX, [](wxCommandEvent& e) { Say(wxString::Format("listbox %d %d", e.GetId(), e.GetInt())); });
    Bind(wxEVT_COMBOBOX, [](wxCommandEvent& e) { Say(wxString::Format("combobox %d %d", e.GetId(), e.GetInt())); });
    Bind(wxEVT_CHOICE, [](wxCommandEvent& e) { Say(wxString::Format("choice %d %d", e.GetId(), e.GetInt())); });
    Bind(wxEVT_TEXT, [](wxCommandEvent& e) { Say(wxString::Format("text %d", e.GetId())); });
    // The spin event is the scroll bars' thumb-track event too, and a spin button sends the
    // scroll events below as spin events: only their common base is read.
    Bind(wxEVT_SPIN, [](wxCommandEvent& e) { Say(wxString::Format("spin %d %d", e.GetId(), e.GetInt())); });
    auto scrolled = [](wxCommandEvent& e) { Say(wxString::Format("scroll %d %d", e.GetId(), e.GetInt())); };
    Bind(wxEVT_SCROLL_LINEUP, scrolled);
    Bind(wxEVT_SCROLL_LINEDOWN, scrolled);
    Bind(wxEVT_SCROLL_PAGEUP, scrolled);
    Bind(wxEVT_SCROLL_PAGEDOWN, scrolled);
    Bind(wxEVT_SCROLL_THUMBRELEASE, scrolled);
    Bind(wxEVT_MENU, [](wxCommandEvent& e) {
      Say(wxString::Format("command %d", e.GetId()));
      if (e.GetId() == kHangCommand) sleep(3600);
    });
  }
};

class CFixtureFrame : public wxFrame {
 public:
  CFixtureFrame() : wxFrame(nullptr, wxID_ANY, "Fixture frame", wxPoint(20, 20), wxSize(500, 90)) {
    auto* file = new wxMenu;
    file->Append(601, "Open");
    file->Append(602, "Save");
    auto* bar = new wxMenuBar;
    bar->Append(file, "File");
    SetMenuBar(bar);
    wxToolBar* tools = CreateToolBar(wxTB_TEXT | wxTB_NOICONS);
    tools->AddTool(501, L"保存", wxNullBitmap);
    tools->AddTool(502, "Print", wxNullBitmap);
    tools->Realize();
    CreateStatusBar()->SetStatusText("Ready");
    Bind(wxEVT_MENU, [](wxCommandEvent& e) { Say(wxString::Format("menu %d", e.GetId())); });
  }
};

void WriteHandles(wxWindow* dialog) {
  const char* path = getenv("VL_FIXTURE_HANDLES");
  if (!path) return;
  FILE* out = std::fopen(path, "w");
  if (!out) return;
  std::fprintf(out, "0 %ld\n", static_cast<long>(HandleToLong(UiHandleOfWindow(dialog))));
  for (int id = 1001; id <= 1022; ++id)
    if (wxWindow* control = dialog->FindWindow(id))
      std::fprintf(out, "%d %ld\n", id, static_cast<long>(HandleToLong(UiHandleOfWindow(control))));
  std::fclose(out);
}

class CFixtureApp : public CVlApp {
 public:
  bool OnInit() override {
    CVlApp::OnInit();
    auto* frame = new CFixtureFrame;
    frame->Show();
    auto* dialog = new CFixtureDialog(frame);
    dialog->Show();
    auto* owned = new wxDialog(dialog, wxID_ANY, "Owned popup", wxPoint(800, 300), wxSize(160, 80));
    new wxStaticText(owned, 901, "Owned", wxPoint(10, 10), wxSize(100, 20));
    owned->Show();
    if (getenv("VL_FIXTURE_ALERT")) {
      // An owned message box: its OK says so and closes it.
      auto* alert = new wxDialog(dialog, wxID_ANY, "Alert", wxPoint(800, 420), wxSize(200, 100));
      new wxButton(alert, 1301, "OK", wxPoint(60, 20), wxSize(80, 30));
      alert->Bind(wxEVT_BUTTON, [alert](wxCommandEvent& e) {
        Say(wxString::Format("alert %d", e.GetId()));
        alert->Destroy();
      });
      alert->Show();
    }
    UiStartMessagePump();
    // A window that gets the program's own handle only after it is shown.
    auto* late = new wxFrame(nullptr, wxID_ANY, "Late frame", wxPoint(600, 20), wxSize(200, 80));
    new wxButton(late, 701, "Late", wxPoint(10, 10), wxSize(80, 30));
    late->Show();
    CallAfter([late] {
      UiAttachWindowHandle(late, L"VlLateFrame", [](UINT message, WPARAM wParam, LPARAM, LRESULT* result) {
        if (message != WM_COMMAND) return FALSE;
        Say(wxString::Format("late command %d", static_cast<int>(LOWORD(wParam))));
        *result = 0;
        return TRUE;
      });
    });
    // "ready" once the windows are laid out and their handles follow them.
    CallAfter([dialog] {
      wxTheApp->CallAfter([dialog] {
        WriteHandles(dialog);
        Say("ready");
      });
    });
    return true;
  }
};

}  // namespace

wxIMPLEMENT_APP(CFixtureApp);
