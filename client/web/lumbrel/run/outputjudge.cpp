#include "client/web/lumbrel/run/outputjudge.h"

#include "platform/base/wide.h"

namespace {

constexpr const wchar_t* kObjectNotFound = L"-2147446536";
constexpr const wchar_t* kJumpRequested = L"-2147446507";

bool Contains(const std::wstring& text, const wchar_t* part) { return text.find(part) != std::wstring::npos; }

// The node id of "GotoNode:<id>:" (the first occurrence); false when there is none.
bool ReadJumpTarget(const std::wstring& output, int* node) {
  size_t at = output.find(L"GotoNode:");
  if (at == std::wstring::npos) return false;
  size_t i = at + 9;
  long long id = 0;
  size_t digits = 0;
  for (; i < output.size() && output[i] >= L'0' && output[i] <= L'9' && digits < 10; ++i, ++digits)
    id = id * 10 + (output[i] - L'0');
  if (digits == 0 || i >= output.size() || output[i] != L':' || id > 0x7FFFFFFF) return false;
  *node = int(id);
  return true;
}

}  // namespace

NodeVerdict JudgeNodeOutput(const std::wstring& output, const ChildEnd& end, bool stopped,
                            EErrorHandling errorHandling) {
  NodeVerdict v;
  if (stopped) {
    v.outcome = ENodeOutcome::NotJudged;
  } else if (Contains(output, kObjectNotFound)) {
    v.outcome = errorHandling == EErrorHandling::NextCase ? ENodeOutcome::NextCase : ENodeOutcome::EndRun;
    v.reason = "an object of the node was not found";
  } else if (Contains(output, kJumpRequested)) {
    v.outcome = ReadJumpTarget(output, &v.jumpNode) ? ENodeOutcome::Jump : ENodeOutcome::EndRun;
    if (v.outcome == ENodeOutcome::EndRun) v.reason = "the node asked for a jump without a node to go to";
  } else if (Contains(output, L"_ctypes.COMError")) {
    v.reason = WideToUtf8(output);
  } else if (!end.started) {
    v.reason = "the interpreter did not start: " + WideToUtf8(output);
  } else if (end.exited && end.code == 0) {
    v.outcome = ENodeOutcome::Next;
  } else {
    v.reason = (end.exited ? "the interpreter ended with status " + std::to_string(end.code)
                           : "the interpreter was ended by signal " + std::to_string(end.signal)) +
               (output.empty() ? std::string() : ": " + WideToUtf8(output));
  }
  return v;
}
