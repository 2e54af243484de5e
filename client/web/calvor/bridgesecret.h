#pragma once
// The per-installation secret by which the bridge and our extension know each other: the
// Origin header is only a browser's word, which any local program can send, and the fixed
// port can be taken by any local user while no bridge listens. The secret is 64
// hexadecimal digits in bridge.secret in the extension's folder, readable by the user
// alone (mode 0600): only the user's own programs, our extension among them (it fetches
// the file as one of its resources), hold it. It never goes on the wire: each side proves
// that it holds it (bridgeproof.h). The install makes the file; the bridge makes it at
// its first start where the install did not.
#include <string>
#include <string_view>

// vl_chrome_extention/bridge.secret beside the module that holds this code.
std::string BridgeSecretFile();
bool IsWellFormedBridgeSecret(std::string_view text);
// The secret in `path`; a file that is missing or holds no well-formed secret is made
// anew with a fresh one. False, logged, when the file can be neither read nor made.
bool LoadOrCreateBridgeSecret(const std::string& path, std::string* secret);
