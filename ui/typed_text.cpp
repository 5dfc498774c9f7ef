/*
 * Turns typed or pasted text into values and normalized strings, keeping no state between calls.
 * Amounts and integers both drop the grouping dots before they are read. A stored date gets its
 * slashes back, goes through the same section completion as an edited one, and loses them again.
 * Text for a restricted field is checked character by character, falling back to the unaccented
 * letter.
 */
#include "ui/typed_text.h"

#include <QByteArray>
#include <QList>

#include <limits>

#include "blocks/numtext.h"

namespace ui::typed {

namespace {
bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }
}  // namespace

double ParseAmountText(const QString& text) {
  if (text.isEmpty()) return 0.0;
  QByteArray a;
  // "1.234,56" reaches the parser as "1234.56".
  for (QChar c : text) {
    if (c == u'.') continue;
    a += c == u',' ? '.' : static_cast<char>(c.toLatin1());
  }
  return blocks::ParseDecimal(a.toStdString());
}

QString CompleteDateSections(QString t, int width) {
  // Every position read below exists, whatever the caller hands in.
  const qsizetype need = width == 8 ? 10 : 5;
  if (t.size() < need) t = t.leftJustified(need, u' ');
  for (int start : {0, 3}) {
    const QChar a = t[start], b = t[start + 1];
    // " 5" becomes "05" here, and "5 " does in the next branch; two blanks or two digits stay as
    // they are.
    if (a == u' ' && IsDigit(b)) t[start] = u'0';
    else if (IsDigit(a) && b == u' ') {
      t[start + 1] = a;
      t[start] = u'0';
    }
  }
  if (width == 8) {
    QString digits;
    for (int i = 6; i < 10; ++i)
      if (IsDigit(t[i])) digits += t[i];
    // Gaps between the year's digits are closed first. "24" gives "1924" and "05" gives "2005";
    // one or three digits are only blank-padded.
    QString year = digits.leftJustified(4, u' ');
    if (digits.size() == 2) year = (digits[0] == u'0' ? QStringLiteral("20") : QStringLiteral("19")) + digits;
    t.replace(6, 4, year);
  }
  return t;
}

QString CompleteStoredDate(const QString& eight) {
  // "5 3 99" is completed as "5 /3 /99  " and returns as "05031999".
  QString t = eight.left(2) + u'/' + eight.mid(2, 2) + u'/' + eight.mid(4);
  t = CompleteDateSections(t.leftJustified(10, u' '), 8);
  return t.remove(u'/');
}

char32_t PlainLetter(char32_t ch) {
  if (ch < 0xC0) return ch;
  const QString one = QString::fromUcs4(&ch, 1);
  const QString parts = one.normalized(QString::NormalizationForm_D);
  // A letter with no decomposition, such as Ø, comes back unchanged.
  if (parts.size() < 2 || parts.at(0).unicode() >= 0x80 || !parts.at(0).isLetter()) return ch;
  for (qsizetype i = 1; i < parts.size(); ++i)
    if (parts.at(i).category() != QChar::Mark_NonSpacing) return ch;
  return parts.at(0).unicode();
}

std::optional<QString> HeldText(const QString& typed, const std::function<bool(char32_t)>& holds) {
  QString out;
  for (const char32_t c : typed.toUcs4()) {
    // The character itself is tried first, so a field that accepts È keeps it.
    const char32_t kept = holds(c) ? c : PlainLetter(c);
    if (!holds(kept)) return std::nullopt;
    out += QString::fromUcs4(&kept, 1);
  }
  return out;
}

QString OneLine(const QString& pasted) {
  QString out;
  out.reserve(pasted.size());
  for (qsizetype i = 0; i < pasted.size(); ++i) {
    const QChar c = pasted[i];
    if (c == u'\r' && i + 1 < pasted.size() && pasted[i + 1] == u'\n') continue;  // one break, one blank
    out += c == u'\r' || c == u'\n' || c == u'\t' ? QChar(u' ') : c;
  }
  return out;
}

std::int32_t ParseIntegerText(const QString& text) {
  QString t = text;
  t.remove(u'.');
  if (t.isEmpty() || t.startsWith(u' ')) return 0;
  // atoi's reading (blanks, a sign, digits), without its overflow.
  const QByteArray a = t.toLatin1();
  qsizetype i = 0;
  while (i < a.size() && (a[i] == ' ' || a[i] == '\t' || a[i] == '\n' || a[i] == '\r' || a[i] == '\f' || a[i] == '\v')) ++i;
  bool negative = false;
  if (i < a.size() && (a[i] == '+' || a[i] == '-')) negative = a[i++] == '-';
  long long v = 0;
  for (; i < a.size() && a[i] >= '0' && a[i] <= '9'; ++i) {
    v = v * 10 + (a[i] - '0');
    // Tested after each digit, so the 64-bit value cannot overflow however long the text;
    // "-9999999999" stops at -2147483648.
    if (v > std::numeric_limits<std::int32_t>::max()) {
      v = std::numeric_limits<std::int32_t>::max() + (negative ? 1LL : 0LL);
      break;
    }
  }
  return static_cast<std::int32_t>(negative ? -v : v);
}

}  // namespace ui::typed
