// The steps of a module and the settings of a step at a node.
#include "platform/base/url_codec.h"
#include "service/tests/service_fixture.h"

class StepTest : public CServiceFixture {
 protected:
  void SetUp() override {
    CServiceFixture::SetUp();
    project_ = NewProject();
    module_ = AddModule(project_, 0, 0, "m", 1);
  }
  Json::Value Id(const char* name, int64_t id) {
    Json::Value b;
    b[name] = Str(id);
    return b;
  }
  int64_t project_ = 0, module_ = 0;
};

TEST_F(StepTest, EncodedFieldsAreStoredDecodedAndSentEncoded) {
  const std::string xml =
      "<?xml version=\"1.0\"?><Root version=\"6.0\"><Object class=\"WebEdit\" name=\"user name\" "
      "ObjImage=\"Object1.jpg\"/></Root>";
  const std::string object = "Browser(\"b\").Page(\"p\").WebEdit(\"user name\").";
  const std::string image = "http://127.0.0.1:1/files/3-Object 1+2%.jpg";
  Json::Value body;
  body["module_id"] = Str(module_);
  body["object_type"] = "0";
  body["name"] = "user name";
  body["class"] = "WebEdit";
  body["text"] = "t";
  body["method_en"] = "Set";
  body["method_zh"] = "Js输入";
  body["params"] = "C:\\data\\a.txt";
  body["bg_image"] = UrlEncode(image + "bg");
  body["image"] = UrlEncode(image);
  body["object"] = UrlEncode(object);
  body["xml"] = UrlEncode(xml);
  int64_t step = std::stoll(Client().Ok("ADD_STEP", body)["id"].asString());

  Json::Value steps = Client().Ok("GET_MODULE_STEPS", Id("module_id", module_));
  ASSERT_EQ(steps.size(), 1u);
  const Json::Value& s = steps[0];
  EXPECT_EQ(s["id"].asString(), Str(step));
  EXPECT_EQ(s["object_type"].asString(), "0");
  EXPECT_EQ(s["method_zh"].asString(), "Js输入");
  EXPECT_EQ(s["params"].asString(), "C:\\data\\a.txt");
  EXPECT_EQ(s["module_id"].asString(), Str(module_));
  EXPECT_EQ(s["image"].asString(), UrlEncode(image));
  EXPECT_EQ(s["bg_image"].asString(), UrlEncode(image + "bg"));
  EXPECT_FALSE(s.isMember("xml"));

  Json::Value script = Client().Ok("GET_STEP_SCRIPT", Id("step_id", step));
  EXPECT_EQ(script["object"].asString(), UrlEncode(object));
  EXPECT_EQ(script["method_en"].asString(), "Set");
  EXPECT_EQ(script["params"].asString(), "C:\\data\\a.txt");
  EXPECT_EQ(Client().Ok("GET_STEP_XML", Id("step_id", step))["xml"].asString(), UrlEncode(xml));
  EXPECT_EQ(Client().Ok("GET_STEP_IMAGE", Id("step_id", step))["image"].asString(), UrlEncode(image));
  EXPECT_EQ(Client().Ok("GET_STEP_BGIMAGE", Id("step_id", step))["bg_image"].asString(), UrlEncode(image + "bg"));

  // The step is found by its object's name, encoded by the test objects, or plain.
  Json::Value by_name = Id("module_id", module_);
  by_name["object_name"] = UrlEncode("user name");
  EXPECT_EQ(Client().Ok("GET_STEP_ID", by_name)["id"].asString(), Str(step));
  by_name["name"] = "user name";
  EXPECT_EQ(Client().Ok("GET_STEP_ID_BY_NAME", by_name)["id"].asString(), Str(step));
  // A parent object's name finds no step, without an error.
  by_name["object_name"] = "p";
  EXPECT_FALSE(Client().Ok("GET_STEP_ID", by_name).isMember("id"));
}

TEST_F(StepTest, StepsAreOrderedEditedAndDeleted) {
  int64_t a = AddStep(module_, "Set", "1", "a");
  int64_t b = AddStep(module_, "SimuClick", "", "b");
  int64_t c = AddStep(module_, "Set", "3", "c");
  // The IDE renumbers rows after a drag: c, a, b.
  const int64_t order[] = {c, a, b};
  for (int i = 0; i < 3; ++i) {
    Json::Value pos = Id("id", order[i]);
    pos["position"] = Str(i);
    Client().Ok("UPDATE_STEP_POSITION", pos);
  }
  Json::Value zh = Id("id", b);
  zh["method_zh"] = "模拟双击";
  Client().Ok("UPDATE_STEP_METHODZH", zh);
  Json::Value en = Id("id", b);
  en["method_en"] = "SimuDoubleClick";
  Client().Ok("UPDATE_STEP_METHODEN", en);
  Json::Value script = Id("id", a);
  script["script"] = UrlEncode("print('a b')\r\nx = 1");
  Client().Ok("UPDATE_STEP_SCRIPT", script);
  Client().Ok("DELETE_STEP", Id("id", c));

  Json::Value steps = Client().Ok("GET_MODULE_STEPS", Id("module_id", module_));
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0]["name"].asString(), "a");
  EXPECT_EQ(steps[1]["method_en"].asString(), "SimuDoubleClick");
  EXPECT_EQ(steps[1]["method_zh"].asString(), "模拟双击");
  EXPECT_EQ(UrlDecode(Client().Ok("GET_STEP_SCRIPT", Id("step_id", a))["object"].asString()), "print('a b')\r\nx = 1");
  EXPECT_EQ(Client().Refused("GET_STEP_SCRIPT", Id("step_id", c)), 3);
  // A refused ADD_STEP leaves an empty id, whose position update is refused too.
  Json::Value pos;
  pos["id"] = "";
  pos["position"] = "1";
  Client().Refused("UPDATE_STEP_POSITION", pos);
  // Steps go into modules, not folders.
  Json::Value into_folder;
  into_folder["module_id"] = Str(AddModule(project_, 0, 2, "F", 2));
  for (const char* field : {"object_type", "name", "class", "text", "method_en", "method_zh", "params", "bg_image",
                            "image", "object", "xml"})
    into_folder[field] = "0";
  EXPECT_EQ(Client().Refused("ADD_STEP", into_folder), 4);
}

TEST_F(StepTest, ARepairedObjectKeepsPicturesItHasNoNewOneFor) {
  int64_t step = AddStep(module_, "SimuClick", "");
  Json::Value first = Id("step_id", step);
  first["xml"] = UrlEncode("<Root><Object name=\"1\"/></Root>");
  first["object"] = UrlEncode("Browser(\"b\").");
  first["image"] = UrlEncode("http://h/files/1-o.jpg");
  first["bg_image"] = UrlEncode("http://h/files/2-b.jpg");
  Client().Ok("UPDATE_OBJECT_STEP", first);
  Json::Value second = Id("step_id", step);
  second["xml"] = UrlEncode("<Root><Object name=\"2\"/></Root>");
  second["object"] = UrlEncode("Browser(\"c\").");
  second["image"] = "";
  second["bg_image"] = UrlEncode("http://h/files/3-b.jpg");
  Client().Ok("UPDATE_OBJECT_STEP", second);
  EXPECT_EQ(UrlDecode(Client().Ok("GET_STEP_XML", Id("step_id", step))["xml"].asString()),
            "<Root><Object name=\"2\"/></Root>");
  EXPECT_EQ(UrlDecode(Client().Ok("GET_STEP_IMAGE", Id("step_id", step))["image"].asString()),
            "http://h/files/1-o.jpg");
  EXPECT_EQ(UrlDecode(Client().Ok("GET_STEP_BGIMAGE", Id("step_id", step))["bg_image"].asString()),
            "http://h/files/3-b.jpg");
}

class StepSettingTest : public StepTest {
 protected:
  void SetUp() override {
    StepTest::SetUp();
    flow_ = AddFlow(AddCase(project_, 0, 1, "c", 1), "f", 1);
    node_ = AddNode(flow_, module_, 10);
    Json::Value column;
    column["flow_id"] = Str(flow_);
    column["key"] = "user";
    column["value"] = "alice";
    column["pos"] = "0";
    item_ = std::stoll(Client().Ok("ADD_FLOW_DATATABLE", column)["id"].asString());
  }
  Json::Value At(int64_t step) {
    Json::Value b;
    b["node_id"] = Str(node_);
    b["step_id"] = Str(step);
    return b;
  }
  int64_t flow_ = 0, node_ = 0, item_ = 0;
};

TEST_F(StepSettingTest, UnsetSettingsPlayTheStepAsRecorded) {
  int64_t set = AddStep(module_, "Set", "C:\\data\\a.txt");
  int64_t check = AddStep(module_, "CheckProperty", "outertext|Welcome back|1");
  int64_t close = AddStep(module_, "Close", "title|Demo|0");
  int64_t output = AddStep(module_, "Output", "value");

  Json::Value input = Client().Ok("GET_STEP_INPUT_CONFIG", At(set));
  EXPECT_EQ(input["input_type"].asString(), "0");
  EXPECT_EQ(input["constant"].asString(), "C:\\data\\a.txt");
  Json::Value c = Client().Ok("GET_STEP_CHECK_CONFIG", At(check));
  EXPECT_EQ(UrlDecode(c["check_property"].asString()), "outertext");
  EXPECT_EQ(c["constant"].asString(), "Welcome back");
  EXPECT_EQ(c["check_matching"].asString(), "1");
  EXPECT_EQ(c["check_type"].asString(), "0");
  Json::Value cl = Client().Ok("GET_STEP_CLOSE_CONFIG", At(close));
  EXPECT_EQ(UrlDecode(cl["close_property"].asString()), "title");
  EXPECT_EQ(UrlDecode(cl["close_constant_value"].asString()), "Demo");
  Json::Value out = Client().Ok("GET_STEP_OUTPUT_CONFIG", At(output));
  EXPECT_EQ(UrlDecode(out["output_property"].asString()), "value");
  EXPECT_EQ(out["output_type"].asString(), "1");
  EXPECT_EQ(out["output_property_to"].asString(), "0");
  EXPECT_EQ(Client().Ok("GET_STEP_CHECK_SUCCESS_JUMP", At(check))["check_success_jump"].asString(), "-1");
  EXPECT_EQ(Client().Ok("GET_STEP_CHECK_FAILED_JUMP", At(check))["check_failed_jump"].asString(), "-1");
  EXPECT_EQ(Client().Ok("GET_STEP_IDENTIF_INFO", At(check))["identif_from"].asString(), "-1");
}

// A deleted column leaves no setting reading it; an inserted one pushes the later ones right.
TEST_F(StepSettingTest, DeletedColumnUnsetsTheSettingsThatReadIt) {
  int64_t step = AddStep(module_, "Set", "x");
  Json::Value input = At(step);
  input["input_type"] = "1";
  input["constant"] = "";
  input["dt_id"] = Str(item_);
  Client().Ok("UPDATE_STEP_INPUT_CONFIG", input);
  Json::Value inserted;
  inserted["flow_id"] = Str(flow_);
  inserted["key"] = "first";
  inserted["value"] = "";
  inserted["pos"] = "0";
  Client().Ok("ADD_FLOW_DATATABLE", inserted);
  Json::Value of_flow;
  of_flow["flow_id"] = Str(flow_);
  Json::Value table = Client().Ok("GET_FLOW_DATA", of_flow);
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table[0]["key"].asString(), "first");

  Json::Value column = of_flow;
  column["name"] = "user";
  Client().Ok("DELETE_DATATABLE_COLUMN", column);
  EXPECT_EQ(Client().Refused("DELETE_DATATABLE_COLUMN", column), 3);
  EXPECT_EQ(Client().Ok("GET_FLOW_DATA", of_flow).size(), 1u);
  EXPECT_NE(Client().Ok("GET_STEP_INPUT_CONFIG", At(step))["input_from"].asString(), Str(item_));
}

TEST_F(StepSettingTest, EachSettingRoundTripsUnderEveryNameItsReadersUse) {
  int64_t step = AddStep(module_, "Set", "x");

  Json::Value input = At(step);
  input["input_type"] = "1";
  input["constant"] = " kept \"as\" typed ";
  input["dt_id"] = Str(item_);
  Client().Ok("UPDATE_STEP_INPUT_CONFIG", input);
  Json::Value in = Client().Ok("GET_STEP_INPUT_CONFIG", At(step));
  EXPECT_EQ(in["input_type"].asString(), "1");
  EXPECT_EQ(in["constant"].asString(), " kept \"as\" typed ");
  EXPECT_EQ(in["input_from"].asString(), Str(item_));
  EXPECT_EQ(in["id"].asString(), Str(item_));
  EXPECT_EQ(in["flow_id"].asString(), Str(flow_));
  EXPECT_EQ(in["key"].asString(), "user");

  Json::Value output = At(step);
  output["output_type"] = "0";
  output["key"] = "user";
  Client().Ok("UPDATE_STEP_OUTPUT_CONFIG", output);
  Json::Value out = Client().Ok("GET_STEP_OUTPUT_CONFIG", At(step));
  EXPECT_EQ(out["name"].asString(), "user");
  EXPECT_EQ(out["key"].asString(), "user");
  EXPECT_EQ(out["output_property_to"].asString(), Str(item_));

  Json::Value check = At(step);
  check["check_constant_value"] = "50% + more";
  check["check_type"] = "1";
  check["check_matching"] = "1";
  check["check_to"] = Str(item_);
  Client().Ok("UPDATE_STEP_CHECK_CONFIG", check);
  Json::Value ch = Client().Ok("GET_STEP_CHECK_CONFIG", At(step));
  EXPECT_EQ(ch["constant"].asString(), "50% + more");
  EXPECT_EQ(ch["check_constant_value"].asString(), "50% + more");
  EXPECT_EQ(ch["check_to"].asString(), Str(item_));
  EXPECT_EQ(ch["flow_id"].asString(), Str(flow_));
  EXPECT_EQ(ch["check_matching"].asString(), "1");

  // The close page reads the constant decoded and sends it as typed, and writes
  // back the property it read: "+" and "%" keep their meaning both ways.
  Json::Value close = At(step);
  close["close_type"] = "0";
  close["close_matching"] = "1";
  close["close_constant_value"] = "a+b 100%";
  close["flow_id"] = Str(flow_);
  close["close_from"] = "-1";
  close["close_property"] = UrlEncode("page title");
  Client().Ok("UPDATE_STEP_CLOSE_CONFIG", close);
  Json::Value cl = Client().Ok("GET_STEP_CLOSE_CONFIG", At(step));
  EXPECT_EQ(UrlDecode(cl["close_constant_value"].asString()), "a+b 100%");
  EXPECT_EQ(UrlDecode(cl["close_property"].asString()), "page title");
  EXPECT_EQ(cl["flow_id"].asString(), Str(flow_));
  EXPECT_EQ(cl["close_from"].asString(), "-1");
  close["close_property"] = cl["close_property"];
  Client().Ok("UPDATE_STEP_CLOSE_CONFIG", close);
  EXPECT_EQ(UrlDecode(Client().Ok("GET_STEP_CLOSE_CONFIG", At(step))["close_property"].asString()), "page title");

  Json::Value ident = At(step);
  ident["identif_from"] = Str(item_);
  ident["identif_smart"] = "0";
  Client().Ok("UPDATE_STEP_IDENT_CONFIG", ident);
  Json::Value id = Client().Ok("GET_STEP_IDENTIF_INFO", At(step));
  EXPECT_EQ(id["identif_from"].asString(), Str(item_));
  EXPECT_EQ(id["id"].asString(), Str(item_));
  EXPECT_EQ(id["value"].asString(), "alice");
  EXPECT_EQ(id["flow_id"].asString(), Str(flow_));

  int64_t target = AddNode(flow_, module_, 20);
  Json::Value jump = At(step);
  jump["check_success_jump"] = Str(target);
  Client().Ok("UPDATE_STEP_CHECK_SUCCESS_JUMP", jump);
  jump["check_failed_jump"] = "-1";
  Client().Ok("UPDATE_STEP_CHECK_FAILED_JUMP", jump);
  EXPECT_EQ(Client().Ok("GET_STEP_CHECK_SUCCESS_JUMP", At(step))["check_success_jump"].asString(), Str(target));
  EXPECT_EQ(Client().Ok("GET_STEP_CHECK_FAILED_JUMP", At(step))["check_failed_jump"].asString(), "-1");

  // Settings belong to the node: another node of the module still plays as recorded,
  // and removing the node's parameters brings the recorded ones back.
  int64_t other = AddNode(flow_, module_, 30);
  Json::Value elsewhere = At(step);
  elsewhere["node_id"] = Str(other);
  EXPECT_EQ(Client().Ok("GET_STEP_INPUT_CONFIG", elsewhere)["input_type"].asString(), "0");
  Json::Value params;
  params["node_id"] = Str(node_);
  Client().Ok("DELETE_NODE_PARAMS", params);
  EXPECT_EQ(Client().Ok("GET_STEP_INPUT_CONFIG", At(step))["constant"].asString(), "x");
}

TEST_F(StepSettingTest, SettingsNamingUnknownRecordsAreRefused) {
  int64_t step = AddStep(module_, "Set", "x");
  int64_t foreign_step = AddStep(AddModule(project_, 0, 0, "other", 2), "Set", "y");
  Json::Value input = At(step);
  input["input_type"] = "1";
  input["constant"] = "";
  input["dt_id"] = "98765";
  EXPECT_EQ(Client().Refused("UPDATE_STEP_INPUT_CONFIG", input), 3);
  input["input_type"] = "3";  // a random rule that does not exist
  EXPECT_EQ(Client().Refused("UPDATE_STEP_INPUT_CONFIG", input), 3);
  input["dt_id"] = "-1";  // nothing chosen
  Client().Ok("UPDATE_STEP_INPUT_CONFIG", input);
  Json::Value jump = At(step);
  jump["check_success_jump"] = "98765";
  EXPECT_EQ(Client().Refused("UPDATE_STEP_CHECK_SUCCESS_JUMP", jump), 3);
  EXPECT_EQ(Client().Refused("GET_STEP_INPUT_CONFIG", At(foreign_step)), 4);
  Json::Value params;
  params["node_id"] = Str(node_);
  params["module_id"] = Str(AddModule(project_, 0, 0, "third", 3));
  EXPECT_EQ(Client().Refused("ADD_NODE_PARAMS", params), 4);
}

// The step list is kept between requests; every change of a step must show at once.
TEST_F(StepTest, TheKeptStepListFollowsEveryChange) {
  Json::Value list = Id("module_id", module_);
  auto names = [&] {
    std::string joined;
    for (const Json::Value& s : Client().Ok("GET_MODULE_STEPS", list)) joined += s["method_en"].asString() + ";";
    return joined;
  };
  int64_t a = AddStep(module_, "Set", "1", "a");
  EXPECT_EQ(names(), "Set;");
  int64_t b = AddStep(module_, "SimuClick", "", "b");
  EXPECT_EQ(names(), "Set;SimuClick;");
  Json::Value en = Id("id", a);
  en["method_en"] = "KeyInput";
  Client().Ok("UPDATE_STEP_METHODEN", en);
  EXPECT_EQ(names(), "KeyInput;SimuClick;");
  Json::Value pos = Id("id", a);
  pos["position"] = "9";
  Client().Ok("UPDATE_STEP_POSITION", pos);
  EXPECT_EQ(names(), "SimuClick;KeyInput;");
  Client().Ok("DELETE_STEP", Id("id", b));
  EXPECT_EQ(names(), "KeyInput;");
  // A refused change leaves the kept list as it was.
  Json::Value bad = Id("id", a);
  bad["method_en"] = "Set";
  bad["id"] = "999999";
  Client().Refused("UPDATE_STEP_METHODEN", bad);
  EXPECT_EQ(names(), "KeyInput;");
  // Deleting the module takes its steps; the list is then refused, not kept.
  Client().Ok("DELETE_MODULE", Id("id", module_));
  EXPECT_EQ(Client().Refused("GET_MODULE_STEPS", list), 3);
  // So is the kept empty list of a module that goes without any step going.
  int64_t empty = AddModule(project_, 0, 0, "empty", 2);
  EXPECT_EQ(Client().Ok("GET_MODULE_STEPS", Id("module_id", empty)).size(), 0u);
  Client().Ok("DELETE_MODULE", Id("id", empty));
  EXPECT_EQ(Client().Refused("GET_MODULE_STEPS", Id("module_id", empty)), 3);
}
