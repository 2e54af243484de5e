#pragma once
// Stored records as the request families read them. Each Load function refuses the
// request (SC_NOT_FOUND) when the id names no record.
#include <cstdint>
#include <optional>
#include <string>

class CConnection;

struct SProject {
  int64_t id = 0;
  std::string name;
};

// A module tree item (type 0 module, 2 folder) or a case tree item (type 1 case, 2 folder).
struct STreeItem {
  int64_t id = 0;
  int64_t project_id = 0;
  std::optional<int64_t> parent_id;  // none at the top level
  int type = 0;
  std::string name;
  std::string desp;
  double position = 0;
};

struct SFlow {
  int64_t id = 0;
  int64_t case_id = 0;
  int64_t project_id = 0;
  std::string name;
  std::string desp;
  double position = 0;
};

struct SNode {
  int64_t id = 0;
  int64_t flow_id = 0;
  int64_t module_id = 0;
  int64_t pos_x = 0;
  int64_t pos_y = 0;
  int64_t color = 0;
};

struct SStep {
  int64_t id = 0;
  int64_t module_id = 0;
  int64_t position = 0;
  int64_t object_type = 0;
  std::string name, cls, text, method_en, method_zh, params, bg_image, image, object, xml;
};

struct SDataItem {
  int64_t id = 0;
  int64_t flow_id = 0;
  std::string key;
  std::string value;
};

enum { kModuleType = 0, kCaseType = 1, kFolderType = 2 };

// Where a step setting takes its value from (input_type, check_type, close_type):
// a data-table item or a random-value rule; other kinds carry the value in the script.
enum { kSourceDataTable = 1, kSourceRandomRule = 3 };

SProject LoadProject(CConnection& db, int64_t id);
STreeItem LoadModule(CConnection& db, int64_t id);
STreeItem LoadCase(CConnection& db, int64_t id);
SFlow LoadFlow(CConnection& db, int64_t id);
SNode LoadNode(CConnection& db, int64_t id);
SStep LoadStep(CConnection& db, int64_t id);
SDataItem LoadDataItem(CConnection& db, int64_t id);
std::optional<SDataItem> FindDataItem(CConnection& db, int64_t id);
std::optional<SDataItem> FindDataItemByKey(CConnection& db, int64_t flow_id, const std::string& key);
bool RandomRuleExists(CConnection& db, int64_t id);

// A tree item from a row of id, project_id, parent_id, type, name, desp, position.
class CStatement;
STreeItem ReadTreeItem(const CStatement& row);

// The column list of SStep in the order ReadStep expects, for SELECTs of steps.
extern const char* const kStepColumns;
SStep ReadStep(const CStatement& row);
