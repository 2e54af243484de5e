#pragma once
// The launcher's own commands on its relay socket for the press gate: while a client
// keeps the gate armed, a trusted left-button press in any tab holds the page before any
// of the page's handlers runs, until the client releases it, 2 s pass or the client goes.
//
//   Launcher.setPressGate  {"on": bool}      -> {}  (answers once every tab holds presses, or no longer does)
//   Launcher.waitPressHold {"waitMs": int}   -> {"held": bool}  (answers as soon as a press is held)
//   Launcher.releasePress  {}                -> {}
namespace vl_mshtml {

constexpr char kSetPressGate[] = "Launcher.setPressGate";
constexpr char kWaitPressHold[] = "Launcher.waitPressHold";
constexpr char kReleasePress[] = "Launcher.releasePress";
constexpr char kLauncherCommandPrefix[] = "Launcher.";

}  // namespace vl_mshtml
