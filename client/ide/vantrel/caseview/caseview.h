#pragma once
// CCaseDoc and CCaseView: an open test case. The document holds the case id (also its path
// name, so one case has one tab); the view shows the case's test flows as a stack of panes,
// pane i at (0, 160 i), loads them from the service, adds, pastes, moves and removes flows,
// and tells Run which flows are ticked.
#include <wx/scrolwin.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/ide/vantrel/caseview/flowrecords.h"
#include "client/ide/vantrel/dialogs/newitemdlgs.h"
#include "client/ide/vantrel/resourceids.h"
#include "platform/ui/mdi.h"

class CCaseView;
class CCaseFlow;
struct SFlowContents;

class CCaseDoc : public CDocument {
 public:
  const std::wstring& GetCaseId() const { return m_caseId; }
  void SetCaseId(const std::wstring& caseId) { m_caseId = caseId; }
  CCaseView* GetCaseView() const;

 private:
  std::wstring m_caseId;
};

class CCaseView : public wxScrolledWindow, public IFlowNameOwner {
 public:
  enum : int {
    kNewTestFlow = 33110,
    kPasteFlow = 33133,
    kSelectAll = 33135,
    kMenuId = IDR_CASE_MENU,
    kNameTakenText = IDS_NAME_TAKEN
  };
  CCaseView(wxWindow* parent, CCaseDoc* document);
  ~CCaseView() override;
  CCaseDoc* GetDocument() const { return m_document; }

  // Fills the view from the service, once; a case the service lists no flow for gets "测试流1".
  void LoadCase();
  bool IsLoaded() const { return m_loaded; }
  // The ticked flows, top to bottom.
  void GetCheckedFlows(std::vector<TestFlowInfo*>* flows) const;
  // The run request of the ticked flows with nodes (all their nodes); empty after a box
  // saying why nothing may run.
  std::wstring BuildRunJson(const std::wstring& projectId, const std::wstring& userId) const;
  // Stores a new flow with the columns A to Z and shows it; false when the service refused.
  bool AddTestFlow(const std::wstring& name);
  bool FlowNameExists(const std::wstring& name) const override;
  int GetFlowCount() const { return static_cast<int>(m_panes.size()); }
  // ADD_CASE_FLOW and its columns; the new id, or empty after a box saying why.
  std::wstring AddCaseFlow(const std::wstring& name, int position, const std::vector<KeyValueItem>& table);

  void ExecuteCommand(int id);
  void OnNewTestFlow();
  void OnPasteFlow();
  // Makes a flow of that name from the flow clipboard; false when nothing was made.
  bool PasteFlow(const std::wstring& name);
  void OnSelectAll();
  // Message 1271: deletes the flow on the service, then its pane; false when refused.
  bool RemoveFlow(const std::wstring& flowId);
  // Message 1279: the pane took the selection; the others drop theirs.
  void OnFlowSelected(CCaseFlow* pane);
  // Moves the pane one place up (-1) or down (+1) and stores every flow's position.
  void MoveFlow(CCaseFlow* pane, int delta);

  const std::vector<CCaseFlow*>& GetPanes() const { return m_panes; }
  CCaseFlow* FindPane(const std::wstring& flowId) const;

 private:
  // Pane for the entry, appended; null (entry dropped) when it could not be made whole.
  // `read` gives its contents when they were fetched ahead.
  CCaseFlow* AppendFlow(std::unique_ptr<TestFlowInfo> flow, const std::function<SFlowContents()>& read = nullptr);
  void LayoutPanes();
  // Pane i at (0, 160 i) of the scrolled area.
  void PlacePane(size_t i);
  // The scrolled area for that many panes and the room below them.
  void SetPaneArea(size_t paneCount);
  // Panes are made hidden. This shows those that reach into the visible part of the view;
  // a shown pane stays shown.
  void ShowVisiblePanes();
  void ShowIfVisible(size_t i);
  void ScrollWindow(int dx, int dy, const wxRect* rect = nullptr) override;
  void OnSize(wxSizeEvent& event);
  int NextPosition() const;
  // Puts panes and entries in the service's order again.
  void ReadOrder();
  void OnPaint(wxPaintEvent& event);
  void OnRightUp(wxMouseEvent& event);
  void OnMenu(wxCommandEvent& event);

  CCaseDoc* m_document;
  std::vector<CCaseFlow*> m_panes;
  std::vector<std::unique_ptr<TestFlowInfo>> m_flows;  // same order as the panes
  bool m_loaded = false;
  wxSize m_formSize;  // the form template's size (378)
};
