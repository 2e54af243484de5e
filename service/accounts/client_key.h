#pragma once
// The client key that signs the account requests: a word of seven upper-case letters,
// a hyphen and 32 letters and digits. It is not built in: the service and the clients
// of one installation read it from the key file (Config/client.key beside the
// programs, mode 0600), which the installation creates once with a random key.
#include <json/value.h>

#include <string>

#include "platform/base/client_key_form.h"

std::string GenerateClientKey();
// Reads the key file (surrounding white space ignored); creates it with a new key
// when it does not exist. Throws CServiceError when the file holds no well-formed key.
std::string LoadOrCreateClientKey(const std::string& path, bool* created = nullptr);

std::string Md5Hex(const std::string& bytes);
// The text that is signed: every member but "sign" as key=value, keys in ascending
// byte order, joined by "&", then "&" and the client key. Values as they were sent
// (a bare number as its digits).
std::string SignatureText(const Json::Value& request, const std::string& client_key);
// The signature of a request: the MD5 of that text in lower-case hexadecimal.
std::string Sign(const Json::Value& request, const std::string& client_key);
