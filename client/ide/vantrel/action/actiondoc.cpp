#include "client/ide/vantrel/action/actiondoc.h"

#include "client/ide/vantrel/action/actionview.h"

CActionView* CActionDoc::GetActionView() const { return dynamic_cast<CActionView*>(GetView()); }
