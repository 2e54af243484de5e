#include "client/ide/vantrel/codeedit/stepclipboard.h"

#include <algorithm>
#include <memory>

namespace {
std::unique_ptr<StepClipboard> g_clipboard;
}  // namespace

StepClipboard* StepClipboard::GetInstance() {
  if (!g_clipboard) g_clipboard = std::make_unique<StepClipboard>();
  return g_clipboard.get();
}

void StepClipboard::Release() { g_clipboard.reset(); }

void StepClipboard::RemoveStep(const std::wstring& stepId) {
  m_steps.erase(std::remove_if(m_steps.begin(), m_steps.end(), [&](const StepData& s) { return s.stepId == stepId; }),
                m_steps.end());
}
