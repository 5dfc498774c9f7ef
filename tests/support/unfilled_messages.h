// The widget tests' runner fails a test that shows a coded message whose "%s" was left unfilled
// (the program reports it under kUnfilledCategory). A test of that report itself allows it while an
// AllowUnfilled lives and counts what was reported.
#pragma once

namespace qxtest {

inline constexpr char kUnfilledCategory[] = "qx.messages.unfilled";
// A finding answered with Corregir whose field never got the keyboard: always a failure.
inline constexpr char kUnaimedCategory[] = "qx.messages.unaimed";

int& UnfilledAllowed();
int& UnfilledSeen();

class AllowUnfilled {
 public:
  AllowUnfilled() : before_(UnfilledSeen()) { ++UnfilledAllowed(); }
  ~AllowUnfilled() { --UnfilledAllowed(); }
  AllowUnfilled(const AllowUnfilled&) = delete;
  AllowUnfilled& operator=(const AllowUnfilled&) = delete;
  // Reports since it was made.
  int Seen() const { return UnfilledSeen() - before_; }

 private:
  int before_;
};

}  // namespace qxtest
