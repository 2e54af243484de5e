#pragma once
// The package's own failure codes (failure severity, facility 0, from 0x9001 upward).
#include "platform/base/hresult.h"

#define VLE_RUNTIME VlHr(0x80009001u)         // an internal failure
#define VLE_NOT_IN_LIBRARY VlHr(0x80009003u)  // no such object in the object library
#define VLE_BAD_INPUT VlHr(0x80009006u)       // a missing or malformed argument
#define VLE_NO_PROPERTY VlHr(0x80009008u)     // no such property
#define VLE_BAD_REGEX VlHr(0x8000900Cu)       // a regular expression that cannot be used
#define VLE_NO_WINDOW_IN_LIBRARY VlHr(0x80009014u)
#define VLE_WINDOW_NOT_FOUND VlHr(0x80009015u)  // the top-level window was not found
#define VLE_DIALOG_NOT_FOUND VlHr(0x80009017u)
#define VLE_CHECKBOX_NOT_FOUND VlHr(0x8000901Fu)
#define VLE_COMBOBOX_NOT_FOUND VlHr(0x80009021u)
#define VLE_EDIT_NOT_FOUND VlHr(0x80009023u)
#define VLE_LIST_NOT_FOUND VlHr(0x80009027u)
#define VLE_RADIO_NOT_FOUND VlHr(0x8000902Fu)
#define VLE_CONTROL_NOT_IN_LIBRARY VlHr(0x80009042u)
#define VLE_NOT_IMPLEMENTED VlHr(0x8000908Du)
#define VLE_NO_OBJECT VlHr(0x8000909Au)     // a property object could not be made
#define VLE_NO_ATTRIBUTE VlHr(0x800090DBu)  // the object server gave no value
#define VLE_WINDOW_API VlHr(0x800090DEu)
#define VLE_NO_WINDOW_OBJECT VlHr(0x800090E7u)
#define VLE_OBJECT_NOT_FOUND VlHr(0x800090F8u)  // a control missing in its found window
