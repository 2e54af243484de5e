#pragma once
// The run list: the (case, flow, node) entries a run request names, in the order they are
// played, and the cursor moves of the run thread over it. Searches go from the front, so of
// two equal entries the first one counts.
#include <string>
#include <vector>

#include "platform/base/types.h"

struct RunEntry {
  int project = 0;
  int testCase = 0;
  int flow = 0;
  int node = 0;
  bool operator==(const RunEntry& o) const {
    return project == o.project && testCase == o.testCase && flow == o.flow && node == o.node;
  }
};

class CRunList {
 public:
  // Reads {"project_id", "run_id", "runcases":[{"testcase", "testflows":[{"testflow",
  // "testnodes":[…]}]}]}. Every id must be an integer, as a JSON number or a decimal text
  // in the 32-bit range; a request that does not parse, names an id of another kind, or
  // holds no node is refused (FALSE, with the reason in *error) and leaves the list empty.
  BOOL Parse(const std::string& requestUtf8, std::string* error);

  const std::vector<RunEntry>& Entries() const { return m_entries; }
  const std::wstring& ProjectId() const { return m_projectId; }
  const std::wstring& RunId() const { return m_runId; }

  // Cursor moves; each answers whether the cursor names an entry to play afterwards.
  bool First();
  bool Next();
  // The first entry of `node`; false (cursor unchanged) when the run does not hold it.
  bool ToNode(int node);
  bool HasNode(int node) const;
  bool NextFlow();
  bool NextCase();
  bool Valid() const { return m_valid; }
  const RunEntry& Current() const { return m_entries[m_cursor]; }
  // The current entry is the last one, or the next one belongs to another case.
  bool IsCaseLastNode() const;

 private:
  bool MoveWhile(bool sameFlowToo);

  std::vector<RunEntry> m_entries;
  std::wstring m_projectId, m_runId;
  size_t m_cursor = 0;
  bool m_valid = false;
};
