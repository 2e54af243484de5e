#pragma once
// What the run does after a node's interpreter ended, read from its output and its end.
#include <string>

#include "client/common/config/errorhandling.h"
#include "client/web/lumbrel/run/redirector.h"

enum class ENodeOutcome {
  Next,       // the node ended normally
  NextCase,   // an object was not found and the error handling goes on with the next case
  Jump,       // a check asked for another node
  EndRun,     // the run cannot go on: the reason says why
  NotJudged,  // the user stopped the interpreter
};

struct NodeVerdict {
  ENodeOutcome outcome = ENodeOutcome::EndRun;
  int jumpNode = 0;
  std::string reason;
};

// The markers come first: object not found (-2147446536), a jump (-2147446507, "GotoNode:<id>:"),
// any other COM error; without one, only an exit status of 0 is a normal end.
NodeVerdict JudgeNodeOutput(const std::wstring& output, const ChildEnd& end, bool stopped,
                            EErrorHandling errorHandling);
