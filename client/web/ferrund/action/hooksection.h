#pragma once
// The hook section: a counter of input events and the size of the data buffer, in one page
// that every process loading the package shares (a 0600 file in the runtime folder, mapped
// shared). Hook procedures add to the counter; a sender resets it and waits for it.
// Every operation is atomic on the shared 32-bit word; no other lock is taken.
#include "platform/base/types.h"

namespace hook_section {

constexpr LONG kDataBufferSize = 0x8000;

// The file name of the section (a literal), for a package other than the web package; set
// at start-up, before the section is first used.
void UseSectionFile(const char* name);

LONG EventCount();
void AddEvents(LONG n);
void ResetEvents();
// The number of valid bytes in the data buffer (kDataBufferSize after a clear).
LONG DataSize();

}  // namespace hook_section
