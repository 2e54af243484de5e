#pragma once
// COutputParamsDlg: the data-table column an Output step writes at a flow node (template
// 18104). The column list holds the names of the node's own flow's columns.
#include "client/ide/vantrel/stepparams/parampage.h"

class COutputParamsDlg : public CParamPage {
 public:
  COutputParamsDlg();
  BOOL OnInitDialog() override;
  // Fills the column list from the flow's data table.
  BOOL SetFlow(const std::wstring& flowId);
  BOOL LoadStep(const std::wstring& nodeId, StepData* step) override;
  void Save();
};
