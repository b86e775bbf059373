#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "files/part_file.h"
#include "folder_names.h"

// Work ended by kill -9 part-way, which no clean-up of its own survives.

// Kills the child with SIGKILL as soon as `seen` holds, and waits for its end: polled, not
// timed, so that however slow the machine the kill falls where `seen` says. False when the child
// ended before that.
inline bool killed_when(pid_t child, const std::function<bool()>& seen) {
  int status = 0;
  while (::waitpid(child, &status, WNOHANG) == 0) {
    if (seen()) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// Runs `work` in a child and kills it with SIGKILL as soon as `seen` holds; false when the
// child ended before that.
inline bool killed_once(const std::function<void()>& work, const std::function<bool()>& seen) {
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    alarm(30);  // never outlives a parent that failed to kill it
    work();
    _exit(0);
  }
  return killed_when(child, seen);
}

// Part files beside the targets as a backup or restore makes them, each with a journal, left by
// a process killed with kill -9 before it could rename or remove them; gives what it left.
inline std::vector<std::filesystem::path> parts_of_a_killed_run(
    const std::vector<std::filesystem::path>& targets) {
  namespace fs = std::filesystem;
  constexpr std::array kLogs = {"-journal", "-wal", "-shm"};
  std::map<fs::path, std::vector<std::string>> before;
  for (const auto& target : targets) before[target.parent_path()] = names_in(target.parent_path());
  const pid_t child = fork();
  if (child == 0) {
    std::vector<PartFile> parts;
    for (const auto& target : targets) {
      auto part = PartFile::make_beside(target, 0600, kLogs);
      if (!part || !part->write(std::string(4096, 'x'))) _exit(1);
      std::ofstream(fs::path(part->path()) += "-journal") << "journal";
      parts.push_back(std::move(*part));
    }
    ::kill(::getpid(), SIGKILL);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFSIGNALED(status)) return {};
  std::vector<fs::path> left;
  for (const auto& [folder, names] : before)
    for (const auto& name : names_in(folder))
      if (!std::ranges::binary_search(names, name)) left.push_back(folder / name);
  return left;
}
