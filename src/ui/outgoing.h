#pragma once

#include <any>
#include <concepts>
#include <optional>
#include <type_traits>
#include <utility>

namespace ui {

using ErasedMessage = std::any;

// How a message type travels erased. By default a message travels as itself. A message type
// may instead let its kinds travel bare, so that a view naming a kind needs only the kind's
// declaration and not the whole message type; it then says which kinds, and decodes them.
template <class Msg>
struct MessageCodec {
  template <class Kind>
  static constexpr bool sends_bare = false;
  static std::optional<Msg> decode(const ErasedMessage& m) {
    if (const Msg* p = std::any_cast<Msg>(&m)) return *p;
    return std::nullopt;
  }
  static std::optional<Msg> take(ErasedMessage&& m) {
    if (Msg* p = std::any_cast<Msg>(&m)) return std::move(*p);
    return std::nullopt;
  }
};

// The message an erased value carries, or none.
template <class Msg>
std::optional<Msg> decode(const ErasedMessage& m) {
  return MessageCodec<Msg>::decode(m);
}
// The same, moved out: a reply with thousands of rows is not copied on its way to update.
template <class Msg>
std::optional<Msg> take(ErasedMessage&& m) {
  return MessageCodec<Msg>::take(std::move(m));
}

// A message a control sends, erased, or none. The constructors are templates held to exact
// types so that none of them asks for Msg to be complete while a bare kind is passed.
template <class Msg>
class Outgoing {
  template <class T>
  static constexpr bool is_optional = std::same_as<std::remove_cvref_t<T>, std::optional<Msg>>;
  template <class T>
  static constexpr bool is_message = std::same_as<std::remove_cvref_t<T>, Msg>;
  template <class T>
  static constexpr bool bare = MessageCodec<Msg>::template sends_bare<std::remove_cvref_t<T>>;

 public:
  Outgoing() = default;
  Outgoing(std::nullopt_t) {}
  template <class M>
  requires is_message<M> Outgoing(M&& m) : erased_(std::forward<M>(m)) {}
  template <class M>
  requires is_optional<M> Outgoing(M&& m) {
    if (m) erased_ = *std::forward<M>(m);
  }
  template <class Kind>
  requires(!is_message<Kind> && !is_optional<Kind> && bare<Kind>) Outgoing(Kind&& kind)
      : erased_(std::in_place_type<std::remove_cvref_t<Kind>>, std::forward<Kind>(kind)) {}
  template <class Kind>
  requires(!is_message<Kind> && !is_optional<Kind> &&
           !std::same_as<std::remove_cvref_t<Kind>, std::nullopt_t> && !bare<Kind> &&
           std::constructible_from<Msg, Kind&&>) Outgoing(Kind&& kind)
      : erased_(Msg(std::forward<Kind>(kind))) {}

  bool has_value() const { return erased_.has_value(); }
  explicit operator bool() const { return has_value(); }
  const ErasedMessage& erased() const& { return erased_; }
  ErasedMessage erased() && { return std::move(erased_); }
  // The message itself, for tests and drivers.
  std::optional<Msg> message() const { return decode<Msg>(erased_); }

 private:
  ErasedMessage erased_;
};

}  // namespace ui
