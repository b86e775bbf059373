#include "printer/connection.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>

#include <fmt/format.h>

namespace escpos {
namespace {

tl::unexpected<std::string> io_error(std::string_view text) {
  return fail(fmt::format("IO error: {}", text));
}

tl::unexpected<std::string> io_error_from(int error) {
  return io_error(std::error_code(error, std::system_category()).message());
}

// "5 seconds", "1 second", "0.25 seconds".
std::string seconds_text(std::chrono::milliseconds timeout) {
  const int64_t ms = timeout.count();
  if (ms == 1000) return "1 second";
  if (ms % 1000 == 0) return fmt::format("{} seconds", ms / 1000);
  std::string fraction = fmt::format("{:03}", ms % 1000);
  while (fraction.ends_with('0')) fraction.pop_back();
  return fmt::format("{}.{} seconds", ms / 1000, fraction);
}

struct Address {
  sockaddr_storage storage{};
  socklen_t length = 0;
};

// inet_pton takes only the plain literal forms ("127.1", "0x7f.0.0.1", "[::1]" and scope ids
// are refused), so nothing can turn into a name lookup.
Result<Address> read_address(std::string_view host, uint16_t port) {
  const std::string text(host);
  Address a;
  if (text.find('\0') == std::string::npos) {
    auto* v4 = reinterpret_cast<sockaddr_in*>(&a.storage);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&a.storage);
    if (inet_pton(AF_INET, text.c_str(), &v4->sin_addr) == 1) {
      v4->sin_family = AF_INET;
      v4->sin_port = htons(port);
      a.length = sizeof(sockaddr_in);
      return a;
    }
    if (inet_pton(AF_INET6, text.c_str(), &v6->sin6_addr) == 1) {
      v6->sin6_family = AF_INET6;
      v6->sin6_port = htons(port);
      a.length = sizeof(sockaddr_in6);
      return a;
    }
  }
  return io_error("invalid IP address syntax");
}

// Waits for a non-blocking connect to finish, at most until the deadline.
Status await_connect(int fd, std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd p{fd, POLLOUT, 0};
    const int ready =
        ::poll(&p, 1, static_cast<int>(std::clamp<int64_t>(left.count(), 0, INT32_MAX)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return io_error_from(errno);
    if (ready == 0) return io_error_from(ETIMEDOUT);
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) return io_error_from(errno);
    if (error != 0) return io_error_from(error);
    return {};
  }
}

Status set_blocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return io_error_from(errno);
  return {};
}

Status set_send_timeout(int fd, std::chrono::steady_clock::duration timeout) {
  // A zero timeval would mean "wait for ever".
  const auto micros =
      std::max<int64_t>(std::chrono::duration_cast<std::chrono::microseconds>(timeout).count(), 1);
  timeval tv{};
  tv.tv_sec = static_cast<time_t>(micros / 1'000'000);
  tv.tv_usec = static_cast<suseconds_t>(micros % 1'000'000);
  if (::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv) != 0) return io_error_from(errno);
  return {};
}

}  // namespace

// The system's text for a send out of time, "Resource temporarily unavailable", names
// neither the printer nor the wait.
std::string send_timeout_error(std::chrono::milliseconds timeout) {
  return fmt::format("IO error: the printer did not take the receipt within {}",
                     seconds_text(timeout));
}

Result<Connection> Connection::open(std::string_view host, uint16_t port,
                                    std::chrono::milliseconds timeout) {
  QV_TRY(const Address address, read_address(host, port));
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  Connection c(::socket(address.storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0),
               timeout);
  if (c.fd_ < 0) return io_error_from(errno);
  if (::connect(c.fd_, reinterpret_cast<const sockaddr*>(&address.storage), address.length) != 0) {
    if (errno != EINPROGRESS) return io_error_from(errno);
    QV_CHECK(await_connect(c.fd_, deadline));
  }
  QV_CHECK(set_blocking(c.fd_));
  return c;
}

Connection::Connection(Connection&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), timeout_(other.timeout_) {}

Connection& Connection::operator=(Connection&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    timeout_ = other.timeout_;
  }
  return *this;
}

Connection::~Connection() {
  if (fd_ >= 0) ::close(fd_);
}

Status Connection::send_all(std::string_view bytes) {
  // One deadline for the whole write: a printer that takes a byte now and then must not hold
  // the task for ever.
  const auto deadline = std::chrono::steady_clock::now() + timeout_;
  while (!bytes.empty()) {
    const auto left = deadline - std::chrono::steady_clock::now();
    if (left <= left.zero()) return fail(send_timeout_error(timeout_));
    QV_CHECK(set_send_timeout(fd_, left));
    // MSG_NOSIGNAL: a printer that hangs up must give an error, not end the program by SIGPIPE.
    const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    static_assert(EAGAIN == EWOULDBLOCK, "a send timeout gives either");
    if (sent < 0 && errno == EAGAIN) return fail(send_timeout_error(timeout_));
    if (sent < 0) return io_error_from(errno);
    bytes.remove_prefix(static_cast<size_t>(sent));
  }
  return {};
}

}  // namespace escpos
