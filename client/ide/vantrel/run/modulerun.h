#pragma once
// The temporary case for running one module: the service plays cases, flows and nodes, never a
// module alone, so Run on an open action makes a case "temp_case" at the top of the project's
// case tree, with one flow "temp_flow" holding one node of the module, plays it and removes it.
#include <string>

#include "platform/base/types.h"

struct SModuleRunIds {
  std::wstring caseId, flowId, nodeId;
};

// Makes the case, the flow, the node and the node's parameters. TRUE only when all were
// made; otherwise what the earlier steps made is removed again and `ids` is left empty.
// A reply that is missing or cannot be read is a failure.
BOOL PrepareModuleRun(const std::wstring& projectId, const std::wstring& moduleId, SModuleRunIds* ids);

// Removes what PrepareModuleRun made: the node's parameters, the node, the flow, the case,
// each only when its id is set; every delete is tried. FALSE when one of them failed.
BOOL CleanupModuleRun(const SModuleRunIds& ids);
