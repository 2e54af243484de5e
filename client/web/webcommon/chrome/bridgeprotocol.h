#pragma once
// The wire between the bridge and the browser extension: where the bridge listens, who
// may connect, the events the extension sends and the commands it answers. The
// extension's own copy is the top of its background.js: BRIDGE_URL and the COMMANDS
// table, which has one entry for each command named here.
//
// A request is {"call":<command>,"args":{...}} (SendBridgeCommand writes it); a reply is
// {"tag":<the request's tag>,"code":0|1,"message":"...","resp":{...}}.
#include <cstddef>
#include <cstdint>
#include <iterator>

constexpr uint16_t kBridgePort = 30755;
constexpr unsigned kReplyWaitMs = 1000;
// The extension id fixed by the key in the extension's manifest.
constexpr char kExtensionOrigin[] = "chrome-extension://mifijigmlaihahihiefoamaglakkndim";
constexpr char kDialogClosedEvent[] = "JavascriptDialogClosed";
// The extension presents the installation's bridge secret (see bridgesecret.h), read from
// this file of its own folder, in the query of the address it connects to:
// ws://127.0.0.1:30755/?secret=<the secret>.
constexpr char kBridgeSecretFileName[] = "bridge.secret";
constexpr char kBridgeSecretParameter[] = "secret";

enum class BridgeCommand {
  GetElementInfoByLayer,
  GetElementInfoByPos,
  GetElementLayerByPos,
  IsElementExists,
  RestoreElementStyleByLayer,
  Click,
  RightClick,
  DoubleClick,
  Focus,
  Checked,
  Select,
  SetText,
  CreateScreenshot,
  CloseTab,
  SetZoom,
  SetWindowState,
  GetCurrentTabInfo,
  HandleJavaScriptDialog,
  GetViewportInfo,
  GetPressInfo,
  WatchElement,
  GetWatchedValue,
  GetPressScreenshot,
  Count
};

// The "call" of each command, in the order of the enumeration.
inline constexpr const char* kBridgeCommandNames[] = {"GetElementInfoByLayer",
                                                      "GetElementInfoByPos",
                                                      "GetElementLayerByPos",
                                                      "IsElementExists",
                                                      "RestoreElementStyleByLayer",
                                                      "Click",
                                                      "RightClick",
                                                      "DoubleClick",
                                                      "Focus",
                                                      "Checked",
                                                      "Select",
                                                      "SetText",
                                                      "CreateScreenshot",
                                                      "CloseTab",
                                                      "SetZoom",
                                                      "SetWindowState",
                                                      "GetCurrentTabInfo",
                                                      "HandleJavaScriptDialog",
                                                      "GetViewportInfo",
                                                      "GetPressInfo",
                                                      "WatchElement",
                                                      "GetWatchedValue",
                                                      "GetPressScreenshot"};
static_assert(std::size(kBridgeCommandNames) == static_cast<size_t>(BridgeCommand::Count),
              "every bridge command has its name");

constexpr const char* BridgeCommandName(BridgeCommand command) {
  return kBridgeCommandNames[static_cast<size_t>(command)];
}
