#pragma once
// The plug-in's recording and running windows open at the bottom right of the work area of
// the display they are on (the first display when they are on none).
class wxWindow;

void MoveToWorkAreaCorner(wxWindow* window);
