#pragma once
// The identification grids of the diagnosis wizard (includes wxWidgets: window code only):
// a property grid over a placeholder control, with the categories "识别属性" and "索引值"
// and one row per property. Rows may carry a PropertyRecord (the row owns it). What the
// user does arrives as notifications: selection changed (2), value changed in place (3),
// the in-place button pressed (5, button id 100).
#include <functional>
#include <string>
#include <vector>

#include "client/web/ferrund/diagnosis/diagnosisxml.h"

class wxPropertyGrid;
class wxPGProperty;
class wxWindow;

#define GRID_NOTIFY_SELECTION_CHANGED 2
#define GRID_NOTIFY_VALUE_CHANGED 3
#define GRID_NOTIFY_INPLACE_BUTTON 5
#define GRID_INPLACE_BUTTON_ID 100

extern const wchar_t kIdentCategory[];  // "识别属性"
extern const wchar_t kIndexCategory[];  // "索引值"

class CIdentGrid {
 public:
  // code, the row's caption, the button id (code 5)
  typedef std::function<void(int code, const std::wstring& caption, int button)> Notify;

  // Over the placeholder's rectangle, with the control id; FALSE without a placeholder.
  BOOL Create(wxWindow* placeholder, int id, Notify notify);
  wxPropertyGrid* GetGrid() const { return m_grid; }

  void Clear();
  // Adds the category when missing, then the row at its end. Read-only rows cannot be
  // edited; editable ones show the in-place button when `button` is set.
  void AddRow(const std::wstring& category, const std::wstring& caption, const std::wstring& value,
              const PropertyRecord* record = nullptr, bool editable = false, bool button = false);
  BOOL RemoveRow(const std::wstring& caption);
  BOOL HasRow(const std::wstring& caption) const;
  std::wstring GetValue(const std::wstring& caption) const;
  BOOL SetValue(const std::wstring& caption, const std::wstring& value);
  // The row's record (null when it has none or there is no such row).
  PropertyRecord* GetRecord(const std::wstring& caption) const;
  // Captions of the category's rows in order; FALSE when the category is missing.
  BOOL RowsOf(const std::wstring& category, std::vector<std::wstring>* captions) const;
  // The records of the category's rows in order.
  std::vector<PropertyRecord> RecordsOf(const std::wstring& category) const;
  std::wstring GetSelected() const;
  // Selects the row and announces it (notification 2) after the current event.
  void Select(const std::wstring& caption);
  BOOL IsEmpty() const;

 private:
  wxPGProperty* Find(const std::wstring& caption) const;
  wxPropertyGrid* m_grid = nullptr;
  Notify m_notify;
};
