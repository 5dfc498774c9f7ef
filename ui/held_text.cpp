#include "ui/held_text.h"

#include <QLineEdit>
#include <QObject>
#include <QString>

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/sound.h"
#include "ui/typed_text.h"

namespace ui {

namespace {

// Keeps the text the edit held before each change, so that an input refused puts it back.
class HeldTextKeeper : public QObject {
 public:
  HeldTextKeeper(QLineEdit* edit, std::function<bool(char32_t)> holds)
      : QObject(edit), edit_(edit), holds_(std::move(holds)), now_(edit->text()) {
    // textChanged comes before textEdited for the same change: `before_` is then the text the
    // change started from.
    connect(edit, &QLineEdit::textChanged, this, [this](const QString& t) {
      before_ = now_;
      now_ = t;
    });
    connect(edit, &QLineEdit::textEdited, this, [this](const QString& t) { Edited(t); });
  }

 private:
  void Edited(const QString& typed) {
    const std::optional<QString> held = typed::HeldText(typed, holds_);
    if (held && *held == typed) return;
    const int caret = edit_->cursorPosition();
    if (held) {
      // Folding keeps every character in its place.
      edit_->setText(*held);
      edit_->setCursorPosition(caret);
      return;
    }
    platform::MessageBeep();
    const QString before = before_;
    const auto added = static_cast<int>(typed.size() - before.size());
    edit_->setText(before);
    edit_->setCursorPosition(std::clamp(caret - std::max(added, 0), 0, static_cast<int>(before.size())));
  }

  QLineEdit* edit_;
  std::function<bool(char32_t)> holds_;
  QString before_, now_;
};

}  // namespace

void HoldOnly(QLineEdit* edit, std::function<bool(char32_t)> holds) {
  if (edit) new HeldTextKeeper(edit, std::move(holds));
}

}  // namespace ui
