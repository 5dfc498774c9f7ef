#include "data/doc/overflow_warning.h"

namespace doc::overflow_warning {

namespace {
bool& Latch() {
  static bool armed = true;
  return armed;
}
}  // namespace

bool Armed() { return Latch(); }
void Arm() { Latch() = true; }
void Disarm() { Latch() = false; }
bool TakeArmed() {
  const bool was = Latch();
  Latch() = false;
  return was;
}

}  // namespace doc::overflow_warning
