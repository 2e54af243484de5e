#include "client/common/excepthandler/systemtext.h"

#include <sys/resource.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>

namespace {

// "Key: value" or "KEY=value" lines of a file, keys and values trimmed.
std::map<std::string, std::string> ReadPairs(const std::string& path, char separator) {
  std::map<std::string, std::string> pairs;
  std::ifstream in(path);
  std::string line;
  auto trim = [](std::string s) {
    const char* space = " \t\"";
    s.erase(0, s.find_first_not_of(space));
    s.erase(s.find_last_not_of(space) + 1);
    return s;
  };
  while (std::getline(in, line)) {
    const size_t at = line.find(separator);
    if (at == std::string::npos) continue;
    const std::string key = trim(line.substr(0, at));
    if (!pairs.count(key)) pairs[key] = trim(line.substr(at + 1));
  }
  return pairs;
}

unsigned long Kilobytes(const std::map<std::string, std::string>& pairs, const char* key) {
  auto it = pairs.find(key);
  return it == pairs.end() ? 0 : std::strtoul(it->second.c_str(), nullptr, 10);
}

std::string OrUnknown(const std::string& text) { return text.empty() ? "Unknown" : text; }

}  // namespace

bool GetWindowsVersionText(std::string* text) {
  auto release = ReadPairs("/etc/os-release", '=');
  if (release.empty()) release = ReadPairs("/usr/lib/os-release", '=');
  utsname names{};
  const bool haveUname = uname(&names) == 0;
  if (release.empty() && !haveUname) return false;
  std::string result = release.count("PRETTY_NAME") ? release["PRETTY_NAME"] : std::string("Linux");
  if (haveUname) {
    result += std::string(" (") + names.sysname + " " + names.release + " " + names.version + " " + names.machine + ")";
  }
  *text = result;
  return true;
}

CProcessorInfo::CProcessorInfo() {
  auto cpu = ReadPairs("/proc/cpuinfo", ':');
  m_vendor = cpu["vendor_id"];
  m_model = cpu["model name"];
  m_family = cpu["cpu family"];
  m_stepping = cpu["stepping"];
  m_mhz = std::atoi(cpu["cpu MHz"].c_str());
  m_count = sysconf(_SC_NPROCESSORS_ONLN);
  utsname names{};
  if (uname(&names) == 0) m_machine = names.machine;
}

CProcessorInfo::~CProcessorInfo() = default;

std::string CProcessorInfo::GetProcessorText() const {
  std::string text = "Vendor: " + OrUnknown(m_vendor);
  text += m_mhz > 0 ? ", Speed: " + std::to_string(m_mhz) + "MHz, " : std::string(", Speed: Unknown, ");
  text += "Type: " + OrUnknown(m_model) + ", ";
  text += "Number Of Processors: " + std::to_string(m_count) + ", ";
  text += "Architecture: " + OrUnknown(m_machine) + ", ";
  text += "Level: " + OrUnknown(m_family) + ", ";
  text += "Stepping: " + OrUnknown(m_stepping);
  return text;
}

std::string GetMemoryText(pid_t pid) {
  const auto memory = ReadPairs("/proc/meminfo", ':');
  const auto status = ReadPairs("/proc/" + std::to_string(pid) + "/status", ':');
  const unsigned long total = Kilobytes(memory, "MemTotal");
  const unsigned long available = Kilobytes(memory, "MemAvailable");
  const unsigned long load = total ? (total - available) * 100 / total : 0;
  // The address space a process may use: its limit, or the 47-bit user space.
  unsigned long virtualTotal = 1UL << 37;  // KB
  rlimit limit{};
  if (prlimit(pid, RLIMIT_AS, nullptr, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    virtualTotal = static_cast<unsigned long>(limit.rlim_cur / 1024);
  }
  const unsigned long virtualUsed = Kilobytes(status, "VmSize");
  const unsigned long virtualAvailable = virtualTotal > virtualUsed ? virtualTotal - virtualUsed : 0;
  char text[512];
  std::snprintf(text, sizeof text,
                "Memory Used %lu%%, Total Physical Memory %luKB, Physical Memory Available %luKB, Total Virtual "
                "Memory %luKB, Available Virtual Memory %luKB, Working Set Min: %luKB Max: %luKB .\r\n",
                load, total, available, virtualTotal, virtualAvailable, Kilobytes(status, "VmRSS"),
                Kilobytes(status, "VmHWM"));
  return text;
}
