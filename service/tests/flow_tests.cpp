// Test flows, their nodes and data tables, and the temporary case of a module run.
#include "service/tests/service_fixture.h"

class FlowTest : public CServiceFixture {
 protected:
  void SetUp() override {
    CServiceFixture::SetUp();
    project_ = NewProject();
    module_ = AddModule(project_, 0, 0, "m", 1);
    case_ = AddCase(project_, 0, 1, "c", 1);
  }
  Json::Value Body(const char* name, int64_t id) {
    Json::Value b;
    b[name] = Str(id);
    return b;
  }
  int64_t project_ = 0, module_ = 0, case_ = 0;
};

TEST_F(FlowTest, FlowsAndNodesComeInPlayingOrder) {
  int64_t third = AddFlow(case_, "third", 3);
  int64_t first = AddFlow(case_, "first", 1);
  Json::Value move = Body("id", third);
  move["position"] = "0.500000";
  Client().Ok("UPDATE_CASE_FLOW_POSITION", move);
  Json::Value flows = Client().Ok("GET_CASE_FLOWS", Body("case_id", case_));
  ASSERT_EQ(flows.size(), 2u);
  EXPECT_EQ(flows[0]["id"].asString(), Str(third));
  EXPECT_EQ(flows[0]["position"].asString(), "0.5");
  EXPECT_EQ(flows[1]["name"].asString(), "first");
  EXPECT_EQ(flows[1]["project_id"].asString(), Str(project_));

  // Nodes play from left to right, whatever order they were added in.
  int64_t right = AddNode(first, module_, 300);
  int64_t left = AddNode(first, module_, 10);
  int64_t middle = AddNode(first, module_, 500);
  Json::Value drag = Body("node_id", middle);
  drag["pos_x"] = "100";
  drag["pos_y"] = "7";
  drag["color"] = "255";
  Client().Ok("UPDATE_FLOW_MODULE", drag);
  Json::Value nodes = Client().Ok("GET_FLOW_NODES", Body("flow_id", first));
  ASSERT_EQ(nodes.size(), 3u);
  EXPECT_EQ(nodes[0]["id"].asString(), Str(left));
  EXPECT_EQ(nodes[1]["id"].asString(), Str(middle));
  EXPECT_EQ(nodes[2]["id"].asString(), Str(right));
  EXPECT_EQ(nodes[1]["pos_y"].asString(), "7");
  EXPECT_EQ(nodes[1]["color"].asString(), "255");
  EXPECT_EQ(nodes[1]["name"].asString(), "m");
  EXPECT_EQ(nodes[1]["module_id"].asString(), Str(module_));
}

TEST_F(FlowTest, ANodeLeadsToItsFlowCaseProjectAndModule) {
  int64_t f1 = AddFlow(case_, "one", 1);
  int64_t f2 = AddFlow(case_, "two", 2);
  int64_t node = AddNode(f2, module_, 10);
  Json::Value parents = Client().Ok("GET_NODE_PARENTS", Body("node_id", node));
  EXPECT_EQ(parents["flow_id"].asString(), Str(f2));
  EXPECT_EQ(parents["case_id"].asString(), Str(case_));
  EXPECT_EQ(parents["project_id"].asString(), Str(project_));
  Json::Value flows = Client().Ok("GET_CASE_FLOWS_BY_NODE_ID", Body("node_id", node));
  ASSERT_EQ(flows.size(), 2u);
  EXPECT_EQ(flows[0]["id"].asString(), Str(f1));
  EXPECT_EQ(flows[1]["name"].asString(), "two");
  Json::Value own = Client().Ok("GET_FLOW_DATA_BY_NODEID", Body("node_id", node));
  EXPECT_EQ(own["flow_id"].asString(), Str(f2));
  EXPECT_EQ(own["flow_name"].asString(), "two");
  EXPECT_EQ(Client().Ok("GET_MODULE_ID", Body("id", node))["module_id"].asString(), Str(module_));
  EXPECT_EQ(Client().Ok("GET_MODULE_NAME", Body("id", module_))["name"].asString(), "m");
}

TEST_F(FlowTest, NodesTakeModulesOfTheirProjectOnly) {
  int64_t flow = AddFlow(case_, "f", 1);
  int64_t folder = AddModule(project_, 0, 2, "folder", 2);
  int64_t foreign = AddModule(NewProject("other"), 0, 0, "x", 1);
  Json::Value body = Body("flow_id", flow);
  body["pos_x"] = body["pos_y"] = body["color"] = "0";
  body["module_id"] = Str(folder);
  EXPECT_EQ(Client().Refused("ADD_FLOW_MODULE", body), 4);
  body["module_id"] = Str(foreign);
  EXPECT_EQ(Client().Refused("ADD_FLOW_MODULE", body), 4);
  Json::Value flow_in_folder = Body("case_id", AddCase(project_, 0, 2, "folder", 2));
  flow_in_folder["name"] = "f";
  flow_in_folder["position"] = "1";
  EXPECT_EQ(Client().Refused("ADD_CASE_FLOW", flow_in_folder), 4);
}

TEST_F(FlowTest, DeletingAFlowInTheClientsOrderLeavesNothing) {
  int64_t flow = AddFlow(case_, "f", 1);
  int64_t kept = AddFlow(case_, "kept", 2);
  AddStep(module_, "Set", "a");
  int64_t node = AddNode(flow, module_, 10);
  Json::Value params = Body("node_id", node);
  params["module_id"] = Str(module_);
  Client().Ok("ADD_NODE_PARAMS", params);
  Json::Value column = Body("flow_id", flow);
  column["key"] = "A";
  column["value"] = "1";
  column["pos"] = "0";
  Client().Ok("ADD_FLOW_DATATABLE", column);

  Client().Ok("DELETE_FLOW_DATA", Body("flow_id", flow));
  EXPECT_TRUE(Client().Ok("GET_FLOW_DATA", Body("flow_id", flow)).empty());
  Client().Ok("DELETE_NODE_PARAMS", Body("node_id", node));
  Client().Ok("DELETE_FLOW_NODES", Body("flow_id", flow));
  EXPECT_TRUE(Client().Ok("GET_FLOW_NODES", Body("flow_id", flow)).empty());
  Client().Ok("DELETE_FLOW", Body("flow_id", flow));
  Json::Value flows = Client().Ok("GET_CASE_FLOWS", Body("case_id", case_));
  ASSERT_EQ(flows.size(), 1u);
  EXPECT_EQ(flows[0]["id"].asString(), Str(kept));
  EXPECT_EQ(Client().Refused("DELETE_FLOW", Body("flow_id", flow)), 3);
}

TEST_F(FlowTest, TheTemporaryCaseOfAModuleRunComesAndGoes) {
  // The requests of the IDE's module run, in its order and with its values.
  Json::Value add_case;
  add_case["project_id"] = Str(project_);
  add_case["parent_id"] = "0";
  add_case["type"] = "1";
  add_case["name"] = "temp_case";
  add_case["position"] = "0.000000";
  std::string case_id = Client().Ok("ADD_CASE", add_case)["id"].asString();
  Json::Value add_flow;
  add_flow["case_id"] = case_id;
  add_flow["name"] = "temp_flow";
  add_flow["position"] = "0";
  std::string flow_id = Client().Ok("ADD_CASE_FLOW", add_flow)["id"].asString();
  Json::Value add_node;
  add_node["flow_id"] = flow_id;
  add_node["module_id"] = Str(module_);
  add_node["pos_x"] = add_node["pos_y"] = add_node["color"] = "0";
  std::string node_id = Client().Ok("ADD_FLOW_MODULE", add_node)["id"].asString();
  Json::Value params;
  params["node_id"] = node_id;
  params["module_id"] = Str(module_);
  Client().Ok("ADD_NODE_PARAMS", params);

  Json::Value del_node;
  del_node["node_id"] = node_id;
  Client().Ok("DELETE_NODE", del_node);
  Json::Value del_flow;
  del_flow["flow_id"] = flow_id;
  Client().Ok("DELETE_FLOW", del_flow);
  Json::Value del_case;
  del_case["id"] = case_id;
  Client().Ok("DELETE_CASE", del_case);
  Json::Value cases;
  cases["project_id"] = Str(project_);
  cases["parent_id"] = "0";
  Json::Value left = Client().Ok("GET_CASES", cases);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0]["name"].asString(), "c");
  // A clean-up after a failed preparation sends an empty node id: refused.
  del_node["node_id"] = "";
  Client().Refused("DELETE_NODE", del_node);
}

TEST_F(FlowTest, DataTableColumnsAreNamedAndCreatedByRenameOrValue) {
  int64_t flow = AddFlow(case_, "f", 1);
  for (int i = 0; i < 3; ++i) {
    Json::Value column = Body("flow_id", flow);
    column["key"] = std::string(1, static_cast<char>('A' + i));
    column["value"] = "";
    column["pos"] = Str(i);
    Client().Ok("ADD_FLOW_DATATABLE", column);
  }
  Json::Value duplicate = Body("flow_id", flow);
  duplicate["key"] = "B";
  duplicate["value"] = "";
  duplicate["pos"] = "9";
  EXPECT_EQ(Client().Refused("ADD_FLOW_DATATABLE", duplicate), 4);

  Json::Value rename = Body("flow_id", flow);
  rename["old_name"] = "B";
  rename["new_name"] = "user";
  Client().Ok("UPDATE_DATATABLE_COLUMN_NAME", rename);
  rename["old_name"] = rename["new_name"] = "C";  // unchanged name: accepted
  Client().Ok("UPDATE_DATATABLE_COLUMN_NAME", rename);
  rename["old_name"] = "New Column";  // a column inserted only in the grid
  rename["new_name"] = "D";
  Client().Ok("UPDATE_DATATABLE_COLUMN_NAME", rename);

  Json::Value value = Body("flow_id", flow);
  value["name"] = "user";
  value["value"] = "a \"quoted\" \\ value";
  Client().Ok("UPDATE_DATATABLE_COLUMN_VALUE", value);
  value["name"] = "E";  // not there yet: made with the value
  value["value"] = "e";
  Client().Ok("UPDATE_DATATABLE_COLUMN_VALUE", value);

  Json::Value table = Client().Ok("GET_FLOW_DATA", Body("flow_id", flow));
  ASSERT_EQ(table.size(), 5u);
  const char* keys[] = {"A", "user", "C", "D", "E"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(table[i]["key"].asString(), keys[i]);
  EXPECT_EQ(table[1]["value"].asString(), "a \"quoted\" \\ value");
  EXPECT_EQ(table[4]["value"].asString(), "e");
  EXPECT_EQ(table[3]["value"].asString(), "");
}
