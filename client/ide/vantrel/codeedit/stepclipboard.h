#pragma once
// StepClipboard: the IDE's own holder of the steps copied in an action view (not the
// desktop clipboard), shared by all action views. GUI thread only.
#include <string>
#include <vector>

#include "client/common/stepaction/stepdata.h"

class StepClipboard {
 public:
  // Created on first use; Release destroys it and a later GetInstance makes a new one.
  static StepClipboard* GetInstance();
  static StepClipboard* Instance() { return GetInstance(); }
  static void Release();

  void Clear() { m_steps.clear(); }
  bool IsEmpty() const { return m_steps.empty(); }
  int GetCount() const { return static_cast<int>(m_steps.size()); }
  void SetModuleId(const std::wstring& moduleId) { m_moduleId = moduleId; }
  std::wstring GetModuleId() const { return m_moduleId; }
  void AddStep(StepData step) { m_steps.push_back(std::move(step)); }
  void GetSteps(std::vector<StepData>& steps) const { steps = m_steps; }
  // Removes every held step with that id (exact, case-sensitive).
  void RemoveStep(const std::wstring& stepId);

 private:
  std::wstring m_moduleId;
  std::vector<StepData> m_steps;
};
