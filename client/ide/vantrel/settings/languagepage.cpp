#include "client/ide/vantrel/settings/languagepage.h"

#include <wx/combobox.h>

#include <iterator>

#include "client/common/config/config.h"
#include "platform/base/wide.h"

namespace {

const int kLanguageList = 1288;
const struct {
  const wchar_t* item;
  const wchar_t* code;
} kLanguages[] = {{L"中文", L"ch"}, {L"English", L"en"}, {L"日本語", L"jp"}};

}  // namespace

BOOL CLanguageConfigPage::OnInitDialog() {
  auto* list = GetDlgItem<wxComboBox>(kLanguageList);
  if (!list) return FALSE;
  list->Clear();
  for (const auto& language : kLanguages) list->Append(language.item);
  std::wstring code;
  if (!m_context.Config().GetLanguage(code)) return FALSE;
  for (size_t i = 0; i < std::size(kLanguages); ++i)
    if (ToLowerWide(code) == kLanguages[i].code) list->SetSelection(static_cast<int>(i));
  return TRUE;
}

void CLanguageConfigPage::OnOK() {
  const std::wstring chosen = SelectedText(GetDlgItem(kLanguageList));
  for (const auto& language : kLanguages)
    if (chosen == language.item) NoteStore(m_context.Config().SetLanguage(language.code));
}
