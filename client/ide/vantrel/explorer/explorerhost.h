#pragma once
// What the explorer panes need of the window that holds them: the project, the user, the open
// documents, the run and the two panes of each other. The main frame fills it; tests fill
// their own.
#include <functional>
#include <string>

#include "client/ide/vantrel/resourceids.h"

class CDocument;
class CMdiClient;
class CModulePane;

struct SExplorerHost {
  std::function<std::wstring()> projectId, projectName, userId;
  // The open documents (null while there are none to open).
  std::function<CMdiClient*()> documents;
  // Opens or activates the document of a case or a module; nothing without its template.
  std::function<CDocument*(const std::wstring&id, const std::wstring&name)> openCase, openModule;
  // Hands a run request to the web plug-in; true when the run took place.
  std::function<bool(const std::wstring& request, int runFlag)> runJson;
  std::function<CModulePane*()> modulePane;
};

// Document templates of cases and actions, named by their tabs' icons.
enum : unsigned { kCaseTemplateId = IDI_CASE_DOC, kActionTemplateId = IDI_ACTION_DOC };
// Closes the open document of `id`, offering to save it; false when it stays open.
bool CloseTreeDocument(CMdiClient* documents, unsigned templateId, const std::wstring& id);
