#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <functional>
#include <optional>
#include <string>

// Runs `work` in a forked child and gives back the text it returned, or none when it found
// that what it needs cannot be had here (no text). The child ends at once after, so nothing
// of this process (its buffers, the test framework's state) runs twice. A child that ends
// any other way gives a text saying so, which no test expects.
inline std::optional<std::string> text_from_child(
    const std::function<std::optional<std::string>()>& work) {
  constexpr int kNotHere = 3;
  std::array<int, 2> fds{};
  if (pipe(fds.data()) != 0) return "no pipe";
  const pid_t child = fork();
  if (child < 0) return "no fork";
  if (child == 0) {
    close(fds[0]);
    const std::optional<std::string> text = work();
    if (!text) _exit(kNotHere);
    _exit(write(fds[1], text->data(), text->size()) == ssize_t(text->size()) ? 0 : 1);
  }
  close(fds[1]);
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == kNotHere) return std::nullopt;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return "the child ended with status " + std::to_string(status) + " after: " + text;
  return text;
}

inline constexpr uid_t kNobody = 65534;

// The same in a child that file modes bind: as root, the child first becomes nobody. None
// when root cannot give up its rights here.
inline std::optional<std::string> text_as_unprivileged(const std::function<std::string()>& work) {
  return text_from_child([&]() -> std::optional<std::string> {
    if (geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
      return std::nullopt;
    return work();
  });
}
