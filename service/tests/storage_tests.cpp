// Storage: concurrent writers, the versioned schema, usage events.
#include <atomic>
#include <chrono>
#include <set>
#include <thread>

#include "service/db/schema.h"
#include "service/protocol/json_text.h"
#include "service/protocol/reply_cache.h"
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

// Writes that queue behind a running one are committed together; one that fails
// fails alone, with its own error, and leaves none of its changes.
TEST(WriteGroup, AFailingWriteLeavesNoChangeAndSparesTheOthers) {
  CTempFolder folder;
  CDatabase db(folder.Path() + "/w.db");
  std::atomic<bool> holding{false};
  std::thread first([&] {
    db.Write([&](CConnection&) {
      holding = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the others queue meanwhile
    });
  });
  while (!holding) std::this_thread::yield();

  // Writer i adds its key; every third refuses afterwards, every third breaks the
  // key's uniqueness with a second statement.
  const int kWriters = 12;
  std::vector<int> codes(kWriters, -1);
  std::vector<std::thread> writers;
  for (int i = 0; i < kWriters; ++i) {
    writers.emplace_back([&, i] {
      try {
        db.Write([i](CConnection& conn) {
          const std::string key = "writer " + std::to_string(i);
          CStatement(conn, "INSERT INTO meta (key, value) VALUES (?, 'x')").Bind(key).Run();
          if (i % 3 == 1) throw CServiceError(SC_BAD_REQUEST, "refused");
          if (i % 3 == 2) CStatement(conn, "INSERT INTO meta (key, value) VALUES (?, 'again')").Bind(key).Run();
        });
        codes[i] = SC_OK;
      } catch (const CServiceError& e) {
        codes[i] = e.Code();
      }
    });
  }
  first.join();
  for (auto& t : writers) t.join();

  std::set<std::string> kept;
  CDatabase::CLease conn = db.Lease();
  CStatement q(*conn, "SELECT key FROM meta WHERE key LIKE 'writer %'");
  while (q.Next()) kept.insert(q.Text(0));
  for (int i = 0; i < kWriters; ++i) {
    const int expected[] = {SC_OK, SC_BAD_REQUEST, SC_CONFLICT};
    EXPECT_EQ(codes[i], expected[i % 3]) << "writer " << i;
    EXPECT_EQ(kept.count("writer " + std::to_string(i)), i % 3 == 0 ? 1u : 0u) << "writer " << i;
  }
}

// Callers that ask for a reply that is not kept wait for the one caller that reads
// it; a change of one of its tables has it read anew; a reading that fails leaves a
// waiting caller to read for itself.
TEST(ReplyCache, OneCallerReadsWhileTheOthersWait) {
  CTempFolder folder;
  CDatabase db(folder.Path() + "/c.db");
  CReplyCache cache(db, {"projects", "meta"});
  std::atomic<int> reads{0};
  auto read = [&] {
    int n = ++reads;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return std::make_shared<const std::string>("text " + std::to_string(n));
  };
  auto change = [&db](const char* key) {
    db.Write([key](CConnection& conn) {
      CStatement(conn, "INSERT INTO meta (key, value) VALUES (?, '')").Bind(std::string(key)).Run();
    });
  };

  std::vector<std::string> got(8);
  std::vector<std::thread> callers;
  for (size_t i = 0; i < got.size(); ++i) callers.emplace_back([&, i] { got[i] = *cache.FindOrRead("k", read); });
  for (auto& t : callers) t.join();
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(std::set<std::string>(got.begin(), got.end()), std::set<std::string>{"text 1"});

  change("a");
  EXPECT_EQ(*cache.FindOrRead("k", read), "text 2");
  EXPECT_EQ(*cache.FindOrRead("k", read), "text 2");

  change("b");
  std::atomic<bool> failing{false};
  std::thread failer([&] {
    auto fail = [&]() -> CReplyCache::Text {
      failing = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      throw CServiceError(SC_NOT_FOUND, "gone");
    };
    EXPECT_THROW(cache.FindOrRead("k", fail), CServiceError);
  });
  while (!failing) std::this_thread::yield();
  EXPECT_EQ(*cache.FindOrRead("k", read), "text 3");
  failer.join();
}

TEST_F(StorageTest, UsageEventsAreKeptEvenWhenTheSenderDidNotEscape) {
  std::string event =
      R"({"vl_id":"13800000000","module_id":"IDE","event_id":"loadcase","event_info":"load case count:3","event_cost":"0","event_time":"1700000000"})";
  std::string broken =
      R"({"vl_id":"","module_id":"Ferrund","event_id":"ERROR","event_info":"(a.cpp(12)) ：say "hi"","event_cost":"0","event_time":"1"})";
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
    db.Write([](CConnection& conn) {
      CStatement(conn, "INSERT INTO projects (name, created_at) VALUES ('kept', 0)").Run();
    });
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
    db.Write([](CConnection& conn) {
      CStatement(conn, "UPDATE meta SET value = ? WHERE key = 'schema_version'")
          .Bind(std::to_string(CurrentSchemaVersion() + 1))
          .Run();
    });
  }
  EXPECT_THROW(CDatabase db(path), CServiceError);
  // The refused database is untouched.
  CConnection raw(path);
  CStatement q(raw, "SELECT count(*) FROM projects");
  ASSERT_TRUE(q.Next());
  EXPECT_EQ(q.Int(0), 1);
}
