#pragma once
// CExistParamsDlg: an existence check (CheckExist) has no values of its own at a node; the
// page opens its identification and jump settings (template 394).
#include "client/ide/vantrel/stepparams/parampage.h"

class CExistParamsDlg : public CParamPage {
 public:
  CExistParamsDlg() : CParamPage(394, "existparamsdlg.cpp") {}
  BOOL OnInitDialog() override {
    CParamPage::OnInitDialog();
    OnCommand(kIdentSettings, [this] { OpenIdentSettings(); });
    OnCommand(kJumpSettings, [this] { OpenJumpSettings(); });
    return TRUE;
  }
  BOOL SetStep(const std::wstring& nodeId, StepData* step) {
    m_nodeId = nodeId;
    m_step = step;
    return TRUE;
  }
  BOOL LoadStep(const std::wstring& nodeId, StepData* step) override { return SetStep(nodeId, step); }
};
