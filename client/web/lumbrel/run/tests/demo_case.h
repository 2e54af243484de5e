#pragma once
// The demo project's case as the local service seeds it, for the run tests.
#include <json/value.h>

#include <string>
#include <vector>

#include "client/common/interfmanager/serverjson.h"

// The body of a request that must succeed.
Json::Value AskService(const char* code, const CJsonObjectText& body);

struct SDemoCase {
  std::string caseId, flowId;
  std::vector<std::wstring> nodes;  // in flow order
};
// The first case of project 1 and its first flow.
SDemoCase FindDemoCase();
