#pragma once
// The compiled resource section of a language library: a sorted index of (kind, id)
// and the payloads (block script text, string text, or a picture file's bytes).
// The resource compiler writes it; the loader reads it from the loaded library.
#include <string>
#include <vector>

#include "platform/ui/rcscript.h"

struct ResourceSectionEntry {
  WORD kind = 0;
  UINT id = 0;
  const unsigned char* data = nullptr;
  size_t size = 0;
};

BOOL BuildResourceSection(const ResourceScript& script, std::string* section, std::string* error);
// FALSE when the bytes are not a well-formed section (bad magic, an entry outside it).
BOOL ReadResourceSection(const unsigned char* data, size_t size, std::vector<ResourceSectionEntry>* index);
