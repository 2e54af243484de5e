#pragma once
// The system lines of a crash report: operating system, processor and memory, read from
// os-release, uname and /proc.
#include <sys/types.h>

#include <string>

// "<os-release PRETTY_NAME> (<kernel> <release> <version> <machine>)"; FALSE when neither
// os-release nor uname can be read.
bool GetWindowsVersionText(std::string* text);

class CProcessorInfo {
 public:
  CProcessorInfo();
  virtual ~CProcessorInfo();
  // "Vendor: V, Speed: NMHz, Type: T, Number Of Processors: N, Architecture: A, Level: L, Stepping: S"
  std::string GetProcessorText() const;

 private:
  std::string m_vendor, m_model, m_family, m_stepping, m_machine;
  int m_mhz = 0;
  long m_count = 0;
};

// Memory load and sizes of the system and of process `pid`, in the report's memory line.
std::string GetMemoryText(pid_t pid);
