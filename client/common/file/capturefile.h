#pragma once
// Names for capture files that stay unique across processes: the padded local time
// with milliseconds and a seeded random suffix, the file created empty (O_EXCL) so
// that no other maker takes the same name.
#include <string>

#include "platform/base/types.h"

// Creates `folder` when missing and reserves "<prefix><time>-<random>.jpg" in it; the
// file name alone and the full path. FALSE (logged) when the folder or no name can be made.
BOOL ReserveCaptureFileIn(const std::wstring& folder, const wchar_t* prefix, std::wstring* name, std::wstring* path);
