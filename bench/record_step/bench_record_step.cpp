// One recorded Chrome click against the work it cannot do without (bench/common/recordclick.h).
// Recorder road: the real recorder (Tindral.so beside this program, started by the plug-in's
// CRecordManager) reports to the bench window.
#include "bench/common/recordclick.h"
#include "client/web/lumbrel/record/recordmanager.h"

int main() {
  using namespace record_click;
  CRecordManager* manager = nullptr;
  const Recorder recorder{"bench_record_step", L"BenchRecordStep",
                          [&](HWND bench) {
                            manager = CRecordManager::GetInstance();
                            manager->SetOwner(bench);
                            return manager->StartTindral() != FALSE;
                          },
                          [&] {
                            if (!manager) return;
                            manager->StopRecord();
                            Pump(300);
                            CRecordManager::FreeInstance();
                          }};
  return MeasureRecordedClick(recorder, "record_step", "2");
}
