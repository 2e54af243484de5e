#include "client/web/lumbrel/dialog/icontoolbar.h"

#include <wx/button.h>

#include <algorithm>

#include "platform/ui/module.h"
#include "platform/ui/reslib.h"
#include "platform/ui/resourcewx.h"

namespace {

constexpr int kIconSide = 32;
constexpr int kGap = 2;      // around the bar
constexpr int kSpacing = 6;  // between two buttons, so their captions stay apart
constexpr int kPadding = 8;  // on each side of a caption

}  // namespace

bool CIconToolBar::Create(wxWindow* dialog, HINSTANCE resources, UINT toolbarId, UINT stripId,
                          const std::vector<size_t>& startIcons) {
  ToolbarTemplate bar;
  if (!LoadToolbarTemplate(resources, toolbarId, &bar)) return false;
  m_dialog = dialog;
  wxImage strip = LoadResourceImage(resources, stripId);
  if (strip.IsOk()) {
    if (strip.HasAlpha()) strip.ClearAlpha();  // the mask colour alone says what is see-through
    for (int x = 0; x + kIconSide <= strip.GetWidth() && strip.GetHeight() >= kIconSide; x += kIconSide) {
      wxImage icon = strip.GetSubImage(wxRect(x, 0, kIconSide, kIconSide));
      icon.SetMaskColour(255, 0, 0);
      m_icons.emplace_back(icon);
      m_disabled.emplace_back(icon.ConvertToDisabled());
    }
  }
  size_t n = 0;
  for (int command : bar.buttons) {
    if (command == 0) {
      m_buttons.push_back(nullptr);
      continue;
    }
    auto* button = new wxButton(dialog, command, AfxLoadString(command), wxPoint(kGap, kGap), wxDefaultSize,
                                wxBORDER_NONE | wxBU_EXACTFIT);
    m_buttons.push_back(button);
    if (n < startIcons.size()) SetIcon(command, startIcons[n]);
    ++n;
  }
  Layout();
  return true;
}

wxButton* CIconToolBar::Button(int command) const {
  for (wxButton* button : m_buttons)
    if (button && button->GetId() == command) return button;
  return nullptr;
}

void CIconToolBar::Layout() {
  int x = kGap;
  m_height = 0;
  for (wxButton* button : m_buttons) {
    if (!button) {  // a separator
      x += 3 * kGap;
      continue;
    }
    // A new bitmap or text puts the icon back beside the text: it goes over it again.
    if (!m_icons.empty()) button->SetBitmapPosition(wxTOP);
    button->InvalidateBestSize();
    const wxSize size = button->GetBestSize();
    button->SetSize(x, kGap, std::max(size.x, kIconSide) + 2 * kPadding, size.y);
    x += button->GetSize().x + kSpacing;
    m_height = std::max(m_height, size.y + 2 * kGap);
  }
  // Longer texts (some languages, a new caption) widen the window to the whole bar.
  const int width = x - kSpacing + kGap;
  if (m_dialog && width > m_dialog->GetClientSize().x) m_dialog->SetClientSize(width, m_dialog->GetClientSize().y);
}

void CIconToolBar::SetIcon(int command, size_t index) {
  wxButton* button = Button(command);
  if (!button || index >= m_icons.size()) return;
  button->SetBitmap(m_icons[index]);
  button->SetBitmapDisabled(m_disabled[index]);
  Layout();
}

void CIconToolBar::SetText(int command, const std::wstring& text) {
  if (wxButton* button = Button(command)) {
    button->SetLabel(text);
    Layout();
  }
}
