#pragma once
// Text handed to the IDE by another program (WM_COPYDATA with data code 1248).
#include <cstddef>
#include <string>

// The data read as zero-terminated UTF-8, at most 1,023 bytes, cut before a character that
// would not fit whole; invalid bytes become U+FFFD.
std::wstring CopiedText(const void* data, size_t size);
