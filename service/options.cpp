#include "service/options.h"

#include <cstdint>

#include "service/protocol/request_body.h"

const char* ServiceUsage() {
  return "usage: vantrel-service [--port N] [--db FILE] [--seed demo] [--bind ADDRESS] [--files-dir DIR]\n"
         "                       [--key-file FILE] [--public-url URL] [--threads N] [--max-body BYTES]\n"
         "                       [--log FILE] [--verbose] [--make-key]\n"
         "  --port N        port on the bind address (default 18765; 0 picks a free one)\n"
         "  --db FILE       SQLite database (default data/vantrel-service.db beside the program)\n"
         "  --seed demo     add the demo project once (modules, a case and a flow testing the demo site)\n"
         "  --bind ADDRESS  address to listen on (default 127.0.0.1, loopback only)\n"
         "  --files-dir DIR uploaded files (default: the folder files beside the database)\n"
         "  --key-file FILE client key of the signed account requests\n"
         "                  (default $VL_CLIENT_KEY_FILE, else Config/client.key beside the program;\n"
         "                  created with a random key when missing; $VL_CLIENT_KEY overrides the file)\n"
         "  --public-url URL address clients reach the service at (default http://ADDRESS:PORT)\n"
         "  --threads N     request threads kept ready (default 32; more start while all are busy)\n"
         "  --max-body BYTES largest request body taken, in any transfer encoding (default 64 MiB)\n"
         "  --log FILE      also write the log to this file\n"
         "  --verbose       log every request\n"
         "  --make-key      create the key file when it is missing, then end\n"
         "  --help          show this text\n";
}

bool ParseServiceOptions(int argc, char** argv, SServiceOptions* o, std::string* error) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&](std::string* out) {
      if (i + 1 >= argc) {
        *error = arg + " needs a value";
        return false;
      }
      *out = argv[++i];
      return true;
    };
    auto number = [&](int64_t low, int64_t high, int64_t* out) {
      std::string text;
      if (!value(&text)) return false;
      if (!ParseInteger(text, out) || *out < low || *out > high) {
        *error = arg + " needs a number from " + std::to_string(low) + " to " + std::to_string(high);
        return false;
      }
      return true;
    };
    int64_t n = 0;
    if (arg == "--port") {
      if (!number(0, 65535, &n)) return false;
      o->port = static_cast<int>(n);
    } else if (arg == "--threads") {
      if (!number(1, 1024, &n)) return false;
      o->threads = static_cast<int>(n);
    } else if (arg == "--max-body") {
      if (!number(1024, int64_t(1) << 40, &n)) return false;
      o->max_body = static_cast<size_t>(n);
    } else if (arg == "--db") {
      if (!value(&o->db_path)) return false;
    } else if (arg == "--bind") {
      if (!value(&o->bind_address)) return false;
    } else if (arg == "--files-dir") {
      if (!value(&o->files_dir)) return false;
    } else if (arg == "--key-file") {
      if (!value(&o->key_file)) return false;
    } else if (arg == "--public-url") {
      if (!value(&o->public_url)) return false;
      while (!o->public_url.empty() && o->public_url.back() == '/') o->public_url.pop_back();
    } else if (arg == "--seed") {
      if (!value(&o->seed)) return false;
      if (o->seed != "demo") {
        *error = "the only seed is demo";
        return false;
      }
    } else if (arg == "--log") {
      if (!value(&o->log_file)) return false;
    } else if (arg == "--verbose") {
      o->verbose = true;
    } else if (arg == "--make-key") {
      o->make_key = true;
    } else if (arg == "--help" || arg == "-h") {
      o->help = true;
    } else {
      *error = "unknown argument " + arg;
      return false;
    }
  }
  return true;
}
