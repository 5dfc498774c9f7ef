#include "ui/refused_key.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <QStatusBar>
#include <QWidget>

#include <iterator>

#include "platform/sound.h"
#include "platform/strings.h"
#include "ui/edit_host.h"
#include "ui/session.h"

namespace ui {

namespace {
// The texts of the reasons (one per kind of field).
enum : int {
  kWidth = 94260,
  kTextCharacter = 94261,
  kDigit = 94262,
  kAmount = 94263,
  kNegative = 94264,
  kIntegerDigits = 94265,
  kDecimals = 94266,
  kWholeAmount = 94267,
  kDate = 94268,
  kMark = 94269,
  kYesNo = 94270,
  kHeld = 94271,
  kNameCharacter = 94272,
  kClipboard = 94273,
  kNotHere = 94274,
  kNoFieldForTyped = 94275,
  kNoChoiceCode = 94276,
  kPastedControl = 94277,
  kLocked = 92600,
  kClipboardInOpener = 92601,
  kMemberView = 92602,
  kInvalidLeft = 92603,
  kNotOpened = 92604,
  kNoLineBegins = 92605,
  kCalculatorKey = 92606,
  kHeadingNumber = 92607,
  kAmountAwaitsHolder = 92608,
  kAmountLocked = 92609,
  kPastedWidth = 99950,
  kPastedIntegerDigits = 99951,
  kPastedDecimals = 99952,
};
// The reasons other fields give with texts of their own: a box that opens a dialog, a look-up box
// (the wealth tax's region box naming a row its list leaves out included).
constexpr int kOtherReasons[] = {358, 94231, 94240, 94241, 94242, 94243, 99800};

QString Text(int id) { return platform::LoadString(id); }

QStatusBar* MainStatusBar() {
  auto* main = qobject_cast<QMainWindow*>(CurrentSession().mainWindow);
  // The main window's own bar, never one made here for the asking.
  return main ? main->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

// Whether `w` is `field` or lies in it, its own windows (its open list) included.
bool WithinField(const QObject* w, const QWidget* field) {
  for (; w; w = w->parent())
    if (w == field) return true;
  return false;
}

// The reason on the line now and whose it is. It goes as the keyboard comes to a widget outside
// its field, before that widget's own prompt is shown: watched before every receiver.
class SaidReason : public QObject {
 public:
  void Say(const QWidget* field, const QString& why) {
    if (IEditHost* host = FindEditHost(field)) host->ShowPrompt(why);
    else ShowOnStatusBar(why);
    field_ = field;
    text_ = why;
    if (QCoreApplication* app = QCoreApplication::instance(); app && app != watching_) {
      app->installEventFilter(this);
      watching_ = app;
    }
  }
  void End(const QWidget* field) {
    if (!field_ || field_ != field) return;
    Clear();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The keyboard comes to a widget (the window and style objects hear of focus too).
    if (event->type() == QEvent::FocusIn && watched->isWidgetType() && !text_.isEmpty() && !WithinField(watched, field_))
      Clear();
    return false;
  }

 private:
  void Clear() {
    // Only the reason itself: a prompt shown over it since is another's.
    if (QStatusBar* bar = MainStatusBar(); bar && bar->currentMessage() == text_) bar->clearMessage();
    field_ = nullptr;
    text_.clear();
  }
  QPointer<const QWidget> field_;
  QString text_;
  QPointer<QCoreApplication> watching_;
};

SaidReason& Said() {
  static SaidReason* said = new SaidReason;  // lives as long as the application's filters
  return *said;
}

}  // namespace

void ShowOnStatusBar(const QString& text) {
  if (QStatusBar* bar = MainStatusBar()) bar->showMessage(text);
}

void RefuseKey(const QWidget* field, const QString& why) {
  platform::MessageBeep();
  Said().Say(field, why);
}

void SayReason(const QWidget* field, const QString& why) { Said().Say(field, why); }

void ReasonEnds(const QWidget* field) { Said().End(field); }

namespace refused {

namespace {
// A character as the reason shows it: a blank would read as nothing between the quotes.
QString Shown(char32_t ch) { return ch == U' ' ? QStringLiteral("\u2423") : QString::fromUcs4(&ch, 1); }

QString InQuotes(const QString& typed) { return QStringLiteral("\u00AB") + typed + QStringLiteral("\u00BB"); }

// Whether `text` puts quotes of its own around its %1: the translator's quotes stand, and what
// fills them is not quoted again.
bool QuotesItsFirst(const QString& text) {
  static const QString kQuotes[][2] = {{QStringLiteral("\u00AB"), QStringLiteral("\u00BB")},
                                       {QStringLiteral("\u201C"), QStringLiteral("\u201D")},
                                       {QStringLiteral("\u2018"), QStringLiteral("\u2019")},
                                       {QStringLiteral("\""), QStringLiteral("\"")},
                                       {QStringLiteral("'"), QStringLiteral("'")}};
  for (const auto& q : kQuotes)
    if (text.contains(q[0] + QStringLiteral("%1") + q[1])) return true;
  return false;
}

// Reason `id` with what was typed in place of its %1, in quotes once, and `more` in place of %2.
QString Filled(int id, const QString& typed, const QString& more = QString()) {
  const QString text = Text(id);
  const QString shown = QuotesItsFirst(text) ? typed : InQuotes(typed);
  return more.isNull() ? text.arg(shown) : text.arg(shown, more);
}
QString Filled(int id, char32_t ch, const QString& more = QString()) { return Filled(id, Shown(ch), more); }
}  // namespace

QString Quoted(char32_t ch) { return InQuotes(Shown(ch)); }

QString WithTyped(int id, const QString& typed) { return Filled(id, typed); }

QString Width(int width) { return Text(kWidth).arg(width); }
QString TextCharacter(char32_t ch, const QString& signs) { return Filled(kTextCharacter, ch, signs); }
QString NameCharacter(char32_t ch, const QString& signs) { return Filled(kNameCharacter, ch, signs); }
QString Digit(char32_t ch) { return Filled(kDigit, ch); }
QString Amount(char32_t ch) { return Filled(kAmount, ch); }
QString WholeAmount(char32_t ch) { return Filled(kWholeAmount, ch); }
QString Negative() { return Text(kNegative); }
QString IntegerDigits(int digits) { return Text(kIntegerDigits).arg(digits); }
QString Decimals(int decimals) { return Text(kDecimals).arg(decimals); }
QString PastedWidth(int width) { return Text(kPastedWidth).arg(width); }
QString PastedIntegerDigits(int digits) { return Text(kPastedIntegerDigits).arg(digits); }
QString PastedDecimals(int decimals) { return Text(kPastedDecimals).arg(decimals); }
QString Date(char32_t ch) { return Filled(kDate, ch); }
QString Mark(char32_t ch) { return Filled(kMark, ch); }
QString YesNo(char32_t ch) { return Filled(kYesNo, ch); }
QString Held(char32_t ch) { return Filled(kHeld, ch); }
QString Clipboard() { return Text(kClipboard); }
QString NotHere() { return Text(kNotHere); }
QString NoFieldForTyped() { return Text(kNoFieldForTyped); }
QString NoChoiceCode(char32_t ch) { return Filled(kNoChoiceCode, ch); }
QString PastedControl() { return Text(kPastedControl); }
QString Locked() { return Text(kLocked); }
QString ClipboardInOpener() { return Text(kClipboardInOpener); }
QString MemberView() { return Text(kMemberView); }
QString InvalidLeft() { return Text(kInvalidLeft); }
QString NotOpened() { return Text(kNotOpened); }
QString NoLineBegins(const QString& typed) { return Filled(kNoLineBegins, typed); }
QString CalculatorKey(char32_t ch) { return Filled(kCalculatorKey, ch); }
QString HeadingNumber(char32_t ch) { return Filled(kHeadingNumber, ch); }
QString AmountAwaitsHolder() { return Text(kAmountAwaitsHolder); }
QString AmountLocked() { return Text(kAmountLocked); }

}  // namespace refused

const std::vector<int>& ReasonStrings() {
  static const std::vector<int> ids = [] {
    std::vector<int> v;
    for (int id = kWidth; id <= kPastedControl; ++id) v.push_back(id);
    for (int id = kLocked; id <= kAmountLocked; ++id) v.push_back(id);
    for (int id = kPastedWidth; id <= kPastedDecimals; ++id) v.push_back(id);
    v.insert(v.end(), std::begin(kOtherReasons), std::end(kOtherReasons));
    return v;
  }();
  return ids;
}

}  // namespace ui
