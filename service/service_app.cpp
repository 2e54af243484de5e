#include "service/service_app.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <thread>

#include "platform/base/module.h"
#include "service/accounts/client_key.h"
#include "service/db/database.h"
#include "service/log.h"
#include "service/options.h"
#include "service/protocol/service_error.h"
#include "service/seed/demo_seed.h"
#include "service/server.h"
#include "service/settings.h"

namespace {

std::string Folder(const std::string& path) {
  size_t cut = path.rfind('/');
  return cut == std::string::npos ? std::string(".") : cut == 0 ? std::string("/") : path.substr(0, cut);
}

void MakeFolder(const std::string& path) {
  if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST)
    throw CServiceError(SC_INTERNAL, "cannot create " + path + ": " + std::strerror(errno));
}

std::string KeyFilePath(const SServiceOptions& options, const std::string& install) {
  if (!options.key_file.empty()) return options.key_file;
  if (const char* env = std::getenv("VL_CLIENT_KEY_FILE"); env && *env) return env;
  return install + "/Config/client.key";
}

std::string ClientKey(const std::string& key_file) {
  if (const char* env = std::getenv("VL_CLIENT_KEY"); env && *env) {
    if (!IsWellFormedClientKey(env)) throw CServiceError(SC_INTERNAL, "VL_CLIENT_KEY holds no well-formed key");
    return env;
  }
  bool created = false;
  std::string key = LoadOrCreateClientKey(key_file, &created);
  if (created) LogInfo("created the client key file " + key_file);
  return key;
}

// Each open connection takes a descriptor: the service may open as many as the system
// lets it.
void RaiseDescriptorLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) return;
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);
}

// Stops the server on SIGINT or SIGTERM; the signals are blocked in every thread and
// taken here.
void WatchSignals(CServiceServer* server, sigset_t signals) {
  int signal_number = 0;
  sigwait(&signals, &signal_number);
  LogInfo(std::string("stopping on signal ") + std::to_string(signal_number));
  while (!server->IsRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  server->Stop();
}

}  // namespace

int RunServiceProgram(int argc, char** argv) {
  SServiceOptions options;
  std::string error;
  if (!ParseServiceOptions(argc, argv, &options, &error)) {
    std::cerr << "vantrel-service: " << error << "\n" << ServiceUsage();
    return 2;
  }
  if (options.help) {
    std::cout << ServiceUsage();
    return 0;
  }
  TuneAllocatorForLargeReplies();
  RaiseDescriptorLimit();
  CServiceLog& log = CServiceLog::Instance();
  if (options.verbose) log.SetLevel(ELogLevel::Debug);
  if (!options.log_file.empty() && !log.OpenFile(options.log_file)) {
    std::cerr << "vantrel-service: cannot open the log file " << options.log_file << "\n";
    return 1;
  }

  try {
    const std::string install = ThisModuleFolder();
    const std::string key_file = KeyFilePath(options, install);
    if (options.make_key) {
      bool created = false;
      LoadOrCreateClientKey(key_file, &created);
      std::cout << (created ? "created " : "kept ") << key_file << std::endl;
      return 0;
    }
    std::string client_key = ClientKey(key_file);

    std::string db_path = options.db_path;
    if (db_path.empty()) {
      MakeFolder(install + "/data");
      db_path = install + "/data/vantrel-service.db";
    }
    CServiceSettings settings;
    settings.files_dir = options.files_dir.empty() ? Folder(db_path) + "/files" : options.files_dir;
    settings.max_body = options.max_body;
    settings.base_url = options.public_url;

    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    CDatabase db(db_path);
    SServerConfig config;
    config.bind_address = options.bind_address;
    config.port = options.port;
    config.threads = options.threads;
    config.demo_dir = install + "/service/demo-site";
    CServiceServer server(db, settings, client_key, config);
    int port = server.Bind();
    if (port < 0) {
      LogError("cannot listen on " + options.bind_address + ":" + std::to_string(options.port));
      return 1;
    }
    if (options.seed == "demo") {
      SSeedResult seed = SeedDemo(db, settings, install + "/service/demo-seed.json");
      LogInfo(std::string(seed.created ? "demo seed added: " : "demo seed present: ") + seed.summary);
    }
    std::thread watcher(WatchSignals, &server, signals);
    watcher.detach();
    LogInfo("database " + db_path + ", files in " + settings.files_dir);
    std::cout << "vantrel-service listening on " << settings.base_url << std::endl;
    bool served = server.Serve();
    LogInfo("stopped");
    return served ? 0 : 1;
  } catch (const std::exception& e) {
    LogError(e.what());
    return 1;
  }
}
