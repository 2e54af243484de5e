#pragma once
// CIdentConfigDlg: ties the text by which a step's object is found at a flow node to a
// column of a data table of the case (template 386); with the tie the object is found by its
// property set. The settings load once the window shows; OK saves and closes.
#include <wx/timer.h>

#include <string>

#include "client/common/imagestatic/imagestatic.h"
#include "client/common/stepaction/stepdata.h"
#include "platform/ui/dialogwx.h"

class CIdentConfigDlg : public CDialog {
 public:
  static constexpr int kPicture = 1181, kText = 1243, kCorrelate = 1244, kFlowLabel = 1246, kFlowList = 359,
                       kColumnLabel = 1247, kColumnList = 1238, kHint = 1276;

  explicit CIdentConfigDlg(wxWindow* parent = nullptr);
  // FALSE (nothing kept) for an empty node id.
  BOOL SetStep(const std::wstring& nodeId, StepData* step);
  BOOL OnInitDialog() override;
  void OnOK() override;
  // Reads the flows and the stored tie (the timer's work; tests call it directly).
  void LoadIdentConfig();

 private:
  void OnCorrelate();
  void FillColumnList(long long flow, long long select);

  std::wstring m_nodeId;
  StepData* m_step = nullptr;
  ImageStatic m_picture;
  wxTimer m_timer;
};
