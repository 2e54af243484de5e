#include "service/seed/demo_seed.h"

#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "platform/base/url_codec.h"
#include "service/db/database.h"
#include "service/log.h"
#include "service/protocol/dispatcher.h"
#include "service/protocol/json_text.h"
#include "service/protocol/request_table.h"
#include "service/protocol/service_error.h"
#include "service/reports/html.h"
#include "service/settings.h"

namespace {

const int64_t kDefaultNodeColor = 0xee8000;

[[noreturn]] void SeedError(const std::string& what) {
  throw CServiceError(SC_INTERNAL, "the demo seed is wrong: " + what);
}

void ReplaceAll(std::string* text, const std::string& from, const std::string& to) {
  for (size_t at = text->find(from); at != std::string::npos; at = text->find(from, at + to.size()))
    text->replace(at, from.size(), to);
}

void ReplaceBase(Json::Value* value, const std::string& base) {
  if (value->isString()) {
    std::string text = value->asString();
    ReplaceAll(&text, "{{BASE}}", base);
    *value = text;
  } else if (value->isArray() || value->isObject()) {
    for (Json::Value& child : *value) ReplaceBase(&child, base);
  }
}

// The "xpath" item: one quoted path per document level, the element's own last.
std::string XPathItem(const Json::Value& paths) {
  std::string joined;
  for (const Json::Value& path : paths) {
    std::string p = path.asString();
    ReplaceAll(&p, "\"", "'");
    joined += (joined.empty() ? "\"" : ",\"") + p + "\"";
  }
  return joined;
}

std::string ItemXml(const std::string& name, const std::string& value, int64_t match) {
  return "<item name=\"" + HtmlEscape(name) + "\" value=\"" + HtmlEscape(value) + "\" match=\"" +
         std::to_string(match) + "\" pattern=\"0\"/>";
}

// One Object element, with the chain's further objects nested inside it.
std::string ObjectXml(const std::vector<const Json::Value*>& chain, size_t level) {
  const Json::Value& o = *chain[level];
  std::string xml = "<Object type=\"Web\" class=\"" + HtmlEscape(o["class"].asString()) + "\" name=\"" +
                    HtmlEscape(o["name"].asString()) + "\"";
  if (o.isMember("text")) xml += " text=\"" + HtmlEscape(o["text"].asString()) + "\"";
  if (o.isMember("tag") || o.isMember("items")) xml += " identtype=\"0\"";
  if (level + 1 == chain.size()) xml += " ObjImage=\"\" BgImage=\"\"";
  xml += ">";
  if (o.isMember("tag") || o.isMember("items")) {
    xml += "<Properties>";
    if (o.isMember("tag")) {
      xml += ItemXml("html tag", o["tag"].asString(), 1);
      xml += ItemXml("xpath", XPathItem(o["xpath"]), 0);
      xml += ItemXml("index", "0", 0);
    }
    for (const Json::Value& item : o["items"])
      xml += ItemXml(item[0].asString(), item[1].asString(), item[2].asInt64());
    xml += "</Properties>";
  }
  if (level + 1 < chain.size()) xml += ObjectXml(chain, level + 1);
  return xml + "</Object>";
}

class CSeeder {
 public:
  CSeeder(CRequestContext& ctx, const Json::Value& seed) : ctx_(ctx), seed_(seed) {}

  Json::Value Call(const char* code, const Json::Value& body) {
    const SRequestEntry* entry = ServiceRequestTable().Find(code);
    if (!entry) SeedError(std::string("no request ") + code);
    return entry->handler(ctx_, CRequestBody(body));
  }

  int64_t NewId(const char* code, const Json::Value& body) { return std::stoll(Call(code, body)["id"].asString()); }

  static Json::Value TreeItemBody(int64_t project_id, int64_t parent_id, int position) {
    Json::Value body;
    body["project_id"] = NumberText(project_id);
    body["parent_id"] = NumberText(parent_id);
    body["position"] = NumberText(position);
    return body;
  }

  void AddModules(const Json::Value& items, int64_t project_id, int64_t parent_id) {
    int position = 0;
    for (const Json::Value& item : items) {
      Json::Value body = TreeItemBody(project_id, parent_id, ++position);
      if (item.isMember("folder")) {
        body["type"] = "2";
        body["name"] = item["folder"];
        AddModules(item["children"], project_id, NewId("ADD_MODULE", body));
      } else {
        body["type"] = "0";
        body["name"] = item["module"];
        int64_t module_id = NewId("ADD_MODULE", body);
        modules_[item["module"].asString()] = module_id;
        for (const Json::Value& step : item["steps"]) steps_[module_id].push_back(AddStep(module_id, step));
      }
    }
  }

  int64_t AddStep(int64_t module_id, const Json::Value& step) {
    if (step.isMember("script")) return AddScriptStep(module_id, step);
    std::vector<const Json::Value*> chain;
    std::string path;
    for (const Json::Value& ref : step["chain"]) {
      const Json::Value& object = seed_["objects"][ref.asString()];
      if (!object.isObject()) SeedError("no object " + ref.asString());
      chain.push_back(&object);
      path += object["class"].asString() + "(\"" + object["name"].asString() + "\").";
    }
    if (chain.empty()) SeedError("a step without objects");
    const Json::Value& inner = *chain.back();
    std::string method = step["method"].asString();
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?><Root version=\"6.0\">" +
                      ObjectXml(chain, 0) + "</Root>";
    Json::Value body;
    body["module_id"] = NumberText(module_id);
    body["object_type"] = "0";
    body["name"] = inner["name"];
    body["class"] = inner["class"];
    body["text"] = inner.get("text", "").asString();
    body["method_en"] = method;
    body["method_zh"] = seed_["methods"].get(method, "").asString();
    body["params"] = step["params"];
    body["bg_image"] = "";
    body["image"] = "";
    body["object"] = UrlEncode(path);
    body["xml"] = UrlEncode(xml);
    return NewId("ADD_STEP", body);
  }

  // A step of free script text: its lines run between the script block's start and end.
  int64_t AddScriptStep(int64_t module_id, const Json::Value& step) {
    Json::Value body;
    body["module_id"] = NumberText(module_id);
    body["object_type"] = "0";
    body["name"] = step["name"];
    body["class"] = "Script";
    body["text"] = "";
    body["method_en"] = "Script";
    body["method_zh"] = seed_["methods"].get("Script", "").asString();
    body["params"] = "";
    body["bg_image"] = "";
    body["image"] = "";
    body["object"] = UrlEncode(step["script"].asString());
    body["xml"] = "";
    return NewId("ADD_STEP", body);
  }

  void AddCases(const Json::Value& items, int64_t project_id, int64_t parent_id) {
    int position = 0;
    for (const Json::Value& item : items) {
      Json::Value body = TreeItemBody(project_id, parent_id, ++position);
      if (item.isMember("folder")) {
        body["type"] = "2";
        body["name"] = item["folder"];
        AddCases(item["children"], project_id, NewId("ADD_CASE", body));
        continue;
      }
      body["type"] = "1";
      body["name"] = item["case"];
      int64_t case_id = NewId("ADD_CASE", body);
      summary_ += " case " + NumberText(case_id);
      int flow_position = 0;
      for (const Json::Value& flow : item["flows"]) AddFlow(case_id, flow, ++flow_position);
    }
  }

  void AddFlow(int64_t case_id, const Json::Value& flow, int position) {
    Json::Value body;
    body["case_id"] = NumberText(case_id);
    body["name"] = flow["flow"];
    body["position"] = NumberText(position);
    int64_t flow_id = NewId("ADD_CASE_FLOW", body);
    summary_ += " flow " + NumberText(flow_id) + " nodes";
    std::map<std::string, int64_t> columns;
    int pos = 0;
    for (const Json::Value& column : flow["data"]) {
      Json::Value item;
      item["flow_id"] = NumberText(flow_id);
      item["key"] = column[0];
      item["value"] = column[1];
      item["pos"] = NumberText(pos++);
      columns[column[0].asString()] = NewId("ADD_FLOW_DATATABLE", item);
    }
    for (const Json::Value& node : flow["nodes"]) {
      auto module = modules_.find(node["module"].asString());
      if (module == modules_.end()) SeedError("no module " + node["module"].asString());
      Json::Value add;
      add["flow_id"] = NumberText(flow_id);
      add["module_id"] = NumberText(module->second);
      add["pos_x"] = NumberText(node["x"].asInt64());
      add["pos_y"] = NumberText(node["y"].asInt64());
      add["color"] = NumberText(kDefaultNodeColor);
      int64_t node_id = NewId("ADD_FLOW_MODULE", add);
      summary_ += " " + NumberText(node_id);
      Json::Value params;
      params["node_id"] = NumberText(node_id);
      params["module_id"] = NumberText(module->second);
      Call("ADD_NODE_PARAMS", params);
      for (const Json::Value& setting : node["settings"]) AddSetting(node_id, module->second, setting, columns);
    }
  }

  void AddSetting(int64_t node_id, int64_t module_id, const Json::Value& setting,
                  const std::map<std::string, int64_t>& columns) {
    const std::vector<int64_t>& steps = steps_[module_id];
    int64_t index = setting["step"].asInt64();
    if (index < 1 || index > static_cast<int64_t>(steps.size())) SeedError("no step " + std::to_string(index));
    Json::Value body;
    body["node_id"] = NumberText(node_id);
    body["step_id"] = NumberText(steps[index - 1]);
    auto column = [&columns](const Json::Value& spec) {
      auto it = columns.find(spec["column"].asString());
      if (it == columns.end()) SeedError("no column " + spec["column"].asString());
      return it->second;
    };
    if (setting.isMember("input")) {
      const Json::Value& input = setting["input"];
      int64_t type = input["type"].asInt64();
      body["input_type"] = NumberText(type);
      body["constant"] = input.get("constant", "").asString();
      body["dt_id"] = NumberText(type == 1 ? column(input) : rules_.at(input["rule"].asString()));
      Call("UPDATE_STEP_INPUT_CONFIG", body);
    }
    if (setting.isMember("output")) {
      body["output_type"] = NumberText(setting["output"]["type"].asInt64());
      body["key"] = setting["output"]["column"];
      Call("UPDATE_STEP_OUTPUT_CONFIG", body);
    }
  }

  void AddRules() {
    for (const std::string& name : seed_["random_rules"].getMemberNames()) {
      Json::Value body = seed_["random_rules"][name];
      body["length"] = NumberText(body["length"].asInt64());
      rules_[name] = NewId("ADD_RANDOM_RULE", body);
    }
  }

  void SetRunConfig(int64_t project_id) {
    Json::Value body;
    body["project_id"] = NumberText(project_id);
    for (const std::string& name : seed_["run_config"].getMemberNames())
      body[name] = NumberText(seed_["run_config"][name].asInt64());
    Call("UPDATE_RUN_CONFIG", body);
  }

  std::string summary_;

 private:
  CRequestContext& ctx_;
  const Json::Value& seed_;
  std::map<std::string, int64_t> modules_;
  std::map<int64_t, std::vector<int64_t>> steps_;
  std::map<std::string, int64_t> rules_;
};

std::string ReadMeta(CConnection& db, const char* key) {
  CStatement q(db, "SELECT value FROM meta WHERE key = ?");
  return q.Bind(std::string(key)).Next() ? q.Text(0) : std::string();
}

// Adds the demo project once, in the caller's write transaction.
SSeedResult SeedInto(CConnection& conn, const CServiceSettings& settings, const Json::Value& seed) {
  SSeedResult result;
  std::string existing = ReadMeta(conn, "seed.demo.project");
  if (!existing.empty()) {
    CStatement q(conn, "SELECT 1 FROM projects WHERE id = ?");
    if (q.Bind(std::stoll(existing)).Next()) {
      result.project_id = std::stoll(existing);
      result.summary = ReadMeta(conn, "seed.demo.summary");
      return result;
    }
  }

  CRequestContext ctx{conn, settings, NowMs(), nullptr, nullptr};
  CStatement(conn, "INSERT INTO projects (name, created_at) VALUES (?, ?)")
      .Bind(seed["project"].asString(), ctx.now_ms)
      .Run();
  result.project_id = conn.LastInsertId();
  for (const Json::Value& account : seed["accounts"]) {
    CStatement(conn,
               "INSERT INTO accounts (account, project_id, created_at) VALUES (?, ?, ?) "
               "ON CONFLICT (account) DO UPDATE SET project_id = coalesce(project_id, excluded.project_id)")
        .Bind(account.asString(), result.project_id, ctx.now_ms)
        .Run();
  }

  CSeeder seeder(ctx, seed);
  seeder.SetRunConfig(result.project_id);
  seeder.AddRules();
  seeder.AddModules(seed["modules"], result.project_id, 0);
  seeder.AddCases(seed["cases"], result.project_id, 0);

  result.created = true;
  result.summary = "project " + NumberText(result.project_id) + seeder.summary_;
  CStatement(conn, "INSERT OR REPLACE INTO meta (key, value) VALUES (?, ?)")
      .Bind(std::string("seed.demo.project"), NumberText(result.project_id))
      .Run();
  CStatement(conn, "INSERT OR REPLACE INTO meta (key, value) VALUES (?, ?)")
      .Bind(std::string("seed.demo.summary"), result.summary)
      .Run();
  return result;
}

}  // namespace

SSeedResult SeedDemo(CDatabase& db, const CServiceSettings& settings, const std::string& seed_path) {
  std::ifstream in(seed_path);
  std::stringstream text;
  text << in.rdbuf();
  Json::Value seed;
  std::string error;
  if (!in || !ParseJson(text.str(), &seed, &error)) SeedError("cannot read " + seed_path + " " + error);
  ReplaceBase(&seed, settings.base_url);

  SSeedResult result;
  db.Write([&](CConnection& conn) { result = SeedInto(conn, settings, seed); });
  return result;
}
