// What a run needs and leaves: run options, values fetched and stored while a script
// runs, random values, step results and the test report with its page.
#include <regex>

#include "platform/base/url_codec.h"
#include "service/protocol/json_text.h"
#include "service/tests/service_fixture.h"

class RunTest : public CServiceFixture {
 protected:
  void SetUp() override {
    CServiceFixture::SetUp();
    project_ = NewProject("Shop");
    module_ = AddModule(project_, 0, 0, "Log in", 1);
    case_ = AddCase(project_, 0, 1, "Smoke", 1);
    flow_ = AddFlow(case_, "Main", 1);
    node_ = AddNode(flow_, module_, 10);
    step_ = AddStep(module_, "Set", "x", "user");
    Json::Value column;
    column["flow_id"] = Str(flow_);
    column["key"] = "user";
    column["value"] = "alice";
    column["pos"] = "0";
    item_ = std::stoll(Client().Ok("ADD_FLOW_DATATABLE", column)["id"].asString());
  }
  Json::Value Rule(const std::string& number, const std::string& prefix, const std::string& suffix, int length) {
    Json::Value r;
    r["number"] = number;
    r["uppercase"] = "";
    r["lowercase"] = "";
    r["specialchar"] = "";
    r["prefix"] = prefix;
    r["suffix"] = suffix;
    r["length"] = Str(length);
    return r;
  }
  std::string RunRequest(const std::string& run_id) {
    return "{\"project_id\": \"" + Str(project_) + "\",\"run_id\": \"" + run_id +
           "\",\"user_id\": \"1\",\"request_id\": \"" + run_id +
           "\",\"env\":{\"browser\":\"chrome\"},"
           "\"runcases\":[{\"testcase\": " +
           Str(case_) + ",\"testflows\": [{\"testflow\":" + Str(flow_) + ",\"testnodes\":[" + Str(node_) + "]}]}]}";
  }
  Json::Value Flat(const SHttpReply& reply) {
    EXPECT_EQ(reply.status, 200);
    Json::Value parsed;
    EXPECT_TRUE(ParseJson(reply.body, &parsed)) << reply.body;
    return parsed;
  }
  int64_t project_ = 0, module_ = 0, case_ = 0, flow_ = 0, node_ = 0, step_ = 0, item_ = 0;
};

TEST_F(RunTest, RunOptionsStartWithDefaultsAndAreStoredAsSent) {
  Json::Value q;
  q["project_id"] = Str(project_);
  Json::Value config = Client().Ok("GET_RUN_CONFIG", q);
  EXPECT_EQ(config["view_result"].asString(), "1");
  EXPECT_EQ(config["synctime_out"].asString(), "30");
  EXPECT_EQ(config["boot_up"].asString(), "1");
  Json::Value save = q;
  const char* names[] = {"view_result",          "synctime_out",    "native_event", "mouse_over",
                         "require_window_focus", "scroll_behavior", "boot_up"};
  for (int i = 0; i < 7; ++i) save[names[i]] = Str(i);
  Client().Ok("UPDATE_RUN_CONFIG", save);
  config = Client().Ok("GET_RUN_CONFIG", q);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(config[names[i]].asString(), Str(i)) << names[i];
  q["project_id"] = "999";
  EXPECT_EQ(Client().Refused("GET_RUN_CONFIG", q), 3);
}

TEST_F(RunTest, ValuesComeFromTheDataTableOrARule) {
  Json::Value input;
  input["input_type"] = "1";
  input["input_from"] = Str(item_);
  EXPECT_EQ(Client().Ok("GET_INPUT_VALUE", input)["value"].asString(), "alice");
  Json::Value check;
  check["check_type"] = "1";
  check["check_to"] = Str(item_);
  EXPECT_EQ(Client().Ok("GET_CHECK_VALUE", check)["value"].asString(), "alice");
  Json::Value close;
  close["close_type"] = "1";
  close["close_from"] = Str(item_);
  EXPECT_EQ(Client().Ok("GET_CLOSE_VALUE", close)["value"].asString(), "alice");
  // A Set without arguments asks with -1 and -1: nothing to fetch, no value.
  input["input_type"] = input["input_from"] = "-1";
  EXPECT_FALSE(Client().Ok("GET_INPUT_VALUE", input).isMember("value"));

  std::string rule = Client().Ok("ADD_RANDOM_RULE", Rule("0123456789", "id-", "!", 10))["id"].asString();
  input["input_type"] = "3";
  input["input_from"] = rule;
  std::string value = Client().Ok("GET_INPUT_VALUE", input)["value"].asString();
  EXPECT_TRUE(std::regex_match(value, std::regex("id-[0-9]{6}!"))) << value;

  // An output lands in its column, where the next step reads it.
  Json::Value output;
  output["output_type"] = "0";
  output["output_to"] = Str(item_);
  output["value"] = "bob";
  Client().Ok("SET_OUTPUT_VALUE", output);
  input["input_type"] = "1";
  input["input_from"] = Str(item_);
  EXPECT_EQ(Client().Ok("GET_INPUT_VALUE", input)["value"].asString(), "bob");
  output["output_to"] = "0";
  EXPECT_EQ(Client().Refused("SET_OUTPUT_VALUE", output), 3);
}

TEST_F(RunTest, RandomRulesAreKeptAndValuesFollowThem) {
  Json::Value rule = Rule("", "", "", 8);
  rule["uppercase"] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  rule["specialchar"] = "!@#$%^&*";
  std::string id = Client().Ok("ADD_RANDOM_RULE", rule)["id"].asString();
  Json::Value q;
  q["rule_id"] = id;
  Json::Value stored = Client().Ok("GET_RANDOM_RULE", q);
  EXPECT_EQ(stored["specialchar"].asString(), "!@#$%^&*");
  EXPECT_EQ(stored["length"].asString(), "8");
  rule["id"] = id;
  rule["prefix"] = "P";
  Client().Ok("UPDATE_RANDOM_RULE", rule);
  EXPECT_EQ(Client().Ok("GET_RANDOM_RULE", q)["prefix"].asString(), "P");

  struct SCase {
    std::string pool, prefix, suffix;
    int length;
    std::string pattern;  // empty: refused
  };
  const SCase cases[] = {
      {"ab", "x", "y", 5, "x[ab]{3}y"},
      {"", "abcd", "efg", 7, "abcdefg"},  // no room left: the pool is not needed
      {"\xE4\xB8\xAD\xE6\x96\x87", "", "", 3, "(\xE4\xB8\xAD|\xE6\x96\x87){3}"},  // characters, not bytes
      {"", "", "", 3, ""},                                                        // nothing to draw from
      {"ab", "abcd", "efgh", 7, ""},  // prefix and suffix longer than the value
  };
  for (const SCase& c : cases) {
    Json::Value v;
    v["pool"] = c.pool;
    v["prefix"] = c.prefix;
    v["suffix"] = c.suffix;
    v["length"] = Str(c.length);
    if (c.pattern.empty()) {
      EXPECT_EQ(Client().Refused("GET_RANDOM_VALUE", v), 1) << c.pool;
      continue;
    }
    std::string value = Client().Ok("GET_RANDOM_VALUE", v)["value"].asString();
    EXPECT_TRUE(std::regex_match(value, std::regex(c.pattern))) << value;
  }
  EXPECT_EQ(Client().Refused("ADD_RANDOM_RULE", Rule("1", "", "", 0)), 1);
}

TEST_F(RunTest, AReportListsTheRunWithItsStepResultsAndScreenshots) {
  std::string run_id = "2024010112000001234";
  Json::Value start = Flat(Client().Post("/report/start", RunRequest(run_id), "application/json"));
  EXPECT_EQ(start["code"].asInt(), 0) << start;

  // The test objects report while the run is open.
  Json::Value status;
  status["node_id"] = Str(node_);
  status["step_id"] = Str(step_);
  status["user_id"] = "1";
  status["runtime_status"] = "3";
  status["runtime_shot"] = UrlEncode("http://127.0.0.1:1/files/7-shot one.png");
  status["runtime_value"] = UrlEncode("mallory <i>");  // what the step typed, not what was recorded
  Client().Ok("UPDATE_NODE_STEP_STATUS", status);
  status["step_id"] = "";  // a test object that is not a step: nothing to record
  Client().Ok("UPDATE_NODE_STEP_STATUS", status);
  Json::Value actual;
  actual["node_id"] = Str(node_);
  actual["step_id"] = Str(step_);
  actual["acture_value"] = "Welcome <b>bob</b>";
  Client().Ok("SET_CHECK_ACTURE_VALUE", actual);

  std::string update = "{\"project_id\": \"" + Str(project_) + "\",\"run_id\": \"" + run_id +
                       "\",\"user_id\":\"1\",\"case_id\":\"" + Str(case_) + "\",\"flow_id\":\"" + Str(flow_) +
                       "\",\"node_id\":\"" + Str(node_) + "\"}";
  EXPECT_EQ(Flat(Client().Post("/report/update", update, "application/json"))["code"].asInt(), 0);
  Json::Value end = Flat(Client().Post("/report/end", RunRequest(run_id), "application/json"));
  ASSERT_EQ(end["code"].asInt(), 0);
  std::string url = end["url"].asString();
  std::string prefix = Settings().base_url + "/report/";
  ASSERT_EQ(url.rfind(prefix, 0), 0u) << url;

  SHttpReply page = Client().Get(url.substr(Settings().base_url.size()));
  ASSERT_EQ(page.status, 200);
  // The screenshot stored here is linked relative to the page, whatever port it was stored at.
  for (const char* expected : {"Smoke", "Main", "Log in", "failed", "src=\"../files/7-shot one.png\"",
                               "Welcome &lt;b&gt;bob&lt;/b&gt;", "chrome", "<td>mallory &lt;i&gt;</td>"})
    EXPECT_NE(page.body.find(expected), std::string::npos) << expected;
  EXPECT_EQ(page.body.find("<b>bob"), std::string::npos);
  EXPECT_NE(Client().Get("/report/").body.find(run_id), std::string::npos);
  EXPECT_EQ(Client().Get("/report/987654").status, 404);
  EXPECT_EQ(Client().Get("/report/987654?format=json").status, 404);

  // The same report as JSON: the node with its step and the status the test object sent.
  SHttpReply json = Client().Get(url.substr(Settings().base_url.size()) + "&format=json");
  ASSERT_EQ(json.status, 200);
  Json::Value report = Flat(json);
  EXPECT_EQ(report["run_id"].asString(), run_id);
  EXPECT_TRUE(report["ended"].asBool());
  ASSERT_EQ(report["nodes"].size(), 1u) << report;
  const Json::Value& node = report["nodes"][0];
  EXPECT_EQ(node["node_id"].asInt64(), node_);
  EXPECT_EQ(node["module"].asString(), "Log in");
  EXPECT_TRUE(node["played"].asBool());
  ASSERT_GE(node["steps"].size(), 1u);
  bool seen = false;
  for (const Json::Value& step : node["steps"])
    if (step["status"].isInt()) {
      EXPECT_EQ(step["status"].asInt(), 3);
      EXPECT_EQ(step["actual"].asString(), "Welcome <b>bob</b>");
      const std::string text = step["text"].asString();
      EXPECT_EQ(text.substr(text.size() - 12), " mallory <i>") << text;
      seen = true;
    }
  EXPECT_TRUE(seen) << report;

  Json::Value list;
  list["project_id"] = Str(project_);
  list["user_id"] = "1";
  list["report_nums"] = 10;
  Json::Value reports = Client().Ok("GET_TEST_REPORTS", list)["report"];
  ASSERT_EQ(reports.size(), 1u);
  // The same page; its token is made anew.
  const std::string listed = reports[0]["report_url"].asString();
  EXPECT_EQ(listed.substr(0, listed.find("?t=")), url.substr(0, url.find("?t=")));
  EXPECT_EQ(reports[0]["project_name"].asString(), "Shop");
  EXPECT_TRUE(
      std::regex_match(reports[0]["create_time"].asString(), std::regex("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d")));
}

// A module run from the IDE plays a case made for it and removes that case, its flow and its node
// at the end; the report still lists the module's steps with their results. A report stored
// before it kept its node's module (its columns empty) still reads its node while that lives.
TEST_F(RunTest, AReportKeepsItsStepsOnceItsCaseFlowAndNodeAreRemoved) {
  const int64_t temp_case = AddCase(project_, 0, 1, "temp_case", 0);
  const int64_t temp_flow = AddFlow(temp_case, "temp_flow", 0);
  const int64_t temp_node = AddNode(temp_flow, module_, 0);
  const std::string run_id = "2024010112000009999";
  const std::string request = "{\"project_id\": \"" + Str(project_) + "\",\"run_id\": \"" + run_id +
                              "\",\"user_id\": \"1\",\"runcases\":[{\"testcase\": " + Str(temp_case) +
                              ",\"testflows\": [{\"testflow\":" + Str(temp_flow) + ",\"testnodes\":[" + Str(temp_node) +
                              "]}]}]}";
  ASSERT_EQ(Flat(Client().Post("/report/start", request, "application/json"))["code"].asInt(), 0);
  Json::Value status;
  status["node_id"] = Str(temp_node);
  status["step_id"] = Str(step_);
  status["user_id"] = "1";
  status["runtime_status"] = "1";
  status["runtime_shot"] = "";
  Client().Ok("UPDATE_NODE_STEP_STATUS", status);
  Json::Value end = Flat(Client().Post("/report/end", request, "application/json"));
  ASSERT_EQ(end["code"].asInt(), 0);
  const std::string path = end["url"].asString().substr(Settings().base_url.size());

  Json::Value del;
  del["node_id"] = Str(temp_node);
  Client().Ok("DELETE_NODE_PARAMS", del);
  Client().Ok("DELETE_NODE", del);
  del.clear();
  del["flow_id"] = Str(temp_flow);
  Client().Ok("DELETE_FLOW", del);
  del.clear();
  del["id"] = Str(temp_case);
  Client().Ok("DELETE_CASE", del);

  Json::Value report = Flat(Client().Get(path + "&format=json"));
  ASSERT_EQ(report["nodes"].size(), 1u) << report;
  const Json::Value& node = report["nodes"][0];
  EXPECT_EQ(node["module"].asString(), "Log in") << report;
  ASSERT_EQ(node["steps"].size(), 1u) << report;
  EXPECT_EQ(node["steps"][0]["status"].asInt(), 1) << report;
  EXPECT_EQ(node["steps"][0]["text"].asString(), " (Set) WebEdit user x");
  SHttpReply page = Client().Get(path);
  ASSERT_EQ(page.status, 200);
  for (const char* expected : {"Case temp_case", "Flow temp_flow", ": Log in", "done", "<td>x</td>"})
    EXPECT_NE(page.body.find(expected), std::string::npos) << expected << "\n" << page.body;

  // A report stored before nodes were kept with it.
  const std::string old_run = "2024010112000008888";
  ASSERT_EQ(Flat(Client().Post("/report/start", RunRequest(old_run), "application/json"))["code"].asInt(), 0);
  Db().Write([](CConnection& conn) {
    CStatement(conn, "UPDATE report_nodes SET module_id = NULL, case_name = NULL, flow_name = NULL, module_name = NULL")
        .Run();
  });
  end = Flat(Client().Post("/report/end", RunRequest(old_run), "application/json"));
  Json::Value old = Flat(Client().Get(end["url"].asString().substr(Settings().base_url.size()) + "&format=json"));
  ASSERT_EQ(old["nodes"].size(), 1u) << old;
  EXPECT_EQ(old["nodes"][0]["module"].asString(), "Log in");
  EXPECT_EQ(old["nodes"][0]["steps"].size(), 1u) << old;
}

TEST_F(RunTest, ReportCallsAnswerWithoutTheEnvelope) {
  // Ending a run whose report was never started still gives a page.
  Json::Value end = Flat(Client().Post("/report/end", RunRequest("77"), "application/json"));
  EXPECT_EQ(end["code"].asInt(), 0);
  EXPECT_EQ(Client().Get(end["url"].asString().substr(Settings().base_url.size())).status, 200);
  // An update for a run that has no report, and a request that is not JSON, are refused.
  EXPECT_NE(Flat(Client().Post("/report/update", R"({"run_id":"nope","case_id":"1","flow_id":"1","node_id":"1"})",
                               "application/json"))["code"]
                .asInt(),
            0);
  Json::Value bad = Flat(Client().Post("/report/start", "{not json", "application/json"));
  EXPECT_NE(bad["code"].asInt(), 0);
  EXPECT_FALSE(bad["msg"].asString().empty());
}

// A report holds what the run plays of its own project: a project that does not
// exist, a case, flow or node of another, or one listed twice is refused with its
// code and a message, by the start and by an end that makes the report, and
// nothing of it is kept.
TEST_F(RunTest, AReportTakesOnlyItsProjectsOwnCasesFlowsAndNodesOnce) {
  const int64_t other_project = NewProject("Other");
  const int64_t other_case = AddCase(other_project, 0, 1, "Elsewhere", 1);
  const int64_t other_flow = AddFlow(other_case, "Elsewhere", 1);
  const int64_t other_node = AddNode(other_flow, AddModule(other_project, 0, 0, "m", 1), 10);
  const int64_t sibling_flow = AddFlow(case_, "Second", 2);
  auto run = [&](int64_t project, const std::string& cases) {
    return "{\"project_id\":\"" + Str(project) + "\",\"run_id\":\"5\",\"user_id\":\"1\",\"runcases\":[" + cases + "]}";
  };
  auto one = [](int64_t c, int64_t f, const std::string& nodes) {
    return "{\"testcase\":\"" + Str(c) + "\",\"testflows\":[{\"testflow\":\"" + Str(f) + "\",\"testnodes\":[" + nodes +
           "]}]}";
  };
  const std::string own = one(case_, flow_, Str(node_));
  std::string many;
  for (int i = 0; i < 50000; ++i) many += (i ? "," : "") + Str(node_);
  const struct {
    const char* what;
    std::string request;
    int code;
  } cases[] = {
      {"a project that does not exist", run(987654, own), 3},
      {"a case of another project", run(project_, one(other_case, other_flow, Str(other_node))), 4},
      {"a case that does not exist", run(project_, one(987654, flow_, Str(node_))), 3},
      {"a flow of another case", run(project_, one(case_, other_flow, Str(other_node))), 4},
      {"a node of another flow", run(project_, one(case_, flow_, Str(other_node))), 4},
      {"a node of the case's other flow", run(project_, one(case_, sibling_flow, Str(node_))), 4},
      {"a node that does not exist", run(project_, one(case_, flow_, "987654")), 3},
      {"a node listed twice", run(project_, one(case_, flow_, Str(node_) + "," + Str(node_))), 4},
      {"a case listed twice", run(project_, own + "," + one(case_, sibling_flow, "")), 4},
      {"a node listed 50,000 times", run(project_, one(case_, flow_, many)), 4},
  };
  const std::string before = DatabaseDump();
  for (const auto& c : cases) {
    for (const char* call : {"/report/start", "/report/end"}) {
      Json::Value reply = Flat(Client().Post(call, c.request, "application/json"));
      EXPECT_EQ(reply["code"].asInt(), c.code) << c.what << " " << call << ": " << reply;
      EXPECT_FALSE(reply["msg"].asString().empty()) << c.what;
    }
  }
  EXPECT_EQ(DatabaseDump(), before);
  EXPECT_EQ(Flat(Client().Post("/report/start", run(project_, own), "application/json"))["code"].asInt(), 0);
}

// A report of many nodes is written whole, as a page and as JSON, node by node.
TEST_F(RunTest, ALargeReportIsWrittenWhole) {
  std::string nodes;
  for (int i = 0; i < 1500; ++i) nodes += (i ? "," : "") + Str(AddNode(flow_, module_, 20 + i));
  const std::string request =
      "{\"project_id\":\"" + Str(project_) + "\",\"run_id\":\"6\",\"user_id\":\"1\",\"runcases\":[{\"testcase\":\"" +
      Str(case_) + "\",\"testflows\":[{\"testflow\":\"" + Str(flow_) + "\",\"testnodes\":[" + nodes + "]}]}]}";
  Json::Value end = Flat(Client().Post("/report/end", request, "application/json"));
  ASSERT_EQ(end["code"].asInt(), 0) << end;
  const std::string path = end["url"].asString().substr(Settings().base_url.size());
  Json::Value report = Flat(Client().Get(path + "&format=json"));  // after the address's token
  ASSERT_EQ(report["nodes"].size(), 1500u);
  EXPECT_EQ(report["nodes"][1499]["module"].asString(), "Log in");
  EXPECT_EQ(report["nodes"][1499]["steps"][0]["text"].asString(), " (Set) WebEdit user x");
  SHttpReply page = Client().Get(path);
  ASSERT_EQ(page.status, 200);
  size_t sections = 0;
  for (size_t at = page.body.find("<h4>Node "); at != std::string::npos; at = page.body.find("<h4>Node ", at + 1))
    ++sections;
  EXPECT_EQ(sections, 1500u);
  EXPECT_NE(page.body.rfind("All reports</a></p></body></html>"), std::string::npos);
}

TEST_F(RunTest, TheServerTimeStampIsABareNumberText) {
  std::string stamp = Client().Ok("GET_SERVER_TIMESTAMP", Json::Value(Json::objectValue))["timestamp"].asString();
  EXPECT_TRUE(std::regex_match(stamp, std::regex("[0-9]{13}"))) << stamp;
}
