// The explorer trees' requests, the ordering and repair of a level, the loader's walk over the
// folders, and the renaming of copied steps' objects.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <clocale>
#include <map>
#include <mutex>
#include <thread>

#include "client/common/interfmanager/testing/rawhttpserver.h"
#include "client/common/interfmanager/testing/testenv.h"
#include "client/ide/vantrel/explorer/modulesteps.h"
#include "client/ide/vantrel/explorer/treeloader.h"
#include "client/ide/vantrel/explorer/treerequests.h"
#include "platform/base/wide.h"

namespace {

const float kNone = -12345.0f;  // no position in a table row

std::vector<SLevelEntry> Entries(const std::vector<float>& positions) {
  std::vector<SLevelEntry> entries;
  for (size_t i = 0; i < positions.size(); ++i) {
    SLevelEntry entry;
    entry.record.id = std::to_wstring(i + 1);
    entry.hasPosition = positions[i] != kNone;
    if (entry.hasPosition) entry.record.position = positions[i];
    entries.push_back(entry);
  }
  return entries;
}

TEST(OrderLevel, SortsByNumberKeepsTiesAndRepairsMissingPositionsWithoutCollisions) {
  struct Case {
    std::vector<float> positions;
    std::vector<std::wstring> order;  // ids after ordering
    std::vector<float> repaired;      // positions made, in reply order
  } cases[] = {
      {{2, 1, 1}, {L"2", L"3", L"1"}, {}},
      {{1.5f, 1.25f}, {L"2", L"1"}, {}},
      {{10, 9}, {L"2", L"1"}, {}},
      {{1, kNone, 4}, {L"1", L"2", L"3"}, {2.5f}},
      {{3, kNone}, {L"1", L"2"}, {4}},
      {{5, 3, kNone, kNone}, {L"2", L"3", L"4", L"1"}, {4, 4.5f}},  // not 4 twice: a reload keeps the order
      {{kNone, 3}, {L"1", L"2"}, {1.5f}},                           // the first starts from 0
      {{kNone, kNone}, {L"1", L"2"}, {1, 2}},
  };
  for (const Case& c : cases) {
    std::vector<STreeRecord> repaired;
    std::vector<STreeRecord> ordered = OrderLevel(Entries(c.positions), &repaired);
    std::vector<std::wstring> ids;
    for (const STreeRecord& r : ordered) ids.push_back(r.id);
    EXPECT_EQ(c.order, ids) << "row of " << c.positions.size() << " first " << c.positions[0];
    ASSERT_EQ(c.repaired.size(), repaired.size());
    for (size_t i = 0; i < repaired.size(); ++i) EXPECT_FLOAT_EQ(c.repaired[i], repaired[i].position);
  }
}

TEST(Positions, WrittenAndReadInTheCLocaleWhateverTheProcessLocale) {
  const char* old = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  EXPECT_EQ(L"2.500000", FormatPosition(2.5f));
  float value = 0;
  EXPECT_TRUE(ParsePosition(L"1.25", &value));
  EXPECT_FLOAT_EQ(1.25f, value);
  EXPECT_FALSE(ParsePosition(L"abc", &value));
  (void)old;
  std::setlocale(LC_NUMERIC, "C");
}

// A service whose replies are scripted per request code and parent id.
class ScriptedService : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearProxyEnvironment();
    WriteTestConfig("http://127.0.0.1:" + std::to_string(m_server.Port()));
  }
  static std::string Reply(const std::string& body) {
    return "{\"head\":{\"code\":0,\"msg\":\"\"},\"body\":" + body + "}";
  }
  // Bodies of the requests received, in order.
  std::vector<std::string> Bodies() const {
    std::vector<std::string> bodies;
    for (const SRecordedRequest& r : m_server.Requests()) bodies.push_back(r.body);
    return bodies;
  }
  std::mutex m_lock;
  std::map<std::string, std::string> m_replies;  // parent id → body of the GET reply
  std::atomic<int> m_pauseMs{0};
  std::string m_fallback = Reply("{}");  // the reply to every other request
  CRawHttpServer m_server{[this](const SRecordedRequest& request) {
    std::lock_guard<std::mutex> guard(m_lock);
    for (const auto& [parent, body] : m_replies)
      if (request.body.find("\"parent_id\":\"" + parent + "\"") != std::string::npos) {
        SScriptedReply reply = CRawHttpServer::Reply(200, body);
        reply.pauseMs = m_pauseMs;
        if (m_pauseMs) reply.pieces.insert(reply.pieces.begin(), "");
        return reply;
      }
    return CRawHttpServer::Reply(200, m_fallback);
  }};
};

TEST_F(ScriptedService, ALevelReadsNullAndMissingFieldsAsEmptyAndLeavesOutUnknownTypes) {
  m_replies["0"] = Reply(
      "[{\"id\":\"7\",\"name\":null,\"type\":\"2\",\"position\":\"1\"},"
      "{\"id\":\"8\",\"name\":\"x\",\"type\":\"5\",\"position\":\"2\"},"
      "{\"id\":\"9\",\"name\":\"m\",\"type\":0}]");
  CTreeRequests modules(ETreeKind::kModule);
  std::vector<SLevelEntry> entries;
  ASSERT_TRUE(modules.GetLevel(L"1", L"0", &entries));
  ASSERT_EQ(2u, entries.size());
  EXPECT_EQ(L"", entries[0].record.name);
  EXPECT_EQ(kFolderType, entries[0].record.type);
  EXPECT_TRUE(entries[0].hasPosition);
  EXPECT_EQ(L"9", entries[1].record.id);
  EXPECT_FALSE(entries[1].hasPosition);
  const std::string body = m_server.Requests().at(0).body;
  EXPECT_NE(std::string::npos, body.find("GET_MODULES")) << body;
}

TEST_F(ScriptedService, NoReplyOrAnUnreadableOneIsAFailure) {
  m_replies["0"] = "<html>";
  m_fallback = "";
  CTreeRequests cases(ETreeKind::kCase);
  std::vector<SLevelEntry> entries;
  EXPECT_FALSE(cases.GetLevel(L"1", L"0", &entries));
  EXPECT_EQ(L"", cases.AddItem(L"1", L"0", kCaseType, L"n", 1.0f));
  EXPECT_FALSE(cases.DeleteItem(L"5"));
  EXPECT_FALSE(cases.RenameItem(L"5", L"n"));
}

TEST_F(ScriptedService, TheLoaderAsksOncePerFolderDepthFirstRepairsAndSkipsARepeatedAncestor) {
  m_replies["0"] = Reply(
      "[{\"id\":\"10\",\"name\":\"A\",\"type\":\"2\",\"position\":\"1\"},"
      "{\"id\":\"11\",\"name\":\"c\",\"type\":\"1\"},"
      "{\"id\":\"12\",\"name\":\"d\",\"type\":\"1\",\"position\":\"4\"}]");
  m_replies["10"] = Reply("[{\"id\":\"20\",\"name\":\"B\",\"type\":\"2\",\"position\":\"1\"}]");
  m_replies["20"] = Reply("[{\"id\":\"10\",\"name\":\"loop\",\"type\":\"2\",\"position\":\"1\"}]");
  std::vector<SLoadedLevel> levels;
  int total = -1;
  CTreeLoader loader(
      ETreeKind::kCase, L"1", [&](SLoadedLevel level) { levels.push_back(level); }, [&](int count) { total = count; });
  loader.Start();
  for (int i = 0; i < 500 && loader.IsRunning(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  loader.Stop();
  ASSERT_EQ(3u, levels.size());
  EXPECT_EQ(L"0", levels[0].parentId);
  EXPECT_EQ(L"11", levels[0].items[1].id);
  EXPECT_FLOAT_EQ(2.5f, levels[0].items[1].position);
  EXPECT_EQ(L"10", levels[1].parentId);
  EXPECT_EQ(L"20", levels[2].parentId);
  EXPECT_EQ(5, total);
  std::vector<std::string> bodies = Bodies();
  ASSERT_EQ(4u, bodies.size());  // three levels and one repair; the looping folder is not descended
  EXPECT_NE(std::string::npos, bodies[1].find("UPDATE_CASE_POSITION")) << bodies[1];
  EXPECT_NE(std::string::npos, bodies[1].find("2.500000")) << bodies[1];
}

TEST_F(ScriptedService, StoppingDuringASlowLevelReturnsAfterThatRequest) {
  m_replies["0"] = Reply("[{\"id\":\"10\",\"name\":\"A\",\"type\":\"2\",\"position\":\"1\"}]");
  m_replies["10"] = Reply("[]");
  m_pauseMs = 1500;
  std::atomic<int> delivered{0};
  CTreeLoader loader(
      ETreeKind::kModule, L"1", [&](SLoadedLevel) { ++delivered; }, nullptr);
  loader.Start();
  ASSERT_TRUE(m_server.WaitForRequests(1, 5000));
  loader.Stop();
  EXPECT_EQ(0, delivered.load());
  EXPECT_EQ(1u, m_server.Requests().size());
}

TEST(StepObjects, NamesAreReplacedOnlyWhereTheyStandAsNames) {
  StepData step;
  step.name = L"e";
  step.objectPath = L"Browser(\"b\").Page(\"p\").WebEdit(\"e\").Set(\"Browser\")";
  step.objectXml =
      L"<Root version=\"6.0\"><Object class=\"Browser\" name=\"b\"><Object class=\"WebEdit\" name=\"e\" text=\"e\"/>"
      L"</Object></Root>";
  RenameStepObjects(&step, L"{G1}", L"{G2}");
  EXPECT_EQ(L"{G2}", step.name);
  EXPECT_EQ(L"Browser(\"{G1}\").Page(\"p\").WebEdit(\"{G2}\").Set(\"Browser\")", step.objectPath);
  EXPECT_NE(std::wstring::npos, step.objectXml.find(L"name=\"{G1}\"")) << WideToUtf8(step.objectXml);
  EXPECT_NE(std::wstring::npos, step.objectXml.find(L"name=\"{G2}\" text=\"e\"")) << WideToUtf8(step.objectXml);

  StepData plain;
  plain.name = L"n";
  plain.objectXml = L"not xml";
  RenameStepObjects(&plain, L"{G1}", L"{G2}");
  EXPECT_EQ(L"not xml", plain.objectXml);
}

TEST(StepObjects, GuidTextsAreNewWithALowerCaseThirdGroup) {
  const std::wstring a = NewGuidText(), b = NewGuidText();
  ASSERT_EQ(38u, a.size());
  EXPECT_NE(a, b);
  for (size_t i = 1; i < 37; ++i) {
    if (i == 9 || i == 14 || i == 19 || i == 24) continue;
    const bool third = i >= 15 && i < 19;
    EXPECT_FALSE(third ? std::iswupper(a[i]) : std::iswlower(a[i])) << i << " " << WideToUtf8(a);
  }
}

}  // namespace
