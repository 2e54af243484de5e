#pragma once
// CHtmlayoutWnd: the page of an HTML dialog (CHtmlDlg). It puts a page window over the
// dialog's client area, loads the page from the program's html/ folder and hands the page's
// element events to OnBehaviorEvent; the page's top 50 pixels drag the borderless dialog and
// Escape closes it, so a page that fails to load never leaves a window nobody can close.
#include <string>

#include "platform/base/types.h"
#include "platform/ui/webpage.h"

class CHtmlDlg;

class CHtmlayoutWnd {
 public:
  enum : int { kButtonClick = 0, kHyperlinkClick = 128 };

  CHtmlayoutWnd() = default;
  virtual ~CHtmlayoutWnd();
  CHtmlayoutWnd(const CHtmlayoutWnd&) = delete;
  CHtmlayoutWnd& operator=(const CHtmlayoutWnd&) = delete;

  // Creates the page window over the dialog's client area.
  BOOL Create(CHtmlDlg* dialog);
  // Loads a page file of <program folder>/html; FALSE leaves the window empty.
  BOOL LoadFile(const std::string& path);

  // The value of the first element whose id is `id`, as the page last reported it; false when
  // the page has no such element.
  bool FindElementValue(const std::wstring& id, std::wstring* value) const;
  void SetElementText(const std::string& attribute, const std::wstring& key, const std::wstring& text);
  void SetElementStyle(const std::string& attribute, const std::wstring& key, const std::string& property,
                       const std::string& value);

  CWebPageWindow* GetPage() const { return m_page; }
  CHtmlDlg* GetDialog() const { return m_dialog; }
  bool IsDragging() const { return m_dragging; }

  // A page event, as the page reports it (also for tests that stand in for the page).
  void OnPageEvent(const SPageEvent& event);

 protected:
  // Element events of the page (clicks); true when handled. The default shows the target's id
  // (its text when it has none) in a box captioned "BUTTON_CLICK".
  virtual bool OnBehaviorEvent(const SPageEvent& event);
  // "minBtn" minimises the dialog, "closeBtn" closes it; true when `name` was one of them.
  bool HandleFrameButton(const std::wstring& name);

 private:
  void OnPress(const SPageEvent& event);

  CWebPageWindow* m_page = nullptr;  // a child of the dialog's window, which destroys it
  CHtmlDlg* m_dialog = nullptr;
  bool m_dragging = false;
};
