/*
 * Filters the keys of the name, numeric and yes/no editors, and moves the yes/no answer between
 * its one byte and the word shown. Name and numeric editors share one path: the base filter may
 * refuse first, then the virtual OwnFilter decides by character set. The yes/no editor handles
 * characters itself and writes the byte as soon as an answer's first letter or a blank arrives.
 * Its spelled_ counter carries over from key to key and restarts on focus or reload.
 */
#include "ui/text_edits.h"

#include <QVariant>

#include <algorithm>

#include "platform/strings.h"
#include "ui/refused_key.h"

bool CAlfaEdit::NameChar(char32_t ch) {
  if ((ch >= U'A' && ch <= U'Z') || (ch >= U'a' && ch <= U'z')) return true;
  switch (ch) {
    case U' ': case U'\'': case U',': case U'-': case U'.':
    case U'Ç': case U'Ñ': case U'ç': case U'ñ':
    case kChBackspace: case kChEscape:
      return true;
    default:
      return false;
  }
}

bool CANumEdit::NumericChar(char32_t ch) {
  return (ch >= 48 && ch <= 59) || ch == kChBackspace || ch == kChEscape;
}

int CAlfaEdit::FilterChar(char32_t ch, int repeat, int flags, bool fromKeyboard) {
  if (CEditEx::FilterChar(ch, repeat, flags, fromKeyboard) == kRefuse) return kRefuse;
  return OwnFilter(ch) ? kAccept : kRefuse;
}

QString CAlfaEdit::WhyRefused(char32_t ch) const { return ui::refused::NameCharacter(ch, QStringLiteral("' , - .")); }

QString CANumEdit::WhyRefused(char32_t ch) const { return ui::refused::Digit(ch); }

namespace {
constexpr int kYesWord = 99780, kNoWord = 99781;

// A letter as it is compared with an answer's: in capitals, without its accent.
QChar Plain(QChar c) {
  const QString folded = FoldAccentedLetters(QString(c)).toUpper();
  return folded.isEmpty() ? c : folded.front();
}
}  // namespace

QString CYesNoEdit::AnswerWord(unsigned char value) { return platform::LoadString(value == kYes ? kYesWord : kNoWord); }

// Holds one byte, which may be the last of its block: the box reads and writes only that byte.
CYesNoEdit::CYesNoEdit(QWidget* parent) : CEditEx(2, parent) {
  box_->width = 1;
  box_->StrValidac = "S1";
}

int CYesNoEdit::Bind(const doc::FieldRef& f) {
  CEditEx::Bind(f);
  return 1;
}

void CYesNoEdit::Show(const QString& shown) {
  // Room for the longer answer of the language.
  setMaxLength(static_cast<int>(std::max<qsizetype>({2, AnswerWord(kYes).size(), AnswerWord(kNo).size()})));
  SetTextKeep(shown);
}

void CYesNoEdit::Set(const QString& shown, unsigned char value) {
  Show(shown);
  // Written before Notify, so a host that reads the byte on being told finds the new value.
  if (box_ && box_->IsBound() && !ControlReadOnly()) WriteField(0, 1, [value](std::uint8_t* p) { *p = value; });
  MarkModified();
  Notify(ui::kNotifyValueStored);
}

int CYesNoEdit::FilterChar(char32_t ch, int, int, bool) {
  if (ch > 0xFFFF) return kRefuse;
  const QChar typed = Plain(QChar(static_cast<char16_t>(ch)));
  const QString shown = text();
  // Tested before the first letters below, or the last N of "NON" would store and notify again. N
  // stores and sets spelled_ to 1, O makes it 2, N makes it 3; a further N is past the end and
  // answers afresh.
  if (spelled_ > 0 && spelled_ < shown.size() && typed == Plain(shown[spelled_])) {
    ++spelled_;
    return kHandled;
  }
  spelled_ = 0;
  for (const unsigned char value : {kYes, kNo}) {
    const QString word = AnswerWord(value);
    if (!word.isEmpty() && typed == Plain(word[0])) {
      Set(word, value);
      // Follows Set, since a host that reloads the edit when notified would zero the count through
      // LoadFromData.
      spelled_ = 1;
      return kHandled;
    }
  }
  if (ch != U' ') return kRefuse;
  Set(QStringLiteral(" "), kUnanswered);
  return kHandled;
}

QString CYesNoEdit::WhyRefused(char32_t ch) const { return ui::refused::YesNo(ch); }

int CYesNoEdit::FilterKeyDown(int key, int repeat, int flags) {
  if (key == Qt::Key_Delete) return kRefuse;
  return CEditEx::FilterKeyDown(key, repeat, flags);
}

QVariant CYesNoEdit::TypingState() const { return QVariant::fromValue(static_cast<qlonglong>(spelled_)); }
void CYesNoEdit::SetTypingState(const QVariant& state) { spelled_ = static_cast<qsizetype>(state.toLongLong()); }

void CYesNoEdit::focusInEvent(QFocusEvent* e) {
  spelled_ = 0;
  CEditEx::focusInEvent(e);
}

int CYesNoEdit::StoreToData() {
  if (ControlReadOnly()) return 1;
  if (!box_ || !box_->IsBound()) return 0;
  const QString t = text();
  // Matches the whole word shown; other text, blank or empty, becomes kUnanswered.
  const std::uint8_t answer = t == AnswerWord(kYes) ? kYes : t == AnswerWord(kNo) ? kNo : kUnanswered;
  WriteField(0, 1, [answer](std::uint8_t* p) { *p = answer; });
  return 1;
}

void CYesNoEdit::LoadFromData(int) {
  if (!box_ || !box_->IsBound()) return;
  const unsigned char v = blocks::U8{0}.get(box_->Bound());
  spelled_ = 0;
  // A byte outside the three known values shows empty text, not the blank of kUnanswered.
  Show(v == kNo ? AnswerWord(kNo) : v == kYes ? AnswerWord(kYes) : v == kUnanswered ? QStringLiteral(" ") : QString());
}
