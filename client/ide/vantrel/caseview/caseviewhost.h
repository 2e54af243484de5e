#pragma once
// What the case view needs of the rest of the IDE, set once by the main frame: the user id,
// the run hand-over, the module tree's locate and the node's step parameters. Tests set
// their own. Unset members do nothing (the run reports failure).
#include <functional>
#include <string>

class CCaseFlow;

struct SCaseViewHost {
  std::function<std::wstring()> userId;
  // CMainFrame::RunJson.
  std::function<bool(const std::wstring& request, int runFlag)> runJson;
  // Selects the module in the module tree (message 1275 to the module pane).
  std::function<void(const std::wstring& moduleId)> locateModule;
  // The step parameters of a node.
  std::function<void(const std::wstring& nodeId, const std::wstring& moduleId, const std::wstring& flowId,
                     CCaseFlow* pane)>
      openStepParams;
};

SCaseViewHost& CaseViewHost();
