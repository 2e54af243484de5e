#pragma once
// The case view's requests to the service, one function per request code. Each returns a
// SFlowReply: `ok` only for a reply that was read and carried code 0; otherwise `message`
// says why (the service's msg, or that no readable reply came). Callers report a failure
// once, as the command that sent it decides (a box or a log line).
#include <json/value.h>

#include <string>
#include <vector>

#include "client/ide/vantrel/caseview/flowrecords.h"

struct SFlowReply {
  bool ok = false;
  std::wstring message;
  Json::Value body;
};

// A reply as it came, not read yet: `answered` false when the service did not answer.
struct SFlowReplyText {
  bool answered = false;
  std::wstring text;
};

// Failure reporting: the message in a box, or in the log at ERROR with the request code.
void ShowFailure(const SFlowReply& reply);
void LogFailure(const char* code, const SFlowReply& reply);

// Flows of a case, ordered by position as a number (ties in reply order).
SFlowReply GetCaseFlows(const std::wstring& caseId, std::vector<TestFlowInfo>* flows);
// The new record's id in *id; a reply without one is a failure.
SFlowReply AddCaseFlow(const std::wstring& caseId, const std::wstring& name, int position, std::wstring* id);
SFlowReply AddFlowDataTable(const std::wstring& flowId, const KeyValueItem& item, int pos);
SFlowReply DeleteFlow(const std::wstring& flowId);
SFlowReply UpdateCaseFlowName(const std::wstring& flowId, const std::wstring& name);
SFlowReply UpdateCaseFlowPosition(const std::wstring& flowId, float position);
SFlowReply DeleteFlowData(const std::wstring& flowId);
SFlowReply DeleteFlowNodes(const std::wstring& flowId);

// Nodes in reply order; a missing pos_x/pos_y gives -1, a missing or unreadable color the default.
SFlowReply GetFlowNodes(const std::wstring& flowId, std::vector<FlowNodeInfo>* nodes);
SFlowReply AddFlowModule(const std::wstring& flowId, const std::wstring& moduleId, int x, int y, int color,
                         std::wstring* id);
SFlowReply AddNodeParams(const std::wstring& nodeId, const std::wstring& moduleId);
SFlowReply UpdateFlowModule(const std::wstring& nodeId, int x, int y, int color);
SFlowReply DeleteNodeParams(const std::wstring& nodeId);
SFlowReply DeleteNode(const std::wstring& nodeId);
SFlowReply GetNodeParents(const std::wstring& nodeId, std::wstring* flowId, std::wstring* caseId,
                          std::wstring* projectId);

SFlowReply GetFlowData(const std::wstring& flowId, std::vector<KeyValueItem>* table);
SFlowReply UpdateColumnName(const std::wstring& flowId, const std::wstring& oldName, const std::wstring& newName);
SFlowReply UpdateColumnValue(const std::wstring& flowId, const std::wstring& name, const std::wstring& value);
SFlowReply DeleteColumn(const std::wstring& flowId, const std::wstring& name);

// What a pane shows of its flow: the data table and the nodes, each with the reply that
// brought it (bodies dropped once read).
struct SFlowContents {
  SFlowReply tableReply;
  std::vector<KeyValueItem> table;
  SFlowReply nodesReply;
  std::vector<FlowNodeInfo> nodes;
};
// GET_FLOW_DATA, then GET_FLOW_NODES. Safe on any thread.
SFlowContents GetFlowContents(const std::wstring& flowId);
// The same in two steps: the replies' texts (safe on any thread), then what they say. A
// thread that fetches leaves the reading to another and sends the next request sooner.
struct SFlowContentsText {
  SFlowReplyText table;
  SFlowReplyText nodes;
};
SFlowContentsText FetchFlowContents(const std::wstring& flowId);
SFlowContents ReadFlowContents(const SFlowContentsText& texts);
