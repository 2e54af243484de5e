#include "platform/ui/rcsection.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

const char kMagic[4] = {'V', 'L', 'R', 'S'};
const uint32_t kVersion = 1;

struct RawEntry {
  uint16_t kind;
  uint16_t reserved;
  uint32_t id;
  uint32_t offset;
  uint32_t size;
};
const size_t kHeaderSize = 12;

void Put32(std::string* s, uint32_t v) { s->append(reinterpret_cast<const char*>(&v), 4); }

BOOL ReadFile(const std::string& path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return FALSE;
  out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return in.good() || in.eof() ? TRUE : FALSE;
}

}  // namespace

BOOL BuildResourceSection(const ResourceScript& script, std::string* section, std::string* error) {
  std::vector<const ResourceScriptEntry*> sorted;
  for (const auto& e : script.entries) sorted.push_back(&e);
  std::sort(sorted.begin(), sorted.end(), [](const ResourceScriptEntry* a, const ResourceScriptEntry* b) {
    return a->kind != b->kind ? a->kind < b->kind : a->id < b->id;
  });
  std::vector<std::string> payloads;
  for (const auto* e : sorted) {
    std::string bytes = e->payload;
    if (!e->filePath.empty() && !ReadFile(e->filePath, &bytes)) {
      *error = "line " + std::to_string(e->line) + ": cannot read " + e->filePath;
      return FALSE;
    }
    payloads.push_back(std::move(bytes));
  }
  std::string out(kMagic, 4);
  Put32(&out, kVersion);
  Put32(&out, static_cast<uint32_t>(sorted.size()));
  size_t offset = kHeaderSize + sorted.size() * sizeof(RawEntry);
  for (size_t i = 0; i < sorted.size(); ++i) {
    RawEntry r{sorted[i]->kind, 0, sorted[i]->id, static_cast<uint32_t>(offset),
               static_cast<uint32_t>(payloads[i].size())};
    out.append(reinterpret_cast<const char*>(&r), sizeof r);
    offset += payloads[i].size();
  }
  for (const auto& p : payloads) out += p;
  *section = std::move(out);
  return TRUE;
}

BOOL ReadResourceSection(const unsigned char* data, size_t size, std::vector<ResourceSectionEntry>* index) {
  if (!data || size < kHeaderSize || std::memcmp(data, kMagic, 4) != 0) return FALSE;
  uint32_t version = 0, count = 0;
  std::memcpy(&version, data + 4, 4);
  std::memcpy(&count, data + 8, 4);
  if (version != kVersion || count > (size - kHeaderSize) / sizeof(RawEntry)) return FALSE;
  std::vector<ResourceSectionEntry> out;
  out.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    RawEntry r;
    std::memcpy(&r, data + kHeaderSize + i * sizeof r, sizeof r);
    if (r.offset > size || r.size > size - r.offset) return FALSE;
    out.push_back(ResourceSectionEntry{r.kind, r.id, data + r.offset, r.size});
  }
  *index = std::move(out);
  return TRUE;
}
