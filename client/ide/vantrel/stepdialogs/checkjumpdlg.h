#pragma once
// CCheckJumpDlg: where the run goes on after a check step of a flow node succeeds and after
// it fails: a node of one of the case's flows, or nowhere (template 393). The settings load
// once the window shows; OK saves both and closes, Cancel leaves them.
#include <wx/timer.h>

#include <string>

#include "client/common/imagestatic/imagestatic.h"
#include "client/common/stepaction/stepdata.h"
#include "platform/ui/dialogwx.h"

class CCheckJumpDlg : public CDialog {
 public:
  static constexpr int kPicture = 1181;
  static constexpr int kSuccessBox = 1255, kSuccessFlow = 359, kSuccessNode = 1257;
  static constexpr int kFailedBox = 1256, kFailedFlow = 360, kFailedNode = 1239;

  explicit CCheckJumpDlg(wxWindow* parent = nullptr);
  BOOL SetStep(const std::wstring& nodeId, StepData* step);
  BOOL OnInitDialog() override;
  void OnOK() override;
  // Reads the flows and both jumps (the timer's work; tests call it directly).
  void LoadJumps();

 private:
  struct SSide {
    bool success;
    int box, flow, node;
  };
  static const SSide kSides[2];
  void LoadSide(const SSide& side, const std::wstring& jump);
  void OnCheck(const SSide& side);
  void OnSelchangeFlow(const SSide& side);
  long long JumpValue(const SSide& side) const;

  std::wstring m_nodeId;
  StepData* m_step = nullptr;
  ImageStatic m_picture;
  wxTimer m_timer;
};
