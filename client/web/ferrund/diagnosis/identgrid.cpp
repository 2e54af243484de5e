#include "client/web/ferrund/diagnosis/identgrid.h"

#include <wx/propgrid/advprops.h>
#include <wx/propgrid/propgrid.h>

const wchar_t kIdentCategory[] = L"识别属性";
const wchar_t kIndexCategory[] = L"索引值";

namespace {

struct RecordData : public wxClientData {
  explicit RecordData(const PropertyRecord& r) : record(r) {}
  PropertyRecord record;
};

// An editable row with the in-place button: the button is the grid's notification 5.
class ButtonRow : public wxStringProperty {
 public:
  ButtonRow(const wxString& caption, const wxString& value, std::function<void()> pressed)
      : wxStringProperty(caption, wxPG_LABEL, value), m_pressed(std::move(pressed)) {}
  bool OnEvent(wxPropertyGrid* grid, wxWindow* primary, wxEvent& event) override {
    if (event.GetEventType() == wxEVT_BUTTON) {
      // After the event: the handler may open a dialog and change this row.
      grid->CallAfter(m_pressed);
      return false;
    }
    return wxStringProperty::OnEvent(grid, primary, event);
  }

 private:
  std::function<void()> m_pressed;
};

std::wstring Text(const wxString& s) { return s.ToStdWstring(); }

}  // namespace

BOOL CIdentGrid::Create(wxWindow* placeholder, int id, Notify notify) {
  if (!placeholder || m_grid) return FALSE;
  m_notify = std::move(notify);
  m_grid = new wxPropertyGrid(placeholder->GetParent(), id, placeholder->GetPosition(), placeholder->GetSize(),
                              wxPG_SPLITTER_AUTO_CENTER | wxPG_BOLD_MODIFIED | wxBORDER_SIMPLE);
  m_grid->SetName("XTPPropertyGrid");
  placeholder->Hide();
  m_grid->Bind(wxEVT_PG_SELECTED, [this](wxPropertyGridEvent& e) {
    if (e.GetProperty() && !e.GetProperty()->IsCategory() && m_notify)
      m_notify(GRID_NOTIFY_SELECTION_CHANGED, Text(e.GetProperty()->GetLabel()), 0);
  });
  m_grid->Bind(wxEVT_PG_CHANGED, [this](wxPropertyGridEvent& e) {
    wxPGProperty* row = e.GetProperty();
    if (!row) return;
    if (auto* data = dynamic_cast<RecordData*>(row->GetClientObject()))
      data->record.value = Text(row->GetValueAsString());
    if (m_notify) m_notify(GRID_NOTIFY_VALUE_CHANGED, Text(row->GetLabel()), 0);
  });
  return TRUE;
}

void CIdentGrid::Clear() {
  if (m_grid) m_grid->Clear();
}

wxPGProperty* CIdentGrid::Find(const std::wstring& caption) const {
  if (!m_grid) return nullptr;
  for (wxPropertyGridIterator it = m_grid->GetIterator(wxPG_ITERATE_PROPERTIES); !it.AtEnd(); ++it)
    if (Text((*it)->GetLabel()) == caption) return *it;
  return nullptr;
}

void CIdentGrid::AddRow(const std::wstring& category, const std::wstring& caption, const std::wstring& value,
                        const PropertyRecord* record, bool editable, bool button) {
  if (!m_grid) return;
  wxPGProperty* parent = m_grid->GetPropertyByLabel(wxString(category.c_str()));
  if (!parent) parent = m_grid->Append(new wxPropertyCategory(wxString(category.c_str()), wxPG_LABEL));
  wxPGProperty* row;
  if (editable && button) {
    const std::wstring name = caption;
    row = new ButtonRow(wxString(caption.c_str()), wxString(value.c_str()), [this, name] {
      if (m_notify) m_notify(GRID_NOTIFY_INPLACE_BUTTON, name, GRID_INPLACE_BUTTON_ID);
    });
  } else {
    row = new wxStringProperty(wxString(caption.c_str()), wxPG_LABEL, wxString(value.c_str()));
  }
  // Labels may repeat across the grid's rows; names must not.
  static unsigned rows = 0;
  row->SetName(wxString::Format("row%u", ++rows));
  m_grid->AppendIn(parent, row);
  if (record) row->SetClientObject(new RecordData(*record));
  if (editable && button) m_grid->SetPropertyEditor(row, wxPGEditor_TextCtrlAndButton);
  m_grid->SetPropertyReadOnly(row, !editable);
  m_grid->Expand(parent);
}

BOOL CIdentGrid::RemoveRow(const std::wstring& caption) {
  wxPGProperty* row = Find(caption);
  if (!row) return FALSE;
  m_grid->DeleteProperty(row);
  return TRUE;
}

BOOL CIdentGrid::HasRow(const std::wstring& caption) const { return Find(caption) != nullptr; }

std::wstring CIdentGrid::GetValue(const std::wstring& caption) const {
  wxPGProperty* row = Find(caption);
  return row ? Text(row->GetValueAsString()) : std::wstring();
}

BOOL CIdentGrid::SetValue(const std::wstring& caption, const std::wstring& value) {
  wxPGProperty* row = Find(caption);
  if (!row) return FALSE;
  row->SetValueFromString(wxString(value.c_str()));
  m_grid->RefreshProperty(row);
  return TRUE;
}

PropertyRecord* CIdentGrid::GetRecord(const std::wstring& caption) const {
  wxPGProperty* row = Find(caption);
  auto* data = row ? dynamic_cast<RecordData*>(row->GetClientObject()) : nullptr;
  return data ? &data->record : nullptr;
}

BOOL CIdentGrid::RowsOf(const std::wstring& category, std::vector<std::wstring>* captions) const {
  wxPGProperty* parent = m_grid ? m_grid->GetPropertyByLabel(wxString(category.c_str())) : nullptr;
  if (!parent) return FALSE;
  for (unsigned i = 0; i < parent->GetChildCount(); ++i) captions->push_back(Text(parent->Item(i)->GetLabel()));
  return TRUE;
}

std::vector<PropertyRecord> CIdentGrid::RecordsOf(const std::wstring& category) const {
  std::vector<PropertyRecord> records;
  std::vector<std::wstring> captions;
  RowsOf(category, &captions);
  for (const std::wstring& caption : captions)
    if (PropertyRecord* record = GetRecord(caption)) records.push_back(*record);
  return records;
}

std::wstring CIdentGrid::GetSelected() const {
  wxPGProperty* row = m_grid ? m_grid->GetSelection() : nullptr;
  return row && !row->IsCategory() ? Text(row->GetLabel()) : std::wstring();
}

void CIdentGrid::Select(const std::wstring& caption) {
  wxPGProperty* row = Find(caption);
  if (!row) return;
  m_grid->SelectProperty(row, false);
  m_grid->CallAfter([this, caption] {
    if (m_notify) m_notify(GRID_NOTIFY_SELECTION_CHANGED, caption, 0);
  });
}

BOOL CIdentGrid::IsEmpty() const { return !m_grid || m_grid->GetRoot()->GetChildCount() == 0; }
