#pragma once
// Short JavaScript functions run on an Internet Explorer element in its own document: the
// element is the first argument, any text or number after it is passed as an argument too,
// never written into the script.
#include <string>

#include "platform/com/smartptr.h"
#include "platform/mshtml/mshtml.h"

// Runs `source` (an expression whose value is the function) with the element and `extra`
// (VT_EMPTY for none); TRUE with its result when it ran.
BOOL RunElementScript(IHTMLElement* element, const wchar_t* source, const VARIANT& extra, VARIANT* result);
BOOL RunElementScript(IHTMLElement* element, const wchar_t* source, const VARIANT& extra, const VARIANT& more,
                      VARIANT* result);
// The result read as a number (-1 when the script did not run or gave no number).
int ElementScriptNumber(IHTMLElement* element, const wchar_t* source, const VARIANT& extra);
