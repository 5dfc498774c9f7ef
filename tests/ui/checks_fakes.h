// Shared fakes of the check tests.
#pragma once

#include <string>
#include <vector>

#include "checks/message_service.h"

struct RecordingMessages : checks::IMessageService {
  std::vector<std::string> shown, notices;
  std::vector<std::string> extras;  // what each message shown was given for its "%s"
  int ShowMessage(std::string_view code, MessageIcon, std::string_view extra) override {
    shown.emplace_back(code);
    extras.emplace_back(extra);
    return 1;
  }
  void Notice(std::string_view text) override { notices.emplace_back(text); }
};
