#include "client/ide/vantrel/htmlwnd/htmlayoutwnd.h"

#include <wx/window.h>

#include "client/common/log/log.h"
#include "client/ide/vantrel/htmlwnd/htmldlg.h"
#include "client/ide/vantrel/htmlwnd/pagepath.h"
#include "platform/ui/msgbox.h"

namespace {
const int kDragStripHeight = 50;  // the page's top strip that drags the dialog
}

CHtmlayoutWnd::~CHtmlayoutWnd() { VL_LOG_ENTER(); }

BOOL CHtmlayoutWnd::Create(CHtmlDlg* dialog) {
  VL_LOG_ENTER_AS("CHtmlayoutWnd::OnCreate");
  m_dialog = dialog;
  m_page = CWebPageWindow::New(dialog, wxRect(wxPoint(0, 0), dialog->GetClientSize()));
  if (!m_page) return FALSE;
  m_page->SetEventHandler([this](const SPageEvent& event) { OnPageEvent(event); });
  return TRUE;
}

BOOL CHtmlayoutWnd::LoadFile(const std::string& path) {
  return m_page && m_page->LoadFile(path, HtmlAppFolder() + "/html");
}

bool CHtmlayoutWnd::FindElementValue(const std::wstring& id, std::wstring* value) const {
  if (!m_page) return false;
  auto it = m_page->Values().find(id);
  if (it == m_page->Values().end()) return false;
  *value = it->second;
  return true;
}

void CHtmlayoutWnd::SetElementText(const std::string& attribute, const std::wstring& key, const std::wstring& text) {
  if (m_page) m_page->SetElementText(attribute, key, text);
}

void CHtmlayoutWnd::SetElementStyle(const std::string& attribute, const std::wstring& key, const std::string& property,
                                    const std::string& value) {
  if (m_page) m_page->SetElementStyle(attribute, key, property, value);
}

void CHtmlayoutWnd::OnPageEvent(const SPageEvent& event) {
  switch (event.kind) {
    case SPageEvent::kPress: OnPress(event); break;
    case SPageEvent::kMove:
      if (m_dragging && m_dialog) m_dialog->OnMouseMove(event.leftDown);
      break;
    case SPageEvent::kEscape:
      if (m_dialog) m_dialog->PostClose();
      break;
    case SPageEvent::kClick: OnBehaviorEvent(event); break;
    case SPageEvent::kLoaded:
    case SPageEvent::kValues: break;
  }
}

void CHtmlayoutWnd::OnPress(const SPageEvent& event) {
  // A press in an input field never drags, wherever the field is.
  if (wxString(event.tag).IsSameAs("input", false)) {
    m_dragging = false;
    return;
  }
  m_dragging = event.y < kDragStripHeight;
  if (m_dragging && m_dialog) m_dialog->OnLButtonDown(event.x, event.y);
}

bool CHtmlayoutWnd::OnBehaviorEvent(const SPageEvent& event) {
  if (event.type != kButtonClick) return false;
  MessageBox(m_dialog ? m_dialog->GetSafeHwnd() : nullptr, event.id.empty() ? event.value : event.id, L"BUTTON_CLICK",
             MB_OK);
  return true;
}

bool CHtmlayoutWnd::HandleFrameButton(const std::wstring& name) {
  if (!m_dialog) return false;
  if (name == L"minBtn") {
    m_dialog->Minimize();
    return true;
  }
  if (name == L"closeBtn") {
    m_dialog->PostClose();
    return true;
  }
  return false;
}
