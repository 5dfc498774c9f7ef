// Cases a test cannot set up where it runs: another user's file needs root to be made, and a
// permission the superuser ignores cannot refuse it anything. The test runs the cases it can, then
// ends as skipped naming the ones it left (QX_SKIP_UNTRIED), so that it never passes without them
// unnoticed; a failure among the cases run still fails it.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <string_view>

namespace qxtest {

class Untried {
 public:
  // Case `what` is not tried here, for `why`.
  void Add(std::string_view what, std::string_view why) {
    if (!said_.empty()) said_ += "; ";
    said_.append(what).append(" (").append(why).append(")");
  }
  bool Any() const { return !said_.empty(); }
  const std::string& Said() const { return said_; }

 private:
  std::string said_;
};

// Why a case that needs another user's file, or a user the folder can refuse, is not tried: none
// when it can be.
inline const char* NeedsRoot() { return ::geteuid() == 0 ? nullptr : "only root can set it up"; }
// Why a case that needs a permission to refuse the user is not tried: none when it can be.
inline const char* NeedsNonRoot() { return ::geteuid() != 0 ? nullptr : "permissions do not bind the superuser"; }

}  // namespace qxtest

// Ends the test as skipped when `untried` names cases, after the cases it ran have judged it.
#define QX_SKIP_UNTRIED(untried)                                                  \
  do {                                                                            \
    if ((untried).Any()) GTEST_SKIP() << "not tried here: " << (untried).Said(); \
  } while (false)
