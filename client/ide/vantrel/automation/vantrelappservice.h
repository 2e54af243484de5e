#pragma once
// Start-up of the IDE's automation service: the object, the main window it acts on and the
// server on the IDE's socket. Null (after its log line) when the socket cannot be served.
#include <memory>

#include "client/ide/vantrel/automation/comvantrelapp.h"
#include "client/ide/vantrel/automation/vantrelappserver.h"

std::unique_ptr<CVantrelAppServer> StartVantrelAppServer(CComVantrelApp::MainWindowGetter mainWindow,
                                                         CVantrelAppServer::GuiPoster poster);
