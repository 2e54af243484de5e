#include "client/ide/vantrel/stepparams/idlist.h"

#include <cstdint>

#include "client/common/controls/vlcombobox.h"

void FillIdList(CVLComboBox* list, const std::vector<SIdName>& entries) {
  if (!list) return;
  list->Clear();
  for (const SIdName& entry : entries)
    list->Append(entry.name, reinterpret_cast<void*>(static_cast<intptr_t>(entry.id)));
}

long long EntryId(const CVLComboBox* list, int index) {
  return static_cast<long long>(reinterpret_cast<intptr_t>(list->GetClientData(index)));
}

long long SelectedEntryId(const CVLComboBox* list) {
  if (!list) return -1;
  const int index = list->GetSelection();
  return index == wxNOT_FOUND ? -1 : EntryId(list, index);
}

bool SelectEntryId(CVLComboBox* list, long long id) {
  if (!list) return false;
  for (unsigned i = 0; i < list->GetCount(); ++i) {
    if (EntryId(list, i) == id) {
      list->SetSelection(i);
      return true;
    }
  }
  return false;
}
