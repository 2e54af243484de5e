// vlbench_plain: BenchAdd bound directly, the baseline of the late-bound call.
#include <pybind11/pybind11.h>

#include "bench/com/bench_add.h"

PYBIND11_MODULE(vlbench_plain, m) {
  m.def("add", [](LONG a, LONG b) { return BenchAdd(a, b); });
}
