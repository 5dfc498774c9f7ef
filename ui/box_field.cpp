#include "ui/box_field.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "blocks/form100.h"
#include "blocks/form714.h"
#include "blocks/numtext.h"
#include <QFontMetrics>
#include <QPainter>

#include "data/doc/overflow_warning.h"
#include "platform/cp1252.h"
#include "platform/icons.h"
#include "platform/strings.h"
#include "ui/box_definition.h"
#include "ui/declaration_of.h"
#include "ui/lookup_catalogue.h"
#include "ui/signing_month.h"
#include "ui/drawing_target.h"
#include "ui/messages.h"
#include "ui/session.h"

namespace {
// The printing language letter while a page is printed; 0 while the screen is painted.
char printingLetter = 0;
}  // namespace

namespace ui {

bool ShowsSigningMonth(const CBoxField& box) {
  if (!box.field.target) return false;
  const std::size_t size = box.field.target->Bytes().size(), at = box.field.offset;
  return (size == f100::kBlockSize && at == f100::Family.offset + f100::family::SigningMonth.off) ||
         (size == f714::kBlockSize && at == f714::Personal.offset + f714::personal::SigningDate.off + 2);
}

PrintingLanguageScope::PrintingLanguageScope(char letter) : previous_(printingLetter) { printingLetter = letter; }
PrintingLanguageScope::~PrintingLanguageScope() { printingLetter = previous_; }

QString GroupThousands(const QString& plainFixed) {
  QString s = plainFixed;
  QString out;
  if (s.startsWith(u'-')) {
    out += u'-';
    s.remove(0, 1);
  }
  const qsizetype dot = s.indexOf(u'.');
  const QString intPart = dot < 0 ? s : s.left(dot);
  for (qsizetype i = 0; i < intPart.size(); ++i) {
    if (i > 0 && (intPart.size() - i) % 3 == 0) out += u'.';
    out += intPart[i];
  }
  if (dot >= 0) out += u',' + s.mid(dot + 1);
  return out;
}

}  // namespace ui

namespace {

bool IsTextType(char t) {
  switch (t) {
    case '>': case 'A': case 'E': case 'G': case 'L': case 'P': case 'Q': case 'S': case 'Z': return true;
    default: return false;
  }
}

double Pow10(int n) {
  double p = 1.0;
  for (int i = 0; i < n; ++i) p *= 10.0;
  return p;
}

// Holder words of type 'T' by language letter and code 1..5.
int HolderWordId(char lang, int code) {
  static const int ids[4][5] = {{94, 77, 86, 100, 111}, {95, 80, 88, 101, 113},
                                {97, 83, 90, 103, 114}, {99, 84, 93, 106, 117}};
  const char* langs = "ecgv";
  for (int l = 0; l < 4; ++l)
    if (langs[l] == lang) return ids[l][code - 1];
  return 0;
}

void ShowOverflowOnce() {
  if (!doc::overflow_warning::TakeArmed()) return;
  ui::ShowMessage(nullptr, QStringLiteral("WIN022"), platform::kIconExclamation, QString());
}

}  // namespace

bool CBoxField::Store(std::size_t at, std::span<const std::uint8_t> bytes) const { return field.Store(bytes, at); }

bool CBoxField::Derive(std::size_t at, std::span<const std::uint8_t> bytes) const { return field.Derive(bytes, at); }

void CBoxField::HandOver(const ui::Handing& what) {
  handed_ = what;
  // The option word says only that something is handed (the hand-over itself, or the page's
  // record of it): nobody reads or writes through it.
  option = std::visit(
      [this](const auto& w) -> void* {
        using W = std::decay_t<decltype(w)>;
        if constexpr (std::is_same_v<W, std::monostate>) return nullptr;
        else if constexpr (std::is_pointer_v<W>) return w;
        else if constexpr (std::is_same_v<W, ui::RecordBytes>) return w.record ? &handed_ : nullptr;
        else return w.declaration ? &handed_ : nullptr;
      },
      what);
  handedFor_ = option;
}

doc::DeclarationRef CBoxField::Declaration() const {
  if (declaration || !owner) return declaration;
  return ui::DeclarationOf(owner);
}

int CBoxField::NumberSlot() const {
  const int h = Declaration().ShownMember();
  if (occurrences > 1 && h != 0) return h - 1 < occurrences ? h - 1 : -1;
  return 0;
}

std::size_t CBoxField::TextOffset() const {
  const int h = Declaration().ShownMember();
  if (occurrences >= 2 && occurrences >= h && h > 0)
    return static_cast<std::size_t>(h - 1) * static_cast<std::size_t>(width);
  return 0;
}

double CBoxField::MemberDouble() const {
  const int slot = NumberSlot();
  const std::uint8_t* bound = Bound();
  if (!bound || slot < 0) return 0.0;
  return blocks::F64{0}(static_cast<std::size_t>(slot)).get(bound);
}

std::int32_t CBoxField::MemberInt() const {
  const int slot = NumberSlot();
  const std::uint8_t* bound = Bound();
  if (!bound || slot < 0) return 0;
  return blocks::I32{0}(static_cast<std::size_t>(slot)).get(bound);
}

void CBoxField::ParseFormatSpec() {
  if (specParsed) return;
  specParsed = 1;
  StrValidac = ui::NormalizedAmountSpec(StrValidac);
  shownDecimals = 2;
}

void CBoxField::ApplyFormatSpec() {
  if (TypeLetter() == 'R') ParseFormatSpec();
  if (StrValidac.empty() || StrValidac[0] == '-') return;
  const ui::BoxFormat f = ui::ReadFormatSpec(StrValidac);
  width = f.width;
  occurrences = f.occurrences;
  decimals = f.decimals;
}

void CBoxField::FormatText() {
  const std::size_t off = TextOffset();
  const blocks::Text t{off, static_cast<std::size_t>(std::max(width, 0))};
  const std::uint8_t* bound = Bound();
  std::string run(bound ? t.str(bound) : std::string_view());
  // A one-character box may hold a code byte (a holder's number, a key) rather than a letter: it
  // is shown as its number. Any other control byte shows as a blank, never as a glyph (the line
  // breaks of a text of several lines stay). Only the text shown changes: the bytes stay as stored
  // and filed.
  const auto control = [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\r'; };
  if (width == 1 && run.size() == 1 && control(run[0])) {
    displayText = QString::number(static_cast<unsigned char>(run[0]));
    return;
  }
  for (char& c : run)
    if (control(c)) c = ' ';
  if (run.size() >= 2) {
    const auto n = run.find_last_not_of(' ');
    run = n == std::string::npos ? std::string() : run.substr(0, n + 1);
  }
  displayText = QString::fromStdString(platform::Cp1252ToUtf8(run));
  // The signing month, on every box and print of either form, in the words of the screen's or the
  // print's language, whichever language it was typed in.
  if (ui::ShowsSigningMonth(*this)) {
    if (auto month = ui::SigningMonthIn(ui::LookupConnection(), run, printingLetter ? printingLetter : platform::Language()))
      displayText = QString::fromStdString(*month);
    return;
  }
  // A look-up keeps its row as the tax office reads it: shown in the user's words, printed as kept.
  if (!FicheroTab.empty() && Base.empty() && TypeLetter() != 'G') {
    const char letter = printingLetter ? ui::kKeptLanguage : platform::Language();
    if (auto shown = ui::LookupTextIn(ui::LookupConnection(), FicheroTab, displayText.toStdString(),
                                      static_cast<std::size_t>(std::max(width, 0)), letter))
      displayText = QString::fromStdString(*shown);
  }
}

void CBoxField::FormatNumber() {
  displayText.clear();
  const int slot = NumberSlot();
  double v = 0.0;
  const std::uint8_t* bound = Bound();
  // The value is kept as shown: rounded to the box's decimals, an overflow as the limit. Both are
  // derived by showing it, so merely showing a page never makes its declaration modified.
  auto derive = [&](double value) {
    const std::size_t at = static_cast<std::size_t>(slot) * 8;
    std::uint8_t bytes[8];
    blocks::F64{0}.set(bytes, value);
    if (std::memcmp(bytes, bound + at, sizeof bytes) != 0) Derive(at, bytes);
  };
  if (slot >= 0 && bound) {
    v = ui::RoundToDecimals(blocks::F64{0}(static_cast<std::size_t>(slot)).get(bound), decimals);
    derive(v);
  }
  if (v == 0.0 && !Pintacero) return;
  const double limit = Pow10(width);
  if (std::fabs(v) + 0.01 > limit) {
    errorFlag = 1;
    if (slot >= 0 && bound) derive(limit);
    ShowOverflowOnce();
    displayText = QStringLiteral("ERROR");
    return;
  }
  QString text = ui::GroupThousands(QString::fromStdString(blocks::FormatFixed(v, decimals)));
  if (decimals == 0) {
    const qsizetype comma = text.indexOf(u',');
    if (comma >= 0) text.truncate(comma);
  }
  if (shownDecimals >= 2) {
    qsizetype comma = text.indexOf(u',');
    if (comma < 0) {
      text += u',';
      comma = text.size() - 1;
    }
    QString frac = text.mid(comma + 1);
    if (frac.size() > shownDecimals) frac.truncate(shownDecimals);
    while (frac.size() < shownDecimals) frac += u'0';
    text = text.left(comma + 1) + frac;
  } else if (text.contains(u',')) {
    while (text.endsWith(u'0')) text.chop(1);
    if (text.endsWith(u',')) text.chop(1);
  }
  displayText = text;
}

void CBoxField::FormatIntegerWith(const char* fmt) {
  displayText.clear();
  const std::int32_t v = MemberInt();
  if (v == 0) return;
  if (std::fabs(static_cast<double>(v)) >= Pow10(width) || (v < 0 && !AdmitNega)) {
    errorFlag = 1;
    ShowOverflowOnce();
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, fmt, static_cast<long>(v));
  displayText = ui::GroupThousands(QString::fromLatin1(buf));
}

void CBoxField::FormatInteger() { FormatIntegerWith("%ld"); }
void CBoxField::FormatLong() { FormatIntegerWith("%ld"); }

void CBoxField::UpdateText() {
  errorFlag = 0;
  const std::uint8_t* bound = Bound();
  if (!bound) {
    displayText.clear();
    return;
  }
  const char t = TypeLetter();
  if (IsTextType(t)) {
    FormatText();
    return;
  }
  switch (t) {
    case 'B': {
      const int slot = NumberSlot();
      displayText = slot >= 0 && blocks::U8{static_cast<std::size_t>(slot)}.get(bound) != 0
                        ? QStringLiteral("X") : QStringLiteral(" ");
      break;
    }
    case 'C': FormatInteger(); break;
    case 'I': FormatLong(); break;
    case 'D': {
      const std::size_t off = TextOffset();
      const auto w = static_cast<std::size_t>(std::max(width, 0));
      // An absent date's zero bytes are shown, and kept, as blanks.
      std::string date(blocks::Text{off, w}.raw(bound));
      if (date.find('\0') != std::string::npos) {
        std::replace(date.begin(), date.end(), '\0', ' ');
        Derive(off, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(date.data()), date.size()));
      }
      QString out;
      for (std::size_t i = 0; i < w; ++i) {
        if (i == 2 || i == 4) out += u'/';
        out += QChar(static_cast<char16_t>(static_cast<unsigned char>(date[i])));
      }
      displayText = out;
      break;
    }
    case 'F': case 'M': FormatNumber(); break;
    case 'R': ParseFormatSpec(); FormatNumber(); break;
    case 'T': {
      const int code = blocks::U8{0}.get(bound);
      if (code == 0) displayText.clear();
      else if (code <= 5) {
        const char letter = printingLetter ? printingLetter : platform::Language();
        if (const int id = HolderWordId(letter, code)) displayText = platform::Strings(letter).Get(id);
      }
      if (code <= 5) secondText = QString::number(code);
      break;
    }
    default: break;
  }
}

bool CBoxField::HasValue() const {
  const std::uint8_t* bound = Bound();
  if (!bound) return false;
  switch (TypeLetter()) {
    case '>': case 'G': case 'L': case 'P': case 'S': {
      const blocks::Text t{TextOffset(), static_cast<std::size_t>(std::max(width, 0))};
      return !t.trimmed(bound).empty();
    }
    case 'B': { const int s = NumberSlot(); return s >= 0 && blocks::U8{static_cast<std::size_t>(s)}.get(bound) != 0; }
    case 'C': case 'I': return NumberSlot() >= 0 && MemberInt() != 0;
    case 'D': {
      const blocks::Text t{TextOffset(), static_cast<std::size_t>(std::max(width, 0))};
      const auto s = t.str(bound);
      return !s.empty() && s[0] != ' ';
    }
    case 'F': case 'M': case 'R': return NumberSlot() >= 0 && MemberDouble() != 0.0;
    case 'T': return blocks::U8{0}.get(bound) != 0;
    default: return true;
  }
}

namespace {

// Text placement of a box by its type letter.
int TextFlags(char t, int decimals) {
  switch (t) {
    case '>':
      return Qt::AlignRight | Qt::AlignVCenter | (decimals == 1 ? Qt::TextWrapAnywhere : 0);
    case 'C': case 'F': case 'I': case 'M': case 'R':
      return Qt::AlignRight | Qt::AlignVCenter;
    case 'E': case 'G': case 'L': case 'P': case 'S': case 'T':
      return Qt::AlignLeft | Qt::AlignVCenter | (decimals == 1 ? Qt::TextWrapAnywhere : 0);
    default:
      return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

}  // namespace

void CBoxField::Draw(QPainter& painter, int x, int y, int mode, bool accessible) const {
  const QRect r = Area().translated(-x, -y);
  if (mode == 0) {
    if (PintarEn == 2) return;
    QColor background = accessible ? painter.background().color()
                                   : (SoloLectur ? QColor(255, 255, 192) : QColor(Qt::white));
    // Inside the frame: the frame's right and bottom lines stay.
    painter.fillRect(QRect(r.left() + 1, r.top() + 1, r.width() - 2, r.height() - 2), background);
  } else {
    if (PintarEn == 1) return;
    if (TypeLetter() == 'D' && displayText == QStringLiteral("  /  /    ")) return;
  }
  // A mark stands in the middle of its box: a box barely wider than the mark leaves no room for
  // the inset of the texts, which would push it onto the box's right line.
  const bool mark = TypeLetter() == 'B';
  QRect textRect = mark ? r.adjusted(1, 1, -1, -1) : QRect(r.left() + 4, r.top() + 2, r.width() - 8, r.height() - 4);
  painter.save();
  painter.setPen(Qt::black);
  // A word wider than its box (a holder's in a narrow column) is drawn smaller, whole: past the
  // box's edge the next box's face would cover its end. A single mark keeps its size, a text that
  // wraps its lines its own.
  const int flags = mark ? int(Qt::AlignCenter) : TextFlags(TypeLetter(), decimals);
  QString shown = displayText;
  while (shown.endsWith(u' ')) shown.chop(1);
  const auto width = [&](const QFont& f) { return QFontMetrics(f, painter.device()).horizontalAdvance(shown); };
  const bool oneLine = !(flags & Qt::TextWrapAnywhere) && !shown.contains(u'\n');
  if (!mark && oneLine && shown.trimmed().size() > 1 && width(painter.font()) > textRect.width()) {
    textRect.adjust(-2, 0, 2, 0);
    QFont font = painter.font();
    for (int step = 0; step < 16 && width(font) > textRect.width(); ++step) {
      if (font.pixelSize() > 6) font.setPixelSize(font.pixelSize() - 1);
      else if (font.pixelSize() < 0 && font.pointSizeF() > 4.0) font.setPointSizeF(font.pointSizeF() * 0.94);
      else break;
    }
    painter.setFont(font);
  }
  painter.drawText(textRect, flags | Qt::TextDontClip, displayText);
  painter.restore();
}

void CBoxField::DrawFrame(int state, QPainter& painter, int x, int y) const {
  if (PintarEn == 2) return;
  const QRect outer = Area().translated(-x, -y).adjusted(0, 0, -1, -1);
  const QRect inner = outer.adjusted(1, 1, -1, -1);
  painter.save();
  painter.setBrush(Qt::NoBrush);
  if (state == 0 && !SoloLectur) {
    // Removes a previous highlight: the inner ring is repainted in the box's background.
    painter.setPen(QColor(Qt::white));
    painter.drawRect(inner);
  }
  painter.setPen(Qt::black);
  if (state == 2 && !SoloLectur) painter.drawRect(inner);
  painter.drawRect(outer);
  painter.restore();
}
