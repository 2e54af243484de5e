#pragma once
// CClsoeParamsDlg: the expected value of a close step at a flow node, a constant or a
// data-table column, and full or partial matching (template 408). The property the run
// compares is kept as read and written back unchanged.
#include "client/ide/vantrel/stepparams/parampage.h"

class CClsoeParamsDlg : public CParamPage {
 public:
  CClsoeParamsDlg();
  BOOL OnInitDialog() override;
  BOOL LoadStep(const std::wstring& nodeId, StepData* step) override;
  void Save();

 private:
  void ShowStartState() override;
  std::wstring m_closeProperty;
};
