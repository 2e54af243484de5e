#pragma once
// Step reports leave on a thread of their own, in the order the steps made them: a step's
// picture is framed, saved and uploaded, and its status sent to the service, while the
// next step plays. The package's end waits for the last of them.
#include <functional>

namespace step_reports {

// Queues a report's sending.
void Post(std::function<void()> sending);
// Waits until every queued report has gone; the thread ends with the last one and a later
// report starts it again. A process that queued reports flushes them before it ends (the
// package's end does): a report still sending while the process exits would meet what the
// exit has already torn down.
void Flush();

}  // namespace step_reports
