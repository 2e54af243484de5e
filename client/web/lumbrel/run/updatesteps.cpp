// The parameters each step passes to its method in one node, from the node's step settings.
// Every configured text reaches the script as a string literal that evaluates to exactly that
// text, so no value can change what the script does.
#include <string>

#include "client/common/log/log.h"
#include "client/common/text/pythonliteral.h"
#include "client/common/text/textutil.h"
#include "client/web/lumbrel/run/runthread.h"
#include "platform/base/wide.h"

namespace {

bool IsOneOf(const std::wstring& method, std::initializer_list<const wchar_t*> names) {
  for (const wchar_t* name : names)
    if (EqualsIgnoringCase(method, name)) return true;
  return false;
}

std::wstring JoinParams(std::initializer_list<std::wstring> pieces) {
  std::wstring out;
  for (const std::wstring& piece : pieces) out += (&piece == pieces.begin() ? L"" : L",") + piece;
  return out;
}

std::wstring Number(int n) { return std::to_wstring(n); }

}  // namespace

BOOL CRunThread::UpdateSteps(const std::wstring& nodeId, std::vector<StepData>& steps) {
  VL_LOG_ENTER();
  for (StepData& step : steps) {
    const std::wstring& method = step.methodName;
    if (IsOneOf(method, {L"Set", L"KeyInput", L"Select", L"Open", L"Sleep"})) {
      std::wstring value;
      int type = 0, source = 0;  // unset settings read as 0
      if (!GetNodeStepInputParams(nodeId, step.stepId, value, type, source)) return FALSE;
      if (type == 0)
        step.params = PythonStringLiteral(value);
      else if (type == 1 || type == 3)
        step.params = JoinParams({Number(type), Number(source)});
      else
        step.params = PythonRecordedParams(step.params);
    } else if (IsOneOf(method, {L"Output"})) {
      std::wstring property;
      int type = 0, target = 0;
      if (!GetNodeStepOutputParams(nodeId, step.stepId, property, type, target)) return FALSE;
      step.params = JoinParams({PythonStringLiteral(property), Number(type), Number(target)});
    } else if (IsOneOf(method, {L"CheckProperty"})) {
      std::wstring property, constant;
      int matching = 0, type = 0, target = 0;
      if (!GetNodeStepCheckParams(nodeId, step.stepId, property, constant, matching, type, target)) return FALSE;
      step.params = JoinParams({PythonStringLiteral(property), Number(type), PythonStringLiteral(constant),
                                Number(target), Number(matching)});
    } else if (IsOneOf(method, {L"Close"})) {
      std::wstring property, constant;
      int matching = 0, type = 0, source = 0;
      if (!GetNodeStepCloseParams(nodeId, step.stepId, property, constant, matching, type, source)) return FALSE;
      step.params = JoinParams({PythonStringLiteral(property), Number(type), PythonStringLiteral(constant),
                                Number(source), Number(matching)});
    } else if (IsOneOf(method, {L"Key"})) {
      size_t bar = step.params.find(L'|');
      std::wstring first = bar == std::wstring::npos ? L"" : step.params.substr(0, bar);
      std::wstring second = bar == std::wstring::npos ? step.params : step.params.substr(bar + 1);
      step.params = JoinParams({PythonStringLiteral(first), PythonStringLiteral(second)});
    } else {
      step.params = PythonRecordedParams(step.params);
    }
  }
  return TRUE;
}
