#pragma once
// The registry store: the user's hierarchical keys and values in one JSON file,
// $VL_REGISTRY_FILE or else ${XDG_CONFIG_HOME:-~/.config}/vantrel/registry.json.
//
// Keys are paths from a root, separated by backslashes and compared without case:
//   L"HKEY_CLASSES_ROOT\\CLSID\\{...}\\InprocServer32"
// A key holds named values (text or DWORD) and subkeys; the name L"" is the key's default value.
// Changes are applied under a file lock to the file's current content and written to a
// temporary file that replaces the store by rename, so concurrent writers in other processes
// keep each other's changes and a crash leaves the old or the new file. A damaged file is
// never overwritten: reads and changes fail with REGDB_E_READREGDB and a message naming the
// file in the thread's error information.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/unknown.h"

#define HKEY_CLASSES_ROOT_PATH L"HKEY_CLASSES_ROOT"
#define HKEY_CURRENT_USER_PATH L"HKEY_CURRENT_USER"

// The file the store lives in.
std::string RegistryStorePath();

// A batch of changes, applied together by RegistryApply.
class CRegistryEdit {
 public:
  CRegistryEdit();
  ~CRegistryEdit();
  CRegistryEdit(const CRegistryEdit&) = delete;
  CRegistryEdit& operator=(const CRegistryEdit&) = delete;

  void SetString(std::wstring_view key, std::wstring_view name, std::wstring_view value);
  void SetDword(std::wstring_view key, std::wstring_view name, DWORD value);
  void DeleteValue(std::wstring_view key, std::wstring_view name);
  // Deletes the key with everything under it; nothing when it is absent.
  void DeleteKey(std::wstring_view key);
  // Deletes `key` only while the text value `name` of its subkey `subkey` is `expected`
  // (a ProgID is removed only while it still names our CLSID).
  void DeleteKeyIfValue(std::wstring_view key, std::wstring_view subkey, std::wstring_view name,
                        std::wstring_view expected);

  struct Op;
  const std::vector<Op>& Ops() const;

 private:
  std::vector<Op> ops_;
};

HRESULT RegistryApply(const CRegistryEdit& edit);
// S_OK, REGDB_E_KEYMISSING when the key or value is absent (or not text), REGDB_E_READREGDB.
HRESULT RegistryGetString(std::wstring_view key, std::wstring_view name, std::wstring* value);
HRESULT RegistryGetDword(std::wstring_view key, std::wstring_view name, DWORD* value);
HRESULT RegistryEnumKeys(std::wstring_view key, std::vector<std::wstring>* subkeys);
// One-change conveniences.
HRESULT RegistrySetString(std::wstring_view key, std::wstring_view name, std::wstring_view value);
HRESULT RegistryDeleteKey(std::wstring_view key);
