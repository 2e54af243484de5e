#pragma once
// The flow, node and column lists of the step dialogs: drop-down lists whose entries carry
// the 64-bit id of what they name, kept in the order the service listed them.
#include <vector>

#include "client/ide/vantrel/stepparams/steprequests.h"

class CVLComboBox;

// Replaces the entries; nothing selected.
void FillIdList(CVLComboBox* list, const std::vector<SIdName>& entries);
long long EntryId(const CVLComboBox* list, int index);
// The id of the selected entry; -1 when none is selected.
long long SelectedEntryId(const CVLComboBox* list);
// Selects the first entry with that id; false when none has it.
bool SelectEntryId(CVLComboBox* list, long long id);
