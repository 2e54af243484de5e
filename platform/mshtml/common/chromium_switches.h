#pragma once
// The Linux switches every Chromium start of ours carries: its own profile without a
// first run, nothing reaching beyond this machine, no sandbox only as root.
#include <string>
#include <vector>

#include <unistd.h>

inline std::vector<std::string> ChromiumLinuxSwitches() {
  std::vector<std::string> switches = {
      "--no-first-run",
      "--no-default-browser-check",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
      "--disable-quic",
      "--disable-default-apps",
      "--disable-domain-reliability",
      "--disable-client-side-phishing-detection",
      "--disable-breakpad",
      "--no-pings",
      "--metrics-recording-only",
      "--password-store=basic",
  };
  if (::geteuid() == 0) switches.push_back("--no-sandbox");
  return switches;
}
