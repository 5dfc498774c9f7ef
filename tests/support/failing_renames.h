// Renames made to fail, as on a network share that drops while a file is moved: while a
// qxtest::FailingRenames lives, every rename(2) of the test process whose new name `fails` picks
// fails with EIO and changes nothing; every other rename is made. The test programs that include
// this are linked with failing_renames.cpp, which stands in for the C library's rename.
#pragma once

#include <functional>
#include <string_view>

namespace qxtest {

class FailingRenames {
 public:
  explicit FailingRenames(std::function<bool(std::string_view to)> fails);
  ~FailingRenames();
  FailingRenames(const FailingRenames&) = delete;
  FailingRenames& operator=(const FailingRenames&) = delete;
};

}  // namespace qxtest
