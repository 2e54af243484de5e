#pragma once
// What every part of the running service needs to know about its own place.
#include <string>

struct CServiceSettings {
  // Address under which clients reach this service, without a trailing slash
  // (http://127.0.0.1:18765); stored file references and report pages start with it.
  std::string base_url;
  // Folder of the uploaded files.
  std::string files_dir;
  // Largest request body accepted, in bytes.
  size_t max_body = 64u << 20;
  // The installation's client key: it signs the report tokens of the report addresses the
  // service hands out (accounts/request_auth.h). Never logged.
  std::string client_key;
};
