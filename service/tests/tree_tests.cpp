// The module and case trees: ordering by position, folders that take their contents
// with them, renaming and moving, and the lookups from a case or node upward.
#include "service/tests/service_fixture.h"

class TreeTest : public CServiceFixture {
 protected:
  Json::Value Children(const char* code, int64_t project, int64_t parent) {
    Json::Value body;
    body["project_id"] = Str(project);
    body["parent_id"] = Str(parent);
    return Client().Ok(code, body);
  }
  std::vector<std::string> Names(const Json::Value& list) {
    std::vector<std::string> names;
    for (const Json::Value& item : list) names.push_back(item["name"].asString());
    return names;
  }
};

TEST_F(TreeTest, SiblingsComeInPositionOrderAsNumbers) {
  int64_t project = NewProject();
  AddModule(project, 0, 0, "ten", 10);
  AddModule(project, 0, 0, "nine", 9);
  AddModule(project, 0, 2, "one and a half", 1.5);
  AddModule(project, 0, 0, "one and a quarter", 1.25);
  AddModule(project, 0, 0, "tie first", 20);
  AddModule(project, 0, 0, "tie second", 20);
  Json::Value list = Children("GET_MODULES", project, 0);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"one and a quarter", "one and a half", "nine", "ten", "tie first",
                                                   "tie second"}));
  EXPECT_EQ(list[0]["position"].asString(), "1.25");
  EXPECT_EQ(list[1]["type"].asString(), "2");
  EXPECT_EQ(list[1]["parent_id"].asString(), "0");
  EXPECT_EQ(list[1]["project_id"].asString(), Str(project));
}

TEST_F(TreeTest, RenumberingAndRenamingAreStored) {
  int64_t project = NewProject();
  int64_t a = AddCase(project, 0, 1, "a", 1);
  int64_t b = AddCase(project, 0, 1, "b", 2);
  Json::Value move;
  move["id"] = Str(a);
  move["position"] = "1.000000";
  Client().Ok("UPDATE_CASE_POSITION", move);
  move["id"] = Str(b);
  move["position"] = "0.000000";
  Client().Ok("UPDATE_CASE_POSITION", move);
  Json::Value rename;
  rename["id"] = Str(b);
  rename["name"] = "b renamed";
  Client().Ok("UPDATE_CASE_NAME", rename);
  Json::Value list = Children("GET_CASES", project, 0);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"b renamed", "a"}));
  EXPECT_EQ(list[0]["desp"].asString(), "");

  Json::Value lookup;
  lookup["case_id"] = Str(a);
  EXPECT_EQ(Client().Ok("GET_PROJECT_BY_CASE_ID", lookup)["project_id"].asString(), Str(project));
}

TEST_F(TreeTest, ItemsGoOnlyIntoFoldersOfTheirProject) {
  int64_t project = NewProject();
  int64_t other = NewProject("other");
  int64_t folder = AddModule(project, 0, 2, "F", 1);
  int64_t module = AddModule(project, folder, 0, "m", 1);
  Json::Value body;
  body["project_id"] = Str(project);
  body["type"] = "0";
  body["name"] = "x";
  body["position"] = "1";
  body["parent_id"] = Str(module);  // a module is no folder
  EXPECT_EQ(Client().Refused("ADD_MODULE", body), 4);
  body["parent_id"] = Str(folder);
  body["project_id"] = Str(other);
  EXPECT_EQ(Client().Refused("ADD_MODULE", body), 4);
  body["project_id"] = "424242";
  EXPECT_EQ(Client().Refused("ADD_MODULE", body), 3);
  EXPECT_EQ(Names(Children("GET_MODULES", project, folder)), (std::vector<std::string>{"m"}));
}

TEST_F(TreeTest, DeletingAModuleFolderTakesModulesStepsAndNodesWithIt) {
  int64_t project = NewProject();
  int64_t folder = AddModule(project, 0, 2, "F", 1);
  int64_t sub = AddModule(project, folder, 2, "G", 1);
  int64_t inner = AddModule(project, sub, 0, "m2", 1);
  int64_t kept = AddModule(project, 0, 0, "kept", 2);
  int64_t step = AddStep(inner, "Set", "v");
  int64_t flow = AddFlow(AddCase(project, 0, 1, "c", 1), "f", 1);
  int64_t node = AddNode(flow, inner, 10);
  int64_t kept_node = AddNode(flow, kept, 20);

  Json::Value del;
  del["id"] = Str(folder);
  Client().Ok("DELETE_MODULE", del);
  EXPECT_EQ(Names(Children("GET_MODULES", project, 0)), (std::vector<std::string>{"kept"}));
  Json::Value q;
  q["id"] = Str(inner);
  EXPECT_EQ(Client().Refused("GET_MODULE_NAME", q), 3);
  q["step_id"] = Str(step);
  EXPECT_EQ(Client().Refused("GET_STEP_XML", q), 3);
  q["node_id"] = Str(node);
  EXPECT_EQ(Client().Refused("GET_NODE_PARENTS", q), 3);
  Json::Value nodes;
  nodes["flow_id"] = Str(flow);
  Json::Value left = Client().Ok("GET_FLOW_NODES", nodes);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0]["id"].asString(), Str(kept_node));
}

TEST_F(TreeTest, DeletingACaseFolderTakesCasesFlowsNodesAndData) {
  int64_t project = NewProject();
  int64_t module = AddModule(project, 0, 0, "m", 1);
  int64_t folder = AddCase(project, 0, 2, "F", 1);
  int64_t c = AddCase(project, folder, 1, "c", 1);
  int64_t flow = AddFlow(c, "f", 1);
  int64_t node = AddNode(flow, module, 10);
  Json::Value column;
  column["flow_id"] = Str(flow);
  column["key"] = "A";
  column["value"] = "1";
  column["pos"] = "0";
  int64_t item = std::stoll(Client().Ok("ADD_FLOW_DATATABLE", column)["id"].asString());

  Json::Value del;
  del["id"] = Str(folder);
  Client().Ok("DELETE_CASE", del);
  EXPECT_TRUE(Children("GET_CASES", project, 0).empty());
  Json::Value q;
  q["case_id"] = Str(c);
  EXPECT_EQ(Client().Refused("GET_CASE_FLOWS", q), 3);
  q["node_id"] = Str(node);
  EXPECT_EQ(Client().Refused("GET_MODULE_ID",
                             [&] {
                               Json::Value b;
                               b["id"] = Str(node);
                               return b;
                             }()),
            3);
  Json::Value value;
  value["input_type"] = "1";
  value["input_from"] = Str(item);
  EXPECT_EQ(Client().Refused("GET_INPUT_VALUE", value), 3);
  // The module itself stays.
  Json::Value name;
  name["id"] = Str(module);
  EXPECT_EQ(Client().Ok("GET_MODULE_NAME", name)["name"].asString(), "m");
}
