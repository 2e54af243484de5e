#include "service/requests/tree_items.h"

#include "service/db/database.h"
#include "service/protocol/json_text.h"
#include "service/protocol/service_error.h"

const STreeKind kModuleTree{"modules", "module", kModuleType};
const STreeKind kCaseTree{"cases", "case", kCaseType};

namespace {

std::string Sql(const STreeKind& kind, const std::string& before, const std::string& after) {
  return before + kind.table + after;
}

Json::Value ItemJson(const STreeItem& item, bool with_desp) {
  Json::Value v(Json::objectValue);
  v["id"] = NumberText(item.id);
  v["name"] = item.name;
  if (with_desp) v["desp"] = item.desp;
  v["type"] = NumberText(item.type);
  v["parent_id"] = NumberText(item.parent_id.value_or(0));
  v["project_id"] = NumberText(item.project_id);
  v["position"] = PositionText(item.position);
  return v;
}

}  // namespace

STreeItem LoadTreeItem(CConnection& db, const STreeKind& kind, int64_t id) {
  return kind.leaf_type == kModuleType ? LoadModule(db, id) : LoadCase(db, id);
}

Json::Value ListTreeItems(CConnection& db, const STreeKind& kind, int64_t project_id, std::optional<int64_t> parent) {
  LoadProject(db, project_id);
  if (parent) {
    STreeItem folder = LoadTreeItem(db, kind, *parent);
    if (folder.project_id != project_id)
      throw CServiceError(SC_CONFLICT, std::string("the folder is not in this project's ") + kind.what + " tree");
  }
  bool with_desp = kind.leaf_type == kCaseType;
  std::string sql = std::string("SELECT id, project_id, parent_id, type, name, ") + (with_desp ? "desp" : "''") +
                    ", position FROM " + kind.table + " WHERE project_id = ? AND parent_id IS ? ORDER BY position, id";
  CStatement q(db, sql.c_str());
  q.Bind(project_id, parent);
  Json::Value list(Json::arrayValue);
  while (q.Next()) list.append(ItemJson(ReadTreeItem(q), with_desp));
  return list;
}

int64_t AddTreeItem(CConnection& db, const STreeKind& kind, int64_t project_id, std::optional<int64_t> parent, int type,
                    const std::string& name, double position) {
  if (type != kind.leaf_type && type != kFolderType)
    throw CServiceError(SC_BAD_REQUEST, "type " + std::to_string(type) + " is neither a " + kind.what + " (" +
                                            std::to_string(kind.leaf_type) + ") nor a folder (2)");
  LoadProject(db, project_id);
  if (parent) {
    STreeItem folder = LoadTreeItem(db, kind, *parent);
    if (folder.type != kFolderType)
      throw CServiceError(SC_CONFLICT, std::string("the parent is a ") + kind.what + ", not a folder");
    if (folder.project_id != project_id)
      throw CServiceError(SC_CONFLICT, "the parent folder belongs to another project");
  }
  std::string sql = Sql(kind, "INSERT INTO ", " (project_id, parent_id, type, name, position) VALUES (?, ?, ?, ?, ?)");
  CStatement(db, sql.c_str()).Bind(project_id, parent, type, name, position).Run();
  return db.LastInsertId();
}

void DeleteTreeItem(CConnection& db, const STreeKind& kind, int64_t id) {
  LoadTreeItem(db, kind, id);
  CStatement(db, Sql(kind, "DELETE FROM ", " WHERE id = ?").c_str()).Bind(id).Run();
}

void RenameTreeItem(CConnection& db, const STreeKind& kind, int64_t id, const std::string& name) {
  LoadTreeItem(db, kind, id);
  CStatement(db, Sql(kind, "UPDATE ", " SET name = ? WHERE id = ?").c_str()).Bind(name, id).Run();
}

void MoveTreeItem(CConnection& db, const STreeKind& kind, int64_t id, double position) {
  LoadTreeItem(db, kind, id);
  CStatement(db, Sql(kind, "UPDATE ", " SET position = ? WHERE id = ?").c_str()).Bind(position, id).Run();
}
