#pragma once
// The command line of vantrel-service.
#include <string>

struct SServiceOptions {
  int port = 18765;
  std::string bind_address = "127.0.0.1";
  std::string db_path;     // empty: data/vantrel-service.db in the install folder
  std::string files_dir;   // empty: the folder "files" beside the database
  std::string key_file;    // empty: $VL_CLIENT_KEY_FILE, else Config/client.key in the install folder
  std::string public_url;  // empty: http://ADDRESS:PORT
  std::string seed;        // "demo" or empty
  std::string log_file;
  int threads = 32;
  size_t max_body = 64u << 20;
  bool verbose = false;
  bool make_key = false;  // create the key file when missing, then end
  bool help = false;
};

// False with a message when the command line is wrong.
bool ParseServiceOptions(int argc, char** argv, SServiceOptions* options, std::string* error);
const char* ServiceUsage();
