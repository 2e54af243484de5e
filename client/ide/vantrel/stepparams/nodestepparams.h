#pragma once
// The one way into the step settings of a flow node: the case view calls it when a node is
// double-clicked. Modal; every change is saved by the dialog's pages themselves.
#include <string>

class wxWindow;

// `graphNode`: the flow pane that holds the node, handed to the pages (they keep it unread).
void ShowNodeStepParams(wxWindow* parent, const std::wstring& nodeId, const std::wstring& moduleId,
                        const std::wstring& flowId, void* graphNode);
