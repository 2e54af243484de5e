#pragma once
// CCheckParamsDlg: the expected value of a check step (CheckProperty) at a flow node, a
// constant or a data-table column, and full or partial matching (template 18105).
#include "client/ide/vantrel/stepparams/parampage.h"

class CCheckParamsDlg : public CParamPage {
 public:
  CCheckParamsDlg();
  BOOL OnInitDialog() override;
  BOOL LoadStep(const std::wstring& nodeId, StepData* step) override;
  void Save();

 private:
  void ShowStartState() override;
};
