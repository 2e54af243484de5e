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

  static constexpr int kFullMatch = 1092;
  static constexpr int kPartialMatch = 1093;

 private:
  void ShowStartState();
  std::wstring m_closeProperty;
};
