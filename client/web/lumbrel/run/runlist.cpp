#include "client/web/lumbrel/run/runlist.h"

#include <json/value.h>

#include <climits>
#include <memory>

#include "platform/base/json_text.h"
#include "platform/base/wide.h"

namespace {

// An id: a JSON integer, or a text of decimal digits (with an optional sign), in int range.
bool ReadId(const Json::Value& value, int* id) {
  if (value.isInt()) {
    *id = value.asInt();
    return true;
  }
  if (!value.isString()) return false;
  const std::string text = value.asString();
  size_t i = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
  if (i == text.size() || text.size() - i > 10) return false;
  long long n = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    n = n * 10 + (text[i] - '0');
  }
  if (text[0] == '-') n = -n;
  if (n < INT_MIN || n > INT_MAX) return false;
  *id = int(n);
  return true;
}

const Json::Value& ArrayMember(const Json::Value& object, const char* key, bool* ok) {
  static const Json::Value empty(Json::arrayValue);
  if (!object.isObject()) {
    *ok = false;
    return empty;
  }
  const Json::Value& member = object[key];
  if (member.isNull()) return empty;
  if (!member.isArray()) *ok = false;
  return member.isArray() ? member : empty;
}

}  // namespace

BOOL CRunList::Parse(const std::string& requestUtf8, std::string* error) {
  m_entries.clear();
  m_valid = false;
  Json::Value root;
  if (!ParseJsonObject(requestUtf8, &root)) {
    *error = "the run request is not a JSON object";
    return FALSE;
  }
  int project = 0;
  if (!ReadId(root["project_id"], &project)) {
    *error = "the run request's project_id is not an integer";
    return FALSE;
  }
  m_projectId = Utf8ToWide(root["project_id"].isString() ? root["project_id"].asString() : std::to_string(project));
  m_runId = Utf8ToWide(root["run_id"].isString()     ? root["run_id"].asString()
                       : root["run_id"].isIntegral() ? root["run_id"].asString()
                                                     : "");
  bool ok = true;
  std::vector<RunEntry> entries;
  for (const Json::Value& runCase : ArrayMember(root, "runcases", &ok)) {
    RunEntry entry{project, 0, 0, 0};
    ok = ok && runCase.isObject() && ReadId(runCase["testcase"], &entry.testCase);
    for (const Json::Value& flow : ArrayMember(runCase, "testflows", &ok)) {
      ok = ok && flow.isObject() && ReadId(flow["testflow"], &entry.flow);
      for (const Json::Value& node : ArrayMember(flow, "testnodes", &ok)) {
        ok = ok && ReadId(node, &entry.node);
        entries.push_back(entry);
      }
    }
  }
  if (!ok) {
    *error = "the run request names a case, flow or node whose id is not an integer";
    return FALSE;
  }
  if (entries.empty()) {
    *error = "the run request names no node";
    return FALSE;
  }
  m_entries = std::move(entries);
  return TRUE;
}

bool CRunList::First() {
  m_cursor = 0;
  return m_valid = !m_entries.empty();
}

bool CRunList::Next() {
  if (!m_valid || m_cursor + 1 >= m_entries.size()) return m_valid = false;
  ++m_cursor;
  return true;
}

bool CRunList::ToNode(int node) {
  for (size_t i = 0; i < m_entries.size(); ++i) {
    if (m_entries[i].node == node) {
      m_cursor = i;
      return m_valid = true;
    }
  }
  return false;
}

bool CRunList::HasNode(int node) const {
  for (const RunEntry& e : m_entries)
    if (e.node == node) return true;
  return false;
}

bool CRunList::MoveWhile(bool sameFlowToo) {
  if (!m_valid) return false;
  const RunEntry here = m_entries[m_cursor];
  for (size_t i = m_cursor; i < m_entries.size(); ++i) {
    const RunEntry& e = m_entries[i];
    if (e.testCase != here.testCase || (sameFlowToo && e.flow != here.flow)) {
      m_cursor = i;
      return true;
    }
  }
  return m_valid = false;
}

bool CRunList::NextFlow() { return MoveWhile(true); }
bool CRunList::NextCase() { return MoveWhile(false); }

bool CRunList::IsCaseLastNode() const {
  if (!m_valid) return false;
  return m_cursor + 1 >= m_entries.size() || m_entries[m_cursor + 1].testCase != m_entries[m_cursor].testCase;
}
