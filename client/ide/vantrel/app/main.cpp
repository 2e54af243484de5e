// Vantrel, the IDE program.
#include "client/ide/vantrel/app/vantrelapp.h"

wxIMPLEMENT_APP(CVantrelApp);
