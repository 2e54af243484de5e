#pragma once
// The service's requests of the two explorer trees: one level of a folder, adding, deleting,
// renaming and placing an item. The case tree speaks GET_CASES, ADD_CASE …, the module tree
// GET_MODULES, ADD_MODULE …; bodies and replies are otherwise alike. A request that gets no
// reply, or one that cannot be read, fails like a refusal (whose message is logged).
#include <string>
#include <vector>

#include "client/ide/vantrel/controls/xtreeitem.h"
#include "platform/base/types.h"

class CJsonObjectText;
class CServerReply;

// Sends a request to the service and reads a reply with code 0 into `reply`; no reply, an
// unreadable one and a refusal fail, each logged once, here. With `logTexts` the request and
// the reply are logged at INFO.
BOOL PostServerRequest(const char* code, const CJsonObjectText& body, bool logTexts, CServerReply* reply);

// One entry of a level as the service lists it; `hasPosition` false when it sent none.
struct SLevelEntry {
  STreeRecord record;
  bool hasPosition = false;
};

// A position as the service writes it ("%f", C locale), and read back (leading number).
std::wstring FormatPosition(float position);
bool ParsePosition(const std::wstring& text, float* position);

// Orders a level by position (equal positions keep the service's order) and gives every
// entry without a position one: from the smallest position collected before it, +1, or
// halfway to the next entry's position when that one has one; a position already taken
// moves halfway to the next larger one collected (or +1). The first entry without any
// before it starts from 0. `repaired` gets the entries whose positions were made.
std::vector<STreeRecord> OrderLevel(const std::vector<SLevelEntry>& entries, std::vector<STreeRecord>* repaired);

class CTreeRequests {
 public:
  explicit CTreeRequests(ETreeKind kind) : m_kind(kind) {}
  ETreeKind Kind() const { return m_kind; }

  // GET_CASES / GET_MODULES for one folder ("0": the top level), in the service's order;
  // entries of an unknown type are left out (logged). Request and reply are logged at INFO.
  BOOL GetLevel(const std::wstring& projectId, const std::wstring& parentId, std::vector<SLevelEntry>* entries);
  // ADD_*; the new id, empty on failure.
  std::wstring AddItem(const std::wstring& projectId, const std::wstring& parentId, int type, const std::wstring& name,
                       float position);
  BOOL DeleteItem(const std::wstring& id);
  BOOL RenameItem(const std::wstring& id, const std::wstring& name);
  BOOL UpdatePosition(const std::wstring& id, float position);

 private:
  ETreeKind m_kind;
};
