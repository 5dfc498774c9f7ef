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
  HeldTextValidator(QObject* parent, std::function<bool(char32_t)> holds)
      : QValidator(parent), holds_(std::move(holds)) {}

  State validate(QString& input, int& pos) const override {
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
    return Acceptable;
  }

  // The character of the last input refused, taken once; 0 where the input was refused for want
  // of room.
  char32_t TakeRefused() const { return std::exchange(refused_, 0); }

 private:
  char32_t FirstNotHeld(const QString& input) const {
    for (const char32_t c : input.toUcs4())
      if (!typed::HeldText(QString::fromUcs4(&c, 1), holds_)) return c;
    return 0;
  }

  std::function<bool(char32_t)> holds_;
  mutable char32_t refused_ = 0;
};

}  // namespace

void HoldOnly(QLineEdit* edit, std::function<bool(char32_t)> holds) {
  if (!edit) return;
  auto* validator = new HeldTextValidator(edit, std::move(holds));
  edit->setValidator(validator);
  QObject::connect(edit, &QLineEdit::inputRejected, edit, [edit, validator] {
    const char32_t bad = validator->TakeRefused();
    RefuseKey(edit, bad ? refused::Held(bad) : refused::Width(edit->maxLength()));
  });
}

}  // namespace ui
