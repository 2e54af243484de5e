// The case tree: GET_CASES, ADD_CASE, DELETE_CASE, UPDATE_CASE_NAME,
// UPDATE_CASE_POSITION and GET_PROJECT_BY_CASE_ID. Temporary cases for running one
// module are ordinary cases that come and go.
#include "service/db/database.h"
#include "service/protocol/json_text.h"
#include "service/protocol/request_table.h"
#include "service/requests/families.h"
#include "service/requests/tree_items.h"

namespace {

Json::Value GetCases(CRequestContext& ctx, const CRequestBody& body) {
  return ListTreeItems(ctx.db, kCaseTree, body.Id("project_id"), body.ParentId("parent_id"));
}

Json::Value AddCase(CRequestContext& ctx, const CRequestBody& body) {
  int64_t id = AddTreeItem(ctx.db, kCaseTree, body.Id("project_id"), body.ParentId("parent_id"),
                           static_cast<int>(body.Int("type")), body.Name("name"), body.Real("position"));
  Json::Value reply;
  reply["id"] = NumberText(id);
  return reply;
}

Json::Value DeleteCase(CRequestContext& ctx, const CRequestBody& body) {
  DeleteTreeItem(ctx.db, kCaseTree, body.Id("id"));
  return Json::Value(Json::objectValue);
}

Json::Value UpdateCaseName(CRequestContext& ctx, const CRequestBody& body) {
  RenameTreeItem(ctx.db, kCaseTree, body.Id("id"), body.Name("name"));
  return Json::Value(Json::objectValue);
}

Json::Value UpdateCasePosition(CRequestContext& ctx, const CRequestBody& body) {
  MoveTreeItem(ctx.db, kCaseTree, body.Id("id"), body.Real("position"));
  return Json::Value(Json::objectValue);
}

Json::Value GetProjectByCaseId(CRequestContext& ctx, const CRequestBody& body) {
  STreeItem item = LoadCase(ctx.db, body.Id("case_id"));
  Json::Value reply;
  reply["project_id"] = NumberText(item.project_id);
  return reply;
}

}  // namespace

void RegisterCaseRequests(CRequestTable& table) {
  table.Add("GET_CASES", EAccess::Read, GetCases);
  table.Add("ADD_CASE", EAccess::Write, AddCase);
  table.Add("DELETE_CASE", EAccess::Write, DeleteCase);
  table.Add("UPDATE_CASE_NAME", EAccess::Write, UpdateCaseName);
  table.Add("UPDATE_CASE_POSITION", EAccess::Write, UpdateCasePosition);
  table.Add("GET_PROJECT_BY_CASE_ID", EAccess::Read, GetProjectByCaseId);
}
