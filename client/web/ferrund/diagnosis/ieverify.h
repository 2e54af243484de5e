#pragma once
// The strategy page's check of a chosen identification on the Internet Explorer road:
// one search in the picked element's document, which must find that very element.
#include <string>

#include "platform/base/types.h"

struct IDispatch;

enum class IEVerifyResult { kSameElement, kOtherElement, kNothingFound };

// `xml` is the test object's description with the chosen items. Only displayed elements
// are candidates when the picked one is displayed.
IEVerifyResult VerifyIEObject(const std::wstring& xml, const std::wstring& className, IDispatch* picked);
