#include "client/common/excepthandler/reportwriter.h"

#include <json/json.h>

#include <cstdio>
#include <fstream>

#include "client/common/excepthandler/crashfault.h"
#include "client/common/excepthandler/exceptionname.h"
#include "client/common/excepthandler/processsnapshot.h"
#include "client/common/excepthandler/systemtext.h"
#include "client/common/excepthandler/version.h"
#include "client/common/text/base64.h"
#include "platform/base/wide.h"

namespace {

constexpr int kPointerDigits = 2 * sizeof(void*);

std::string WhereText(const AddressInfo& where) {
  return HexText(static_cast<unsigned>(where.section), 4) + ":" + HexText(where.offset, kPointerDigits) + " " +
         where.module;
}

void WriteFrames(std::string* out, const std::vector<StackFrame>& frames) {
  *out += "Address   Frame     Function\t\t\tSourceFile\r\n";
  for (const StackFrame& frame : frames) {
    *out += HexText(frame.pc, kPointerDigits) + "  " + HexText(frame.frame, kPointerDigits) + "  ";
    *out += frame.where.function.empty() ? WhereText(frame.where)
                                         : frame.where.function + "+" + HexText(frame.where.displacement, 0);
    if (!frame.where.sourceFile.empty()) {
      *out += "  " + frame.where.sourceFile + " line " + std::to_string(frame.where.line);
    }
    *out += "\r\n";
  }
}

// The faulting thread's frames from the fault's instruction on: the handler's own frames
// above it are dropped. When the walk never reaches it, the fault's instruction leads.
std::vector<StackFrame> FaultFrames(const CrashFault& fault, const CProcessSnapshot& snapshot,
                                    const ThreadSnapshot& thread) {
  const auto& frames = thread.frames;
  for (size_t i = 0; i < frames.size(); ++i) {
    if (frames[i].pc == fault.Pc()) {
      std::vector<StackFrame> rest(frames.begin() + static_cast<long>(i), frames.end());
      rest.front().frame = fault.Sp();
      return rest;
    }
  }
  StackFrame first;
  first.pc = fault.Pc();
  first.frame = fault.Sp();
  first.where = snapshot.Describe(fault.Pc(), false);
  std::vector<StackFrame> result{first};
  result.insert(result.end(), frames.begin(), frames.end());
  return result;
}

}  // namespace

std::string HexText(unsigned long long value, int width) {
  char text[32];
  std::snprintf(text, sizeof text, "%0*llX", width, value);
  return text;
}

std::string WriteExceptionReport(const CrashFault& fault, const CProcessSnapshot& snapshot,
                                 const std::string& threadsError) {
  std::string out = "Exception report created by " + WideToUtf8(GetProductVersion());
  out += "\r\n===================================================\r\n\r\n";
  out += "System details:\r\n---------------\r\n\r\nOperating System:      ";
  std::string os;
  out += GetWindowsVersionText(&os) ? os + "\r\n" : std::string("Could not get OS version\r\n");
  out += "Processor Information: " + CProcessorInfo().GetProcessorText();
  out += "\r\nMemory Information:    " + GetMemoryText(fault.pid);

  const uint32_t code = GetExceptionCode(fault.signal, fault.code, fault.address, fault.Sp());
  out += "\r\nException Details:\r\n------------------\r\n\r\nException code: " + HexText(code, 8) + " " +
         GetExceptionName(code);
  const AddressInfo where = snapshot.Describe(fault.Pc(), false);
  out += "\r\nFault address:  " + HexText(fault.Pc(), kPointerDigits) + " " +
         HexText(static_cast<unsigned>(where.section), 2) + ":" + HexText(where.offset, kPointerDigits) + " " +
         where.module + "\r\n";
  out += "Thread: " + std::to_string(fault.tid) + ", signal " + std::to_string(fault.signal) + ", data address " +
         HexText(fault.address, kPointerDigits) + "\r\n";

  out += "\r\nCall stack:\r\n-----------\r\n\r\n";
  if (!threadsError.empty()) {
    out += "No call stacks: " + threadsError + "\r\n";
  }
  for (const ThreadSnapshot& thread : snapshot.Threads()) {
    if (thread.tid == fault.tid) WriteFrames(&out, FaultFrames(fault, snapshot, thread));
  }
  for (const ThreadSnapshot& thread : snapshot.Threads()) {
    if (thread.tid == fault.tid) continue;
    out += "\r\nThread " + std::to_string(thread.tid) + ":\r\n";
    if (!thread.error.empty()) out += "No call stack: " + thread.error + "\r\n";
    WriteFrames(&out, thread.frames);
  }

  out += "\r\nModules:\r\n--------\r\n\r\n";
  for (const ModuleSnapshot& module : snapshot.Modules()) {
    out += HexText(module.start, kPointerDigits) + "-" + HexText(module.end, kPointerDigits) + "  " +
           (module.buildId.empty() ? std::string("-") : module.buildId) + "  " + module.path + "\r\n";
  }
  return out;
}

std::string WriteMiniDump(const CrashFault& fault, const CProcessSnapshot& snapshot) {
  Json::Value dump(Json::objectValue);
  dump["pid"] = fault.pid;
  dump["tid"] = fault.tid;
  dump["signal"] = fault.signal;
  dump["code"] = fault.code;
  dump["address"] = HexText(fault.address, kPointerDigits);
  Json::Value faultRegisters(Json::objectValue);
  for (size_t i = 0; i < fault.registers.size(); ++i) {
    faultRegisters[RegisterName(i)] = HexText(fault.registers[i], kPointerDigits);
  }
  dump["faultRegisters"] = faultRegisters;

  Json::Value threads(Json::arrayValue);
  for (const ThreadSnapshot& thread : snapshot.Threads()) {
    Json::Value item(Json::objectValue);
    item["tid"] = thread.tid;
    Json::Value registers(Json::objectValue);
    for (const auto& r : thread.registers) registers[r.first] = HexText(r.second, kPointerDigits);
    item["registers"] = registers;
    item["stackStart"] = HexText(thread.stackStart, kPointerDigits);
    item["stack"] = CBase64::Encode(thread.stack.data(), static_cast<int>(thread.stack.size()));
    threads.append(item);
  }
  dump["threads"] = threads;

  Json::Value maps(Json::arrayValue);
  std::ifstream in("/proc/" + std::to_string(fault.pid) + "/maps");
  std::string line;
  while (std::getline(in, line)) maps.append(line);
  dump["maps"] = maps;

  Json::StreamWriterBuilder writer;
  writer["indentation"] = "";
  return Json::writeString(writer, dump);
}
