#pragma once
// What the checks of both browsers share: the value a check sends for a missing element,
// the comparison of an actual value, and the report with the jump it leads to.
#include <functional>
#include <string>

#include "platform/base/hresult.h"
#include "platform/base/types.h"

class CObjectData;

extern const wchar_t kCheckNotFoundValue[];

// Match type 0: equal without regard to case; else `expected` is a regular expression.
// A pattern that is invalid or runs away fails the match.
bool CheckValueMatches(const std::wstring& actual, const std::wstring& expected, LONG matchType);
// The check's result reported, then the jump its branch names, if any: S_OK, or
// E_GOTO_NODE with "GotoNode:<id>:". A jump that cannot be looked up, or is empty, is no jump.
// An edition without step reports fails a failed check instead: E_FAIL, "CheckFailed", with
// the checked property as the error's source.
HRESULT ReportCheckResult(CObjectData* data, bool passed, const std::wstring& property = std::wstring());

// Reads the element's property as the page holds it now, trimmed; FALSE when it cannot.
typedef std::function<BOOL(std::wstring* value)> PropertyReader;
// A found element's property compared with `expected` (an empty value is waited for, 15 s
// at most, every 500 ms); the value read is sent, then the result reported as above.
HRESULT CheckReadProperty(CObjectData* data, const std::wstring& property, const std::wstring& expected, LONG matchType,
                          const PropertyReader& read);
// A found element's property (an empty value waited for, 30 s at most, every 100 ms) stored
// in its data-table item when `outputTo` is above 0; the step reported done, or failed
// when it could not be read or stored.
// The value is logged masked when `secret` (a password field's).
HRESULT OutputReadProperty(CObjectData* data, const std::wstring& property, LONG outputType, LONG outputTo, bool secret,
                           const PropertyReader& read);
