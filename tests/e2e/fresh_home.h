#pragma once

#include <stdlib.h>

#include <filesystem>
#include <map>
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

// A fresh home and a receipt printer on 127.0.0.1, named by the printer variables as the shell
// would set them; the variables are as they were before again afterwards.
template <class Printer>
class PrinterHome : public FreshHome {
 protected:
  void SetUp() override {
    FreshHome::SetUp();
    for (const char* name : kPrinterVariables)
      if (const char* v = getenv(name)) saved_[name] = v;
    ASSERT_TRUE(printer_.ok());
    setenv("POS_PRINTER_HOST", "127.0.0.1", 1);
    setenv("POS_PRINTER_PORT", std::to_string(printer_.port()).c_str(), 1);
  }
  void TearDown() override {
    for (const char* name : kPrinterVariables) {
      auto it = saved_.find(name);
      if (it == saved_.end())
        unsetenv(name);
      else
        setenv(name, it->second.c_str(), 1);
    }
    FreshHome::TearDown();
  }

  Printer printer_;

 private:
  static constexpr const char* kPrinterVariables[] = {"POS_PRINTER_HOST", "POS_PRINTER_PORT"};
  std::map<std::string, std::string> saved_;
};
