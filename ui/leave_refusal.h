// A value refused as the user leaves its field. The rules that run then (the window's handlers of
// the field, the page's rules of the box) refuse what was typed when they say so in a coded
// message and the field does not keep it: they emptied it, or put back what it held. A warning the
// user lets pass keeps the value, and a value a rule only tidies (a NIF's letter made a capital) is
// said nothing about: neither is a refusal. After a refusal the keyboard is back in that field, on
// what the rules left there to be typed over, never in the next one: the bound edit sees to it in
// a window (CEditEx::focusOutEvent), the page view for its editor (CProg32View::CommitPendingEdit).
#pragma once

#include <QPointer>
#include <QString>

class CEditEx;

namespace ui {

// The coded messages' one road (ui::ShowMessage) notes each message it puts before the user.
void NoteCodedMessage();

// Made once what was typed into `field` is stored, before the rules of leaving it run; asked once
// they have run.
class LeaveRefusal {
 public:
  explicit LeaveRefusal(CEditEx& field);
  // Whether the rules that ran since said something in a coded message.
  bool Said() const;
  // Whether the rules that ran since refused what was typed into the field.
  bool Refused() const;

 private:
  QPointer<CEditEx> field_;
  QString typed_;
  unsigned said_;
};

}  // namespace ui
