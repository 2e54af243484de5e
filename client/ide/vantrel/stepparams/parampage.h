#pragma once
// CParamPage: what the parameter pages of a flow node's step list share. A page is a child
// template made once by the step list dialog and loaded with one step at a time: the node id,
// the step record (the dialog's, not owned) and the graph node (kept, unread). Escape and
// Enter typed in a page do nothing. The constant-or-column pages use the flow list 359 and
// the column list 1238 (entries carry 64-bit ids), the radios 1065/1060 and the edit 1067.
// Save (1002) is on only after the step's settings were read. OnInitDialog binds the two
// source radios and shows the page's start state.
#include <string>
#include <vector>

#include "client/common/stepaction/stepdata.h"
#include "client/ide/vantrel/stepparams/steprequests.h"
#include "platform/ui/dialogwx.h"

class CVLComboBox;

class CParamPage : public CChildDialog {
 public:
  // `sourceName`: the name the page's log lines carry ("checkparamsdlg").
  CParamPage(UINT templateId, const char* sourceName);
  BOOL OnInitDialog() override;

  // Shows the step's stored settings at the node.
  virtual BOOL LoadStep(const std::wstring& nodeId, StepData* step) = 0;
  void SetGraphNode(void* graphNode) { m_graphNode = graphNode; }
  void SetFlowId(const std::wstring& flowId) { m_flowId = flowId; }
  const std::wstring& GetNodeId() const { return m_nodeId; }
  StepData* GetStep() const { return m_step; }

  static constexpr int kConstantRadio = 1065;
  static constexpr int kConstantEdit = 1067;
  static constexpr int kColumnRadio = 1060;
  static constexpr int kFlowList = 359;
  static constexpr int kColumnList = 1238;
  static constexpr int kSave = 1002;
  static constexpr int kIdentSettings = 1241;
  static constexpr int kJumpSettings = 1242;
  static constexpr int kFullMatch = 1092;
  static constexpr int kPartialMatch = 1093;

 protected:
  CVLComboBox* Combo(int id) const;
  bool IsChecked(int id) const;
  void SetChecked(int id, bool checked);
  void EnableControl(int id, bool enabled);
  void ShowControl(int id, bool shown);
  std::wstring Text(int id) const;
  void SetText(int id, const std::wstring& text);

  // Refills the flow list with the node's case flows (logged when they cannot be read).
  void FillFlowList();
  // Refills the column list with the flow's columns and selects the entry with `select`
  // (the first entry for -1 ... when `selectFirst`); false when they cannot be read.
  bool FillColumnList(const std::wstring& flowId, long long select, bool selectFirst);
  // The flow list's selection changed: its columns, the first selected.
  void OnSelchangeFlow();
  // Selects the flow whose id is written `flowId` and fills its columns, selecting `column`;
  // false when no flow has that id.
  bool ShowFlowAndColumn(const std::wstring& flowId, long long column);
  // The id of the selected entry of a list; -1 when none is selected.
  long long SelectedId(int listId) const;
  // The constant (1065) or the column (1060) source: the edit or the lists enabled.
  void ChooseSource(bool constant);
  // The user chose the data-table source: the columns of the chosen flow (the first flow when
  // none is chosen) fill the column list at once, the first one selected.
  void ChooseColumnSource();
  void ClearLists();
  // The start of every LoadStep: keeps node and step, turns Save off, shows the start state
  // and lists the case's flows; false without a step.
  bool BeginLoad(const std::wstring& nodeId, StepData* step);
  virtual void ShowStartState() {}
  // Shows a stored constant (type 0) or column (type 1) source; false for another type.
  bool ShowSource(int type, const std::wstring& constant, const std::wstring& flowId, long long column);
  // The match radios 1092/1093 for a stored matching (0 full).
  void ShowMatching(int matching);
  int ChosenMatching() const { return IsChecked(kFullMatch) ? 0 : 1; }
  // Logs a stored value the page does not know.
  void WarnUnknown(const wchar_t* what, int value) const;

  // A failed read or save, logged under the page's name.
  void LogFailure(const wchar_t* what, const SStepReply& reply) const;
  // The outcome of a save: the success box, or a box with the reason.
  void ReportSave(const SStepReply& reply) const;
  void EnableSave(bool enabled) { EnableControl(kSave, enabled); }

  // The identification and jump dialogs for the page's node and step.
  void OpenIdentSettings();
  void OpenJumpSettings();

  std::wstring m_nodeId;
  StepData* m_step = nullptr;
  void* m_graphNode = nullptr;
  std::wstring m_flowId;
  const char* m_sourceName;
};

// Trims blanks, tabs and line breaks at both ends.
std::wstring TrimBlank(const std::wstring& text);
