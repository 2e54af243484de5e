// bench_com: the cost of a late-bound call from Python (obj.Add(1, 2) through vlcom:
// attribute, GetIDsOfNames once, Invoke with VARIANT conversions, the GIL released) against
// a plain pybind11 call of the same C++ function (vlbench_plain.add(1, 2)).
#include <benchmark/benchmark.h>
#include <pybind11/embed.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>

#include "platform/com/errorinfo.h"
#include "platform/com/loader.h"

namespace py = pybind11;

namespace {

constexpr int kCallsPerIteration = 1000;

const char kSetup[] = R"(
import vlcom, vlbench_plain
adder = vlcom.Dispatch("VlBench.Adder")
assert adder.Add(1, 2) == 3 and vlbench_plain.add(1, 2) == 3
def plain(n):
    for _ in range(n):
        vlbench_plain.add(1, 2)
def late_bound(n):
    for _ in range(n):
        adder.Add(1, 2)
)";

py::object g_namespace;

void RunLoop(benchmark::State& state, const char* function) {
  py::object loop = g_namespace[function];
  for (auto _ : state) loop(kCallsPerIteration);
  state.SetItemsProcessed(state.iterations() * kCallsPerIteration);
}

void BM_PlainPybind11Call(benchmark::State& state) { RunLoop(state, "plain"); }
void BM_LateBoundCall(benchmark::State& state) { RunLoop(state, "late_bound"); }
BENCHMARK(BM_PlainPybind11Call);
BENCHMARK(BM_LateBoundCall);

// Keeps the time of each run beside showing it.
class CRecordingReporter : public benchmark::ConsoleReporter {
 public:
  CRecordingReporter() : ConsoleReporter(isatty(1) ? OO_Defaults : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) times[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

// The server registered in a private store for this run.
bool RegisterServer(std::string* folder) {
  char pattern[] = "/tmp/vl-bench-com-XXXXXX";
  if (!mkdtemp(pattern)) return false;
  *folder = pattern;
  setenv("VL_REGISTRY_FILE", (*folder + "/registry.json").c_str(), 1);
  HMODULE server = LoadLibraryA(VL_BENCH_SERVER);
  auto registerServer = server ? GetProcAddressAs<HRESULT (*)()>(server, "DllRegisterServer") : nullptr;
  if (!registerServer || FAILED(registerServer())) {
    std::fprintf(stderr, "bench_com: cannot register %s: %s\n", VL_BENCH_SERVER, GetLoaderErrorText().c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder;
  if (!RegisterServer(&folder)) return 1;
  benchmark::Initialize(&argc, argv);
  CRecordingReporter reporter;
  {
    py::scoped_interpreter python;
    py::module_::import("sys").attr("path").attr("insert")(0, VL_STAGE_DIR "/script");
    py::module_::import("sys").attr("path").attr("insert")(0, VL_BENCH_DIR "/python");
    g_namespace = py::dict();
    py::exec(kSetup, g_namespace);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    g_namespace = py::object();
  }
  std::remove((folder + "/registry.json").c_str());
  std::remove((folder + "/registry.json.lock").c_str());
  rmdir(folder.c_str());
  auto plain = reporter.times.find("BM_PlainPybind11Call");
  auto late = reporter.times.find("BM_LateBoundCall");
  if (plain == reporter.times.end() || late == reporter.times.end() || plain->second <= 0) return 0;
  std::printf("RATIO late_bound_call %.2f goal 3\n", late->second / plain->second);
  return 0;
}
