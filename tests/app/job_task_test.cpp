#include "app/job_task.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/state.h"
#include "app/task_fixture.h"
#include "app/update.h"

namespace {

using M = Message;

Result<int64_t> throws_runtime_error() {
  throw std::runtime_error("disk I/O error");
}
Result<int64_t> throws_an_int() {
  throw 7;
}

// A job that throws still ends its task in the one reply, as an error, so the work it belongs
// to ends and the register is free again.
TEST(JobTask, AThrowEndsInTheReplyAsAnUnexpectedError) {
  const auto paid = [](Result<int64_t> result) {
    return M::CheckoutDone{Receipt{}, std::move(result), std::nullopt};
  };
  struct Case {
    Result<int64_t> (*job)();
    std::string error;
  };
  for (const Case& c : {Case{throws_runtime_error, "Unexpected error: disk I/O error"},
                        Case{throws_an_int, "Unexpected error: unknown"}}) {
    const std::vector<Message> replies = messages_of(job_task(c.job, paid));
    ASSERT_EQ(replies.size(), 1u) << c.error;
    EXPECT_EQ(replies[0], Message(paid(fail(c.error))));

    App app;  // the checkout is the one task in flight
    app.cart.resize(1);
    app.status = "Saving sale locally…";
    update(app, replies[0]);
    EXPECT_EQ(app.status, "Checkout failed: " + c.error);
    EXPECT_FALSE(app.busy);
    EXPECT_EQ(app.cart.size(), 1u);
  }
}

}  // namespace
