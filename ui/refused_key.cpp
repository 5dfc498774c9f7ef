#include "ui/refused_key.h"

#include <QMainWindow>
#include <QStatusBar>
#include <QWidget>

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
};

QString Text(int id) { return platform::LoadString(id); }
}  // namespace

void ShowOnStatusBar(const QString& text) {
  auto* main = qobject_cast<QMainWindow*>(CurrentSession().mainWindow);
  if (!main) return;
  // The main window's own bar, never one made here for the asking.
  if (auto* bar = main->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly)) bar->showMessage(text);
}

void RefuseKey(const QWidget* field, const QString& why) {
  platform::MessageBeep();
  if (IEditHost* host = FindEditHost(field)) host->ShowPrompt(why);
  else ShowOnStatusBar(why);
}

namespace refused {

QString Quoted(char32_t ch) {
  // A blank would read as nothing between the quotes.
  const QString shown = ch == U' ' ? QStringLiteral("\u2423") : QString::fromUcs4(&ch, 1);
  return QStringLiteral("\u00AB") + shown + QStringLiteral("\u00BB");
}

QString Width(int width) { return Text(kWidth).arg(width); }
QString TextCharacter(char32_t ch, const QString& signs) { return Text(kTextCharacter).arg(Quoted(ch), signs); }
QString NameCharacter(char32_t ch, const QString& signs) { return Text(kNameCharacter).arg(Quoted(ch), signs); }
QString Digit(char32_t ch) { return Text(kDigit).arg(Quoted(ch)); }
QString Amount(char32_t ch) { return Text(kAmount).arg(Quoted(ch)); }
QString WholeAmount(char32_t ch) { return Text(kWholeAmount).arg(Quoted(ch)); }
QString Negative() { return Text(kNegative); }
QString IntegerDigits(int digits) { return Text(kIntegerDigits).arg(digits); }
QString Decimals(int decimals) { return Text(kDecimals).arg(decimals); }
QString Date(char32_t ch) { return Text(kDate).arg(Quoted(ch)); }
QString Mark(char32_t ch) { return Text(kMark).arg(Quoted(ch)); }
QString YesNo(char32_t ch) { return Text(kYesNo).arg(Quoted(ch)); }
QString Held(char32_t ch) { return Text(kHeld).arg(Quoted(ch)); }
QString Clipboard() { return Text(kClipboard); }
QString NotHere() { return Text(kNotHere); }
QString NoFieldForTyped() { return Text(kNoFieldForTyped); }
QString NoChoiceCode(char32_t ch) { return Text(kNoChoiceCode).arg(Quoted(ch)); }

}  // namespace refused

}  // namespace ui
