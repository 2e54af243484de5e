#pragma once
// The wire between the bridge and the browser extension: where the bridge listens, who
// may connect, the events the extension sends and the commands it answers. The
// extension's own copy is the top of its background.js: BRIDGE_URL, the proof's labels
// and the COMMANDS table, which has one entry for each command named here.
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
// The installation's bridge secret (see bridgesecret.h), in this file of the extension's
// own folder. It never travels: each side proves that it holds it (bridgeproof.h) before
// anything else is sent or obeyed. On a new connection:
//   extension -> bridge  {"handshake":"hello","nonce":<nE>}
//   bridge -> extension  {"handshake":"proof","nonce":<nB>,"proof":<HMAC(kBridgeProofLabel + nE)>}
//   extension -> bridge  {"handshake":"proof","proof":<HMAC(kExtensionProofLabel + nB)>}
// Nonces are 32 fresh random bytes and proofs HMAC-SHA256 under the secret's 32 bytes,
// both as 64 lowercase hexadecimal digits. The extension answers only a bridge that
// proved itself; the bridge sends requests only once the extension has.
constexpr char kBridgeSecretFileName[] = "bridge.secret";
constexpr char kHandshakeMember[] = "handshake";
constexpr char kBridgeProofLabel[] = "vl-bridge:";
constexpr char kExtensionProofLabel[] = "vl-extension:";
// A connection that has not completed the proof by then is closed, on either side.
constexpr unsigned kProofWaitMs = 2000;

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
