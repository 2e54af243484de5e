#pragma once
// What the checks of both browsers share: the value a check sends for a missing element,
// the comparison of an actual value, and the report with the jump it leads to.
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
HRESULT ReportCheckResult(CObjectData* data, bool passed);
