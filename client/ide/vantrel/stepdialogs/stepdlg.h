#pragma once
// CStepDlg: a step's object picture and the methods of the same kind it may switch to
// (template 1004); OK writes the chosen method into the record, Cancel leaves it.
#include "client/common/imagestatic/imagestatic.h"
#include "client/common/stepaction/stepdata.h"
#include "platform/ui/dialogwx.h"

class CStepDlg : public CDialog {
 public:
  static constexpr int kPicture = 1181, kMethods = 1012, kDescription = 1279;

  explicit CStepDlg(wxWindow* parent = nullptr);
  void SetStep(StepData* step) { m_step = step; }
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  void ShowDescription();

  StepData* m_step = nullptr;
  ImageStatic m_picture;
};
