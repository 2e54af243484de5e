#pragma once
// CStepFrame: what the add-operation and add-checkpoint dialogs share. A frame shows one
// page at a time: a chooser that lists the kinds of step, and one page per kind. A page
// ends the dialog by handing the frame its object XML and step text (Finish); the caption's
// close box cancels. The frame opens top-most, centred over its owner (or the screen). Enter
// and Escape do nothing, but on pages that keep the default keys. The hook host's Ctrl
// messages (1213, 1214) go to the shown page while it spies.
#include <string>
#include <vector>

#include "platform/ui/dialogwx.h"

class CMarkupListCtrl;
class CSpyPage;

#define IDC_CHOOSER_LIST 1024
#define IDC_CHOOSER_CONTINUE 1023
#define IDC_PAGE_BACK 1024
#define IDC_PAGE_OK 1025

class CStepFrame : public CDialog {
 public:
  CStepFrame(UINT templateId, UINT chooserId, const wchar_t* chooserTitle, wxWindow* owner = nullptr);

  std::wstring GetObjectXml() const { return m_objectXml; }
  std::wstring GetStepText() const { return m_stepText; }
  void SetObjectXml(const std::wstring& xml) { m_objectXml = xml; }
  void SetStepText(const std::wstring& text) { m_stepText = text; }

  // Shows or hides a page (the chooser too) and takes its title as the caption; other ids
  // do nothing.
  void ShowPage(UINT id, BOOL show);
  // A page's confirm: both texts, then IDOK through the frame's queue.
  void Finish(const std::wstring& objectXml, const std::wstring& stepText);
  // A page's back button: the chooser again, with its selection.
  void BackToChooser(UINT pageId);
  // The page shown now (null before the first is shown).
  wxWindow* ShownPage() const;
  // The shown page when it is a spy page in spy mode, else null.
  CSpyPage* SpyingPage() const;
  wxWindow* Page(UINT id) const;
  CMarkupListCtrl* ChooserList() const { return m_list; }

  BOOL OnInitDialog() override;

 protected:
  // Pages in chooser order; the frame creates their windows and owns them from then on.
  // `defaultKeys`: Enter and Escape keep the dialog's default handling on this page.
  void AddPage(UINT id, const wchar_t* entry, const wchar_t* title, CChildDialog* page, bool defaultKeys = false);

 private:
  struct Entry {
    UINT id;
    const wchar_t* entry;
    const wchar_t* title;
    CChildDialog* page;
    bool defaultKeys;
  };
  void OpenSelected();
  const Entry* Find(UINT id) const;

  UINT m_chooserId;
  std::vector<Entry> m_pages;  // the chooser first
  CMarkupListCtrl* m_list = nullptr;
  std::wstring m_objectXml, m_stepText;
  bool m_finishing = false;
};

// The markup of a chooser entry.
std::wstring ChooserEntryMarkup(const std::wstring& text);
