// The module tree: GET_MODULES, ADD_MODULE, DELETE_MODULE, UPDATE_MODULE_NAME,
// UPDATE_MODULE_POSITION, and the lookups GET_MODULE_ID (a node's module) and
// GET_MODULE_NAME.
#include "service/db/database.h"
#include "service/protocol/json_text.h"
#include "service/protocol/request_table.h"
#include "service/requests/families.h"
#include "service/requests/tree_items.h"

namespace {

Json::Value GetModuleId(CRequestContext& ctx, const CRequestBody& body) {
  SNode node = LoadNode(ctx.db, body.Id("id"));
  Json::Value reply;
  reply["module_id"] = NumberText(node.module_id);
  return reply;
}

Json::Value GetModuleName(CRequestContext& ctx, const CRequestBody& body) {
  STreeItem module = LoadModule(ctx.db, body.Id("id"));
  Json::Value reply;
  reply["name"] = module.name;
  return reply;
}

}  // namespace

void RegisterModuleRequests(CRequestTable& table) {
  table.Add("GET_MODULES", EAccess::Read, GetTreeItemsRequest<kModuleTree>);
  table.Add("ADD_MODULE", EAccess::Write, AddTreeItemRequest<kModuleTree>);
  table.Add("DELETE_MODULE", EAccess::Write, DeleteTreeItemRequest<kModuleTree>);
  table.Add("UPDATE_MODULE_NAME", EAccess::Write, RenameTreeItemRequest<kModuleTree>);
  table.Add("UPDATE_MODULE_POSITION", EAccess::Write, MoveTreeItemRequest<kModuleTree>);
  table.Add("GET_MODULE_ID", EAccess::Read, GetModuleId);
  table.Add("GET_MODULE_NAME", EAccess::Read, GetModuleName);
}
