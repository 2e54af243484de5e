#pragma once
// The class objects registered in this process, as CoGetClassObject looks them up.
#include "platform/com/unknown.h"

// True when `clsid` is registered for one of `context`'s contexts; `hr` is then the
// factory's answer to `iid`.
bool FindRegisteredClassObject(REFCLSID clsid, DWORD context, REFIID iid, void** ppv, HRESULT* hr);
