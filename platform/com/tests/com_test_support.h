#pragma once
// Test helpers: a private registry store and running real processes.
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

// Points VL_REGISTRY_FILE at a file in a fresh folder for the life of the object.
class PrivateRegistry {
 public:
  PrivateRegistry() {
    char pattern[] = "/tmp/vl-com-test-XXXXXX";
    folder_ = mkdtemp(pattern);
    file_ = folder_ + "/sub/registry.json";
    setenv("VL_REGISTRY_FILE", file_.c_str(), 1);
  }
  ~PrivateRegistry() {
    unsetenv("VL_REGISTRY_FILE");
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  const std::string& File() const { return file_; }
  std::string Read() const {
    std::ifstream in(file_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void Write(const std::string& text) const {
    std::filesystem::create_directories(std::filesystem::path(file_).parent_path());
    std::ofstream(file_) << text;
  }

 private:
  std::string folder_, file_;
};

// A started process whose standard output and error go to one file.
class ChildProcess {
 public:
  explicit ChildProcess(const std::vector<std::string>& argv) {
    char pattern[] = "/tmp/vl-com-out-XXXXXX";
    int fd = mkstemp(pattern);
    output_ = pattern;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fd, 1);
    posix_spawn_file_actions_adddup2(&actions, fd, 2);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    if (posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fd);
  }
  // The exit code (-1 when it did not run or did not exit normally).
  int Wait() {
    int status = 0;
    if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) return -1;
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Output() const {
    std::ifstream in(output_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  ~ChildProcess() {
    Wait();
    unlink(output_.c_str());
  }

 private:
  pid_t pid_ = -1;
  std::string output_;
};

inline int RunProcess(const std::vector<std::string>& argv, std::string* output = nullptr) {
  ChildProcess child(argv);
  int code = child.Wait();
  if (output) *output = child.Output();
  return code;
}
