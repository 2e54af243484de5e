#pragma once
// The two project trees, modules and cases, behave alike: items of a project are
// either leaves or folders, ordered by a float position among their siblings, and
// deleting a folder deletes everything below it.
#include <json/value.h>

#include <cstdint>
#include <optional>
#include <string>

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
int64_t AddTreeItem(CConnection& db, const STreeKind& kind, int64_t project_id, std::optional<int64_t> parent,
                    int type, const std::string& name, double position);
void DeleteTreeItem(CConnection& db, const STreeKind& kind, int64_t id);
void RenameTreeItem(CConnection& db, const STreeKind& kind, int64_t id, const std::string& name);
void MoveTreeItem(CConnection& db, const STreeKind& kind, int64_t id, double position);
