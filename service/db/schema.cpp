#include "service/db/schema.h"

#include <string>

#include "service/db/database.h"
#include "service/log.h"
#include "service/protocol/service_error.h"

namespace {

// Version 1: projects, accounts, the project trees, flows and nodes, steps with
// their per-node settings, flow data tables, random-value rules, reports with
// step statuses, check and output values, stored files and usage events.
// Top-level items of a tree have a NULL parent, so deleting a folder removes its
// contents through the foreign keys. Times are milliseconds since 1970.
const char* const kVersion1 = R"SQL(
CREATE TABLE projects (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT NOT NULL,
  created_at INTEGER NOT NULL
);
CREATE TABLE accounts (
  account TEXT PRIMARY KEY,
  project_id INTEGER REFERENCES projects(id) ON DELETE SET NULL,
  created_at INTEGER NOT NULL
);
CREATE TABLE verification_codes (
  account TEXT PRIMARY KEY,
  code TEXT NOT NULL,
  expires_at INTEGER NOT NULL,
  failures INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE run_configs (
  project_id INTEGER PRIMARY KEY REFERENCES projects(id) ON DELETE CASCADE,
  view_result INTEGER NOT NULL,
  synctime_out INTEGER NOT NULL,
  native_event INTEGER NOT NULL,
  mouse_over INTEGER NOT NULL,
  require_window_focus INTEGER NOT NULL,
  scroll_behavior INTEGER NOT NULL,
  boot_up INTEGER NOT NULL
);
CREATE TABLE modules (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  project_id INTEGER NOT NULL REFERENCES projects(id) ON DELETE CASCADE,
  parent_id INTEGER REFERENCES modules(id) ON DELETE CASCADE,
  type INTEGER NOT NULL,
  name TEXT NOT NULL,
  position REAL NOT NULL
);
CREATE INDEX modules_by_parent ON modules(project_id, parent_id, position);
CREATE INDEX modules_children ON modules(parent_id);
CREATE TABLE cases (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  project_id INTEGER NOT NULL REFERENCES projects(id) ON DELETE CASCADE,
  parent_id INTEGER REFERENCES cases(id) ON DELETE CASCADE,
  type INTEGER NOT NULL,
  name TEXT NOT NULL,
  desp TEXT NOT NULL DEFAULT '',
  position REAL NOT NULL
);
CREATE INDEX cases_by_parent ON cases(project_id, parent_id, position);
CREATE INDEX cases_children ON cases(parent_id);
CREATE TABLE flows (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  case_id INTEGER NOT NULL REFERENCES cases(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  desp TEXT NOT NULL DEFAULT '',
  position REAL NOT NULL
);
CREATE INDEX flows_by_case ON flows(case_id, position);
CREATE TABLE nodes (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  flow_id INTEGER NOT NULL REFERENCES flows(id) ON DELETE CASCADE,
  module_id INTEGER NOT NULL REFERENCES modules(id) ON DELETE CASCADE,
  pos_x INTEGER NOT NULL,
  pos_y INTEGER NOT NULL,
  color INTEGER NOT NULL
);
CREATE INDEX nodes_by_flow ON nodes(flow_id, pos_x);
CREATE INDEX nodes_by_module ON nodes(module_id);
CREATE TABLE steps (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  module_id INTEGER NOT NULL REFERENCES modules(id) ON DELETE CASCADE,
  position INTEGER NOT NULL,
  object_type INTEGER NOT NULL,
  name TEXT NOT NULL,
  class TEXT NOT NULL,
  text TEXT NOT NULL,
  method_en TEXT NOT NULL,
  method_zh TEXT NOT NULL,
  params TEXT NOT NULL,
  bg_image TEXT NOT NULL,
  image TEXT NOT NULL,
  object TEXT NOT NULL,
  xml TEXT NOT NULL
);
CREATE INDEX steps_by_module ON steps(module_id, position);
CREATE TABLE flow_data (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  flow_id INTEGER NOT NULL REFERENCES flows(id) ON DELETE CASCADE,
  key TEXT NOT NULL,
  value TEXT NOT NULL,
  pos INTEGER NOT NULL,
  UNIQUE (flow_id, key)
);
CREATE TABLE random_rules (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  number TEXT NOT NULL,
  uppercase TEXT NOT NULL,
  lowercase TEXT NOT NULL,
  specialchar TEXT NOT NULL,
  prefix TEXT NOT NULL,
  suffix TEXT NOT NULL,
  length INTEGER NOT NULL
);
-- Settings of one step at one node; a NULL column means "not set", which reads
-- as the default made from the step itself.
CREATE TABLE step_settings (
  node_id INTEGER NOT NULL REFERENCES nodes(id) ON DELETE CASCADE,
  step_id INTEGER NOT NULL REFERENCES steps(id) ON DELETE CASCADE,
  input_type INTEGER, input_constant TEXT, input_from INTEGER,
  output_type INTEGER, output_key TEXT, output_property TEXT,
  check_property TEXT, check_constant TEXT, check_type INTEGER, check_matching INTEGER, check_to INTEGER,
  close_property TEXT, close_constant TEXT, close_type INTEGER, close_matching INTEGER, close_flow_id INTEGER,
  close_from INTEGER,
  identif_from INTEGER, identif_smart INTEGER,
  check_success_jump TEXT, check_failed_jump TEXT,
  PRIMARY KEY (node_id, step_id)
);
CREATE INDEX step_settings_by_step ON step_settings(step_id);
CREATE TABLE reports (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  run_id TEXT NOT NULL,
  project_id TEXT NOT NULL,
  user_id TEXT NOT NULL,
  request_id TEXT NOT NULL,
  browser TEXT NOT NULL,
  request TEXT NOT NULL,
  started_at INTEGER NOT NULL,
  ended_at INTEGER
);
CREATE INDEX reports_by_run ON reports(run_id);
CREATE TABLE report_nodes (
  report_id INTEGER NOT NULL REFERENCES reports(id) ON DELETE CASCADE,
  seq INTEGER NOT NULL,
  case_id INTEGER NOT NULL,
  flow_id INTEGER NOT NULL,
  node_id INTEGER NOT NULL,
  played_at INTEGER,
  PRIMARY KEY (report_id, seq)
);
-- Run history keeps plain ids: it outlives the records it names.
CREATE TABLE step_statuses (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  node_id INTEGER NOT NULL,
  step_id INTEGER NOT NULL,
  user_id TEXT NOT NULL,
  status INTEGER NOT NULL,
  shot TEXT NOT NULL,
  recorded_at INTEGER NOT NULL
);
CREATE INDEX step_statuses_by_node ON step_statuses(node_id, recorded_at);
CREATE TABLE check_values (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  node_id INTEGER NOT NULL,
  step_id INTEGER NOT NULL,
  user_id TEXT NOT NULL,
  value TEXT NOT NULL,
  recorded_at INTEGER NOT NULL
);
CREATE INDEX check_values_by_node ON check_values(node_id, recorded_at);
CREATE TABLE output_values (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  item_id INTEGER NOT NULL,
  output_type INTEGER NOT NULL,
  value TEXT NOT NULL,
  recorded_at INTEGER NOT NULL
);
CREATE TABLE files (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  stored_name TEXT NOT NULL UNIQUE,
  original_name TEXT NOT NULL,
  size INTEGER NOT NULL,
  uploaded_at INTEGER NOT NULL
);
CREATE TABLE usage_events (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  vl_id TEXT NOT NULL,
  module_id TEXT NOT NULL,
  event_id TEXT NOT NULL,
  event_info TEXT NOT NULL,
  event_time TEXT NOT NULL,
  raw TEXT NOT NULL,
  received_at INTEGER NOT NULL
);
)SQL";

// Version 2: what keeps a signed account request from being played again, across
// restarts: the request ids seen within the stamp window, and what each
// verification code has been used for (one sign-in, one new project).
const char* const kVersion2 = R"SQL(
CREATE TABLE seen_requests (
  request_id TEXT PRIMARY KEY,
  forget_at INTEGER NOT NULL
);
CREATE INDEX seen_requests_by_age ON seen_requests(forget_at);
ALTER TABLE verification_codes ADD COLUMN signed_in INTEGER NOT NULL DEFAULT 0;
ALTER TABLE verification_codes ADD COLUMN made_project INTEGER NOT NULL DEFAULT 0;
)SQL";

// Version 3: the value a step used (the one it typed or selected), which a report shows in
// place of the recorded one; NULL for a step that used none.
const char* const kVersion3 = R"SQL(
ALTER TABLE step_statuses ADD COLUMN used_value TEXT;
)SQL";

// Version 4: what a report node was when its report began (its module and the names of its case,
// flow and module), so the report still lists its steps once the node or its case is removed,
// as after a run of one module in a case made for it. NULL in reports made before.
const char* const kVersion4 = R"SQL(
ALTER TABLE report_nodes ADD COLUMN module_id INTEGER;
ALTER TABLE report_nodes ADD COLUMN case_name TEXT;
ALTER TABLE report_nodes ADD COLUMN flow_name TEXT;
ALTER TABLE report_nodes ADD COLUMN module_name TEXT;
)SQL";

const char* const kMigrations[] = {kVersion1, kVersion2, kVersion3, kVersion4};

int ReadVersion(CConnection& conn) {
  CStatement has(conn, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name='meta'");
  if (!has.Next() || has.Int(0) == 0) return 0;
  CStatement version(conn, "SELECT value FROM meta WHERE key='schema_version'");
  return version.Next() ? std::stoi(version.Text(0)) : 0;
}

}  // namespace

int CurrentSchemaVersion() { return static_cast<int>(sizeof kMigrations / sizeof kMigrations[0]); }

void MigrateSchema(CConnection& conn) {
  int version = ReadVersion(conn);
  if (version > CurrentSchemaVersion())
    throw CServiceError(SC_INTERNAL, "the database has schema version " + std::to_string(version) +
                                         ", newer than this service's " + std::to_string(CurrentSchemaVersion()));
  for (; version < CurrentSchemaVersion(); ++version) {
    conn.Exec("BEGIN IMMEDIATE");
    try {
      conn.Exec("CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)");
      conn.Exec(kMigrations[version]);
      CStatement set(conn, "INSERT OR REPLACE INTO meta (key, value) VALUES ('schema_version', ?)");
      set.Bind(std::to_string(version + 1)).Run();
      conn.Exec("COMMIT");
    } catch (...) {
      conn.Exec("ROLLBACK");
      throw;
    }
    LogInfo("database schema migrated to version " + std::to_string(version + 1));
  }
}
