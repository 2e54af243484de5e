#include "service/requests/records.h"

#include "service/db/database.h"
#include "service/protocol/service_error.h"

STreeItem ReadTreeItem(const CStatement& q) {
  STreeItem item;
  item.id = q.Int(0);
  item.project_id = q.Int(1);
  if (!q.IsNull(2)) item.parent_id = q.Int(2);
  item.type = static_cast<int>(q.Int(3));
  item.name = q.Text(4);
  item.desp = q.Text(5);
  item.position = q.Real(6);
  return item;
}

namespace {

SDataItem ReadDataItem(CStatement& q) { return SDataItem{q.Int(0), q.Int(1), q.Text(2), q.Text(3)}; }

}  // namespace

const char* const kStepColumns =
    "id, module_id, position, object_type, name, class, text, method_en, method_zh, params, bg_image, image, "
    "object, xml";

SStep ReadStep(const CStatement& q) {
  SStep s;
  s.id = q.Int(0);
  s.module_id = q.Int(1);
  s.position = q.Int(2);
  s.object_type = q.Int(3);
  s.name = q.Text(4);
  s.cls = q.Text(5);
  s.text = q.Text(6);
  s.method_en = q.Text(7);
  s.method_zh = q.Text(8);
  s.params = q.Text(9);
  s.bg_image = q.Text(10);
  s.image = q.Text(11);
  s.object = q.Text(12);
  s.xml = q.Text(13);
  return s;
}

SProject LoadProject(CConnection& db, int64_t id) {
  CStatement q(db, "SELECT id, name FROM projects WHERE id = ?");
  if (!q.Bind(id).Next()) ThrowNotFound("project", id);
  return SProject{q.Int(0), q.Text(1)};
}

STreeItem LoadModule(CConnection& db, int64_t id) {
  CStatement q(db, "SELECT id, project_id, parent_id, type, name, '', position FROM modules WHERE id = ?");
  if (!q.Bind(id).Next()) ThrowNotFound("module", id);
  return ReadTreeItem(q);
}

STreeItem LoadCase(CConnection& db, int64_t id) {
  CStatement q(db, "SELECT id, project_id, parent_id, type, name, desp, position FROM cases WHERE id = ?");
  if (!q.Bind(id).Next()) ThrowNotFound("case", id);
  return ReadTreeItem(q);
}

SFlow LoadFlow(CConnection& db, int64_t id) {
  CStatement q(db,
               "SELECT f.id, f.case_id, c.project_id, f.name, f.desp, f.position FROM flows f "
               "JOIN cases c ON c.id = f.case_id WHERE f.id = ?");
  if (!q.Bind(id).Next()) ThrowNotFound("flow", id);
  return SFlow{q.Int(0), q.Int(1), q.Int(2), q.Text(3), q.Text(4), q.Real(5)};
}

SNode LoadNode(CConnection& db, int64_t id) {
  CStatement q(db, "SELECT id, flow_id, module_id, pos_x, pos_y, color FROM nodes WHERE id = ?");
  if (!q.Bind(id).Next()) ThrowNotFound("node", id);
  return SNode{q.Int(0), q.Int(1), q.Int(2), q.Int(3), q.Int(4), q.Int(5)};
}

SStep LoadStep(CConnection& db, int64_t id) {
  static const std::string sql = std::string("SELECT ") + kStepColumns + " FROM steps WHERE id = ?";
  CStatement q(db, sql.c_str());
  if (!q.Bind(id).Next()) ThrowNotFound("step", id);
  return ReadStep(q);
}

SDataItem LoadDataItem(CConnection& db, int64_t id) {
  std::optional<SDataItem> item = FindDataItem(db, id);
  if (!item) ThrowNotFound("data table item", id);
  return *item;
}

std::optional<SDataItem> FindDataItem(CConnection& db, int64_t id) {
  CStatement q(db, "SELECT id, flow_id, key, value FROM flow_data WHERE id = ?");
  if (!q.Bind(id).Next()) return std::nullopt;
  return ReadDataItem(q);
}

std::optional<SDataItem> FindDataItemByKey(CConnection& db, int64_t flow_id, const std::string& key) {
  CStatement q(db, "SELECT id, flow_id, key, value FROM flow_data WHERE flow_id = ? AND key = ?");
  if (!q.Bind(flow_id, key).Next()) return std::nullopt;
  return ReadDataItem(q);
}

bool RandomRuleExists(CConnection& db, int64_t id) {
  CStatement q(db, "SELECT 1 FROM random_rules WHERE id = ?");
  return q.Bind(id).Next();
}
