// The parameters each step passes to its method in one node, from the node's step settings.
// Every configured text reaches the script as a string literal that evaluates to exactly that
// text, so no value can change what the script does.
#include <string>

#include "client/common/log/log.h"
#include "client/common/stepaction/stepactiontable.h"
#include "client/common/text/pythonliteral.h"
#include "client/web/lumbrel/run/runthread.h"
#include "platform/base/wide.h"

namespace {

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
    switch (StepParamsOf(step.methodName)) {
      case EStepParams::kInput:
      case EStepParams::kWait: {
        std::wstring value;
        int type = 0, source = 0;  // unset settings read as 0
        if (!GetNodeStepInputParams(nodeId, step.stepId, value, type, source)) return FALSE;
        if (type == kSourceConstant)
          step.params = PythonStringLiteral(value);
        else if (type == kSourceDataTable || type == kSourceRandom)
          step.params = JoinParams({Number(type), Number(source)});
        else
          step.params = PythonRecordedParams(step.params);
        break;
      }
      case EStepParams::kOutput: {
        std::wstring property;
        int type = 0, target = 0;
        if (!GetNodeStepOutputParams(nodeId, step.stepId, property, type, target)) return FALSE;
        step.params = JoinParams({PythonStringLiteral(property), Number(type), Number(target)});
        break;
      }
      case EStepParams::kCheck: {
        std::wstring property, constant;
        int matching = 0, type = 0, target = 0;
        if (!GetNodeStepCheckParams(nodeId, step.stepId, property, constant, matching, type, target)) return FALSE;
        step.params = JoinParams({PythonStringLiteral(property), Number(type), PythonStringLiteral(constant),
                                  Number(target), Number(matching)});
        break;
      }
      case EStepParams::kClose: {
        std::wstring property, constant;
        int matching = 0, type = 0, source = 0;
        if (!GetNodeStepCloseParams(nodeId, step.stepId, property, constant, matching, type, source)) return FALSE;
        step.params = JoinParams({PythonStringLiteral(property), Number(type), PythonStringLiteral(constant),
                                  Number(source), Number(matching)});
        break;
      }
      case EStepParams::kKey: {
        size_t bar = step.params.find(L'|');
        std::wstring first = bar == std::wstring::npos ? L"" : step.params.substr(0, bar);
        std::wstring second = bar == std::wstring::npos ? step.params : step.params.substr(bar + 1);
        step.params = JoinParams({PythonStringLiteral(first), PythonStringLiteral(second)});
        break;
      }
      case EStepParams::kExist:
      case EStepParams::kRecorded: step.params = PythonRecordedParams(step.params); break;
    }
  }
  return TRUE;
}
