#pragma once
// The client key the installation's clients sign their requests to the local service with (see
// platform/base/request_signature.h) and that signs the account requests: a word of seven
// upper-case letters, "-" and 32 letters and digits, shared with the service of the
// installation. It is not built into the program: it comes from $VL_CLIENT_KEY, else from the
// file $VL_CLIENT_KEY_FILE, else from "Config/client.key" beside the program (made at install
// time, readable by its owner only). The key is never written to the log.
#include <string>

#include "platform/base/client_key_form.h"
#include "platform/base/types.h"

// Where the key file is looked for.
std::string GetClientKeyFile();
// FALSE, with a log line naming the file (never the key), when there is no well-formed key.
BOOL LoadClientKey(std::string& key);
// The key as LoadClientKey reads it, read again only when its source changes (another
// variable, another file, the file rewritten); empty when there is none, logged once per source.
std::string ClientKeyForSigning();
