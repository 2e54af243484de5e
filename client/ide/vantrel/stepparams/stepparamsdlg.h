#pragma once
// CStepParamsDlg: the steps of a flow node's module (template 383, list 1201 with the step's
// display name, parameters and a thumbnail of its object, a step grid that neither drags nor
// deletes) and, beside the list, the page for the selected step's settings at that node.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "client/common/controls/listctrlcl.h"
#include "client/common/stepaction/stepdata.h"
#include "platform/ui/dialogwx.h"

class CParamPage;

class CStepParamsDlg : public CDialog, private IListCtrlClHost {
 public:
  enum EPage { kNormalPage, kInputPage, kOutputPage, kCheckPage, kExistPage, kClosePage, kWaitPage, kPageCount };
  static constexpr int kStepList = 1201;

  explicit CStepParamsDlg(wxWindow* parent = nullptr);
  ~CStepParamsDlg() override;

  void SetNodeId(const std::wstring& nodeId) { m_nodeId = nodeId; }
  void SetModuleId(const std::wstring& moduleId) { m_moduleId = moduleId; }
  void SetFlowId(const std::wstring& flowId) { m_flowId = flowId; }
  void SetGraphNode(void* graphNode) { m_graphNode = graphNode; }
  BOOL OnInitDialog() override;

  // Shows the page of the row's step, loaded with it; nothing for a row beyond the list.
  void OnStepSelected(int row);
  // The page that fits a step: by its method (compared without regard to case), else the
  // plain page.
  static EPage PageFor(const StepData& step);

  CParamPage* GetPage(EPage page) const { return m_pages[page]; }
  EPage GetShownPage() const { return m_shown; }
  size_t GetStepCount() const { return m_steps.size(); }
  const StepData& GetStepAt(size_t row) const { return *m_steps[row]; }
  CListCtrlCl* GetStepList() const { return m_list; }

 private:
  void CreatePages();
  void FillStepList();
  // The row's thumbnail: the step's object picture; FALSE without one.
  bool SetThumbnail(int row, const StepData& step);
  // IListCtrlClHost: a click shows the row's step; nothing else reaches this dialog.
  void OnListRightClick(const wxPoint&) override {}
  void OnListCommand(int) override {}
  void OnListClick(int row) override { OnStepSelected(row); }
  void OnListDoubleClick(int) override {}
  void OnListRowsMoved() override {}
  void OnListLabelEdited(int, int, const std::wstring&) override {}

  std::wstring m_nodeId, m_moduleId, m_flowId;
  void* m_graphNode = nullptr;
  std::vector<std::unique_ptr<StepData>> m_steps;
  std::array<CParamPage*, kPageCount> m_pages{};
  EPage m_shown = kNormalPage;
  CListCtrlCl* m_list = nullptr;
};
