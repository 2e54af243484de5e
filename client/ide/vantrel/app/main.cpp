// Vantrel, the IDE program.
#include "client/common/excepthandler/exceptionreport.h"
#include "client/ide/vantrel/app/vantrelapp.h"

#include <cstdlib>

// Armed before the application starts, for the life of the program.
CExceptionReport g_exceptionReport;

// Before the toolkit starts: scroll bars are always shown (a tree whose names are wider than
// its pane shows its horizontal bar), not only while the pointer is over them.
const bool g_classicScrollBars = setenv("GTK_OVERLAY_SCROLLING", "0", 0) == 0;

wxIMPLEMENT_APP(CVantrelApp);
