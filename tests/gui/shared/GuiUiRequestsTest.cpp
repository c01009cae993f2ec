#include "gui/shared/GuiUiRequests.h"
#include "gui/support/EventPump.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/thread.h>

#include <atomic>
#include <thread>

namespace {

// A worker's request runs on the GUI thread while the GUI keeps dispatching
// events, and the worker goes on only after it has finished.
TEST(GuiUiRequests, WorkerRequestRunsOnTheGuiThreadAndWaits) {
  std::atomic<bool> ranOnGuiThread{false};
  std::atomic<bool> workerDone{false};
  std::atomic<bool> taskFinishedBeforeWorkerWentOn{false};
  std::atomic<bool> taskDone{false};

  std::thread worker([&] {
    GuiUiRequests::runOnGuiThread([&] {
      ranOnGuiThread = wxIsMainThread();
      taskDone = true;
    });
    taskFinishedBeforeWorkerWentOn = taskDone.load();
    workerDone = true;
  });
  pumpUntil([&] { return workerDone.load(); });
  worker.join();
  EXPECT_TRUE(ranOnGuiThread);
  EXPECT_TRUE(taskFinishedBeforeWorkerWentOn);
}

TEST(GuiUiRequests, GuiThreadRequestRunsAtOnce) {
  bool ran = false;
  GuiUiRequests::runOnGuiThread([&] { ran = true; });
  EXPECT_TRUE(ran);
}

}  // namespace
