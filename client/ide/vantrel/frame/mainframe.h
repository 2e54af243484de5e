#pragma once
// CMainFrame: the IDE's one main window. A large toolbar stands in the caption's place; the
// case, module and active-screen panes dock around the document tabs; a status bar below.
// Other programs find it by its window class "XTPMainFrame" and its title "Vantrel", and
// reach it with messages (show and hide from the web plug-in, copied text, the command-line
// run). Commands: Record and Run (frameruns.cpp), the rest in framecommands.cpp.
#include <wx/frame.h>
#include <wx/timer.h>

#include <memory>
#include <string>
#include <vector>

#include "client/ide/vantrel/frame/shortcuttable.h"
#include "client/ide/vantrel/frame/sizeclass.h"
#include "client/ide/vantrel/resourceids.h"
#include "platform/base/types.h"

class wxAuiManager;
class wxAuiToolBar;
class wxAuiNotebook;
class CMdiClient;
class CProjectPane;
class CModulePane;
class CActiveScreenPane;
class CCaseView;
class CDocTemplate;
class CActionView;
class CActionDoc;
class CDocument;
struct CmdRunRequest;

// Messages to the frame.
enum : UINT {
  WM_VL_SHOWFRAME = 1260,   // web plug-in: a recording or run ended
  WM_VL_HIDEFRAME = 1261,   // web plug-in: a recording or run starts
  WM_VL_CMDRUN = 1278,      // start-up: lParam a CmdRunRequest the handler frees
  WM_VL_COPIEDTEXT = 1248,  // the frame itself: lParam a heap std::wstring the handler frees
};
// Pane ids (also the string ids of their captions).
enum : int {
  kCasePaneId = IDS_PANE_CASE,
  kModulePaneId = IDS_PANE_MODULE,
  kActiveScreenPaneId = IDS_PANE_BACKGROUND,
  kSimulatorPaneId = IDS_PANE_SIMULATOR
};

class CVantrelAppServer;
class CLockIndicators;

class CMainFrame : public wxFrame {
 public:
  CMainFrame();
  ~CMainFrame() override;
  // Builds the window from the language library's resources; false (after its box or log
  // line) when the toolbar cannot be made.
  bool LoadFrame();

  HWND GetSafeHwnd() const { return m_hwnd; }
  const SSizeClass& GetSizeClass() const { return m_sizeClass; }
  CProjectPane* GetProjectPane() const { return m_projectPane; }
  CModulePane* GetModulePane() const { return m_modulePane; }
  CActiveScreenPane* GetActiveScreenPane() const { return m_activeScreenPane; }
  wxAuiNotebook* GetDocumentTabs() const { return m_tabs; }
  // The open documents: one tab each; the application registers the document templates.
  CMdiClient* GetMdiClient() const { return m_mdi; }
  void ShowPane(int paneId, bool show);
  // Preview mode (framepreview.cpp): entering hides the toolbar, the documents' tab strip and
  // the docking panes; leaving shows again exactly what was shown before (a closed pane stays
  // closed). Asking for the mode the frame is already in changes nothing.
  void SetPreviewMode(bool preview);
  bool IsPreviewMode() const { return m_preview; }
  // The toolbar (frameexpand.cpp), and the shortcut keys as customised since the start.
  wxAuiToolBar* GetCommandBar() const;
  const CShortcutTable& GetShortcuts() const { return m_shortcuts; }
  // Command 35001: the modal customise sheet; what it changes lasts until the frame closes.
  void OnCustomize();
  // The action of a module as a tab (template 380) with its steps loaded; an open one is
  // activated. Null when its view cannot be made.
  CDocument* OpenActionDocument(const std::wstring& moduleId, const std::wstring& name);
  // The view of the active tab when it is an action, else null.
  CActionView* ActiveActionView() const;

  void ShowFrame();
  void HideFrame();
  // Hands a run request to the web plug-in and waits for the run's end. With flag 0 and
  // report viewing on, the test report is ended afterwards and opened (its address goes to
  // *reportAddress instead when one is given). True when the run took place and, where it was
  // to be ended, its report was; otherwise a box has said why.
  bool RunJson(const std::wstring& request, int runFlag, std::wstring* reportAddress = nullptr);

  // Commands (ids of the toolbar).
  void OnBeginRecord();
  void OnRun();
  void OnNewCase();
  void OnNewModule();
  void OnSettings();
  void OnReports();
  void OnHelp();
  void OnCloseAllDocuments();
  void SaveIfModified(CDocument* document);
  void OnCloseOtherDocuments();

  // Open test cases (framecases.cpp): the case's tab, made and loaded on first opening.
  CCaseView* OpenCaseDocument(const std::wstring& caseId, const std::wstring& caseName);
  CCaseView* GetActiveCaseView() const;
  void RunOpenCase(CCaseView* view);
  void RunOpenAction(CActionDoc* document);
  // An edit command for the focused flow pane's data table; false when it is none or no pane has the focus.
  bool RouteToCaseFlow(int id);

 private:
  bool CreateToolBar();
  // The expand button's menu: the buttons that do not fit, then "Customize..." (frameexpand.cpp).
  void AddExpandMenu(wxAuiToolBar* bar);
  // A button with the label for the command where it was dropped on the bar; false elsewhere
  // (screen points).
  bool DropCommand(int command, const wxString& label, const wxPoint& screen);
  // A button pressed on the bar and released off it goes; released elsewhere on the bar, it
  // moves there. False when nothing changed.
  bool DragButton(const wxPoint& pressed, const wxPoint& released);
  // Lays the bar out again after its buttons changed.
  void BarChanged();
  // The toolbar's tooltips: none, the buttons' texts, or those with their shortcut keys.
  void SetScreenTips(bool screenTips, bool shortcutTips);
  void CreatePanes();
  void OnCommand(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);
  void OnRecordTimer(wxTimerEvent& event);
  // Shows each lock's status field only while that lock is on.
  void OnLockTimer(wxTimerEvent& event);
  BOOL OnWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  void OnCmdRunRequest(CmdRunRequest* request);
  // Checks and plays a command-line run; the exit code it earned.
  int PlayCommandLineRun(const CmdRunRequest& request);
  void OnCopyData(HWND sender, const void* copyData);
  wxRect WorkArea() const;
  void RegisterCaseTemplate();
  void RegisterActionTemplate();
  // What the case and module panes use of the frame (frameexplorer.cpp).
  struct SExplorerHost ExplorerHost();

  SSizeClass m_sizeClass;
  wxAuiManager* m_panes = nullptr;
  wxAuiNotebook* m_tabs = nullptr;
  CMdiClient* m_mdi = nullptr;
  CProjectPane* m_projectPane = nullptr;
  CModulePane* m_modulePane = nullptr;
  CActiveScreenPane* m_activeScreenPane = nullptr;
  wxTimer m_recordTimer;  // timer 1: Record again once a new module is open
  wxTimer m_lockTimer;    // timer 2: the lock indicators, every 250 ms
  std::unique_ptr<CLockIndicators> m_locks;
  HWND m_hwnd = nullptr;
  // The automation object's server, while the frame exists.
  std::unique_ptr<CVantrelAppServer> m_automation;
  CDocTemplate* m_caseTemplate = nullptr;
  std::unique_ptr<CDocTemplate> m_actionTemplate;
  // While in preview mode: the names of the bars and panes that were shown.
  bool m_preview = false;
  std::vector<wxString> m_shownBeforePreview;
  CShortcutTable m_shortcuts;
  bool m_screenTips = false, m_shortcutTips = true;
  // While the plug-in is reloaded after Settings OK, and whether Settings was asked for meanwhile.
  bool m_reloadingPlugin = false, m_settingsAfterReload = false;
};
