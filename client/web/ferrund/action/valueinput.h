#pragma once
// The value of a Set, KeyInput or Select step: the script's text itself, or the run-time
// value that the service keeps for an input type and source (both decimal texts).
#include <string>

#include "platform/base/hresult.h"
#include "platform/base/types.h"

class CObjectData;

// `input1` itself when `input2` is empty; else the service's value for type `input1` and
// source `input2`. With `askWhenEmpty` (Set, KeyInput) an empty text is asked for too,
// as type -1 and source -1 when given as text. FALSE, logged, when a selector is no
// decimal number (nothing is asked) or the service gave no value. The value had goes with
// the report of the step of `data` (CActionCommon::NoteStepValue).
BOOL ResolveInputValue(CObjectData* data, const std::wstring& input1, const std::wstring& input2, bool askWhenEmpty,
                       std::wstring* value);
// What a step's report says it used: `value`, or "******" where the description marks the
// element as a password field, whose value never reaches the service or the report.
std::wstring ReportedValue(const std::wstring& descriptionXml, const std::wstring& value);
// A step whose value could not be had: reported failed, with error information.
HRESULT ValueNotResolved(CObjectData* data);
