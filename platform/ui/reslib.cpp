#include "platform/ui/reslib.h"

#include <dlfcn.h>

#include <algorithm>
#include <mutex>
#include <regex>
#include <set>

#include "platform/base/hresult.h"
#include "platform/base/wide.h"
#include "platform/ui/rcscript.h"
#include "platform/ui/rcsection.h"
#include "platform/ui/uilog.h"

namespace {

struct ResourceLibrary {
  void* module = nullptr;
  std::string name;                         // "VantrelEn"
  std::vector<ResourceSectionEntry> index;  // sorted by kind, then id
};

thread_local std::string t_loadError;

// The libraries loaded and not yet freed: like the modules they come from, they belong to the
// process until freed (most are kept for its life). Never destroyed, for the same reason.
struct LoadedLibraries {
  std::mutex lock;
  std::set<ResourceLibrary*> held;
};
LoadedLibraries& Loaded() {
  static LoadedLibraries* const loaded = new LoadedLibraries;
  return *loaded;
}

ResourceLibrary* Of(HINSTANCE h) { return static_cast<ResourceLibrary*>(h); }

const ResourceSectionEntry* Find(HINSTANCE h, WORD kind, UINT id) {
  if (!h) return nullptr;
  const auto& index = Of(h)->index;
  auto it = std::lower_bound(index.begin(), index.end(), std::make_pair(kind, id),
                             [](const ResourceSectionEntry& e, const std::pair<WORD, UINT>& key) {
                               return e.kind != key.first ? e.kind < key.first : e.id < key.second;
                             });
  return it != index.end() && it->kind == kind && it->id == id ? &*it : nullptr;
}

std::string Text(const ResourceSectionEntry* e) { return std::string(reinterpret_cast<const char*>(e->data), e->size); }

template <typename T, typename Parse>
BOOL LoadBlock(HINSTANCE h, WORD kind, UINT id, T* out, Parse parse) {
  const ResourceSectionEntry* e = Find(h, kind, id);
  if (!e) {
    LogMissingResource(h, kind, std::to_string(id));
    return FALSE;
  }
  std::string error;
  if (!parse(Text(e), out, &error)) {
    UI_LOG(LOG_LEVEL_ERROR, Utf8ToWide(std::string(ResourceKindName(kind)) + " " + std::to_string(id) + ": " + error));
    return FALSE;
  }
  return TRUE;
}

}  // namespace

HINSTANCE LoadResourceLibrary(const std::string& path) {
  t_loadError.clear();
  void* module = path.empty() ? nullptr : dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    const char* why = path.empty() ? nullptr : dlerror();
    t_loadError = why ? why : "no library for this language";
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  typedef const unsigned char* (*SectionFn)(unsigned long*);
  auto section = reinterpret_cast<SectionFn>(dlsym(module, "VlResourceSection"));
  auto* library = new ResourceLibrary;
  library->module = module;
  library->name = path.substr(path.rfind('/') + 1);
  library->name = library->name.substr(0, library->name.rfind(".so"));
  unsigned long size = 0;
  const unsigned char* data = section ? section(&size) : nullptr;
  if (!data || !ReadResourceSection(data, size, &library->index)) {
    t_loadError = path + " is not a language library";
    dlclose(module);
    delete library;
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  std::lock_guard<std::mutex> hold(Loaded().lock);
  Loaded().held.insert(library);
  return library;
}

void FreeResourceLibrary(HINSTANCE h) {
  if (!h) return;
  {
    std::lock_guard<std::mutex> hold(Loaded().lock);
    Loaded().held.erase(Of(h));
  }
  dlclose(Of(h)->module);
  delete Of(h);
}

std::string ResourceLibraryErrorText() { return t_loadError; }

std::string ResourceLibraryName(HINSTANCE h) { return h ? Of(h)->name : std::string(); }

// Without a library nothing is looked up: its load already failed and said so.
void LogMissingResource(HINSTANCE h, WORD kind, const std::string& idText) {
  if (!h) return;
  UI_LOG(LOG_LEVEL_ERROR, Utf8ToWide(Of(h)->name + ": no " + ResourceKindName(kind) + " " + idText));
}

bool IsMissingResourceLine(const std::wstring& text) {
  static const std::wregex line(LR"(^\S+: no [a-z]+ \w+$)");
  return std::regex_match(text, line);
}

BOOL FindResourceData(HINSTANCE h, WORD kind, UINT id, const void** data, size_t* size) {
  const ResourceSectionEntry* e = Find(h, kind, id);
  if (!e) return FALSE;
  *data = e->data;
  *size = e->size;
  return TRUE;
}

std::vector<std::pair<WORD, UINT>> EnumResourceIds(HINSTANCE h) {
  std::vector<std::pair<WORD, UINT>> ids;
  if (h)
    for (const auto& e : Of(h)->index) ids.emplace_back(e.kind, e.id);
  return ids;
}

BOOL LoadResString(HINSTANCE h, UINT id, std::wstring* text) {
  const ResourceSectionEntry* e = Find(h, RT_STRING, id);
  *text = e ? Utf8ToWide(Text(e)) : std::wstring();
  return e ? TRUE : FALSE;
}

std::wstring LoadResString(HINSTANCE h, UINT id) {
  std::wstring text;
  if (!LoadResString(h, id, &text)) LogMissingResource(h, RT_STRING, std::to_string(id));
  return text;
}

BOOL LoadDialogTemplate(HINSTANCE h, UINT id, DialogTemplate* out) {
  return LoadBlock(h, RT_DIALOG, id, out, ParseDialogTemplate);
}
BOOL LoadMenuTemplate(HINSTANCE h, UINT id, MenuTemplate* out) {
  return LoadBlock(h, RT_MENU, id, out, ParseMenuTemplate);
}
BOOL LoadAcceleratorTemplate(HINSTANCE h, UINT id, AcceleratorTemplate* out) {
  return LoadBlock(h, RT_ACCELERATOR, id, out, ParseAcceleratorTemplate);
}
BOOL LoadToolbarTemplate(HINSTANCE h, UINT id, ToolbarTemplate* out) {
  return LoadBlock(h, RT_TOOLBAR, id, out, ParseToolbarTemplate);
}

BOOL LoadVersionTemplate(HINSTANCE h, UINT id, VersionTemplate* out) {
  return LoadBlock(h, RT_VERSION, id, out, ParseVersionTemplate);
}

BOOL LoadResourceBytes(HINSTANCE h, WORD kind, UINT id, std::string* bytes) {
  const ResourceSectionEntry* e = Find(h, kind, id);
  if (!e) {
    LogMissingResource(h, kind, std::to_string(id));
    return FALSE;
  }
  *bytes = Text(e);
  return TRUE;
}

std::string LanguageLibraryPath(const std::string& moduleFolder, const std::string& baseName,
                                const std::string& language) {
  const char* suffix = language == "ch" ? "Ch" : language == "en" ? "En" : language == "jp" ? "Jp" : nullptr;
  if (!suffix) return std::string();
  return moduleFolder + "/rc/" + baseName + suffix + ".so";
}

HINSTANCE LoadLanguageLibrary(const std::string& moduleFolder, const std::string& baseName,
                              const std::string& language) {
  std::string path = LanguageLibraryPath(moduleFolder, baseName, language);
  HINSTANCE h = LoadResourceLibrary(path);
  if (!h) {
    UI_LOG(LOG_LEVEL_ERROR, L"LoadLibrary " + Utf8ToWide(path) + L" Failed.");
    UI_LOG(LOG_LEVEL_ERROR, Utf8ToWide(ResourceLibraryErrorText()));
  }
  return h;
}
