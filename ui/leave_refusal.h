// A value refused as the user leaves its field. The rules that run then (the window's handlers of
// the field, the page's rules of the box) answer through the leave in progress: a rule that refuses
// what was typed says so (a numbered field check that fails it, a question answered with the
// button that does not keep it), and a warning the user lets pass says that it keeps it. A rule
// that only tells the user something refuses the value when it takes it back (empties the field,
// or puts back what it held); one that tidies it (a NIF's letter made a capital) keeps it. After a
// refusal the keyboard is back in that field, on what the rules left there to be typed over, never
// in the next one: the bound edit sees to it in a window (CEditEx::focusOutEvent), the page view
// for its editor (CProg32View::CommitPendingEdit).
#pragma once

#include <QPointer>
#include <QString>

class CEditEx;

namespace ui {

// What a rule answers of the value being left; nothing where no field is being left.
// The value is refused: the keyboard stays in its field, which it answers (null where none is
// being left).
CEditEx* RefuseLeftValue();
// A warning about it was let pass: the value is kept, whatever else was said.
void LetLeftValuePass();
// The user was told something (a message, a plain box); the value counts as refused if the rules
// took it back.
void SayOfLeftValue();

// Made once what was typed into `field` is stored, before the rules of leaving it run: the leave in
// progress, which the rules answer, until it goes. Leaves in progress nest (a rule that commits
// another field).
class LeaveRefusal {
 public:
  explicit LeaveRefusal(CEditEx& field);
  ~LeaveRefusal();
  LeaveRefusal(const LeaveRefusal&) = delete;
  LeaveRefusal& operator=(const LeaveRefusal&) = delete;
  // Whether the rules that ran since said something to the user.
  bool Said() const { return answer_ != Answer::None; }
  // Whether the rules that ran since refused what was typed into the field.
  bool Refused() const;

 private:
  friend CEditEx* RefuseLeftValue();
  friend void LetLeftValuePass();
  friend void SayOfLeftValue();
  // In the order in which one answer overrides another.
  enum class Answer { None, Said, Passed, Refused };
  void Take(Answer a);

  QPointer<CEditEx> field_;
  QString held_;   // what the field showed as the keyboard came to it
  QString typed_;  // what it showed once what was typed was stored
  Answer answer_ = Answer::None;
  LeaveRefusal* outer_;
};

}  // namespace ui
