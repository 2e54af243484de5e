#pragma once
// CWaitParamsDlg: how long a wait step (Sleep) waits at a flow node, a constant number of
// seconds or a data-table column (template 18109).
#include "client/ide/vantrel/stepparams/inputsourcepage.h"

class CWaitParamsDlg : public CInputSourcePage {
 public:
  CWaitParamsDlg() : CInputSourcePage(18109, "waitparamsdlg.cpp") {}
};
