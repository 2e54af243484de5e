#include "client/ide/vantrel/explorer/treerequests.h"

#include <algorithm>
#include <cstdio>
#include <locale>
#include <map>
#include <sstream>

#include "client/common/interfmanager/interfmanager.h"
#include "client/common/interfmanager/serverjson.h"
#include "client/common/log/log.h"
#include "platform/base/wide.h"

namespace {

struct SCodes {
  const char* get;
  const char* add;
  const char* remove;
  const char* rename;
  const char* place;
};
const SCodes kCaseCodes{"GET_CASES", "ADD_CASE", "DELETE_CASE", "UPDATE_CASE_NAME", "UPDATE_CASE_POSITION"};
const SCodes kModuleCodes{"GET_MODULES", "ADD_MODULE", "DELETE_MODULE", "UPDATE_MODULE_NAME", "UPDATE_MODULE_POSITION"};
const SCodes& CodesOf(ETreeKind kind) { return kind == ETreeKind::kCase ? kCaseCodes : kModuleCodes; }

bool KnownType(ETreeKind kind, int type) {
  return type == kFolderType || (kind == ETreeKind::kCase ? type == kCaseType : type == kModuleType);
}

}  // namespace

// Sends the request and reads a reply with code 0 into `reply`; no reply, an unreadable one and
// a refusal fail (each logged once, here).
BOOL PostServerRequest(const char* code, const CJsonObjectText& body, bool logTexts, CServerReply* reply) {
  const std::wstring request = MakeServerRequest(code, body);
  if (logTexts) VL_LOG_INFO(request);
  std::wstring text;
  if (!CInterfManager::GetInstance()->PostData(request, text)) {
    VL_LOG_ERROR(std::string(code) + " got no reply from the service");
    return FALSE;
  }
  if (logTexts) VL_LOG_INFO(text);
  if (!reply->Parse(text)) {
    VL_LOG_ERROR(std::string(code) + ": the reply cannot be read");
    return FALSE;
  }
  return reply->Judge(text);
}

std::wstring FormatPosition(float position) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out.setf(std::ios::fixed);
  out.precision(6);
  out << static_cast<double>(position);
  return Utf8ToWide(out.str());
}

bool ParsePosition(const std::wstring& text, float* position) {
  std::istringstream in(WideToUtf8(text));
  in.imbue(std::locale::classic());
  double value = 0;
  if (!(in >> value)) return false;
  *position = static_cast<float>(value);
  return true;
}

std::vector<STreeRecord> OrderLevel(const std::vector<SLevelEntry>& entries, std::vector<STreeRecord>* repaired) {
  std::multimap<float, STreeRecord> ordered;
  for (size_t i = 0; i < entries.size(); ++i) {
    STreeRecord record = entries[i].record;
    if (!entries[i].hasPosition) {
      const float smallest = ordered.empty() ? 0.0f : ordered.begin()->first;
      float made = smallest + 1.0f;
      if (i + 1 < entries.size() && entries[i + 1].hasPosition) made = (smallest + entries[i + 1].record.position) / 2;
      if (ordered.count(made)) {
        auto larger = ordered.upper_bound(made);
        made = larger != ordered.end() ? (made + larger->first) / 2 : made + 1.0f;
      }
      record.position = made;
      if (repaired) repaired->push_back(record);
    }
    ordered.emplace(record.position, std::move(record));
  }
  std::vector<STreeRecord> out;
  for (auto& entry : ordered) out.push_back(std::move(entry.second));
  return out;
}

BOOL CTreeRequests::GetLevel(const std::wstring& projectId, const std::wstring& parentId,
                             std::vector<SLevelEntry>* entries) {
  const char* code = CodesOf(m_kind).get;
  CServerReply reply;
  if (!PostServerRequest(code, CJsonObjectText().Add("project_id", projectId).Add("parent_id", parentId), true, &reply))
    return FALSE;
  const Json::Value& body = reply.GetBody();
  if (!body.isArray()) return TRUE;
  for (const Json::Value& item : body) {
    if (!item.isObject()) continue;
    SLevelEntry entry;
    STreeRecord& r = entry.record;
    r.id = JsonValueText(item["id"]);
    r.name = JsonValueText(item["name"]);
    r.desp = JsonValueText(item["desp"]);
    r.parentId = JsonValueText(item["parent_id"]);
    r.projectId = JsonValueText(item["project_id"]);
    const Json::Value& type = item["type"];
    r.type = JsonValueInt(type);
    if (type.isNull() || !KnownType(m_kind, r.type)) {
      VL_LOG_ERROR(std::string(code) + ": an entry of unknown type left out: " + WideToUtf8(r.id));
      continue;
    }
    const Json::Value& position = item["position"];
    entry.hasPosition = !position.isNull() && ParsePosition(JsonValueText(position), &r.position);
    entries->push_back(std::move(entry));
  }
  return TRUE;
}

std::wstring CTreeRequests::AddItem(const std::wstring& projectId, const std::wstring& parentId, int type,
                                    const std::wstring& name, float position) {
  const char* code = CodesOf(m_kind).add;
  CServerReply reply;
  CJsonObjectText body;
  body.Add("project_id", projectId)
      .Add("parent_id", parentId)
      .AddNumberText("type", type)
      .Add("name", name)
      .Add("position", FormatPosition(position));
  if (!PostServerRequest(code, body, false, &reply)) return L"";
  std::wstring id = JsonValueText(reply.GetBody()["id"]);
  if (id.empty()) VL_LOG_ERROR(std::string(code) + ": the reply has no id");
  return id;
}

BOOL CTreeRequests::DeleteItem(const std::wstring& id) {
  CServerReply reply;
  return PostServerRequest(CodesOf(m_kind).remove, CJsonObjectText().Add("id", id), false, &reply);
}

BOOL CTreeRequests::RenameItem(const std::wstring& id, const std::wstring& name) {
  CServerReply reply;
  return PostServerRequest(CodesOf(m_kind).rename, CJsonObjectText().Add("id", id).Add("name", name), false, &reply);
}

BOOL CTreeRequests::UpdatePosition(const std::wstring& id, float position) {
  CServerReply reply;
  return PostServerRequest(CodesOf(m_kind).place,
                           CJsonObjectText().Add("id", id).Add("position", FormatPosition(position)), false, &reply);
}
