#pragma once
// CCustomizeSheet: the modal customise sheet of the frame's toolbar (command 35001). Its pages
// act at once on the running frame and store nothing:
// - Commands: the toolbar's category, All Commands, Built-in Menus and New Menu (both empty:
//   the frame has no menu); a command dragged from the list onto the bar becomes a button
//   there, and a button dragged off the bar goes. The sheet is modal, so the frame's bar sees
//   no pointer: the page watches the pointer itself while the sheet is open.
// - Keyboard: the frame's shortcut keys; pick a command, see its keys, press a key, then
//   Assign, Remove or Reset All.
// - Options: ScreenTips on the toolbar, and shortcut keys in them.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <wx/gdicmn.h>
#include <wx/timer.h>

#include "client/ide/vantrel/frame/shortcuttable.h"
#include "platform/ui/propsheet.h"

// What the sheet changes on the frame.
struct SCustomizeHost {
  // The toolbar's commands, then every other command a user can run, with their texts.
  std::vector<int> toolbarCommands;
  std::vector<std::pair<int, std::wstring>> allCommands;
  // Adds a button for the command where the screen point is on the bar; false elsewhere.
  std::function<bool(int command, const wxPoint& screen)> dropCommand;
  // A button pressed on the bar and released at the second point: off the bar it goes, on
  // the bar it moves there.
  std::function<bool(const wxPoint& pressed, const wxPoint& released)> dragButton;
  CShortcutTable* shortcuts = nullptr;
  std::function<void()> shortcutsChanged;
  bool screenTips = false, shortcutTips = true;
  std::function<void(bool screenTips, bool shortcutTips)> tipsChanged;
};

class CCustomizeCommandsPage : public CPropertyPage {
 public:
  explicit CCustomizeCommandsPage(SCustomizeHost* host);
  BOOL OnInitDialog() override;
  void OnDestroyPage() override { m_watch.Stop(); }

 private:
  void ShowCategory(int category);
  // One look at the pointer: a press starts a drag, the release ends it.
  void WatchPointer();
  void Release(const wxPoint& at);
  SCustomizeHost* m_host;
  std::vector<int> m_listed;
  wxTimer m_watch;
  bool m_down = false;
  wxPoint m_pressedAt;    // on the screen
  int m_pressedRow = -1;  // the command list's row pressed, -1 when the press was elsewhere
};

class CCustomizeKeyboardPage : public CPropertyPage {
 public:
  explicit CCustomizeKeyboardPage(SCustomizeHost* host);
  BOOL OnInitDialog() override;

 private:
  int SelectedCommand() const;
  void ShowKeys();
  // After Assign, Remove or Reset All: the frame takes the table, the page shows it.
  void TableChanged();
  void OnKey(int keyCode, bool ctrl, bool shift, bool alt);
  SCustomizeHost* m_host;
  AcceleratorEntry m_pressed;
  bool m_hasPressed = false;
};

class CCustomizeOptionsPage : public CPropertyPage {
 public:
  explicit CCustomizeOptionsPage(SCustomizeHost* host);
  BOOL OnInitDialog() override;

 private:
  SCustomizeHost* m_host;
};

class CCustomizeSheet : public CPropertySheet {
 public:
  explicit CCustomizeSheet(SCustomizeHost* host);

 private:
  CCustomizeCommandsPage m_commands;
  CCustomizeKeyboardPage m_keyboard;
  CCustomizeOptionsPage m_options;
};
