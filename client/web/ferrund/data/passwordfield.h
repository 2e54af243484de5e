#pragma once

#include "platform/xml/xml_dom.h"

// The object descriptions under `root` that describe a password field: their values never
// leave the package in the clear (logs, reports).
XmlNodeList PasswordFieldObjects(const XmlNode& root);

// What a report or a log shows in place of a password.
inline constexpr wchar_t kMaskedPassword[] = L"******";
