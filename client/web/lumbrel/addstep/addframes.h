#pragma once
// The two add dialogs: operations (template 1013: click, input, output, wait, key, page
// close, move mouse) and checkpoints (1014: existence, property).
#include "client/web/lumbrel/addstep/stepframe.h"

#define IDD_ADD_OPERATION 1013
#define IDD_ADD_CHECKPOINT 1014

class CAddOperationFrame : public CStepFrame {
 public:
  explicit CAddOperationFrame(wxWindow* owner = nullptr);
  BOOL OnInitDialog() override;
};

class CAddCheckFrameDlg : public CStepFrame {
 public:
  explicit CAddCheckFrameDlg(wxWindow* owner = nullptr);
};
