#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "util/result.h"

namespace escpos {

// Bounds the connect and every single send to the printer.
inline constexpr std::chrono::milliseconds kDefaultTimeout{5000};

// "IO error: the printer did not take the receipt within 5 seconds": a send that ran out of
// the given time.
std::string send_timeout_error(std::chrono::milliseconds timeout);

// A TCP connection to a printer given by an IP address literal; never a name lookup. The
// socket is closed when the connection is dropped, on every path.
class Connection {
 public:
  // A host that is not an IPv4 or IPv6 literal fails before any socket is made.
  static Result<Connection> open(std::string_view host, uint16_t port,
                                 std::chrono::milliseconds timeout = kDefaultTimeout);

  Connection(Connection&& other) noexcept;
  Connection& operator=(Connection&& other) noexcept;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection();

  // Sends every byte, in order, within the connection's timeout; one that runs out of time
  // fails with send_timeout_error, any other failure with the system's text.
  Status send_all(std::string_view bytes);

 private:
  Connection(int fd, std::chrono::milliseconds timeout) : fd_(fd), timeout_(timeout) {}
  int fd_ = -1;
  std::chrono::milliseconds timeout_;
};

}  // namespace escpos
