#pragma once

#include <memory>
#include <variant>

#include "app/message_support.h"
#include "models/enums.h"
#include "models/initial_data.h"
#include "util/result.h"

class DataFileLock;

// The start-up load's result, the language and the screen in view: update_session.
// Each kind is a plain value; its place in the catalogue (app/message.h) is its tag.
struct SessionMessages {
  struct InitialDataLoaded {
    Result<InitialData> result{};
    // The data file's lock, once taken; none when another copy holds it.
    std::shared_ptr<DataFileLock> lock{};
    bool operator==(const InitialDataLoaded&) const = default;
  };
  struct LanguageSelected {
    Language language{};
    bool operator==(const LanguageSelected&) const = default;
  };
  struct ScreenSelected {
    Screen screen{};
    bool operator==(const ScreenSelected&) const = default;
  };

  using Kinds = std::variant<InitialDataLoaded, LanguageSelected, ScreenSelected>;
};

// One message of this area, as update_session receives it.
using SessionMessage = SessionMessages::Kinds;
