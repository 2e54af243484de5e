// The module tree: GET_MODULES, ADD_MODULE, DELETE_MODULE, UPDATE_MODULE_NAME,
// UPDATE_MODULE_POSITION, and the lookups GET_MODULE_ID (a node's module) and
// GET_MODULE_NAME.
#include "service/db/database.h"
#include "service/protocol/json_text.h"
#include "service/protocol/request_table.h"
#include "service/requests/families.h"
#include "service/requests/tree_items.h"

namespace {

Json::Value GetModules(CRequestContext& ctx, const CRequestBody& body) {
  return ListTreeItems(ctx.db, kModuleTree, body.Id("project_id"), body.ParentId("parent_id"));
}

Json::Value AddModule(CRequestContext& ctx, const CRequestBody& body) {
  int64_t id = AddTreeItem(ctx.db, kModuleTree, body.Id("project_id"), body.ParentId("parent_id"),
                           static_cast<int>(body.Int("type")), body.Name("name"), body.Real("position"));
  Json::Value reply;
  reply["id"] = NumberText(id);
  return reply;
}

Json::Value DeleteModule(CRequestContext& ctx, const CRequestBody& body) {
  DeleteTreeItem(ctx.db, kModuleTree, body.Id("id"));
  return Json::Value(Json::objectValue);
}

Json::Value UpdateModuleName(CRequestContext& ctx, const CRequestBody& body) {
  RenameTreeItem(ctx.db, kModuleTree, body.Id("id"), body.Name("name"));
  return Json::Value(Json::objectValue);
}

Json::Value UpdateModulePosition(CRequestContext& ctx, const CRequestBody& body) {
  MoveTreeItem(ctx.db, kModuleTree, body.Id("id"), body.Real("position"));
  return Json::Value(Json::objectValue);
}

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
  table.Add("GET_MODULES", EAccess::Read, GetModules);
  table.Add("ADD_MODULE", EAccess::Write, AddModule);
  table.Add("DELETE_MODULE", EAccess::Write, DeleteModule);
  table.Add("UPDATE_MODULE_NAME", EAccess::Write, UpdateModuleName);
  table.Add("UPDATE_MODULE_POSITION", EAccess::Write, UpdateModulePosition);
  table.Add("GET_MODULE_ID", EAccess::Read, GetModuleId);
  table.Add("GET_MODULE_NAME", EAccess::Read, GetModuleName);
}
