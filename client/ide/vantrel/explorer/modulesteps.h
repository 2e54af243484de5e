#pragma once
// Copying a module's steps into another module, as pasting a module does: each step gets a
// new object name (a GUID text) so that the copy shares no object with its source. Names are
// replaced only where they stand as names: `name` attributes of the object XML, and quoted
// call arguments ("N") in the object text.
#include <string>
#include <vector>

#include "client/common/stepaction/stepdata.h"

// ADD_STEP of a copied step, whose pictures are references already; a refusal is counted by
// the caller (one box for the whole copy). The new id, empty when nothing was stored.
std::wstring AddStep(const std::wstring& moduleId, const StepData& step);

// "{XXXXXXXX-XXXX-xxxx-XXXX-XXXXXXXXXXXX}": the third group in lower case.
std::wstring NewGuidText();
// Gives the step's object new names: the name of the XML's first //Root/Object becomes
// `objectGuid` (when it has one), then the step's name becomes `stepGuid`.
void RenameStepObjects(StepData* step, const std::wstring& objectGuid, const std::wstring& stepGuid);

// Copies every step of `fromModule` into `toModule`, in order; the number of steps that
// were not copied (a step whose script or XML could not be read is not added).
int CopyModuleSteps(const std::wstring& fromModule, const std::wstring& toModule);
