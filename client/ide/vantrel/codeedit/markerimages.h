#pragma once
// The 16 x 16 XPM images of the editor's symbol-margin markers 22, 23 and 24.
extern const char* const kMarkerNoteXpm[];
extern const char* const kMarkerBreakXpm[];
extern const char* const kMarkerArrowXpm[];
