#include "client/ide/vantrel/automation/vantrelappservice.h"

#include "client/common/log/log.h"

std::unique_ptr<CVantrelAppServer> StartVantrelAppServer(CComVantrelApp::MainWindowGetter mainWindow,
                                                         CVantrelAppServer::GuiPoster poster) {
  CComVantrelApp::SetMainWindowGetter(mainWindow);
  CComPtr<IComVantrelApp> app;
  std::string reason;
  if (FAILED(CreateComObject<CComVantrelApp>(&app))) {
    VL_LOG_ERROR("the automation object cannot be created");
    return nullptr;
  }
  auto server = std::make_unique<CVantrelAppServer>(app, DispInfoOf<IComVantrelApp>(), std::move(poster));
  const std::string path = VantrelAppSocketPath(&reason);
  if (path.empty() || !server->Start(path, &reason)) {
    VL_LOG_ERROR("the automation object is not served: " + reason);
    return nullptr;
  }
  return server;
}
