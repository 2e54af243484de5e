// The envelope of the interface address: bad input is refused with a code and a
// message, never a crash, and leaves the database as it was.
#include <algorithm>

#include "service/protocol/json_text.h"
#include "service/protocol/request_table.h"
#include "service/tests/service_fixture.h"

TEST(RequestTable, AnswersEveryCodeTheClientsSend) {
  const char* const kCodes[] = {"ADD_CASE",
                                "ADD_CASE_FLOW",
                                "ADD_FLOW_DATATABLE",
                                "ADD_FLOW_MODULE",
                                "ADD_MODULE",
                                "ADD_NODE_PARAMS",
                                "ADD_RANDOM_RULE",
                                "ADD_STEP",
                                "DELETE_CASE",
                                "DELETE_DATATABLE_COLUMN",
                                "DELETE_FLOW",
                                "DELETE_FLOW_DATA",
                                "DELETE_FLOW_NODES",
                                "DELETE_MODULE",
                                "DELETE_NODE",
                                "DELETE_NODE_PARAMS",
                                "DELETE_STEP",
                                "GET_CASES",
                                "GET_CASE_FLOWS",
                                "GET_CASE_FLOWS_BY_NODE_ID",
                                "GET_CHECK_VALUE",
                                "GET_CLOSE_VALUE",
                                "GET_FLOW_DATA",
                                "GET_FLOW_DATA_BY_NODEID",
                                "GET_FLOW_NODES",
                                "GET_INPUT_VALUE",
                                "GET_MODULES",
                                "GET_MODULE_ID",
                                "GET_MODULE_NAME",
                                "GET_MODULE_STEPS",
                                "GET_NODE_PARENTS",
                                "GET_PROJECT_BY_CASE_ID",
                                "GET_RANDOM_RULE",
                                "GET_RANDOM_VALUE",
                                "GET_RUN_CONFIG",
                                "GET_SERVER_TIMESTAMP",
                                "GET_STEP_BGIMAGE",
                                "GET_STEP_CHECK_CONFIG",
                                "GET_STEP_CHECK_FAILED_JUMP",
                                "GET_STEP_CHECK_SUCCESS_JUMP",
                                "GET_STEP_CLOSE_CONFIG",
                                "GET_STEP_ID",
                                "GET_STEP_IDENTIF_INFO",
                                "GET_STEP_ID_BY_NAME",
                                "GET_STEP_IMAGE",
                                "GET_STEP_INPUT_CONFIG",
                                "GET_STEP_OUTPUT_CONFIG",
                                "GET_STEP_SCRIPT",
                                "GET_STEP_XML",
                                "GET_TEST_REPORTS",
                                "SET_CHECK_ACTURE_VALUE",
                                "SET_OUTPUT_VALUE",
                                "UPDATE_CASE_FLOW_NAME",
                                "UPDATE_CASE_FLOW_POSITION",
                                "UPDATE_CASE_NAME",
                                "UPDATE_CASE_POSITION",
                                "UPDATE_DATATABLE_COLUMN_NAME",
                                "UPDATE_DATATABLE_COLUMN_VALUE",
                                "UPDATE_FLOW_MODULE",
                                "UPDATE_MODULE_NAME",
                                "UPDATE_MODULE_POSITION",
                                "UPDATE_NODE_STEP_STATUS",
                                "UPDATE_OBJECT_STEP",
                                "UPDATE_RANDOM_RULE",
                                "UPDATE_RUN_CONFIG",
                                "UPDATE_STEP_CHECK_CONFIG",
                                "UPDATE_STEP_CHECK_FAILED_JUMP",
                                "UPDATE_STEP_CHECK_SUCCESS_JUMP",
                                "UPDATE_STEP_CLOSE_CONFIG",
                                "UPDATE_STEP_IDENT_CONFIG",
                                "UPDATE_STEP_INPUT_CONFIG",
                                "UPDATE_STEP_METHODEN",
                                "UPDATE_STEP_METHODZH",
                                "UPDATE_STEP_OUTPUT_CONFIG",
                                "UPDATE_STEP_POSITION",
                                "UPDATE_STEP_SCRIPT"};
  std::vector<std::string> expected(std::begin(kCodes), std::end(kCodes));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(ServiceRequestTable().Codes(), expected);
}

class ProtocolTest : public CServiceFixture {};

TEST_F(ProtocolTest, BadRequestsAreRefusedAndChangeNothing) {
  int64_t project = NewProject();
  int64_t module = AddModule(project, 0, 0, "m", 1);
  ASSERT_EQ(module, 1);  // the rows below name it
  AddStep(module, "Set", "x");
  std::string before = DatabaseDump();

  struct SCase {
    const char* what;
    std::string text;
    int code;
  };
  const SCase cases[] = {
      {"not JSON", "{\"head\":", 1},
      {"empty body", "", 1},
      {"no head", R"({"body":{}})", 1},
      {"body not an object", R"({"head":{"application":"GET_MODULES"},"body":[1]})", 1},
      {"unknown code", R"({"head":{"application":"DROP_EVERYTHING"},"body":{}})", 2},
      {"missing field", R"({"head":{"application":"ADD_MODULE"},"body":{"project_id":"1","parent_id":"0"}})", 1},
      {"malformed id", R"({"head":{"application":"DELETE_MODULE"},"body":{"id":"1 OR 1=1"}})", 1},
      {"negative id", R"({"head":{"application":"DELETE_STEP"},"body":{"id":"-3"}})", 1},
      {"unknown id", R"({"head":{"application":"DELETE_MODULE"},"body":{"id":"999"}})", 3},
      {"empty name", R"({"head":{"application":"UPDATE_MODULE_NAME"},"body":{"id":"1","name":"  "}})", 1},
      {"bad position",
       R"({"head":{"application":"ADD_MODULE"},"body":{"project_id":"1","parent_id":"0","type":"0","name":"n","position":"abc"}})",
       1},
      {"wrong type",
       R"({"head":{"application":"ADD_CASE"},"body":{"project_id":"1","parent_id":"0","type":"7","name":"n","position":"1"}})",
       1},
      // Numbers are integers or decimal texts of them, in range; nothing is coerced.
      {"boolean id", R"({"head":{"application":"DELETE_MODULE"},"body":{"id":true}})", 1},
      {"fraction id", R"({"head":{"application":"DELETE_MODULE"},"body":{"id":1.0}})", 1},
      {"fraction text id", R"({"head":{"application":"DELETE_MODULE"},"body":{"id":"1.0"}})", 1},
      {"hex id", R"({"head":{"application":"DELETE_MODULE"},"body":{"id":"0x1"}})", 1},
      {"id past 64 bits", R"({"head":{"application":"DELETE_MODULE"},"body":{"id":18446744073709551617}})", 1},
      {"id text past 64 bits", R"({"head":{"application":"DELETE_MODULE"},"body":{"id":"18446744073709551617"}})", 1},
      {"type past 32 bits",
       R"({"head":{"application":"ADD_MODULE"},"body":{"project_id":"1","parent_id":"0","type":"4294967296","name":"n","position":"1"}})",
       1},
      {"hex float position",
       R"({"head":{"application":"ADD_MODULE"},"body":{"project_id":"1","parent_id":"0","type":"0","name":"n","position":"0x1p3"}})",
       1},
      {"infinite position",
       R"({"head":{"application":"ADD_MODULE"},"body":{"project_id":"1","parent_id":"0","type":"0","name":"n","position":"inf"}})",
       1},
      {"boolean position",
       R"({"head":{"application":"ADD_MODULE"},"body":{"project_id":"1","parent_id":"0","type":"0","name":"n","position":true}})",
       1},
      {"boolean number", R"({"head":{"application":"UPDATE_STEP_POSITION"},"body":{"id":"1","position":false}})", 1},
      {"deep nesting", std::string(100000, '[') + std::string(100000, ']'), 1},
  };
  for (const SCase& c : cases) {
    SHttpReply reply = Client().Post("/interf", c.text);
    ASSERT_EQ(reply.status, 200) << c.what;
    Json::Value parsed;
    ASSERT_TRUE(ParseJson(reply.body, &parsed)) << c.what << ": " << reply.body;
    EXPECT_EQ(parsed["head"]["code"].asInt(), c.code) << c.what << ": " << reply.body;
    EXPECT_FALSE(parsed["head"]["msg"].asString().empty()) << c.what;
  }
  EXPECT_EQ(DatabaseDump(), before);
}

TEST_F(ProtocolTest, ARefusedWriteIsRolledBackWhole) {
  int64_t project = NewProject();
  int64_t case_id = AddCase(project, 0, 1, "c", 1);
  int64_t flow = AddFlow(case_id, "f", 1);
  Json::Value column;
  column["flow_id"] = Str(flow);
  column["key"] = "A";
  column["value"] = "1";
  column["pos"] = "0";
  Client().Ok("ADD_FLOW_DATATABLE", column);
  std::string before = DatabaseDump();
  // A rename onto an existing column is refused; nothing of it may stay.
  column["key"] = "B";
  Client().Ok("ADD_FLOW_DATATABLE", column);
  before = DatabaseDump();
  Json::Value rename;
  rename["flow_id"] = Str(flow);
  rename["old_name"] = "A";
  rename["new_name"] = "B";
  EXPECT_EQ(Client().Refused("UPDATE_DATATABLE_COLUMN_NAME", rename), 4);
  EXPECT_EQ(DatabaseDump(), before);

  // A run whose report row and first node are written before a later node is found
  // malformed: the rows already written go with the refusal.
  int64_t node = AddNode(flow, AddModule(project, 0, 0, "m", 1), 10);
  before = DatabaseDump();
  const std::string run = R"({"run_id":"9","project_id":")" + Str(project) + R"(","runcases":[{"testcase":")" +
                          Str(case_id) + R"(","testflows":[{"testflow":")" + Str(flow) + R"(","testnodes":[")" +
                          Str(node) + R"(","x"]}]}]})";
  SHttpReply reply = Client().Post("/report/start", run, "application/json");
  Json::Value parsed;
  ASSERT_TRUE(ParseJson(reply.body, &parsed)) << reply.body;
  EXPECT_EQ(parsed["code"].asInt(), 1) << reply.body;
  EXPECT_EQ(DatabaseDump(), before);
}

TEST_F(ProtocolTest, TextsTravelEscapedAndArriveAsSent) {
  int64_t project = NewProject();
  const std::string name = "quote \" backslash \\ tab \t \xE4\xB8\xAD\xE6\x96\x87 <&>";
  int64_t module = AddModule(project, 0, 0, name, 1);
  Json::Value list = Client().Ok("GET_MODULES", [&] {
    Json::Value b;
    b["project_id"] = Str(project);
    b["parent_id"] = "0";
    return b;
  }());
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]["id"].asString(), Str(module));
  EXPECT_EQ(list[0]["name"].asString(), name);
}

// The clients post JSON with the form content type; large bodies (a step's object XML)
// must not meet the small limit HTTP libraries set for real forms.
TEST_F(ProtocolTest, LargeFormPostedBodiesArrive) {
  int64_t module = AddModule(NewProject(), 0, 0, "m", 1);
  Json::Value body;
  body["module_id"] = Str(module);
  for (const char* field :
       {"object_type", "name", "class", "text", "method_en", "method_zh", "params", "bg_image", "image", "object"})
    body[field] = "0";
  body["xml"] = std::string(200000, 'x');
  std::string id = Client().Ok("ADD_STEP", body)["id"].asString();
  Json::Value q;
  q["step_id"] = id;
  EXPECT_EQ(Client().Ok("GET_STEP_XML", q)["xml"].asString().size(), 200000u);
}

TEST_F(ProtocolTest, BodiesOverTheLimitAreRefused) {
  std::string big(2 << 20, 'x');
  EXPECT_EQ(Client().Post("/interf", big).status, 413);
  // The service goes on answering.
  EXPECT_EQ(Client().Ok("GET_SERVER_TIMESTAMP", Json::Value(Json::objectValue))["timestamp"].asString().empty(), false);
}

TEST_F(ProtocolTest, NumbersMayComeBareOrAsTexts) {
  int64_t project = NewProject();
  Json::Value body;
  body["project_id"] = static_cast<Json::Int64>(project);
  body["parent_id"] = 0;
  body["type"] = 0;
  body["name"] = "m";
  body["position"] = 1.5;
  Json::Value reply = Client().Ok("ADD_MODULE", body);
  EXPECT_FALSE(reply["id"].asString().empty());
}
