#include "app/message.h"

#include <any>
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

namespace {

// Copies out of a const value, moves out of one given to take.
template <class Erased, class... Kinds>
std::optional<Message> decode_bare(Erased& m, std::variant<Kinds...>*) {
  std::optional<Message> out;
  auto try_kind = [&]<class Kind>(std::type_identity<Kind>) {
    auto* kind = std::any_cast<Kind>(&m);
    if (kind) out.emplace(std::in_place_type<Kind>, std::move(*kind));
    return kind != nullptr;
  };
  (try_kind(std::type_identity<Kinds>{}) || ...);
  return out;
}

}  // namespace

std::optional<Message> ui::MessageCodec<Message>::decode(const ui::ErasedMessage& m) {
  if (const Message* p = std::any_cast<Message>(&m)) return *p;
  return decode_bare(m, static_cast<Message::Variant*>(nullptr));
}

std::optional<Message> ui::MessageCodec<Message>::take(ui::ErasedMessage&& m) {
  if (Message* p = std::any_cast<Message>(&m)) return std::move(*p);
  return decode_bare(m, static_cast<Message::Variant*>(nullptr));
}
