#pragma once
// CNormalParamsDlg: the page of a step without values of its own at a node (template
// 18106); it offers the identification settings except for script steps.
#include "client/ide/vantrel/stepparams/parampage.h"

class CNormalParamsDlg : public CParamPage {
 public:
  static constexpr int kIdentGroup = 1277;

  CNormalParamsDlg() : CParamPage(18106, "normalparamsdlg.cpp") {}
  BOOL OnInitDialog() override;
  BOOL LoadStep(const std::wstring& nodeId, StepData* step) override;
  BOOL Load(const std::wstring& nodeId, StepData* step) { return LoadStep(nodeId, step); }
};
