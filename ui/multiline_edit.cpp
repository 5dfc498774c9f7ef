#include "ui/multiline_edit.h"

#include <QKeyEvent>

#include <algorithm>
#include <vector>

#include "blocks/field.h"
#include "platform/cp1252.h"
#include "ui/edit_host.h"
#include "ui/session.h"

CMultiLineEdit::CMultiLineEdit(int width, QWidget* parent) : QPlainTextEdit(parent), width_(width) {
  setTabChangesFocus(true);
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    if (ui::IEditHost* h = ui::FindEditHost(this)) h->OnCommand(ui::ControlId(this), ui::kEnChange);
  });
}

void CMultiLineEdit::LoadFromData() {
  const std::uint8_t* bound = field_.Read();
  if (!bound) return;
  const blocks::Text f{0, static_cast<std::size_t>(width_)};
  const QString t = QString::fromStdString(platform::Cp1252ToUtf8(std::string(f.trimmed(bound))));
  if (t != toPlainText()) {
    const QSignalBlocker block(this);
    setPlainText(t);
  }
}

void CMultiLineEdit::StoreToData() {
  if (!field_ || isReadOnly()) return;
  QString t = toPlainText().toUpper();
  t.replace(u'\r', u' ').replace(u'\n', u' ');
  const blocks::Text f{0, static_cast<std::size_t>(std::max(width_, 0))};
  std::vector<std::uint8_t> bytes(f.width);
  f.set(bytes.data(), platform::Utf8ToCp1252(t.toStdString()));
  field_.Store(bytes);
}

void CMultiLineEdit::keyPressEvent(QKeyEvent* e) {
  // Typing stops at the field's width.
  if (!e->text().isEmpty() && e->text()[0].isPrint() && toPlainText().size() >= width_ &&
      !textCursor().hasSelection()) {
    return;
  }
  QPlainTextEdit::keyPressEvent(e);
}

void CMultiLineEdit::focusOutEvent(QFocusEvent* e) {
  StoreToData();
  QPlainTextEdit::focusOutEvent(e);
}
