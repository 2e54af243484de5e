#pragma once
// The resource script: the text form in which a language library's resources are
// written (client/rc/*.vrc). The resource compiler reads whole scripts; a loaded
// library keeps each dialog, menu, accelerator table and toolbar as its own block of
// script text, which the same parser reads again when the code asks for it.
//
//   # comment
//   dialog 1001 318 88
//     caption "Error Prompt"
//     style popup caption sysmenu modalframe
//     font "MS Shell Dlg" 8 [weight=700] [italic] [charset=134]
//     label  -1   "Error: the object is not found" 37 14 200 8
//     frame  1018 ""                                7 7 24 24 border
//     button 1    "Ignore and Continue"            150 66 78 14 default
//   end
//   menu 182 / popup "File(&F)" / item 32850 "Load Configuration" / separator / end / end
//   accelerators 115 / Ctrl+F5 10916 / end
//   toolbar 1001 32 32 / 32772 0 32783 / end
//   strings / 321 "No available Chrome browser is found" / end
//   version 1 / fileversion 1.0.0.1 / productversion 1.0.0.1 / value "InternalName" "Lumbrel.so" / end
//   bitmap 188 "images/capture.png"      (also icon, cursor, gif, png, html, textfile, registry)
//   bitmap IDB_BITMAP_HANDPOINTER "images/hand.png"   (a picture filed under a name)
//
// Texts are UTF-8 in double quotes with the escapes \" \\ \n \r \t.
#include <string>
#include <vector>

#include "platform/ui/restypes.h"

// Version blocks, numbered as the system numbers them.
constexpr WORD RT_VERSION = 16;

// A version block: the file and product versions and the named texts (InternalName,
// OriginalFilename, ProductName ...), in script order.
struct VersionTemplate {
  UINT id = 0;
  WORD fileVersion[4] = {0, 0, 0, 0};
  WORD productVersion[4] = {0, 0, 0, 0};
  std::vector<std::pair<std::string, std::wstring>> values;

  std::wstring Value(const char* name) const;
};

struct ResourceScriptEntry {
  WORD kind = 0;
  UINT id = 0;           // a named entry: ResourceNameId(name)
  std::string name;      // a named entry's name, else empty
  int line = 0;          // where it starts in the script
  std::string payload;   // a block's script text, a string's UTF-8 text
  std::string filePath;  // binary kinds: the file, resolved against the script's folder
};

struct ResourceScript {
  std::vector<ResourceScriptEntry> entries;  // in script order
  const ResourceScriptEntry* Find(WORD kind, UINT id) const;
};

// FALSE with a message "line N: ..." on the first fault; every block is checked in full.
BOOL ParseResourceScript(const std::string& text, const std::string& baseFolder, ResourceScript* out,
                         std::string* error);

BOOL ParseDialogTemplate(const std::string& block, DialogTemplate* out, std::string* error);
BOOL ParseMenuTemplate(const std::string& block, MenuTemplate* out, std::string* error);
BOOL ParseAcceleratorTemplate(const std::string& block, AcceleratorTemplate* out, std::string* error);
BOOL ParseToolbarTemplate(const std::string& block, ToolbarTemplate* out, std::string* error);
BOOL ParseVersionTemplate(const std::string& block, VersionTemplate* out, std::string* error);

// The contract between the libraries of one deliverable: the same ids of the same kinds,
// dialogs with the same control ids and kinds in the same order, menus with the same
// command ids, accelerator tables with the same commands, toolbars with the same buttons,
// version blocks with the same versions and value names.
// Returns FALSE and lists every difference, one per line.
BOOL CompareResourceContracts(const ResourceScript& a, const std::string& nameA, const ResourceScript& b,
                              const std::string& nameB, std::string* differences);

const char* ResourceKindName(WORD kind);
// "1201", or the name of a named entry.
std::string ResourceIdText(const ResourceScriptEntry& e);
