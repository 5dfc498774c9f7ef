// The box-overflow warning "WIN022" is shown once until armed again: the box formatters disarm
// it when they warn; a box commit, a calculation and a closing declaration arm it; while it is
// disarmed the validators report "WIN022". A latch of the user interface, not of a declaration.
#pragma once

namespace doc::overflow_warning {
bool Armed();
void Arm();
void Disarm();
// Disarms it; whether it was armed (the caller warns then).
bool TakeArmed();
}  // namespace doc::overflow_warning
