#pragma once
// What a debug run does when a Chrome element was not found: the "Running Error" dialog,
// then the diagnosis wizard; a repaired description goes to the service and the find
// goes on with the picked element. 0 with its layers; else 0x800090F8 with `layers`
// empty. Nothing is asked outside debug runs, without a display or in unattended runs.
// The package's run hook, stopped while the wizard is open, runs again on every way out.
#include <string>

#include "platform/base/hresult.h"

class CObjectData;

HRESULT DiagnoseChromeObject(CObjectData* data, std::wstring& layers);
