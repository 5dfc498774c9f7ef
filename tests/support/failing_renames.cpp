/*
 * Defines rename for the whole test program: each call asks the predicate that a live
 * FailingRenames has stored, then either fails with EIO or goes on to the C library's rename.
 */
#include "support/failing_renames.h"

#include <dlfcn.h>

#include <cerrno>
#include <cstdio>
#include <utility>

namespace qxtest {
namespace {

std::function<bool(std::string_view)>& Fails() {
  static std::function<bool(std::string_view)> fails;
  return fails;
}

}  // namespace

FailingRenames::FailingRenames(std::function<bool(std::string_view to)> fails) { Fails() = std::move(fails); }
FailingRenames::~FailingRenames() { Fails() = nullptr; }

}  // namespace qxtest

// The program's renames (std::rename is this one) reach the C library's through here.
extern "C" int rename(const char* from, const char* to) noexcept {
  using Rename = int (*)(const char*, const char*);
  // RTLD_NEXT looks past this definition; an ordinary lookup could find it again and recurse.
  static const auto system = reinterpret_cast<Rename>(::dlsym(RTLD_NEXT, "rename"));
  if (qxtest::Fails() && to && qxtest::Fails()(to)) {
    errno = EIO;
    return -1;
  }
  return system ? system(from, to) : (errno = ENOSYS, -1);
}
