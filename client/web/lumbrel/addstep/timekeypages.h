#pragma once
// The pages of the add-operation dialog whose step needs no element: the wait (template
// 1008, "Sleep(seconds)") and the keyboard key (1025, "Key(mode|value)"), each with a marker
// object of its own picture.
#include <string>
#include <vector>

#include "client/web/lumbrel/addstep/keyconfig.h"
#include "platform/ui/dialogwx.h"

class COperationTime : public CChildDialog {
 public:
  COperationTime();
  BOOL OnInitDialog() override;
  void OnOk();
};

class COperationKeyPage : public CChildDialog {
 public:
  COperationKeyPage();
  // Reads Key.xml and chooses "Common Characters", so a step always has a mode.
  BOOL OnInitDialog() override;
  void OnOk();
  const std::vector<SpecialKey>& Keys() const { return m_keys; }

 private:
  void OnModeChanged();
  std::vector<SpecialKey> m_keys;
};
