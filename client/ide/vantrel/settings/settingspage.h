#pragma once
// What the Settings sheet's pages share: where they store (the local settings, the program
// folder with Config/Record.xml and the extension, the project of the run options) and the
// note of a store that failed on OK, which the sheet names in one box.
#include <string>

#include "platform/ui/propsheet.h"

class CConfig;

struct SettingsContext {
  CConfig* config = nullptr;  // null: the process's store
  std::wstring programFolder;
  std::wstring projectId;

  CConfig& Config() const;
};

class CSettingsPage : public CPropertyPage {
 public:
  CSettingsPage(const SettingsContext& context, UINT templateId);

  // FALSE when a store of the last OK failed.
  BOOL Stored() const { return !m_storeFailed; }
  // The page's title in the sheet's list.
  std::wstring Caption() const { return Template().caption; }

 protected:
  // Notes the result of one store.
  void NoteStore(BOOL stored) {
    if (!stored) m_storeFailed = TRUE;
  }
  const SettingsContext& m_context;

 private:
  BOOL m_storeFailed = FALSE;
};

// The combo box's chosen text; empty without a choice.
std::wstring SelectedText(wxWindow* combo);
