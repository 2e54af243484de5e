#pragma once
// Pictures that go with a step report: kept only until the report is sent, each in a new
// private file (0600, created exclusively) of the temporary folder.
#include <string>

#include "platform/base/types.h"
#include "platform/imaging/bitmap.h"

class IBridgeChannel;

// Saves the picture as JPEG under a new name (to the millisecond plus a random part);
// FALSE, logged, when no file could be made.
BOOL SaveStepPicture(const CPixelBitmap& picture, std::wstring* path);
// The current tab's picture, asked of the extension through `channel`, with `deviceRect` (device pixels of the
// viewport) framed in red; an empty rectangle frames nothing. FALSE, logged, when the
// picture cannot be had or saved. `pictured`, when given, gets the tick count at which the
// extension's picture arrived, before it is framed and saved.
BOOL SaveChromePicture(IBridgeChannel* channel, const RECT& deviceRect, std::wstring* path, DWORD* pictured = nullptr);
// Deletes a file that SaveStepPicture made; an empty path does nothing.
void DeleteStepPicture(const std::wstring& path);
