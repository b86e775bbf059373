#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

// A descriptor closed when dropped.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(Fd&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
  Fd& operator=(Fd&& o) noexcept {
    std::swap(fd_, o.fd_);
    return *this;
  }
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }

 private:
  int fd_;
};

struct ListenerOptions {
  int family = AF_INET;    // AF_INET: 127.0.0.1, AF_INET6: ::1
  int receive_buffer = 0;  // SO_RCVBUF before listen, inherited by accepted sockets
  bool listen = true;      // false: bound only, so a connect is refused
  int backlog = 16;
};

// A TCP socket on the loopback address, on a port the system chooses.
class Listener {
 public:
  explicit Listener(ListenerOptions o = {}) : fd_(::socket(o.family, SOCK_STREAM, 0)) {
    if (!fd_.valid()) return;
    if (o.receive_buffer > 0)
      ::setsockopt(fd_.get(), SOL_SOCKET, SO_RCVBUF, &o.receive_buffer, sizeof o.receive_buffer);
    sockaddr_storage s{};
    socklen_t length = 0;
    if (o.family == AF_INET6) {
      auto* a = reinterpret_cast<sockaddr_in6*>(&s);
      a->sin6_family = AF_INET6;
      a->sin6_addr = in6addr_loopback;
      length = sizeof *a;
    } else {
      auto* a = reinterpret_cast<sockaddr_in*>(&s);
      a->sin_family = AF_INET;
      a->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      length = sizeof *a;
    }
    if (::bind(fd_.get(), reinterpret_cast<sockaddr*>(&s), length) != 0 ||
        (o.listen && ::listen(fd_.get(), o.backlog) != 0) ||
        ::getsockname(fd_.get(), reinterpret_cast<sockaddr*>(&s), &length) != 0) {
      fd_ = Fd();
      return;
    }
    port_ = ntohs(o.family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&s)->sin6_port
                                       : reinterpret_cast<sockaddr_in*>(&s)->sin_port);
  }

  bool ok() const { return fd_.valid(); }
  uint16_t port() const { return port_; }

  // Whether a connection waits to be accepted (a connect reached this socket).
  bool has_pending_connection() const {
    pollfd p{fd_.get(), POLLIN, 0};
    return ::poll(&p, 1, 0) == 1;
  }

  Fd accept() const { return Fd(::accept(fd_.get(), nullptr, nullptr)); }

 private:
  Fd fd_;
  uint16_t port_ = 0;
};

// Reads until the peer closes the connection; none when it stays open for `patience`.
inline std::optional<std::string> read_until_closed(const Fd& connection,
                                                    std::chrono::milliseconds patience) {
  std::string received;
  char buffer[65536];
  for (;;) {
    pollfd p{connection.get(), POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(patience.count())) != 1) return std::nullopt;
    const ssize_t n = ::recv(connection.get(), buffer, sizeof buffer, 0);
    if (n == 0) return received;
    if (n < 0) return errno == ECONNRESET ? std::optional(received) : std::nullopt;
    received.append(buffer, static_cast<size_t>(n));
  }
}

// The bytes of the next connection the listener accepts, read until the peer closes it; none
// when no connection is accepted or it stays open for `patience`.
inline std::optional<std::string> next_received(const Listener& listener,
                                                std::chrono::milliseconds patience) {
  const Fd connection = listener.accept();
  if (!connection.valid()) return std::nullopt;
  return read_until_closed(connection, patience);
}

// Every part stands somewhere in what was received.
inline void expect_all_in(const std::string& received,
                          std::initializer_list<std::string_view> parts) {
  for (std::string_view part : parts)
    EXPECT_NE(received.find(part), std::string::npos) << part << " missing from " << received;
}
