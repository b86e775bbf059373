#pragma once

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>

// The application binary started as a child process with a chosen environment.
class AppProcess {
 public:
  // Variables set to none are removed from the child's environment. The child starts in
  // `working_folder`, or in ours when it is empty.
  explicit AppProcess(const std::map<std::string, std::optional<std::string>>& env,
                      const std::string& working_folder = {});
  ~AppProcess();
  AppProcess(const AppProcess&) = delete;
  AppProcess& operator=(const AppProcess&) = delete;

  bool started() const { return pid_ > 0; }
  // True while the child has not ended; reaps it once it has.
  bool running();
  // Sends SIGTERM and waits for the end; returns the wait status.
  int stop();
  // Sends SIGKILL, which the child cannot handle, and waits for the end; returns the wait status.
  int kill_hard();
  // Waits for the end; returns the wait status.
  int wait();
  // Everything the child wrote to standard error (read after it ended).
  std::string error_output();

 private:
  pid_t pid_ = -1;
  int stderr_fd_ = -1;
  std::optional<int> status_;
};
