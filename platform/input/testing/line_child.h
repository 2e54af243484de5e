#pragma once
// A child process that a test speaks to by lines on its standard input and output (a
// text field, a helper program). Told "quit" and, failing that, killed when it goes.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

class CLineChild {
 public:
  explicit CLineChild(const std::vector<std::string>& argv) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      close(in[1]);
      close(out[0]);
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      execv(args[0], args.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    to_ = in[1];
    from_ = out[0];
  }
  ~CLineChild() {
    if (pid_ <= 0) return;
    Send("quit");
    close(to_);
    for (int i = 0; i < 50 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (waitpid(pid_, nullptr, WNOHANG) == 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(from_);
  }
  void Send(const std::string& line) { (void)!write(to_, (line + "\n").data(), line.size() + 1); }
  std::string ReadLine(int timeoutMs = 10000) {
    std::string line;
    pollfd p{from_, POLLIN, 0};
    char c;
    while (poll(&p, 1, timeoutMs) > 0 && read(from_, &c, 1) == 1 && c != '\n') line += c;
    return line;
  }

 private:
  pid_t pid_ = -1;
  int to_ = -1, from_ = -1;
};

// The text field of the typing tests (tests/text_field.py): a real GTK entry that says
// where it is once it has the focus and reports its text on request.
class CTextField {
 public:
  explicit CTextField(const std::string& script) : child_({"/usr/bin/python3", script}) {
    const std::string ready = child_.ReadLine(20000);
    ready_ = std::sscanf(ready.c_str(), "ready %d %d", &x_, &y_) == 2;
  }
  bool ready() const { return ready_; }
  int x() const { return x_; }
  int y() const { return y_; }
  // The field's text (UTF-8); empty when it does not answer.
  std::string Text() {
    child_.Send("text");
    const std::string reply = child_.ReadLine();
    std::string text;
    if (reply.rfind("text ", 0) != 0) return text;
    for (size_t i = 5; i + 1 < reply.size(); i += 2) text += char(std::stoi(reply.substr(i, 2), nullptr, 16));
    return text;
  }

 private:
  CLineChild child_;
  bool ready_ = false;
  int x_ = 0, y_ = 0;
};
