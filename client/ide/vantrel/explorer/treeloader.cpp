#include "client/ide/vantrel/explorer/treeloader.h"

#include "client/common/log/log.h"
#include "platform/base/wide.h"

CTreeLoader::CTreeLoader(ETreeKind kind, std::wstring projectId, Deliver deliver, std::function<void(int)> done)
    : m_requests(kind), m_projectId(std::move(projectId)), m_deliver(std::move(deliver)), m_done(std::move(done)) {}

CTreeLoader::~CTreeLoader() { Stop(); }

void CTreeLoader::Start() {
  if (m_thread.joinable()) return;
  m_running = true;
  m_thread = std::thread(&CTreeLoader::Run, this);
}

void CTreeLoader::Stop() {
  m_stop = true;
  if (m_thread.joinable()) m_thread.join();
}

void CTreeLoader::Run() {
  int count = 0;
  std::set<std::wstring> ancestors;
  LoadFolder(L"0", &ancestors, &count);
  if (m_done) m_done(count);
  m_running = false;
}

void CTreeLoader::LoadFolder(const std::wstring& parentId, std::set<std::wstring>* ancestors, int* count) {
  if (m_stop) return;
  std::vector<SLevelEntry> entries;
  m_requests.GetLevel(m_projectId, parentId, &entries);  // a failed level stays empty
  std::vector<STreeRecord> repaired;
  SLoadedLevel level{parentId, OrderLevel(entries, &repaired)};
  for (const STreeRecord& record : repaired) {
    VL_LOG_INFO(m_requests.Kind() == ETreeKind::kCase ? "flow position error" : "module position error");
    m_requests.UpdatePosition(record.id, record.position);
  }
  *count += static_cast<int>(level.items.size());
  std::vector<std::wstring> folders;
  for (const STreeRecord& record : level.items)
    if (record.type == kFolderType) folders.push_back(record.id);
  if (m_stop) return;
  m_deliver(std::move(level));
  ancestors->insert(parentId);
  for (const std::wstring& folder : folders) {
    if (m_stop) return;
    if (ancestors->count(folder)) {
      VL_LOG_ERROR("a folder repeats the id of a folder above it, not descended: " + WideToUtf8(folder));
      continue;
    }
    LoadFolder(folder, ancestors, count);
  }
  ancestors->erase(parentId);
}
