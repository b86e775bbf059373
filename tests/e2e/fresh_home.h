#pragma once

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "temp_folder.h"

// A test whose HOME is a fresh temporary folder while it runs.
class FreshHome : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(home_.empty());
    if (const char* home = getenv("HOME")) saved_home_ = home;
    setenv("HOME", home_.c_str(), 1);
  }
  // The other tests of the process see the home folder they started with.
  void TearDown() override {
    if (saved_home_)
      setenv("HOME", saved_home_->c_str(), 1);
    else
      unsetenv("HOME");
  }

  std::optional<std::string> saved_home_;
  TempFolder folder_{"qv-home"};
  std::filesystem::path home_ = folder_.path();
};
