#include "ui/held_text.h"

#include <QLineEdit>
#include <QObject>
#include <QString>
#include <QValidator>

#include <algorithm>
#include <optional>
#include <utility>

#include "ui/refused_key.h"
#include "ui/typed_text.h"

namespace ui {

namespace {

// The edit's validator: what it cannot hold is folded, or refused whole. The line edit undoes a
// refused input itself, whatever order its signals come in, and says so (inputRejected).
class HeldTextValidator : public QValidator {
 public:
  HeldTextValidator(QObject* parent, std::function<bool(char32_t)> holds, QString held)
      : QValidator(parent), holds_(std::move(holds)), held_(std::move(held)) {}

  State validate(QString& input, int& pos) const override {
    // What the line edit cut to the room left is refused whole: a paste goes in all or not at all.
    if (std::exchange(cut_, false)) {
      refusedCut_ = true;
      return Invalid;
    }
    // A line break or a tab pasted into the line is a blank there, as in every field of one line.
    if (QString line = typed::OneLine(input); line != input) {
      pos = std::min(static_cast<int>(typed::OneLine(input.left(pos)).size()), static_cast<int>(line.size()));
      input = std::move(line);
    }
    const std::optional<QString> held = typed::HeldText(input, holds_);
    if (!held) {
      refused_ = FirstNotHeld(input);
      return Invalid;
    }
    // Folding keeps every character in its place, and so the caret.
    input = *held;
    held_ = input;
    return Acceptable;
  }

  // Why the last input was refused, said once: `shown` is what the edit holds as it says so. The
  // line edit tells of an input it had no room for before validating it: where a part of it went
  // in, the validation that follows refuses it whole and says so then (empty now).
  QString TakeReason(const QString& shown, int room) const {
    if (const char32_t bad = std::exchange(refused_, 0)) return refused::Held(bad);
    if (std::exchange(refusedCut_, false)) return refused::PastedWidth(room);
    if (shown != held_) {
      cut_ = true;
      return {};
    }
    return refused::Width(room);
  }

 private:
  char32_t FirstNotHeld(const QString& input) const {
    for (const char32_t c : input.toUcs4())
      if (!typed::HeldText(QString::fromUcs4(&c, 1), holds_)) return c;
    return 0;
  }

  std::function<bool(char32_t)> holds_;
  mutable QString held_;  // the text last taken
  mutable char32_t refused_ = 0;
  mutable bool cut_ = false, refusedCut_ = false;
};

}  // namespace

void HoldOnly(QLineEdit* edit, std::function<bool(char32_t)> holds) {
  if (!edit) return;
  auto* validator = new HeldTextValidator(edit, std::move(holds), edit->text());
  edit->setValidator(validator);
  QObject::connect(edit, &QLineEdit::inputRejected, edit, [edit, validator] {
    if (const QString why = validator->TakeReason(edit->text(), edit->maxLength()); !why.isEmpty()) RefuseKey(edit, why);
  });
}

}  // namespace ui
