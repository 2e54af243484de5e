#pragma once
// CInputSourcePage: the pages that edit a step's input settings at a flow node (input and
// wait steps): a constant, trimmed, or a data-table column; a column source needs a column.
#include "client/ide/vantrel/stepparams/parampage.h"

class CInputSourcePage : public CParamPage {
 public:
  using CParamPage::CParamPage;
  BOOL OnInitDialog() override;
  BOOL LoadStep(const std::wstring& nodeId, StepData* step) override;
  virtual void Save();

 protected:
  void ShowStartState() override;
  // Shows a stored source the page knows; false for another type.
  virtual bool ShowConfig(const SInputConfig& config);
  // Saves a constant or column source; false when nothing was sent.
  bool SaveSource(int type);
};
