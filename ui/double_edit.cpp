/*
 * Edits amounts as digits with a decimal comma and keeps them as doubles in the data a box is
 * bound to. Loading turns the double into a bare figure without trailing zeros, typed characters
 * pass through FilterChar, and storing parses the text back into the eight bytes of the shown
 * member. Between keys, pointText_ and groupText_ remember what a typed point may still turn out
 * to mean; they count only while the text begins with them and the caret stands at its end. The
 * face shrinks to keep a long value in view.
 */
#include "ui/double_edit.h"
#include "ui/typed_text.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QResizeEvent>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

#include "blocks/numtext.h"
#include "ui/refused_key.h"
#include "ui/session.h"

// The extra characters are the sign and the comma: 9 digits with 2 decimals give 13, and 9 digits
// without decimals give 10.
int CDoubleEdit::AmountEditWidth(int integerDigits, int decimals) {
  return decimals > 0 ? integerDigits + decimals + 2 : integerDigits + 1;
}

CDoubleEdit::CDoubleEdit(CBoxField* box, QWidget* parent) : CEditEx(box, parent) {
  ComputeEditWidth();
  FollowText();
}

CDoubleEdit::CDoubleEdit(QWidget* parent) : CEditEx(parent) { FollowText(); }

CDoubleEdit::CDoubleEdit(int integerDigits, int decimals, QWidget* parent)
    : CDoubleEdit(integerDigits, decimals, decimals, parent) {}

CDoubleEdit::CDoubleEdit(int integerDigits, int decimals, int shownDecimals, QWidget* parent)
    : CEditEx(integerDigits, parent) {
  // The base constructor made this box with an "S" text format; digits 9 and decimals 2 turn it
  // into "F9.2". The edit owns the box, which is what makes LoadFromData(1) show the formatted
  // value.
  box_->decimals = decimals;
  box_->shownDecimals = shownDecimals;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s%d.%d", "F", integerDigits, decimals);
  box_->StrValidac = buf;
  box_->NumeroDeCo = 1;
  ComputeEditWidth();
  FollowText();
}

void CDoubleEdit::FollowText() {
  ownFont_ = font();
  connect(this, &QLineEdit::textChanged, this, &CDoubleEdit::FitText);
}

// With a contents width of 100, text margins of 1 and 1 and a frame of 2, the text has 100 - 2 - 4
// - 5 = 89 pixels.
int CDoubleEdit::TextRoom() const {
  const QMargins margins = textMargins();
  const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
  // The line edit keeps two pixels of its own on each side, and room for the cursor.
  return contentsRect().width() - margins.left() - margins.right() - 2 * frame - 5;
}

void CDoubleEdit::FitText() {
  // The setFont below raises a FontChange that comes back through changeEvent; the flag stops that
  // from starting another fit or from taking the reduced face for the field's own.
  if (fitting_) return;
  fitting_ = true;
  const QString shown = text().trimmed();
  const int room = TextRoom();
  // The whole value in view: a field narrower than its text shows it in a smaller face.
  QFont f = ownFont_;
  const auto wide = [&](const QFont& font) { return QFontMetrics(font).horizontalAdvance(shown) > room; };
  // Each fit starts again from ownFont_, so the face grows back when the text gets shorter. The
  // step count bounds the loop, and a field without room keeps its own face.
  for (int step = 0; step < 24 && room > 0 && wide(f); ++step) {
    // A font sized in points reports a pixel size of -1, so it takes the other branch: 10 points
    // become 9.4, then 8.836.
    if (f.pixelSize() > 5) f.setPixelSize(f.pixelSize() - 1);
    else if (f.pixelSize() < 0 && f.pointSizeF() > 3.5) f.setPointSizeF(f.pointSizeF() * 0.94);
    else break;
  }
  if (f != font()) setFont(f);
  fitting_ = false;
}

void CDoubleEdit::resizeEvent(QResizeEvent* event) {
  CEditEx::resizeEvent(event);
  FitText();
}

void CDoubleEdit::changeEvent(QEvent* event) {
  // A font set from outside becomes the new full size before the text is fitted to it.
  if (event->type() == QEvent::FontChange && !fitting_) ownFont_ = font();
  CEditEx::changeEvent(event);
  if (event->type() == QEvent::FontChange && !fitting_) FitText();
}

void CDoubleEdit::ComputeEditWidth() {
  if (!box_) return;
  editWidth_ = AmountEditWidth(box_->width, box_->decimals);
  setMaxLength(editWidth_);
}

void CDoubleEdit::SetFormat(int integerDigits, int decimals) {
  if (!box_) return;
  box_->width = integerDigits;
  box_->decimals = decimals;
  box_->shownDecimals = decimals;
  // The letter of the format stays: an amount remains an amount.
  const char letter = box_->StrValidac.empty() ? 'F' : box_->StrValidac[0];
  char buf[32];
  std::snprintf(buf, sizeof buf, "%c%d.%d", letter, integerDigits, decimals);
  box_->StrValidac = buf;
  ComputeEditWidth();
}

// The result is the number of bytes a double takes, where the base returns the box's width in
// characters.
int CDoubleEdit::Bind(const doc::FieldRef& f) {
  CEditEx::Bind(f);
  return 8;
}

double CDoubleEdit::ParseAmountText(const QString& text) { return ui::typed::ParseAmountText(text); }

// Digits of other scripts are turned away by the 128 limit. An empty text passes, and so does a
// lone sign or comma.
bool CDoubleEdit::IsNumericText(const QString& t) const {
  bool comma = false;
  for (qsizetype i = 0; i < t.size(); ++i) {
    const QChar c = t[i];
    if (c.isDigit() && c.unicode() < 128) continue;
    if (i == 0 && (c == u'+' || (c == u'-' && box_ && box_->AdmitNega))) continue;
    if (c == u',' && !comma) {
      comma = true;
      continue;
    }
    return false;
  }
  return true;
}

// OnChar asks for this reason only when FilterChar refused the key without leaving one of its own.
QString CDoubleEdit::WhyRefused(char32_t ch) const {
  if (ch == U'-') return ui::refused::Negative();
  return box_ && box_->decimals == 0 ? ui::refused::WholeAmount(ch) : ui::refused::Amount(ch);
}

// Takes the list in the order TypingState builds it. TakePaste uses the pair to restore a pending
// point after a refused paste; an entry that is absent reads as empty.
void CDoubleEdit::SetTypingState(const QVariant& state) {
  const QStringList texts = state.toStringList();
  pointText_ = texts.value(0);
  groupText_ = texts.value(1);
}

int CDoubleEdit::FilterChar(char32_t ch, int repeat, int flags, bool fromKeyboard) {
  // A point is the decimal comma ("12.5" is twelve and a half) until a third digit the decimals
  // cannot hold, or a comma after three digits, shows it grouped thousands ("1.234,56").
  const qsizetype afterPoint = DigitsAfterPoint();
  // Both figures are taken before a key other than a digit clears pointText_ below, because the
  // point and comma branches still need them.
  const qsizetype pointComma = pointText_.size() - 1;
  // A group of thousands takes three digits: a fourth makes the point neither a thousands point
  // nor a decimal comma ("1.2345"). The figure is refused with the editor's message, and the field holds
  // again what it held before it was typed.
  if (ch >= U'0' && ch <= U'9' && DigitsInGroup() >= 3) {
    groupText_.clear();
    LoadFromData(0);
    SelectForReplacing();
    // During a paste the message is only recorded as the refusal, and TakePaste then puts back the
    // text, caret and flags from before it.
    ShowInvalidMessage();
    return kHandled;
  }
  if (!(ch >= U'0' && ch <= U'9')) {
    pointText_.clear();
    groupText_.clear();
  }
  const int decimals = box_ ? box_->decimals : 0;
  const auto decimalsFull = [&] {
    RefuseBecause(Pasting() ? ui::refused::PastedDecimals(decimals) : ui::refused::Decimals(decimals));
    return kRefuse;
  };
  if (ch == U'.' || ch == 0xB7) {
    if (afterPoint == 3 && !PointGroupsThousands(pointComma)) return decimalsFull();
    // The point re-enters this filter as a comma, so it meets the comma's own rules and is typed
    // by OnChar; kHandled then keeps the point itself out of the text.
    OnChar(U',', Qt::NoModifier);
    const QString t = text();
    if (t.endsWith(u',') && cursorPosition() == t.size()) pointText_ = t;
    return kHandled;
  }
  if (ch == U',' && afterPoint == 3 && !PointGroupsThousands(pointComma)) return decimalsFull();
  // With two decimals the third digit decides: "1.23" shows as "1,23", and a 4 makes it "123"
  // before the 4 is added, giving "1234". With three or more decimals "1,234" stands until a
  // further point or comma settles it.
  if (ch >= U'0' && ch <= U'9' && afterPoint == 2 && box_ && box_->decimals == 2 && !PointGroupsThousands(pointComma))
    return decimalsFull();
  if (CEditEx::FilterChar(ch, repeat, flags, fromKeyboard) == kRefuse) return kRefuse;
  switch (ch) {
    case 0xBA: case 0xA1: case U'Ç': case U'Ñ': case U'ç': case U'ñ': return kRefuse;
    default: break;
  }
  const QString t = text();
  const bool negative = t.startsWith(u'-');
  const int width = box_ ? box_->width : 0;
  const auto integerFull = [&] {
    RefuseBecause(Pasting() ? ui::refused::PastedIntegerDigits(width) : ui::refused::IntegerDigits(width));
    return kRefuse;
  };
  int n = static_cast<int>(t.size());
  if (n > 1 && negative) --n;
  if (ch >= U'0' && ch <= U'9') {
    if (decimals > 0 && hasSelectedText()) return kAccept;
    const qsizetype comma = t.indexOf(u',');
    if (decimals > 0 && comma >= 0) {
      // The caret's side of the comma chooses the limit. In "-12,5" the comma is at 3, so there
      // are 3 - 1 = 2 integer digits and 5 - 3 - 1 = 1 decimal.
      if (cursorPosition() > comma) return t.size() - comma - 1 >= decimals ? decimalsFull() : kAccept;
      return comma - (negative ? 1 : 0) >= width ? integerFull() : kAccept;
    }
    return n >= width ? integerFull() : kAccept;
  }
  if (ch == kChBackspace || ch == kChEscape) return kAccept;
  if (ch == U',') return decimals > 0 && !t.contains(u',') ? kAccept : kRefuse;
  // The minus key switches the sign wherever the caret is: "12" becomes "-12" and back again.
  // Selection and caret are read first because setText drops them, then moved by the one character
  // added or removed.
  if (ch == U'-') {
    if (!box_ || !box_->AdmitNega) {
      RefuseBecause(ui::refused::Negative());
      return kRefuse;
    }
    if (t.isEmpty()) return kAccept;
    const int selStart = selectionStart(), selLen = static_cast<int>(selectedText().size());
    const int caret = cursorPosition();
    QString nt;
    int shift;
    if (negative) {
      nt = t.mid(1);
      shift = -1;
    } else {
      nt = u'-' + t;
      shift = 1;
    }
    setText(nt);
    MarkModified();
    if (selLen > 0) setSelection(std::max(0, selStart + shift), selLen);
    else setCursorPosition(std::max(0, caret + shift));
    return kHandled;
  }
  return kRefuse;
}

// The key being handled is not in the text yet, so "1,23" gives 2 while the third digit is
// arriving.
qsizetype CDoubleEdit::DigitsAfterPoint() const {
  const QString t = text();
  if (pointText_.isEmpty() || !t.startsWith(pointText_) || hasSelectedText() || cursorPosition() != t.size()) return -1;
  for (qsizetype i = pointText_.size(); i < t.size(); ++i)
    if (!(t[i] >= u'0' && t[i] <= u'9')) return -1;
  return t.size() - pointText_.size();
}

qsizetype CDoubleEdit::DigitsInGroup() const {
  const QString t = text();
  if (groupText_.isEmpty() || !t.startsWith(groupText_) || hasSelectedText() || cursorPosition() != t.size()) return -1;
  for (qsizetype i = groupText_.size(); i < t.size(); ++i)
    if (!(t[i] >= u'0' && t[i] <= u'9')) return -1;
  return t.size() - groupText_.size();
}

// With "1,23" and a third digit coming, the comma at 1 goes, 3 + 1 = 4 integer digits are checked
// against the width, the text becomes "123" and groupText_ "1". On false the shown text stays, but
// both pending texts are already dropped.
bool CDoubleEdit::PointGroupsThousands(qsizetype comma) {
  QString t = text();
  pointText_.clear();
  groupText_.clear();
  t.remove(comma, 1);
  const bool negative = t.startsWith(u'-');
  // The digit that completes the group is still to come when it is the third.
  const qsizetype integerDigits = t.size() - (negative ? 1 : 0) + (t.size() - comma == 2 ? 1 : 0);
  if (box_ && integerDigits > box_->width) return false;
  SetTextKeep(t);
  setCursorPosition(static_cast<int>(t.size()));
  MarkModified();
  groupText_ = t.left(comma);
  return true;
}

// What typing could not put into the field: a sign it refuses, more digits or decimals than it holds.
QString CDoubleEdit::RefuseCalculatorFigure(const CalculatorFigure& figure) const {
  if (!box_) return {};
  if (figure.negative && !box_->AdmitNega) return QStringLiteral("WIN1141");
  if (figure.integerDigits > box_->width) return QStringLiteral("100R147");
  // OpenCalculator counts decimals without trailing zeros, so 12,00 counts none and fits a field
  // that has no decimals.
  if (figure.decimals > std::max(box_->decimals, 0)) return QStringLiteral("WIN1142");
  return {};
}

// Members count from 1: with 4 occurrences, member 3 gives index 2 and member 5 gives -1. A field
// with fewer than two occurrences uses index 0 whichever member is shown.
int CDoubleEdit::MemberIndex() const {
  const int occ = box_ ? box_->occurrences : 0;
  const int m = Declaration().ShownMember();
  if (occ >= 2 && m >= 1) return m <= occ ? m - 1 : -1;
  return 0;
}

// A locked field reports 1 without writing; an unbound box or a member beyond the occurrences
// reports 0.
int CDoubleEdit::StoreToData() {
  if (ControlReadOnly()) return 1;
  if (!box_ || !box_->IsBound()) return 0;
  const QString t = text();
  const double v = t.isEmpty() || t.startsWith(u' ') ? 0.0 : ParseAmountText(t);
  const int idx = MemberIndex();
  if (idx < 0) return 0;
  // Index 2 starts at byte 16. WriteField hands over a copy of just those eight bytes, hence
  // offset 0 inside the lambda, and holds the write back while a paste is running.
  WriteField(static_cast<std::size_t>(idx) * 8, 8, [v](std::uint8_t* p) { blocks::F64{0}.set(p, v); });
  box_->UpdateText();
  return 1;
}

void CDoubleEdit::LoadFromData(int mode) {
  // Reloaded text was not typed, so no earlier point may be reinterpreted in it.
  pointText_.clear();
  groupText_.clear();
  if (!box_ || !box_->IsBound()) return;
  if (ControlReadOnly() || (ownsBox_ && mode == 1)) {
    box_->FormatNumber();
    // The value as shown, with its thousands points and decimals, is longer than what is typed.
    setMaxLength(std::max(editWidth_, static_cast<int>(box_->displayText.size())));
    SetTextKeep(box_->displayText);
    return;
  }
  const int idx = MemberIndex();
  QString out;
  const double v = idx < 0 ? 0.0 : blocks::F64{0}(static_cast<std::size_t>(idx)).get(box_->Bound());
  // Zero, like a member beyond the occurrences, leaves the edit empty.
  if (v != 0.0) {
    out = QString::fromStdString(blocks::FormatFixed(v, box_->decimals)).replace(u'.', u',');
    const qsizetype comma = out.indexOf(u',');
    // Without decimals everything from the comma on goes. Otherwise trailing zeros are dropped,
    // and then a bare comma: "1234,50" becomes "1234,5" and "12,00" becomes "12".
    if (box_->decimals <= 0) {
      if (comma >= 0) out.truncate(comma);
    } else if (comma >= 0) {
      while (out.endsWith(u'0')) out.chop(1);
      if (out.endsWith(u',')) out.chop(1);
    }
  }
  SetTextKeep(out);
  setMaxLength(editWidth_);
}

void CDoubleEdit::contextMenuEvent(QContextMenuEvent* e) {
  if (IsDialogChild()) {
    e->accept();  // no context menu inside a dialog
    return;
  }
  CEditEx::contextMenuEvent(e);
}

CMoneda::CMoneda(CBoxField* box, QWidget* parent) : CDoubleEdit(box, parent) {
  if (box_) {
    box_->ParseFormatSpec();
    // The base constructor set the limit before the format was parsed, so it is computed again
    // from the box's width and decimals as they now stand.
    ComputeEditWidth();
  }
}

CMoneda::CMoneda(int integerDigits, int decimals, QWidget* parent) : CDoubleEdit(integerDigits, decimals, parent) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s%d.%d", "R", integerDigits, decimals);
  // Replaces the "F" format the base constructor wrote, and must come before the parse that reads
  // it.
  box_->StrValidac = buf;
  box_->ParseFormatSpec();
}

CDescriptionPopupDlg::CDescriptionPopupDlg(QWidget* parent) : QDialog(parent, Qt::Widget) {}

bool CDescriptionPopupDlg::Create(QWidget* parent) {
  // Qt::Widget embeds the dialog in its parent instead of opening a window of its own. Changing
  // the parent hides a widget, so the show at the end is needed.
  setParent(parent, Qt::Widget);
  setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
  const QFontMetrics fm(font());
  // The size follows the font set above: an average character width of 6 and a height of 13 give
  // 328 by 58 pixels.
  resize(219 * fm.averageCharWidth() / 4, 36 * fm.height() / 8);
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(1, 1, 1, 1);
  label_ = new QLabel(this);
  label_->setProperty("qx_id", kTextControl);
  label_->setFrameShape(QFrame::Box);
  label_->setWordWrap(true);
  lay->addWidget(label_);
  show();
  return true;
}

// Until Create has made the label, text given here is dropped and Text returns an empty string.
void CDescriptionPopupDlg::SetText(const QString& text) {
  if (label_) label_->setText(text);
}

QString CDescriptionPopupDlg::Text() const { return label_ ? label_->text() : QString(); }
