#include "client/web/lumbrel/run/outputjudge.h"

#include <gtest/gtest.h>

namespace {

TEST(OutputJudge, MarkersFirstThenOnlyAZeroExitGoesOn) {
  const ChildEnd ok{true, true, 0, 0}, failed{true, true, 1, 0}, killed{true, false, 0, 9}, none{};
  const EErrorHandling kSkip = EErrorHandling::SkipStep, kNextCase = EErrorHandling::NextCase;
  struct {
    const wchar_t* output;
    ChildEnd end;
    bool stopped;
    EErrorHandling errorHandling;
    ENodeOutcome outcome;
    int jump;
  } cases[] = {
      {L"", ok, false, kSkip, ENodeOutcome::Next, 0},
      {L"log line\n", ok, false, kSkip, ENodeOutcome::Next, 0},
      {L"", failed, false, kSkip, ENodeOutcome::EndRun, 0},
      {L"WebSocket Connection\nTraceback", failed, false, kSkip, ENodeOutcome::EndRun, 0},
      {L"", killed, false, kSkip, ENodeOutcome::EndRun, 0},
      {L"", killed, true, kSkip, ENodeOutcome::NotJudged, 0},
      {L"", none, false, kSkip, ENodeOutcome::EndRun, 0},
      {L"_ctypes.COMError: (-2147446536, None, ('ObjectNotFound',", failed, false, kNextCase, ENodeOutcome::NextCase,
       0},
      {L"_ctypes.COMError: (-2147446536, None, ('ObjectNotFound',", failed, false, kSkip, ENodeOutcome::EndRun, 0},
      {L"(-2147446536 ... -2147446507 GotoNode:7:", failed, false, kNextCase, ENodeOutcome::NextCase, 0},
      {L"COMError: (-2147446507, None, ('GotoNode:42:', 'Error'", failed, false, kSkip, ENodeOutcome::Jump, 42},
      {L"COMError: (-2147446507, None, ('GotoNode::', 'Error'", failed, false, kSkip, ENodeOutcome::EndRun, 0},
      {L"COMError: (-2147446507, None, ('GotoNode:4x:'", failed, false, kSkip, ENodeOutcome::EndRun, 0},
      {L"COMError: (-2147446507, None, ('GotoNode:99999999999:'", failed, false, kSkip, ENodeOutcome::EndRun, 0},
      {L"_ctypes.COMError: (-2147024809, None, ('bad', 'x', None, 0, None))", ok, false, kSkip, ENodeOutcome::EndRun,
       0},
  };
  for (const auto& c : cases) {
    NodeVerdict v = JudgeNodeOutput(c.output, c.end, c.stopped, c.errorHandling);
    EXPECT_EQ(int(c.outcome), int(v.outcome)) << testing::PrintToString(std::wstring(c.output));
    if (c.outcome == ENodeOutcome::Jump) EXPECT_EQ(c.jump, v.jumpNode);
    if (c.outcome == ENodeOutcome::EndRun) EXPECT_FALSE(v.reason.empty());
  }
}

}  // namespace
