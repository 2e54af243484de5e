// Vantrel, the IDE program.
#include "client/common/excepthandler/exceptionreport.h"
#include "client/ide/vantrel/app/vantrelapp.h"

// Armed before the application starts, for the life of the program.
CExceptionReport g_exceptionReport;

wxIMPLEMENT_APP(CVantrelApp);
