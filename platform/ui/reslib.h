#pragma once
// Language libraries: loading one, choosing it by the configured language, and reading
// its resources by id. No toolkit headers: texts and templates only.
#include <string>
#include <vector>

#include "platform/ui/restypes.h"

struct VersionTemplate;  // rcscript.h

// Loads a compiled language library. Null when the file cannot be loaded or carries no
// resource section; GetLastError() then holds ERROR_MOD_NOT_FOUND or ERROR_INVALID_DATA
// and ResourceLibraryErrorText() the loader's own message.
HINSTANCE LoadResourceLibrary(const std::string& path);
void FreeResourceLibrary(HINSTANCE library);
// The reason of the calling thread's last failed LoadResourceLibrary.
std::string ResourceLibraryErrorText();

// A lookup the code relies on that finds nothing logs "<library>: no <kind> <id>" at ERROR
// (the GUI tests fail on such a line); FindResourceData and the three-argument
// LoadResString only probe, and log nothing.
BOOL FindResourceData(HINSTANCE library, WORD kind, UINT id, const void** data, size_t* size);
// "VantrelEn" for rc/VantrelEn.so.
std::string ResourceLibraryName(HINSTANCE library);
// Logs the missing lookup (`idText`: "108", or a resource's name).
void LogMissingResource(HINSTANCE library, WORD kind, const std::string& idText);
// TRUE for a line LogMissingResource writes.
bool IsMissingResourceLine(const std::wstring& text);
// Every (kind, id) the library holds, sorted.
std::vector<std::pair<WORD, UINT>> EnumResourceIds(HINSTANCE library);

// A string-table entry; FALSE (and an empty text) when the library lacks it.
BOOL LoadResString(HINSTANCE library, UINT id, std::wstring* text);
// The same, logging a missing string.
std::wstring LoadResString(HINSTANCE library, UINT id);
BOOL LoadDialogTemplate(HINSTANCE library, UINT id, DialogTemplate* out);
BOOL LoadMenuTemplate(HINSTANCE library, UINT id, MenuTemplate* out);
BOOL LoadAcceleratorTemplate(HINSTANCE library, UINT id, AcceleratorTemplate* out);
BOOL LoadToolbarTemplate(HINSTANCE library, UINT id, ToolbarTemplate* out);
BOOL LoadVersionTemplate(HINSTANCE library, UINT id, VersionTemplate* out);
// The bytes of a picture or text resource (bitmap, icon, cursor, GIF, PNG, HTML, text, registrar script).
BOOL LoadResourceBytes(HINSTANCE library, WORD kind, UINT id, std::string* bytes);

// "<moduleFolder>/rc/<baseName>Ch.so" for "ch", "...En.so" for "en", "...Jp.so" for "jp"
// (exact, case-sensitive comparison); empty for any other language.
std::string LanguageLibraryPath(const std::string& moduleFolder, const std::string& baseName,
                                const std::string& language);
// Loads the deliverable's library for the language. On failure it writes the ERROR lines
// "LoadLibrary <path> Failed." and the loader's message, and returns null.
HINSTANCE LoadLanguageLibrary(const std::string& moduleFolder, const std::string& baseName,
                              const std::string& language);
