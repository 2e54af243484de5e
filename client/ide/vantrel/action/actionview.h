#pragma once
// CActionView: the step grid of an open action. One heap StepData per row, owned by the view;
// every change is stored on the service as it is made (CStepRequests). The selected step's
// screen capture goes to the active-screen pane.
//
// Its window handle (GetSafeHwnd) takes the recorder's hand-over: 1182 (lParam: a StepData the
// sender keeps; the view stores a copy) once per step, then 1209 (wParam: the count). Also
// 1215/1194 (method choices and a changed method), 3040 (renumber) and WM_COMMAND.
#include <wx/panel.h>

#include <string>
#include <vector>

#include "client/common/controls/listctrlcl.h"
#include "client/common/stepaction/stepdata.h"
#include "client/ide/vantrel/action/steprequests.h"
#include "platform/base/hresult.h"
#include "platform/base/types.h"

class CActionDoc;
class CPluginManager;
class CActiveScreenPane;

enum : UINT {
  WM_VL_ADDRECORDEDSTEP = 1182,
  WM_VL_RECORDFINISHED = 1209,
  WM_VL_STEPMETHODCHANGED = 1194,  // wParam: const std::wstring* step id; lParam: const std::wstring* name
  WM_VL_GETMETHODLIST = 1215,      // wParam: row; lParam: std::vector<std::wstring>* filled
  WM_VL_RENUMBERSTEPS = 3040,
};
// Commands of the step grid.
enum : int {
  kCmdDeleteSteps = 18209,
  kCmdInsertScript = 18217,
  kCmdClearSteps = 33148,
  kCmdCopySteps = 33155,
  kCmdPasteSteps = 33156,
  kCmdAddOperation = 33160,
  kCmdAddCheckPoint = 33161,
};

class CActionView : public wxPanel, public IListCtrlClHost {
 public:
  // `pane` may be null (no pictures shown); `programFolder` holds cache/.
  CActionView(wxWindow* parent, CActionDoc* document, CActiveScreenPane* pane, std::string programFolder);
  ~CActionView() override;

  CActionDoc* GetDocument() const { return m_document; }
  HWND GetSafeHwnd() const { return m_hwnd; }
  CListCtrlCl* GetGrid() const { return m_grid; }
  int GetStepCount() const;
  StepData* GetStep(int row) const;
  CStepRequests Requests() const;

  // Fills the grid from the service; FALSE (grid empty) when the steps cannot be had.
  BOOL LoadSteps();
  void SelectStep(int row);
  void SelectAllSteps();
  // Takes the record; its thumbnail comes from its object picture (cached or downloaded).
  void InsertStepRow(StepData* record, int index);
  void ShowStepMenu(const wxPoint& bodyPoint);
  int GetMenuRow() const { return m_menuRow; }
  void OnCommand(int commandId);

  void OnDeleteSteps();
  void OnClearSteps();
  void OnCopySteps();
  void OnPasteSteps();
  void OnInsertScript();
  // A script step from the script dialog's object XML; FALSE when no step was stored.
  BOOL AddScriptStep(const std::wstring& objectXml, const std::wstring& script);
  // An operation or checkpoint step picked in the plug-in; at the menu row or at the end.
  BOOL AddObjectStep(const std::wstring& objectXml, const std::wstring& stepText);
  // Commands 33160/33161: the plug-in's add-operation or add-checkpoint dialog.
  void OnAddStepFromPlugin(HRESULT (CPluginManager::*dialog)(std::wstring*, std::wstring*));
  void EditStep(int row);

  LRESULT OnAddRecordedStep(const StepData* record);
  LRESULT OnRecordFinished(int count);
  // Sends every row its index; a refusal anywhere ends in one box and a reload.
  LRESULT OnRenumberSteps();
  void OnStepMethodChanged(const std::wstring& stepId, const std::wstring& displayName);
  void OnGetMethodList(int row, std::vector<std::wstring>* choices) const;

  // "Set(a, b)" → "Set", "a, b"; FALSE (both empty) without "(" and ")".
  static BOOL ParseStepText(const std::wstring& text, std::wstring* method, std::wstring* params);
  // Replaces an object name exactly: "name" attributes of the XML's Object elements and whole
  // ("…") segments of the object path.
  static void ReplaceObjectName(const std::wstring& from, const std::wstring& to, std::wstring* xml,
                                std::wstring* objectPath);

  // IListCtrlClHost
  void OnListRightClick(const wxPoint& point) override;
  void OnListCommand(int commandId) override { OnCommand(commandId); }
  void OnListClick(int row) override { SelectStep(row); }
  void OnListDoubleClick(int row) override { EditStep(row); }
  void OnListRowsMoved() override { OnRenumberSteps(); }
  void OnListLabelEdited(int row, int column, const std::wstring& text) override;
  void OnListCellChoices(int row, std::vector<std::wstring>* choices) override;

 private:
  BOOL OnWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  void OnCharHook(wxKeyEvent& event);
  void OnSize(wxSizeEvent& event);
  void SetUpGrid();
  int AppendStoredRow(StepData* record);
  void MakeThumbnail(StepData* record) const;
  void ClearScreenPane();
  void RemoveRow(int row);
  std::vector<std::wstring> RowStepIds() const;
  void Reload();

  CActionDoc* m_document;
  CActiveScreenPane* m_pane;
  std::string m_programFolder;
  CListCtrlCl* m_grid = nullptr;
  HWND m_hwnd = nullptr;
  int m_menuRow = -1;
};
