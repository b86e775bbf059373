#pragma once

#include <string>
#include <type_traits>
#include <utility>

#include "app/message.h"
#include "ui/task.h"
#include "util/result.h"

// The form of every task of the application: the job runs on the pool and its result, a value
// or an error text, becomes the task's one message. A job that throws answers all the same,
// with the error "Unexpected error: {}", so that the work it belongs to ends.
template <class Job, class Map>
ui::Task<Message> job_task(Job job, Map map) {
  using JobResult = std::invoke_result_t<Job&>;
  auto on_throw = [map](std::string what) {
    return map(JobResult(fail("Unexpected error: " + what)));
  };
  return ui::Task<Message>::perform(std::move(job), std::move(map), std::move(on_throw));
}
