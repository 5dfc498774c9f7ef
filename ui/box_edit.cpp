/*
 * Edits a mark of one byte, shown as "X" or a blank, and keeps a list of the registered check-mark
 * boxes. Typed characters and clicks end in SetMark, which changes the text, stores it and then
 * tells the host; Delete follows the same steps with a notification of its own. Byte finds the
 * shown member's byte in the bound data, and its null result is what reading, storing and loading
 * test for.
 */
#include "ui/box_edit.h"

#include <QPainter>

#include <QMouseEvent>

#include <algorithm>
#include <vector>

#include "platform/icons.h"
#include "ui/refused_key.h"

namespace ui {

namespace {
struct BoxEditEntry {
  int key;
  int boxNumber;
  // Only compared as an address, never followed.
  const QWidget* owner;
};
std::vector<BoxEditEntry>& BoxEditRegistry() {
  static std::vector<BoxEditEntry> entries;
  return entries;
}
}  // namespace

// Duplicates are not filtered: registering the same box twice adds two entries and each
// unregistering removes one, so the calls must come in pairs.
void RegisterBoxEdit(int key, int boxNumber, const QWidget* owner) { BoxEditRegistry().push_back({key, boxNumber, owner}); }

void UnregisterBoxEdit(int key, int boxNumber, const QWidget* owner) {
  auto& r = BoxEditRegistry();
  auto it = std::find_if(r.begin(), r.end(),
                         [&](const BoxEditEntry& e) { return e.key == key && e.boxNumber == boxNumber && e.owner == owner; });
  if (it != r.end()) r.erase(it);
}

bool IsBoxEditRegistered(int key, const QWidget* owner) {
  const auto& r = BoxEditRegistry();
  return key != 0 && std::any_of(r.begin(), r.end(), [&](const BoxEditEntry& e) { return e.key == key && e.owner == owner; });
}

}  // namespace ui

CBoxEdit::CBoxEdit(int width, QWidget* parent) : CEditEx(width, parent) {
  box_->StrValidac = std::string("B").append(std::to_string(width));
  box_->width = width;
  setAlignment(Qt::AlignCenter);
}

CBoxEdit::CBoxEdit(CBoxField* box, QWidget* parent) : CEditEx(box, parent) {
  if (box) {
    // The width is copied to both keys before it becomes 1; the other way round the key from the
    // spec would be lost.
    checkKey_ = box->width;
    box->checkKey = box->width;
    box->width = 1;
  }
  setAlignment(Qt::AlignCenter);
}

void CBoxEdit::paintEvent(QPaintEvent* e) {
  const QString mark = text();
  // Two pixels each side are the line edit's own, one more the text margin.
  if (mark.trimmed().isEmpty() || fontMetrics().horizontalAdvance(mark) + 6 <= contentsRect().width()) {
    CEditEx::paintEvent(e);
    return;
  }
  QPainter p(this);
  // The line edit's own painting is skipped on this path, so the selection colours have to be
  // chosen here.
  const bool selected = hasSelectedText();
  p.fillRect(rect(), palette().color(selected ? QPalette::Highlight : QPalette::Base));
  p.setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
  p.drawText(rect(), Qt::AlignCenter | Qt::TextDontClip, mark);
}

// True means the key is dealt with. Refused cut and undo also return true, so they go no further
// than the message.
bool CBoxEdit::HandleKey(int key, Qt::KeyboardModifiers mods) {
  const bool ctrl = mods & Qt::ControlModifier, shift = mods & Qt::ShiftModifier;
  if (ctrl && (key == Qt::Key_C || key == Qt::Key_Insert)) {
    copy();
    return true;
  }
  if ((ctrl && key == Qt::Key_V) || (shift && key == Qt::Key_Insert)) return CEditEx::HandleKey(key, mods);
  if ((ctrl && (key == Qt::Key_X || key == Qt::Key_Z)) || (shift && key == Qt::Key_Delete)) {
    SayRefused(ui::refused::Clipboard());
    return true;
  }
  return false;
}

void CBoxEdit::mousePressEvent(QMouseEvent* e) {
  // A read-only box ignores the click silently, while a member view that refuses it tells the user
  // why.
  if (ControlReadOnly()) return;
  if (MemberViewRefuses()) {
    SayRefused(ui::refused::MemberView());
    ShowMessage(QStringLiteral("100R025"), platform::kIconExclamation);
    return;
  }
  QLineEdit::mousePressEvent(e);
  if (clickMarks_)
    SetMark(true);
  else
    FilterChar(U' ', 1, 0, true);
}

int CBoxEdit::Bind(const doc::FieldRef& f) {
  CEditEx::Bind(f);
  return 1;
}

const unsigned char* CBoxEdit::Byte() const {
  const std::uint8_t* bound = box_ ? box_->Bound() : nullptr;
  if (!bound) return nullptr;
  // With 3 occurrences, member 2 gives slot 1, and member 4 gives -1 and so null. A box with a
  // single occurrence uses slot 0 for every member.
  const int slot = box_->NumberSlot();
  return slot < 0 ? nullptr : bound + slot;
}

bool CBoxEdit::Marked() const {
  const unsigned char* b = Byte();
  // Any nonzero byte reads as marked, though StoreToData writes only 1 or 0.
  return b && *b != 0;
}

// The order matters: StoreToData takes the mark from the text, and the host is told last, when the
// byte has been written.
void CBoxEdit::SetMark(bool on) {
  SetTextKeep(on ? QStringLiteral("X") : QStringLiteral(" "));
  MarkModified();
  StoreToData();
  Notify(ui::kNotifyValueStored);
}

int CBoxEdit::FilterChar(char32_t ch, int, int, bool) {
  if (ControlReadOnly()) return kRefuse;
  switch (ch) {
    // Toggles by the stored byte, not by the text shown.
    case U' ': SetMark(!Marked()); return kHandled;
    case U's': case U'S': case U'x': case U'X': SetMark(true); return kHandled;
    case U'n': case U'N': SetMark(false); return kHandled;
    default: return kRefuse;
  }
}

QString CBoxEdit::WhyRefused(char32_t ch) const { return ui::refused::Mark(ch); }

int CBoxEdit::FilterKeyDown(int key, int repeat, int flags) {
  if (CEditEx::FilterKeyDown(key, repeat, flags) == kRefuse) return kRefuse;
  if (key == Qt::Key_Delete) {
    if (ControlReadOnly()) return kRefuse;
    SetTextKeep(QStringLiteral(" "));
    MarkModified();
    StoreToData();
    Notify(ui::kNotifyValueCleared);
    return kHandled;
  }
  return kAccept;
}

int CBoxEdit::StoreToData() {
  // Returns 1 here too, so 1 doesn't prove that anything was written; 0 means there is no byte to
  // write to.
  if (ControlReadOnly()) return 1;
  if (!Byte()) return 0;
  const std::uint8_t mark = text().trimmed().compare(QStringLiteral("X"), Qt::CaseInsensitive) == 0 ? 1 : 0;
  WriteField(static_cast<std::size_t>(box_->NumberSlot()), 1, [mark](std::uint8_t* p) { *p = mark; });
  return 1;
}

void CBoxEdit::LoadFromData(int) {
  const unsigned char* b = Byte();
  // An unbound box keeps its text. A bound one whose shown member has no byte goes on and shows a
  // blank.
  if (!box_ || !box_->IsBound()) return;
  SetTextKeep(b && *b ? QStringLiteral("X") : QStringLiteral(" "));
  box_->displayText = text();
}
