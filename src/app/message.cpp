#include "app/message.h"

#include <array>
#include <optional>
#include <type_traits>
#include <variant>

Message::Message() = default;
Message::Message(const Message&) = default;
Message::Message(Message&&) noexcept = default;
Message& Message::operator=(const Message&) = default;
Message& Message::operator=(Message&&) noexcept = default;
Message::~Message() = default;

bool Message::operator==(const Message& other) const {
  return as_variant() == other.as_variant();
}

namespace {

template <class... Kinds>
constexpr std::array<bool, sizeof...(Kinds)> reply_tags(std::variant<Kinds...>*) {
  return {TaskReply<Kinds>...};
}
constexpr auto kReplyTags = reply_tags(static_cast<Message::Variant*>(nullptr));

}  // namespace

bool is_task_reply(const Message& message) {
  return kReplyTags[message.index()];
}

bool ends_busy_work(const Message& message) {
  return std::visit(
      []<class Kind>(const Kind& kind) {
        if constexpr (BackgroundReply<Kind>)
          return !kind.background;
        else
          return TaskReply<Kind>;
      },
      message.as_variant());
}
