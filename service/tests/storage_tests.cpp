// Storage: concurrent writers, the versioned schema, usage events.
#include <set>
#include <thread>

#include "service/db/schema.h"
#include "service/protocol/json_text.h"
#include "service/protocol/service_error.h"
#include "service/tests/service_fixture.h"

class StorageTest : public CServiceFixture {};

TEST_F(StorageTest, ConcurrentWritersNeitherFailNorCollide) {
  int64_t module = AddModule(NewProject(), 0, 0, "m", 1);
  const int kThreads = 8, kEach = 15;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        AddStep(module, "Set", std::to_string(t) + "/" + std::to_string(i));
        Json::Value q;
        q["module_id"] = Str(module);
        Client().Ok("GET_MODULE_STEPS", q);
      }
    });
  }
  for (auto& t : threads) t.join();
  Json::Value q;
  q["module_id"] = Str(module);
  Json::Value steps = Client().Ok("GET_MODULE_STEPS", q);
  ASSERT_EQ(steps.size(), static_cast<unsigned>(kThreads * kEach));
  std::set<std::string> positions;
  for (const Json::Value& s : steps) positions.insert(s["position"].asString());
  EXPECT_EQ(positions.size(), steps.size());
}

TEST_F(StorageTest, UsageEventsAreKeptEvenWhenTheSenderDidNotEscape) {
  std::string event = R"({"vl_id":"13800000000","module_id":"IDE","event_id":"loadcase","event_info":"load case count:3","event_cost":"0","event_time":"1700000000"})";
  std::string broken = R"({"vl_id":"","module_id":"Ferrund","event_id":"ERROR","event_info":"(a.cpp(12)) ：say "hi"","event_cost":"0","event_time":"1"})";
  for (const std::string& body : {event, broken}) {
    SHttpReply reply = Client().Post("/statistics", body);
    EXPECT_EQ(reply.status, 200);
    Json::Value parsed;
    ASSERT_TRUE(ParseJson(reply.body, &parsed));
    EXPECT_EQ(parsed["code"].asInt(), 0);
  }
  CDatabase::CLease conn = Db().Lease();
  CStatement q(*conn, "SELECT module_id, event_id, event_info, raw FROM usage_events ORDER BY id");
  ASSERT_TRUE(q.Next());
  EXPECT_EQ(q.Text(0), "IDE");
  EXPECT_EQ(q.Text(2), "load case count:3");
  ASSERT_TRUE(q.Next());
  EXPECT_EQ(q.Text(3), broken);
}

TEST(Schema, ReopeningKeepsTheDataAndANewerSchemaIsRefused) {
  CTempFolder folder;
  std::string path = folder.Path() + "/s.db";
  {
    CDatabase db(path);
    CDatabase::CLease conn = db.Lease();
    CStatement(*conn, "INSERT INTO projects (name, created_at) VALUES ('kept', 0)").Run();
  }
  {
    CDatabase db(path);
    CDatabase::CLease conn = db.Lease();
    CStatement q(*conn, "SELECT name FROM projects");
    ASSERT_TRUE(q.Next());
    EXPECT_EQ(q.Text(0), "kept");
    CStatement v(*conn, "SELECT value FROM meta WHERE key = 'schema_version'");
    ASSERT_TRUE(v.Next());
    EXPECT_EQ(v.Text(0), std::to_string(CurrentSchemaVersion()));
    CStatement(*conn, "UPDATE meta SET value = ? WHERE key = 'schema_version'")
        .Bind(std::to_string(CurrentSchemaVersion() + 1))
        .Run();
  }
  EXPECT_THROW(CDatabase db(path), CServiceError);
  // The refused database is untouched.
  CConnection raw(path);
  CStatement q(raw, "SELECT count(*) FROM projects");
  ASSERT_TRUE(q.Next());
  EXPECT_EQ(q.Int(0), 1);
}
