/*
 * Starts the application binary as a child process with an edited copy of our environment, its
 * standard error sent into a pipe that we read. running, stop, kill_hard and wait all reap the
 * child through waitpid and keep its status in status_, so it is taken only once and read from
 * there after. error_output waits for the end first and then drains the pipe.
 */
#include "app_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char** environ;

// The map holds our whole environment first, so each entry in env replaces or removes one of our
// variables.
AppProcess::AppProcess(const std::map<std::string, std::optional<std::string>>& env,
                       const std::string& working_folder) {
  std::map<std::string, std::string> vars;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string entry(*e);
    auto eq = entry.find('=');
    if (eq != std::string::npos) vars[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  for (const auto& [name, value] : env) {
    if (value)
      vars[name] = *value;
    else
      vars.erase(name);
  }
  // envp points into the strings in entries, so entries must stay alive until posix_spawn has
  // copied them.
  std::vector<std::string> entries;
  for (const auto& [name, value] : vars) entries.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (auto& entry : entries) envp.push_back(entry.data());
  envp.push_back(nullptr);

  // Both pipe ends are close-on-exec; only the copy made by dup2 onto standard error stays open in
  // the child.
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDERR_FILENO);
  if (!working_folder.empty())
    posix_spawn_file_actions_addchdir_np(&actions, working_folder.c_str());
  std::string binary = QV_APP_BINARY;
  char* argv[] = {binary.data(), nullptr};
  // When the pipe or the spawn fails, pid_ stays -1, so started() is false and the other methods
  // do nothing.
  if (posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv, envp.data()) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  // Our copy of the write end is closed so that reading sees end of file once the child has ended.
  close(pipe_fds[1]);
  stderr_fd_ = pipe_fds[0];
}

// A child that is still running is stopped, so none outlives the test.
AppProcess::~AppProcess() {
  if (started() && running()) stop();
  if (stderr_fd_ >= 0) close(stderr_fd_);
}

// waitpid with WNOHANG returns 0 while the child lives; once it returns pid_, the status is kept
// and later calls return false at once.
bool AppProcess::running() {
  if (status_ || !started()) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
  return !status_;
}

int AppProcess::stop() {
  if (running()) kill(pid_, SIGTERM);
  return wait();
}

int AppProcess::kill_hard() {
  if (running()) kill(pid_, SIGKILL);
  return wait();
}

// Returns -1 when the child never started or waitpid fails.
int AppProcess::wait() {
  if (!status_ && started()) {
    int status = 0;
    if (waitpid(pid_, &status, 0) == pid_) status_ = status;
  }
  return status_.value_or(-1);
}

// Waiting first means the child's end of the pipe is closed, so read ends at end of file rather
// than blocking.
std::string AppProcess::error_output() {
  wait();
  std::string out;
  char buffer[4096];
  ssize_t n = 0;
  while (stderr_fd_ >= 0 && (n = read(stderr_fd_, buffer, sizeof buffer)) > 0)
    out.append(buffer, static_cast<size_t>(n));
  return out;
}
