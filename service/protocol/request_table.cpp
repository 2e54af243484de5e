#include "service/protocol/request_table.h"

#include <stdexcept>

#include "service/requests/families.h"

const char* const kSuccessReplyHead = "{\"head\":{\"code\":0,\"msg\":\"success\"},\"body\":";

void CRequestTable::Add(const std::string& code, EAccess access, RequestHandler handler) {
  if (!entries_.emplace(code, SRequestEntry{handler, access}).second)
    throw std::logic_error("request code registered twice: " + code);
}

const SRequestEntry* CRequestTable::Find(const std::string& code) const {
  auto it = entries_.find(code);
  return it == entries_.end() ? nullptr : &it->second;
}

std::vector<std::string> CRequestTable::Codes() const {
  std::vector<std::string> codes;
  for (const auto& entry : entries_) codes.push_back(entry.first);
  return codes;
}

const CRequestTable& ServiceRequestTable() {
  static const CRequestTable table = [] {
    CRequestTable t;
    RegisterModuleRequests(t);
    RegisterCaseRequests(t);
    RegisterFlowRequests(t);
    RegisterStepRequests(t);
    RegisterStepSettingRequests(t);
    RegisterDataTableRequests(t);
    RegisterRandomRuleRequests(t);
    RegisterRunRequests(t);
    return t;
  }();
  return table;
}
