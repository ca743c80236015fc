/*
 * Leaves the place of a failure in the cell that `run_guarded` shares with its hook. A later
 * failure overwrites an earlier one. One without a position leaves the cell as it was.
 */
#include "binding/guard.h"

#include "runtime/streams.h"

namespace tumblewick {
namespace {

void record_failure_location(FailureCell& cell, const Failure& failure) {
  const auto& position = failure.position;
  if (!position) {
    print_to_stdout("panic occurred but can't get location information...\n");
    return;
  }
  // The file name is copied before the lock is taken, so no allocation happens while it is held.
  FailureLocation location{{position->file.begin(), position->file.end()}, position->line};
  *cell.take() = std::move(location);
}

void failure_hook_entry(std::shared_ptr<FailureCell>& cell, const Failure& failure) {
  record_failure_location(*cell, failure);
  // This hook is used up, so it gives up its share of the cell at once; `call` keeps it for
  // further failures.
  cell.reset();
}

class GuardHook final : public FailureHook {
 public:
  explicit GuardHook(std::shared_ptr<FailureCell> cell) : cell_(std::move(cell)) {}

  void call_once(const Failure& failure) && override { failure_hook_entry(cell_, failure); }
  void call(const Failure& failure) override { record_failure_location(*cell_, failure); }

 private:
  std::shared_ptr<FailureCell> cell_;
};

}  // namespace

std::unique_ptr<FailureHook> make_guard_hook(std::shared_ptr<FailureCell> cell) {
  return std::make_unique<GuardHook>(std::move(cell));
}

}  // namespace tumblewick
