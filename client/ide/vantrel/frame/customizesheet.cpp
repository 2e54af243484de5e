#include "client/ide/vantrel/frame/customizesheet.h"

#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <wx/utils.h>

#include <algorithm>
#include <cstdlib>

#include "client/ide/vantrel/resourceids.h"
#include "platform/ui/module.h"

namespace {

enum : int {
  kCategories = 27411,
  kCommands = 27412,
  kKeyCommands = 27421,
  kCurrentKeys = 27422,
  kNewKey = 27423,
  kAssign = 27424,
  kRemove = 27425,
  kResetAll = 27426,
  kAssignedTo = 27427,
  kScreenTips = 27431,
  kShortcutTips = 27432,
};

std::wstring CommandText(const SCustomizeHost& host, int command) {
  for (const auto& [id, text] : host.allCommands)
    if (id == command) return text;
  return std::wstring();
}

}  // namespace

CCustomizeCommandsPage::CCustomizeCommandsPage(SCustomizeHost* host)
    : CPropertyPage(AfxGetResourceHandle(), IDD_CUSTOMIZE_COMMANDS), m_host(host) {}

BOOL CCustomizeCommandsPage::OnInitDialog() {
  auto* categories = GetDlgItem<wxListBox>(kCategories);
  auto* commands = GetDlgItem<wxListBox>(kCommands);
  if (!categories || !commands) return TRUE;
  for (UINT text : {IDS_TOOLBAR_CATEGORY, IDS_ALL_COMMANDS, IDS_BUILTIN_MENUS, IDS_NEW_MENU})
    categories->Append(AfxLoadString(text));
  categories->Bind(wxEVT_LISTBOX, [this](wxCommandEvent& event) { ShowCategory(event.GetSelection()); });
  categories->SetSelection(0);
  ShowCategory(0);
  m_watch.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { WatchPointer(); });
  m_watch.Start(15);
  return TRUE;
}

void CCustomizeCommandsPage::ShowCategory(int category) {
  m_listed.clear();
  if (category == 0) {
    for (int command : m_host->toolbarCommands)
      if (command && std::find(m_listed.begin(), m_listed.end(), command) == m_listed.end())
        m_listed.push_back(command);
  } else if (category == 1) {
    for (const auto& entry : m_host->allCommands) m_listed.push_back(entry.first);
  }  // the built-in menus and a new menu: the frame has no menu
  auto* commands = GetDlgItem<wxListBox>(kCommands);
  commands->Clear();
  for (int command : m_listed) commands->Append(CommandText(*m_host, command));
}

void CCustomizeCommandsPage::WatchPointer() {
  const wxMouseState pointer = wxGetMouseState();
  const wxPoint at = pointer.GetPosition();
  if (pointer.LeftIsDown() == m_down) return;
  m_down = pointer.LeftIsDown();
  if (!m_down) return Release(at);
  m_pressedAt = at;
  m_pressedRow = -1;
  auto* commands = GetDlgItem<wxListBox>(kCommands);
  if (commands && commands->GetScreenRect().Contains(at))
    m_pressedRow = commands->HitTest(commands->ScreenToClient(at));
}

void CCustomizeCommandsPage::Release(const wxPoint& at) {
  const wxPoint moved = at - m_pressedAt;
  if (std::abs(moved.x) + std::abs(moved.y) < 5) return;  // a click
  auto* commands = GetDlgItem<wxListBox>(kCommands);
  wxWindow* sheet = commands ? wxGetTopLevelParent(commands) : nullptr;
  if (!sheet) return;
  if (m_pressedRow >= 0) {
    // Onto the bar; the sheet stays above the frame, so a release on the sheet is none.
    if (m_pressedRow < static_cast<int>(m_listed.size()) && !sheet->GetScreenRect().Contains(at) && m_host->dropCommand)
      m_host->dropCommand(m_listed[m_pressedRow], at);
  } else if (!sheet->GetScreenRect().Contains(m_pressedAt) && m_host->dragButton) {
    m_host->dragButton(m_pressedAt, at);
  }
}

CCustomizeKeyboardPage::CCustomizeKeyboardPage(SCustomizeHost* host)
    : CPropertyPage(AfxGetResourceHandle(), IDD_CUSTOMIZE_KEYBOARD), m_host(host) {}

BOOL CCustomizeKeyboardPage::OnInitDialog() {
  auto* commands = GetDlgItem<wxListBox>(kKeyCommands);
  auto* field = GetDlgItem<wxTextCtrl>(kNewKey);
  if (!commands || !field || !m_host->shortcuts) return TRUE;
  for (const auto& entry : m_host->allCommands) commands->Append(entry.second);
  commands->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { ShowKeys(); });
  // The field shows the key pressed in it (with its modifiers) instead of typing it.
  field->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
    OnKey(event.GetKeyCode(), event.RawControlDown() || event.ControlDown(), event.ShiftDown(), event.AltDown());
  });
  field->Bind(wxEVT_CHAR, [](wxKeyEvent&) {});
  OnCommand(kAssign, [this] {
    const int command = SelectedCommand();
    if (command && m_hasPressed && m_host->shortcuts->Assign(m_pressed, command)) TableChanged();
  });
  OnCommand(kRemove, [this] {
    const int command = SelectedCommand();
    auto* keys = GetDlgItem<wxListBox>(kCurrentKeys);
    const int row = keys ? keys->GetSelection() : wxNOT_FOUND;
    const std::vector<AcceleratorEntry> bound = m_host->shortcuts->KeysOf(command);
    if (row == wxNOT_FOUND || row >= static_cast<int>(bound.size())) return;
    m_host->shortcuts->Remove(bound[row]);
    TableChanged();
  });
  OnCommand(kResetAll, [this] {
    m_host->shortcuts->ResetAll();
    TableChanged();
  });
  commands->SetSelection(0);
  ShowKeys();
  return TRUE;
}

int CCustomizeKeyboardPage::SelectedCommand() const {
  auto* commands = GetDlgItem<wxListBox>(kKeyCommands);
  const int row = commands ? commands->GetSelection() : wxNOT_FOUND;
  return row == wxNOT_FOUND || row >= static_cast<int>(m_host->allCommands.size()) ? 0 : m_host->allCommands[row].first;
}

void CCustomizeKeyboardPage::ShowKeys() {
  auto* keys = GetDlgItem<wxListBox>(kCurrentKeys);
  if (!keys) return;
  keys->Clear();
  for (const AcceleratorEntry& key : m_host->shortcuts->KeysOf(SelectedCommand()))
    keys->Append(CShortcutTable::KeyText(key));
  if (keys->GetCount()) keys->SetSelection(0);
  OnKey(0, false, false, false);
}

void CCustomizeKeyboardPage::TableChanged() {
  if (m_host->shortcutsChanged) m_host->shortcutsChanged();
  ShowKeys();
}

void CCustomizeKeyboardPage::OnKey(int keyCode, bool ctrl, bool shift, bool alt) {
  AcceleratorEntry key;
  if (keyCode) {
    if (!CShortcutTable::KeyOf(keyCode, ctrl, shift, alt, &key)) return;  // a modifier alone
    m_pressed = key;
    m_hasPressed = true;
  }
  if (!m_hasPressed) return;
  SetDlgItemText(kNewKey, CShortcutTable::KeyText(m_pressed));
  const int bound = m_host->shortcuts->CommandOf(m_pressed);
  std::wstring assigned;
  if (bound) {
    std::wstring text = CommandText(*m_host, bound);
    if (text.empty()) text = std::to_wstring(bound);
    assigned = wxString::Format(wxString(AfxLoadString(IDS_KEY_ASSIGNED_TO)), wxString(text)).ToStdWstring();
  }
  SetDlgItemText(kAssignedTo, assigned);
}

CCustomizeOptionsPage::CCustomizeOptionsPage(SCustomizeHost* host)
    : CPropertyPage(AfxGetResourceHandle(), IDD_CUSTOMIZE_OPTIONS), m_host(host) {}

BOOL CCustomizeOptionsPage::OnInitDialog() {
  auto* tips = GetDlgItem<wxCheckBox>(kScreenTips);
  auto* keys = GetDlgItem<wxCheckBox>(kShortcutTips);
  if (!tips || !keys) return TRUE;
  tips->SetValue(m_host->screenTips);
  keys->SetValue(m_host->shortcutTips);
  keys->Enable(m_host->screenTips);
  auto changed = [this, tips, keys](wxCommandEvent&) {
    m_host->screenTips = tips->GetValue();
    m_host->shortcutTips = keys->GetValue();
    keys->Enable(m_host->screenTips);
    if (m_host->tipsChanged) m_host->tipsChanged(m_host->screenTips, m_host->shortcutTips);
  };
  tips->Bind(wxEVT_CHECKBOX, changed);
  keys->Bind(wxEVT_CHECKBOX, changed);
  return TRUE;
}

CCustomizeSheet::CCustomizeSheet(SCustomizeHost* host)
    : CPropertySheet(AfxLoadString(IDS_CUSTOMIZE_SHEET)), m_commands(host), m_keyboard(host), m_options(host) {
  AddPage(&m_commands);
  AddPage(&m_keyboard);
  AddPage(&m_options);
  SetPageSize(250, 200);
}
