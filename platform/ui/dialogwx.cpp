#include "platform/ui/dialogwx.h"

#include <wx/arrstr.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combo.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/fontenum.h>
#include <wx/gauge.h>
#include <wx/generic/statbmpg.h>
#include <wx/generic/stattextg.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/valtext.h>

#include <climits>
#include <map>
#include <mutex>

#include "platform/base/wide.h"
#include "platform/ui/app.h"
#include "platform/ui/fittedtext.h"
#include "platform/ui/msgwindow.h"
#include "platform/ui/reslib.h"
#include "platform/ui/resourcewx.h"
#include "platform/ui/uilog.h"
#include "platform/user/winuser.h"

namespace {

wxString W(const std::wstring& s) { return wxString(s.c_str()); }

std::map<std::string, CustomControlFactory>& CustomFactories() {
  static std::map<std::string, CustomControlFactory> m;
  return m;
}

bool IsCjkFace(const std::wstring& face) {
  static const wchar_t* cjk[] = {
      L"宋体",          L"黑体",       L"微软雅黑",  L"幼圆",   L"新宋体",          L"楷体",    L"仿宋",
      L"Song Typeface", L"SimSun",     L"NSimSun",   L"SimHei", L"Microsoft YaHei", L"YouYuan", L"MS Gothic",
      L"MS UI Gothic",  L"MS PGothic", L"MS Mincho", L"Meiryo", L"Yu Gothic"};
  for (const wchar_t* f : cjk)
    if (face == f) return true;
  for (wchar_t c : face)
    if (c >= 0x3000) return true;
  return false;
}

wxString FirstInstalled(std::initializer_list<const char*> faces) {
  for (const char* f : faces)
    if (wxFontEnumerator::IsValidFacename(f)) return f;
  return wxString();
}

// Where a control goes and what every kind reads from its template line.
struct ControlSite {
  wxWindow* host;
  const DialogControlTemplate& c;
  wxRect r;
  HINSTANCE resources;
  wxWindowID id;
  wxString text;
  long border;  // the template's border or sunken flag as a wx style, else 0
};

wxWindow* BorderedWindow(const ControlSite& s) {
  return new wxWindow(s.host, s.id, s.r.GetPosition(), s.r.GetSize(),
                      s.border ? s.border : static_cast<long>(wxBORDER_SIMPLE));
}

wxBitmap ResourceBitmap(const ControlSite& s) {
  if (!s.c.imageId) return wxBitmap();
  wxImage image = LoadResourceImage(s.resources, static_cast<UINT>(s.c.imageId));
  return image.IsOk() ? wxBitmap(image) : wxBitmap();
}

// The toolkit wraps labels at spaces only: a line still wider than the label (Chinese and
// Japanese have no spaces) is broken between characters.
void WrapUnspacedLines(wxGenericStaticText* text, int width) {
  wxClientDC dc(text);
  dc.SetFont(text->GetFont());
  const wxArrayString lines = wxSplit(text->GetLabel(), '\n', '\0');
  wxString wrapped;
  bool changed = false;
  for (const wxString& line : lines) {
    if (!wrapped.empty()) wrapped += '\n';
    if (dc.GetTextExtent(line).x <= width) {
      wrapped += line;
      continue;
    }
    changed = true;
    for (const wxString& part : FitTextLines(dc, line, width, INT_MAX)) wrapped += part + '\n';
    wrapped.RemoveLast();
  }
  if (changed) text->SetLabel(wrapped);
}

// One builder per kind of controlkinds.def, named as the kind.
namespace builders {

wxWindow* label(const ControlSite& s) {
  const DialogControlTemplate& c = s.c;
  long align = c.Has("center") ? wxALIGN_CENTRE_HORIZONTAL : c.Has("right") ? wxALIGN_RIGHT : wxALIGN_LEFT;
  auto* text = new wxGenericStaticText(s.host, s.id, s.text, s.r.GetPosition(), s.r.GetSize(),
                                       align | wxST_NO_AUTORESIZE | s.border);
  text->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
  text->Wrap(s.r.width);
  WrapUnspacedLines(text, s.r.width);
  return text;
}

wxWindow* picture(const ControlSite& s) {
  return new wxGenericStaticBitmap(s.host, s.id, ResourceBitmap(s), s.r.GetPosition(), s.r.GetSize(), s.border);
}

wxWindow* frame(const ControlSite& s) { return BorderedWindow(s); }

wxWindow* edit(const ControlSite& s) {
  const DialogControlTemplate& c = s.c;
  long style = s.border;
  if (c.Has("multiline")) style |= wxTE_MULTILINE;
  if (c.Has("readonly")) style |= wxTE_READONLY;
  if (c.Has("password")) style |= wxTE_PASSWORD;
  if (c.Has("center")) style |= wxTE_CENTRE;
  if (c.Has("right")) style |= wxTE_RIGHT;
  auto* field = new wxTextCtrl(s.host, s.id, s.text, s.r.GetPosition(), s.r.GetSize(), style);
  if (c.Has("number")) field->SetValidator(wxTextValidator(wxFILTER_DIGITS));
  return field;
}

wxWindow* button(const ControlSite& s) {
  auto* control = new wxButton(s.host, s.id, s.text, s.r.GetPosition(), s.r.GetSize(), s.border);
  wxBitmap bitmap = ResourceBitmap(s);
  if (bitmap.IsOk()) control->SetBitmap(bitmap);
  if (s.c.Has("default")) control->SetDefault();
  return control;
}

wxWindow* checkbox(const ControlSite& s) {
  return new wxCheckBox(s.host, s.id, s.text, s.r.GetPosition(), s.r.GetSize(),
                        s.c.Has("auto3state") ? wxCHK_3STATE : 0);
}

wxWindow* radio(const ControlSite& s) {
  return new wxRadioButton(s.host, s.id, s.text, s.r.GetPosition(), s.r.GetSize(), s.c.Has("group") ? wxRB_GROUP : 0);
}

wxWindow* groupbox(const ControlSite& s) {
  return new wxStaticBox(s.host, s.id, s.text, s.r.GetPosition(), s.r.GetSize());
}

wxWindow* combobox(const ControlSite& s) {
  const DialogControlTemplate& c = s.c;
  // The template's height includes the drop-down list; the box keeps its natural height.
  long style = c.Has("dropdownlist") ? wxCB_READONLY : c.Has("dropdown") ? wxCB_DROPDOWN : wxCB_SIMPLE;
  if (c.Has("sort")) style |= wxCB_SORT;
  return new wxComboBox(s.host, s.id, wxString(), s.r.GetPosition(), wxSize(s.r.width, -1), 0, nullptr, style);
}

wxWindow* listbox(const ControlSite& s) {
  const DialogControlTemplate& c = s.c;
  long style = c.Has("extended") ? wxLB_EXTENDED : wxLB_SINGLE;
  if (c.Has("sort")) style |= wxLB_SORT;
  if (c.Has("vscroll")) style |= wxLB_ALWAYS_SB;
  return new wxListBox(s.host, s.id, s.r.GetPosition(), s.r.GetSize(), 0, nullptr, style | s.border);
}

wxWindow* listview(const ControlSite& s) {
  const DialogControlTemplate& c = s.c;
  long style = c.Has("report") ? wxLC_REPORT : wxLC_ICON;
  if (c.Has("noheader")) style |= wxLC_NO_HEADER;
  if (c.Has("singlesel")) style |= wxLC_SINGLE_SEL;
  return new wxListCtrl(s.host, s.id, s.r.GetPosition(), s.r.GetSize(),
                        style | (s.border ? s.border : static_cast<long>(wxBORDER_THEME)));
}

wxWindow* treeview(const ControlSite& s) {
  const DialogControlTemplate& c = s.c;
  long style = wxTR_DEFAULT_STYLE;
  if (c.Has("linesatroot")) style |= wxTR_LINES_AT_ROOT;
  if (!c.Has("hasbuttons")) style &= ~wxTR_HAS_BUTTONS;
  return new wxTreeCtrl(s.host, s.id, s.r.GetPosition(), s.r.GetSize(), style | s.border);
}

wxWindow* progress(const ControlSite& s) { return new wxGauge(s.host, s.id, 100, s.r.GetPosition(), s.r.GetSize()); }

// A class the toolkit does not have: its registered factory, else a plain bordered window.
wxWindow* custom(const ControlSite& s) {
  auto it = CustomFactories().find(s.c.windowClass);
  wxWindow* w = it != CustomFactories().end() ? it->second(s.host, s.c, s.r) : nullptr;
  return w ? w : BorderedWindow(s);
}

}  // namespace builders

struct ControlKind {
  const char* windowClass;  // the class the window table shows; null: the template's class=
  wxWindow* (*build)(const ControlSite&);
};

const std::map<std::string, ControlKind>& ControlKinds() {
  static const std::map<std::string, ControlKind> kinds = {
#define VL_CONTROL_KIND(kind, windowClass) {#kind, {windowClass, builders::kind}},
#include "platform/ui/controlkinds.def"
#undef VL_CONTROL_KIND
  };
  return kinds;
}

wxWindow* MakeControl(wxWindow* host, const DialogControlTemplate& c, const wxRect& r, HINSTANCE resources) {
  // The script parser admits only known kinds; anything else is built as a custom control.
  auto it = ControlKinds().find(c.kind);
  const ControlKind& kind = it != ControlKinds().end() ? it->second : ControlKinds().at("custom");
  const long border = c.Has("border") ? wxBORDER_SIMPLE : c.Has("sunken") ? wxBORDER_SUNKEN : 0;
  wxWindow* w = kind.build(ControlSite{host, c, r, resources, c.id == -1 ? wxID_ANY : c.id, W(c.text), border});
  w->SetName(kind.windowClass ? kind.windowClass : c.windowClass.c_str());
  if (c.Has("disabled")) w->Disable();
  if (c.Has("hidden")) w->Hide();
  return w;
}

}  // namespace

wxString MapFontFace(const std::wstring& face, int charset) {
  static std::mutex lock;
  static std::map<std::pair<std::wstring, int>, wxString> cache;
  std::lock_guard<std::mutex> guard(lock);
  auto key = std::make_pair(face, charset);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  wxString mapped;
  if (!face.empty() && wxFontEnumerator::IsValidFacename(W(face)))
    mapped = W(face);
  else if (IsCjkFace(face) || charset == 134 || charset == 136 || charset == 128 || charset == 129)
    mapped = FirstInstalled({"WenQuanYi Zen Hei", "Noto Sans CJK SC", "Droid Sans Fallback"});
  else
    mapped = FirstInstalled({"Liberation Sans", "DejaVu Sans"});
  cache[key] = mapped;
  return mapped;
}

wxFont TemplateFont(const DialogTemplate& dlg) {
  wxFontInfo info(dlg.pointSize);
  wxString face = MapFontFace(dlg.fontFace, dlg.charset);
  if (!face.empty()) info.FaceName(face);
  info.Bold(dlg.weight >= 600).Italic(dlg.italic);
  return wxFont(info);
}

wxSize DialogBaseUnits(wxWindow* window, const wxFont& font) {
  int cx = 0, cy = 0;
  window->GetTextExtent("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", &cx, &cy, nullptr, nullptr, &font);
  return wxSize(std::max(1, (cx / 26 + 1) / 2), std::max(1, cy));
}

wxRect DialogUnitsToPixels(const wxSize& base, int x, int y, int cx, int cy) {
  auto mx = [&](int v) { return (v * base.x + 2) / 4; };
  auto my = [&](int v) { return (v * base.y + 4) / 8; };
  return wxRect(mx(x), my(y), mx(cx), my(cy));
}

wxSize CreateTemplateControls(wxWindow* host, const DialogTemplate& dlg, HINSTANCE resources) {
  wxFont font = TemplateFont(dlg);
  host->SetFont(font);
  wxSize base = DialogBaseUnits(host, font);
  for (const auto& c : dlg.controls) MakeControl(host, c, DialogUnitsToPixels(base, c.x, c.y, c.cx, c.cy), resources);
  return DialogUnitsToPixels(base, 0, 0, dlg.cx, dlg.cy).GetSize();
}

void RegisterCustomControl(const std::string& windowClass, CustomControlFactory factory) {
  if (factory)
    CustomFactories()[windowClass] = std::move(factory);
  else
    CustomFactories().erase(windowClass);
}

void CTemplateCommands::ExecuteCommand(int id) {
  auto it = m_handlers.find(id);
  if (it != m_handlers.end()) it->second();
}

CDialog::CDialog(HINSTANCE resources, UINT templateId, wxWindow* parent)
    : m_resources(resources), m_templateId(templateId), m_parent(parent) {}

BOOL CDialog::Create() {
  if (m_created) return TRUE;
  if (!UiEnsureApp()) return FALSE;
  if (!LoadDialogTemplate(m_resources, m_templateId, &m_template)) return FALSE;  // the lookup logged
  long style = 0;
  if (m_template.Has("caption")) style |= wxCAPTION;
  if (m_template.Has("sysmenu")) style |= wxSYSTEM_MENU | wxCLOSE_BOX;
  if (m_template.Has("resizable")) style |= wxRESIZE_BORDER;
  if (m_template.Has("maximizebox")) style |= wxMAXIMIZE_BOX;
  if (m_template.Has("minimizebox")) style |= wxMINIMIZE_BOX;
  if (!m_template.Has("caption")) style |= m_template.Has("border") ? wxBORDER_SIMPLE : wxBORDER_NONE;
  if (!wxDialog::Create(m_parent, wxID_ANY, W(m_template.caption), wxDefaultPosition, wxDefaultSize, style))
    return FALSE;
  SetName("#32770");
  SetClientSize(CreateTemplateControls(this, m_template, m_resources));
  CentreOnParent();
  // A click of a button, check box or radio button is its command, as is a menu choice.
  for (wxEventType type : {wxEVT_BUTTON, wxEVT_CHECKBOX, wxEVT_RADIOBUTTON, wxEVT_MENU})
    Bind(wxEventTypeTag<wxCommandEvent>(type), [this](wxCommandEvent& e) { ExecuteCommand(e.GetId()); });
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
    if (!e.CanVeto() || !IsModal()) {
      e.Skip();
      return;
    }
    e.Veto();
    ExecuteCommand(IDCANCEL);
  });
  Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
    if (e.GetKeyCode() == WXK_ESCAPE && !e.HasAnyModifiers())
      ExecuteCommand(IDCANCEL);
    else
      e.Skip();
  });
  m_hwnd = UiAttachWindowHandle(this, L"#32770", [this](UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    return OnWindowMessage(message, wParam, lParam, result);
  });
  m_created = true;
  return TRUE;
}

BOOL CDialog::OnWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto it = m_messageHandlers.find(message);
  if (it != m_messageHandlers.end()) {
    *result = it->second(wParam, lParam);
    return TRUE;
  }
  *result = 0;
  if (message == WM_COMMAND) {
    ExecuteCommand(LOWORD(wParam));
    return TRUE;
  }
  if (message == WM_CLOSE) {
    ExecuteCommand(IDCANCEL);
    return TRUE;
  }
  return FALSE;
}

void CDialog::ExecuteCommand(int id) {
  if (m_handlers.count(id))
    CTemplateCommands::ExecuteCommand(id);
  else if (id == IDOK)
    OnOK();
  else if (id == IDCANCEL)
    OnCancel();
}

int CDialog::DoModal() {
  if (!Create()) return -1;
  m_endedEarly = false;
  m_initialising = true;
  OnInitDialog();
  m_initialising = false;
  if (m_endedEarly) return GetReturnCode();
  return ShowModal();
}

void CDialog::EndDialog(int result) {
  if (IsModal()) {
    EndModal(result);
    return;
  }
  // Ended before it was shown (during OnInitDialog), or a modeless dialog.
  SetReturnCode(result);
  if (m_initialising) m_endedEarly = true;
  Hide();
}

wxWindow* CDialog::GetDlgItem(int id) const { return id == wxID_ANY ? nullptr : FindWindow(id); }

std::wstring CDialog::GetDlgItemText(int id) const { return GetControlText(GetDlgItem(id)); }

void CDialog::SetDlgItemText(int id, const std::wstring& text) { SetControlText(GetDlgItem(id), text); }

BOOL CChildDialog::Create(wxWindow* parent) {
  if (!LoadDialogTemplate(m_resources, m_templateId, &m_template)) return FALSE;  // the lookup logged
  if (!wxPanel::Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                       m_template.Has("border") ? wxBORDER_SIMPLE : wxBORDER_NONE))
    return FALSE;
  SetClientSize(CreateTemplateControls(this, m_template, m_resources));
  for (wxEventType type : {wxEVT_BUTTON, wxEVT_CHECKBOX, wxEVT_RADIOBUTTON, wxEVT_MENU})
    Bind(wxEventTypeTag<wxCommandEvent>(type), [this](wxCommandEvent& e) {
      if (m_handlers.count(e.GetId()))
        ExecuteCommand(e.GetId());
      else if (e.GetId() != IDOK && e.GetId() != IDCANCEL)
        e.Skip();  // the hosting window's commands
      // A page's OK and Cancel are its own: they never end the window that hosts it.
    });
  return OnInitDialog();
}

std::wstring GetControlText(wxWindow* control) {
  if (!control) return std::wstring();
  if (auto* edit = dynamic_cast<wxTextCtrl*>(control)) return edit->GetValue().ToStdWstring();
  if (auto* combo = dynamic_cast<wxComboBox*>(control)) return combo->GetValue().ToStdWstring();
  if (auto* combo = dynamic_cast<wxComboCtrl*>(control)) return combo->GetValue().ToStdWstring();  // owner-drawn
  return control->GetLabel().ToStdWstring();
}

void SetControlText(wxWindow* control, const std::wstring& text) {
  if (!control) return;
  if (auto* edit = dynamic_cast<wxTextCtrl*>(control))
    edit->ChangeValue(W(text));
  else if (auto* combo = dynamic_cast<wxComboBox*>(control))
    combo->SetValue(W(text));
  else if (auto* combo = dynamic_cast<wxComboCtrl*>(control))
    combo->SetValue(W(text));
  else
    control->SetLabel(W(text));
}
