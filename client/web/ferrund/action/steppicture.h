#pragma once
// Pictures that go with a step report: kept only until the report is sent, each in a new
// private file (0600, created exclusively) of the temporary folder.
#include <functional>
#include <string>

#include "platform/base/types.h"
#include "platform/imaging/bitmap.h"

class IBridgeChannel;

// Saves the picture as JPEG under a new name (to the millisecond plus a random part);
// FALSE, logged, when no file could be made.
BOOL SaveStepPicture(const CPixelBitmap& picture, std::wstring* path);
// A step's picture as it was taken, made into its file when the step's report goes out:
// the file's path, empty when there is no picture or it cannot be saved. The report deletes
// the file once it has sent it.
using StepPicture = std::function<std::wstring()>;
// The current tab's picture, asked of the extension through `channel` now, with `deviceRect`
// (device pixels of the viewport) framed in red when it is saved; an empty rectangle frames
// nothing. A picture that cannot be had is logged and gives no file. `pictured`, when given,
// gets the tick count at which the extension's picture arrived.
StepPicture TakeChromePicture(IBridgeChannel* channel, const RECT& deviceRect, DWORD* pictured = nullptr);
// A picture already saved in `path` (empty: none).
StepPicture SavedPicture(const std::wstring& path);
// Deletes a file that SaveStepPicture made; an empty path does nothing.
void DeleteStepPicture(const std::wstring& path);
