#include "client/web/lumbrel/addstep/stepframe.h"

#include "client/common/controls/markuplistctrl.h"
#include "client/common/log/log.h"
#include "client/hook/hookmessages.h"
#include "client/web/lumbrel/spy/spypage.h"
#include "platform/base/module.h"
#include "platform/base/wide.h"
#include "platform/ui/module.h"
#include "platform/user/winuser.h"

std::wstring ChooserEntryMarkup(const std::wstring& text) {
  // The entry texts are the plug-in's own, never outside input. The rows name their height:
  // the markup layer reads a definition without one as no number.
  return L"<Border BorderThickness='2' BorderBrush='DodgerBlue' Margin='2' Padding='8'><StackPanel "
         L"Orientation='Horizontal'><Image Source='1'/><Grid><Grid.ColumnDefinitions><ColumnDefinition "
         L"Width='Auto'/><ColumnDefinition Width='*'/></Grid.ColumnDefinitions><Grid.RowDefinitions><RowDefinition "
         L"Height='Auto'/><RowDefinition Height='Auto'/></Grid.RowDefinitions><TextBlock TextAlignment='Right' "
         L"FontSize='18' FontWeight='Bold' "
         L"Foreground='Navy' Text='" +
         text + L"'/></Grid></StackPanel></Border>";
}

namespace {

// The chooser's picture: a star beside each entry.
wxBitmap ChooserPicture() {
  wxImage image;
  const std::string path = ThisModuleFolder() + "/image/favorites.png";
  if (wxFileExists(path) && image.LoadFile(path, wxBITMAP_TYPE_PNG)) return wxBitmap(image);
  return wxBitmap();
}

}  // namespace

CStepFrame::CStepFrame(UINT templateId, UINT chooserId, const wchar_t* chooserTitle, wxWindow* owner)
    : CDialog(AfxGetResourceHandle(), templateId, owner), m_chooserId(chooserId) {
  m_pages.push_back({chooserId, nullptr, chooserTitle, new CChildDialog(AfxGetResourceHandle(), chooserId), false});
}

void CStepFrame::AddPage(UINT id, const wchar_t* entry, const wchar_t* title, CChildDialog* page, bool defaultKeys) {
  m_pages.push_back({id, entry, title, page, defaultKeys});
}

const CStepFrame::Entry* CStepFrame::Find(UINT id) const {
  for (const Entry& entry : m_pages)
    if (entry.id == id) return &entry;
  return nullptr;
}

wxWindow* CStepFrame::Page(UINT id) const {
  const Entry* entry = Find(id);
  return entry ? entry->page : nullptr;
}

wxWindow* CStepFrame::ShownPage() const {
  for (const Entry& entry : m_pages)
    if (entry.page->IsShown()) return entry.page;
  return nullptr;
}

CSpyPage* CStepFrame::SpyingPage() const {
  auto* spy = dynamic_cast<CSpyPage*>(ShownPage());
  return spy && spy->IsSpying() ? spy : nullptr;
}

BOOL CStepFrame::OnInitDialog() {
  SetWindowStyleFlag(GetWindowStyleFlag() | wxSTAY_ON_TOP);  // the dialog took its place over its owner
  const wxSize client = GetClientSize();
  for (Entry& entry : m_pages) {
    if (!entry.page->Create(this)) {
      VL_LOG_ERROR("the page " + std::to_string(entry.id) + " cannot be made");
      return FALSE;
    }
    entry.page->Hide();
    entry.page->SetSize(0, 0, client.x, client.y);
  }
  CChildDialog* chooser = m_pages.front().page;
  m_list = CMarkupListCtrl::ReplaceDlgItem(chooser->GetDlgItem(IDC_CHOOSER_LIST), CMarkupListCtrl::Build::kPlugin);
  if (m_list) {
    const wxBitmap picture = ChooserPicture();
    if (picture.IsOk()) m_list->Pictures().Set(L"1", picture);
    for (size_t i = 1; i < m_pages.size(); ++i)
      m_list->AddItem(ChooserEntryMarkup(m_pages[i].entry), L"", int(m_pages[i].id));
    if (m_list->GetCount() > 0) m_list->SetSelection(0);
    m_list->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { OpenSelected(); });
  }
  chooser->OnCommand(IDC_CHOOSER_CONTINUE, [this] { OpenSelected(); });
  for (size_t i = 1; i < m_pages.size(); ++i) {
    const UINT id = m_pages[i].id;
    if (auto* page = dynamic_cast<CChildDialog*>(m_pages[i].page)) {
      if (!page->GetDlgItem(IDC_PAGE_BACK)) continue;
      page->OnCommand(IDC_PAGE_BACK, [this, id] { BackToChooser(id); });
    }
  }
  Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
    const int key = e.GetKeyCode();
    const bool enterOrEscape = key == WXK_ESCAPE || key == WXK_RETURN || key == WXK_NUMPAD_ENTER;
    wxWindow* shown = ShownPage();
    const Entry* entry = nullptr;
    for (const Entry& candidate : m_pages)
      if (candidate.page == shown) entry = &candidate;
    if (!enterOrEscape || (entry && entry->defaultKeys)) e.Skip();
  });
  // The hook host tells the frame of Ctrl while a page spies: the spying page lets the
  // pointer go while it is held.
  OnMessage(WM_USER_CTRL_LBUTTONDOWN, [this](WPARAM, LPARAM) -> LRESULT {
    if (CSpyPage* spy = SpyingPage()) spy->SuspendSpy();
    return 0;
  });
  OnMessage(WM_USER_CTRL_LBUTTONUP, [this](WPARAM, LPARAM) -> LRESULT {
    if (CSpyPage* spy = SpyingPage()) spy->ResumeSpy();
    return 0;
  });
  ShowPage(m_chooserId, TRUE);
  SetTitle(Template().caption);  // the template's caption until the first switch
  return TRUE;
}

void CStepFrame::OpenSelected() {
  if (!m_list) return;
  const int selected = m_list->GetSelection();
  if (selected == wxNOT_FOUND || size_t(selected) >= m_list->GetCount()) return;
  const UINT id = UINT(m_list->GetItem(size_t(selected)).number);
  ShowPage(m_chooserId, FALSE);
  ShowPage(id, TRUE);
}

void CStepFrame::ShowPage(UINT id, BOOL show) {
  const Entry* entry = Find(id);
  if (!entry) return;
  SetTitle(entry->title);
  entry->page->Show(show != FALSE);
}

void CStepFrame::BackToChooser(UINT pageId) {
  ShowPage(pageId, FALSE);
  ShowPage(m_chooserId, TRUE);
}

void CStepFrame::Finish(const std::wstring& objectXml, const std::wstring& stepText) {
  if (m_finishing) return;  // the dialog ends once
  m_finishing = true;
  SetObjectXml(objectXml);
  SetStepText(stepText);
  if (!GetSafeHwnd() || !PostMessage(GetSafeHwnd(), WM_COMMAND, IDOK, 0)) CallAfter([this] { EndDialog(IDOK); });
}
