#include "ui/held_text.h"

#include <QLineEdit>
#include <QObject>
#include <QString>
#include <QValidator>

#include <optional>
#include <utility>

#include "platform/sound.h"
#include "ui/typed_text.h"

namespace ui {

namespace {

// The edit's validator: what it cannot hold is folded, or refused whole. The line edit undoes a
// refused input itself, whatever order its signals come in, and says so (inputRejected).
class HeldTextValidator : public QValidator {
 public:
  HeldTextValidator(QObject* parent, std::function<bool(char32_t)> holds)
      : QValidator(parent), holds_(std::move(holds)) {}

  State validate(QString& input, int&) const override {
    const std::optional<QString> held = typed::HeldText(input, holds_);
    if (!held) return Invalid;
    // Folding keeps every character in its place, and so the caret.
    input = *held;
    return Acceptable;
  }

 private:
  std::function<bool(char32_t)> holds_;
};

}  // namespace

void HoldOnly(QLineEdit* edit, std::function<bool(char32_t)> holds) {
  if (!edit) return;
  edit->setValidator(new HeldTextValidator(edit, std::move(holds)));
  QObject::connect(edit, &QLineEdit::inputRejected, edit, [] { platform::MessageBeep(); });
}

}  // namespace ui
