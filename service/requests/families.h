#pragma once
// One Register function per family of request codes (one file each).
class CRequestTable;

void RegisterModuleRequests(CRequestTable& table);       // modules.cpp: the module tree
void RegisterCaseRequests(CRequestTable& table);         // cases.cpp: the case tree
void RegisterFlowRequests(CRequestTable& table);         // flows.cpp: test flows and their nodes
void RegisterStepRequests(CRequestTable& table);         // steps.cpp: the steps of a module
void RegisterStepSettingRequests(CRequestTable& table);  // step_settings.cpp: settings of a step at a node
void RegisterDataTableRequests(CRequestTable& table);    // data_tables.cpp: flow data tables and run-time values
void RegisterRandomRuleRequests(CRequestTable& table);   // random_rules.cpp: random-value rules
void RegisterRunRequests(CRequestTable& table);          // runs.cpp: run configuration, step results, reports list
