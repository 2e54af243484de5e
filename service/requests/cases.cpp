// The case tree: GET_CASES, ADD_CASE, DELETE_CASE, UPDATE_CASE_NAME,
// UPDATE_CASE_POSITION and GET_PROJECT_BY_CASE_ID. Temporary cases for running one
// module are ordinary cases that come and go.
#include "service/db/database.h"
#include "service/protocol/json_text.h"
#include "service/protocol/request_table.h"
#include "service/requests/families.h"
#include "service/requests/tree_items.h"

namespace {

Json::Value GetProjectByCaseId(CRequestContext& ctx, const CRequestBody& body) {
  STreeItem item = LoadCase(ctx.db, body.Id("case_id"));
  Json::Value reply;
  reply["project_id"] = NumberText(item.project_id);
  return reply;
}

}  // namespace

void RegisterCaseRequests(CRequestTable& table) {
  table.Add("GET_CASES", EAccess::Read, GetTreeItemsRequest<kCaseTree>);
  table.Add("ADD_CASE", EAccess::Write, AddTreeItemRequest<kCaseTree>);
  table.Add("DELETE_CASE", EAccess::Write, DeleteTreeItemRequest<kCaseTree>);
  table.Add("UPDATE_CASE_NAME", EAccess::Write, RenameTreeItemRequest<kCaseTree>);
  table.Add("UPDATE_CASE_POSITION", EAccess::Write, MoveTreeItemRequest<kCaseTree>);
  table.Add("GET_PROJECT_BY_CASE_ID", EAccess::Read, GetProjectByCaseId);
}
