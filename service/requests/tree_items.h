#pragma once
// The two project trees, modules and cases, behave alike: items of a project are
// either leaves or folders, ordered by a float position among their siblings, and
// deleting a folder deletes everything below it.
#include <json/value.h>

#include <cstdint>
#include <optional>
#include <string>

#include "service/protocol/json_text.h"
#include "service/protocol/request_table.h"
#include "service/requests/records.h"

class CConnection;

struct STreeKind {
  const char* table;  // a fixed table name, never outside text
  const char* what;   // "module" or "case", for messages
  int leaf_type;      // kModuleType or kCaseType
};

extern const STreeKind kModuleTree;
extern const STreeKind kCaseTree;

STreeItem LoadTreeItem(CConnection& db, const STreeKind& kind, int64_t id);
// The children of a folder (or of the top level) in position order.
Json::Value ListTreeItems(CConnection& db, const STreeKind& kind, int64_t project_id, std::optional<int64_t> parent);
int64_t AddTreeItem(CConnection& db, const STreeKind& kind, int64_t project_id, std::optional<int64_t> parent, int type,
                    const std::string& name, double position);
void DeleteTreeItem(CConnection& db, const STreeKind& kind, int64_t id);
void RenameTreeItem(CConnection& db, const STreeKind& kind, int64_t id, const std::string& name);
void MoveTreeItem(CConnection& db, const STreeKind& kind, int64_t id, double position);

// The five requests of a tree, one handler each for either kind.
template <const STreeKind& kind>
Json::Value GetTreeItemsRequest(CRequestContext& ctx, const CRequestBody& body) {
  return ListTreeItems(ctx.db, kind, body.Id("project_id"), body.ParentId("parent_id"));
}

template <const STreeKind& kind>
Json::Value AddTreeItemRequest(CRequestContext& ctx, const CRequestBody& body) {
  int64_t id = AddTreeItem(ctx.db, kind, body.Id("project_id"), body.ParentId("parent_id"), body.Int32("type"),
                           body.Name("name"), body.Real("position"));
  Json::Value reply;
  reply["id"] = NumberText(id);
  return reply;
}

template <const STreeKind& kind>
Json::Value DeleteTreeItemRequest(CRequestContext& ctx, const CRequestBody& body) {
  DeleteTreeItem(ctx.db, kind, body.Id("id"));
  return EmptyReplyBody();
}

template <const STreeKind& kind>
Json::Value RenameTreeItemRequest(CRequestContext& ctx, const CRequestBody& body) {
  RenameTreeItem(ctx.db, kind, body.Id("id"), body.Name("name"));
  return EmptyReplyBody();
}

template <const STreeKind& kind>
Json::Value MoveTreeItemRequest(CRequestContext& ctx, const CRequestBody& body) {
  MoveTreeItem(ctx.db, kind, body.Id("id"), body.Real("position"));
  return EmptyReplyBody();
}
