#pragma once
// The per-installation secret by which the bridge knows that its peer is our extension:
// the Origin header is only a browser's word, which any local program can send. The
// secret is 64 hexadecimal digits in bridge.secret in the extension's folder, readable by
// the user alone (mode 0600): only the user's own programs, our extension among them
// (it fetches the file as one of its resources), can present it. The install makes the
// file; the bridge makes it at its first start where the install did not.
#include <string>
#include <string_view>

// vl_chrome_extention/bridge.secret beside the module that holds this code.
std::string BridgeSecretFile();
bool IsWellFormedBridgeSecret(std::string_view text);
// The secret in `path`; a file that is missing or holds no well-formed secret is made
// anew with a fresh one. False, logged, when the file can be neither read nor made.
bool LoadOrCreateBridgeSecret(const std::string& path, std::string* secret);
// Compares a presented secret with the installation's in a time that does not depend on
// where they differ.
bool SameBridgeSecret(std::string_view presented, std::string_view secret);
