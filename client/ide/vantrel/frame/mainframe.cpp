#include "client/ide/vantrel/frame/mainframe.h"

#include <wx/app.h>
#include <wx/aui/auibar.h>
#include <wx/aui/auibook.h>
#include <wx/aui/framemanager.h>
#include <wx/display.h>
#include <wx/statusbr.h>

#include <algorithm>
#include <memory>

#include "client/common/log/log.h"
#include "client/ide/vantrel/app/vantrelapp.h"
#include "client/ide/vantrel/automation/vantrelappservice.h"
#include "client/ide/vantrel/explorer/modulepane.h"
#include "client/ide/vantrel/explorer/projectpane.h"
#include "client/ide/vantrel/frame/commandbar.h"
#include "client/ide/vantrel/frame/lockindicators.h"
#include "client/ide/vantrel/panes/panes.h"
#include "client/ide/vantrel/pluginmanager/pluginmanager.h"
#include "client/ide/vantrel/prompt/promptmanager.h"
#include "client/ide/vantrel/resourceids.h"
#include "client/ide/vantrel/theme/dockingpanetheme.h"
#include "client/ide/vantrel/theme/toolbartheme.h"
#include "platform/ui/mdi.h"
#include "platform/ui/module.h"
#include "platform/ui/msgwindow.h"
#include "platform/ui/reslib.h"
#include "platform/ui/resourcewx.h"

namespace {

const wxColour kAccent(0, 123, 237);
const int kStatusBarId = 59393;

// The n-th square picture of a strip; an invalid bitmap when the strip is too short.
wxBitmap StripPicture(const wxImage& strip, int index) {
  const int edge = strip.IsOk() ? strip.GetHeight() : 0;
  if (!edge || (index + 1) * edge > strip.GetWidth()) return wxBitmap();
  return wxBitmap(strip.GetSubImage(wxRect(index * edge, 0, edge, edge)));
}

struct SPaneSpec {
  int id;
  wxSize size;
  int direction;  // wxAUI_DOCK_*
  int row;
  bool shown;
};

// In creation order; 18233 docks below 18232 on the left.
const SPaneSpec kPaneSpecs[] = {
    {kSimulatorPaneId, wxSize(500, 300), wxAUI_DOCK_RIGHT, 0, false},
    {kActiveScreenPaneId, wxSize(800, 300), wxAUI_DOCK_RIGHT, 0, false},
    {kCasePaneId, wxSize(230, 140), wxAUI_DOCK_LEFT, 0, true},
    {kModulePaneId, wxSize(230, 140), wxAUI_DOCK_LEFT, 0, true},
};

}  // namespace

CMainFrame::CMainFrame() : m_recordTimer(this, 1), m_lockTimer(this, 2) {
  wxRect screen = wxDisplay(0u).GetGeometry();
  m_sizeClass = SelectSizeClass(screen.width, screen.height);
}

CMainFrame::~CMainFrame() {
  delete m_mdi;
  delete m_caseTemplate;
  if (m_panes) {
    m_panes->UnInit();
    delete m_panes;
  }
}

// Fields 1 to 3 of the status bar: "CAP", "NUM" and "SCRL".
void CMainFrame::OnLockTimer(wxTimerEvent&) {
  static const UINT kTexts[CLockIndicators::kLockCount] = {IDS_INDICATOR_CAP, IDS_INDICATOR_NUM, IDS_INDICATOR_SCRL};
  wxStatusBar* status = GetStatusBar();
  if (!status || !m_locks) return;
  for (int lock = 0; lock < CLockIndicators::kLockCount; ++lock) {
    const wxString text = m_locks->IsOn(static_cast<CLockIndicators::ELock>(lock)) ? AfxLoadString(kTexts[lock]) : L"";
    if (status->GetStatusText(lock + 1) != text) status->SetStatusText(text, lock + 1);
  }
}

wxRect CMainFrame::WorkArea() const { return wxDisplay(0u).GetClientArea(); }

bool CMainFrame::LoadFrame() {
  VL_LOG_ENTER_AS("CMainFrame::OnCreate");
  // No caption, menu or sizing border: the toolbar stands in the caption's place. The title
  // stays "Vantrel" (the hook host looks for it); documents show in their tabs.
  if (!Create(nullptr, wxID_ANY, AfxLoadString(IDS_APP_TITLE), wxPoint(0, 0), WorkArea().GetSize(),
              wxMINIMIZE_BOX | wxMAXIMIZE_BOX | wxCLIP_CHILDREN | wxBORDER_NONE))
    return false;
  SetTitle(L"Vantrel");
  // The library holds the application's icon and shortcut table under 115 only: the frame
  // takes them in every size class (the medium and small ids would find none).
  SetIcons(LoadResourceIcons(AfxGetResourceHandle(), IDI_MAINFRAME));
  wxStatusBar* status = CreateStatusBar(4, wxSTB_DEFAULT_STYLE, kStatusBarId);
  const int widths[] = {-1, 60, 60, 60};
  status->SetStatusWidths(4, widths);
  m_locks = std::make_unique<CLockIndicators>();
  if (m_locks->Available()) {
    Bind(wxEVT_TIMER, &CMainFrame::OnLockTimer, this, 2);
    wxTimerEvent first(m_lockTimer);
    OnLockTimer(first);
    m_lockTimer.Start(250);
  }

  m_panes = new CKORVELPaneManager(this);
  VL_LOG_INFO("create toolbar of vantrel.");
  if (!CreateToolBar()) {
    AfxMessageBox(L"Failed to create toolbar\n");
    return false;
  }
  VL_LOG_INFO("init accelerators of vantrel.");
  AcceleratorTemplate shortcuts;
  if (LoadAcceleratorTemplate(AfxGetResourceHandle(), IDR_MAINFRAME_KEYS, &shortcuts)) {
    m_shortcuts = CShortcutTable(shortcuts);
    SetAcceleratorTable(BuildAcceleratorTable(shortcuts));
  }
  CreatePanes();
  m_panes->Update();

  Bind(wxEVT_TOOL, &CMainFrame::OnCommand, this);
  Bind(wxEVT_MENU, &CMainFrame::OnCommand, this);
  Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
  // The shortcut keys come through the focused window only: when it went (the last document
  // closed), the active frame gives the focus to its first child that takes it.
  Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
    event.Skip();
    if (IsActive() && !wxWindow::FindFocus()) SetFocus();
  });
  Bind(wxEVT_TIMER, &CMainFrame::OnRecordTimer, this, 1);
  m_hwnd =
      UiAttachWindowHandle(this, L"XTPMainFrame", [this](UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
        return OnWindowMessage(message, wParam, lParam, result);
      });

  CPluginManager* plugins = CPluginManager::Instance();
  if (plugins->Load()) plugins->SetMainWindow(m_hwnd);
  m_automation = StartVantrelAppServer(
      []() -> HWND {
        auto* frame = wxTheApp ? dynamic_cast<CMainFrame*>(wxTheApp->GetTopWindow()) : nullptr;
        return frame ? frame->GetSafeHwnd() : nullptr;
      },
      [](std::function<void()> task) { wxTheApp->CallAfter(std::move(task)); });
  return true;
}

bool CMainFrame::CreateToolBar() {
  HINSTANCE resources = AfxGetResourceHandle();
  ToolbarTemplate buttons;
  if (!LoadToolbarTemplate(resources, m_sizeClass.toolbarId, &buttons)) return false;
  wxImage normal = LoadResourceImage(resources, m_sizeClass.normalBitmap);
  wxImage hot = LoadResourceImage(resources, m_sizeClass.hotBitmap);
  auto* bar = new CCommandBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxAUI_TB_TEXT | wxAUI_TB_HORIZONTAL | wxAUI_TB_PLAIN_BACKGROUND | wxAUI_TB_OVERFLOW);
  auto* theme = new CToolBarTheme(static_cast<int>(m_sizeClass.toolbarId), kAccent, kAccent, kAccent, kAccent);
  const int border = theme->VerticalBorder();
  bar->SetArtProvider(theme);
  bar->SetMargins(0, 0, border, border);
  bar->SetToolBitmapSize(wxSize(normal.IsOk() ? normal.GetHeight() : 16, normal.IsOk() ? normal.GetHeight() : 16));
  int picture = 0;
  for (int command : buttons.buttons) {
    if (command == 0) {
      bar->AddSeparator();
      continue;
    }
    wxBitmap face = StripPicture(normal, picture);
    wxBitmap hotFace = StripPicture(hot, picture);
    ++picture;
    const wxString label = wxStripMenuCodes(AfxLoadString(command));
    wxAuiToolBarItem* item = bar->AddTool(command, label, face.IsOk() ? face : wxBitmap(16, 16));
    if (hotFace.IsOk()) item->SetHoverBitmap(hotFace);
    if (face.IsOk()) item->SetDisabledBitmap(face.ConvertToDisabled());
  }
  AddExpandMenu(bar);
  bar->Realize();
  // A plain pane docked on top spans the frame's whole width, so the bar's colour does too.
  m_panes->AddPane(bar, wxAuiPaneInfo()
                            .Name(L"标准工具栏")
                            .Top()
                            .CaptionVisible(false)
                            .PaneBorder(false)
                            .Floatable(false)
                            .Movable(false)
                            .CloseButton(false)
                            .DockFixed()
                            .Resizable(false)
                            .BestSize(bar->GetBestSize())
                            .MinSize(bar->GetBestSize())
                            .Layer(10)
                            .Row(0));
  return true;
}

void CMainFrame::CreatePanes() {
  wxImage icons = LoadResourceImage(AfxGetResourceHandle(), IDB_PANES);
  for (const SPaneSpec& spec : kPaneSpecs) {
    wxWindow* window = nullptr;
    int icon = -1;
    switch (spec.id) {
      case kCasePaneId:
        window = m_projectPane = new CProjectPane(this, ExplorerHost());
        icon = 0;
        break;
      case kModulePaneId:
        window = m_modulePane = new CModulePane(this, ExplorerHost());
        icon = 1;
        break;
      case kActiveScreenPaneId:
        window = m_activeScreenPane = new CActiveScreenPane(this);
        icon = 2;
        break;
      default: window = new wxPanel(this); break;  // the simulator pane shows nothing
    }
    wxAuiPaneInfo info;
    info.Name(wxString::Format("%d", spec.id))
        .Caption(AfxLoadString(spec.id))
        .BestSize(spec.size)
        .MinSize(wxSize(120, 80))
        .Direction(spec.direction)
        .Row(spec.row)
        .Show(spec.shown)
        .CloseButton(true)
        .MaximizeButton(false)
        .Layer(1);
    if (spec.id == kModulePaneId) info.Position(1);
    if (icon >= 0) {
      wxBitmap picture = StripPicture(icons, icon);
      if (picture.IsOk()) info.Icon(picture);
    }
    m_panes->AddPane(window, info);
  }
  m_tabs = new wxAuiNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                             wxAUI_NB_TOP | wxAUI_NB_TAB_MOVE | wxAUI_NB_SCROLL_BUTTONS | wxAUI_NB_CLOSE_ON_ACTIVE_TAB);
  m_tabs->SetBackgroundColour(*wxWHITE);
  m_mdi = new CMdiClient(m_tabs);
  RegisterCaseTemplate();
  RegisterActionTemplate();
  m_tabs->Bind(wxEVT_AUINOTEBOOK_TAB_RIGHT_UP, [this](wxAuiNotebookEvent& event) {
    MenuTemplate menu;
    if (event.GetSelection() >= 0) m_tabs->SetSelection(event.GetSelection());
    if (!LoadMenuTemplate(AfxGetResourceHandle(), IDR_TAB_MENU, &menu)) return;
    std::unique_ptr<wxMenu> popup(BuildPopupMenu(menu, 0));
    if (popup) PopupMenu(popup.get());
  });
  m_panes->AddPane(m_tabs, wxAuiPaneInfo().Name(L"documents").CenterPane().PaneBorder(false));
}

void CMainFrame::ShowPane(int paneId, bool show) {
  wxAuiPaneInfo& pane = m_panes->GetPane(wxString::Format("%d", paneId));
  if (!pane.IsOk()) return;
  if (m_preview) {  // shown or closed once preview mode ends
    auto& shown = m_shownBeforePreview;
    shown.erase(std::remove(shown.begin(), shown.end(), pane.name), shown.end());
    if (show) m_shownBeforePreview.push_back(pane.name);
    return;
  }
  pane.Show(show);
  m_panes->Update();
  if (show && pane.window) pane.window->SetFocus();
}

void CMainFrame::ShowFrame() {
  Move(wxPoint(0, 0));
  Show();
  Raise();
  Refresh();
  Update();
}

void CMainFrame::HideFrame() {
  Move(wxPoint(0, 0));
  Lower();
  Hide();
}

void CMainFrame::OnClose(wxCloseEvent& event) {
  VL_LOG_ENTER();
  m_recordTimer.Stop();
  // A document with unsaved changes may keep the IDE open; only once closing can no longer
  // be cancelled does the plug-in go.
  if (event.CanVeto() && !m_mdi->SaveAllModified()) {
    event.Veto();
    return;
  }
  for (CDocTemplate* docTemplate : m_mdi->GetTemplates()) docTemplate->CloseAllDocuments();
  CPluginManager::FreeInstance();
  CPromptManager::FreeInstance();
  m_automation.reset();
  UiDetachWindowHandle(this);
  m_hwnd = nullptr;
  Destroy();
  // The frame goes at the next idle time: make sure one comes even when no other event does.
  wxWakeUpIdle();
}
