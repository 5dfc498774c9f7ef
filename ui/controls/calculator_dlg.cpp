/*
 * Runs the calculator as a face of buttons and a read-only display, with both mouse and keyboard
 * ending in the same place. A key typed in the display is emitted as a button id, PressButton
 * clicks that button, and OnButton picks the handler and then AfterKey hands the focus back to the
 * display. The handlers share the display text, the kind of the last input, the operand count, the
 * accumulator and the pending operator. The memory is read from the profile when the dialog is
 * first shown and written back when it closes or is destroyed.
 */
#include "ui/controls/calculator_dlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <charconv>
#include <cmath>
#include <utility>

#include "blocks/numtext.h"
#include "ui/controls/circle_button.h"
#include "ui/controls/profile_store.h"
#include "ui/refused_key.h"
#include "ui/template_dlg.h"
#include "platform/strings.h"

namespace {
constexpr int kStrCalculatorCaption = 99751, kStrPesetasShort = 99752;

// Numbers are printed and read as the C library does in its "C" locale, whatever the user's
// locale: the display swaps the point for a comma itself.
QString Print(double v, std::chars_format fmt, int precision) {
  return QString::fromStdString(fmt == std::chars_format::fixed ? blocks::FormatFixed(v, precision)
                                                                 : blocks::FormatGeneral(v, precision));
}

QString WithComma(QString s) { return s.replace(QLatin1Char('.'), QLatin1Char(',')); }

// The leading number of the text, 0 when there is none (a text read as atof would).
double Parse(const QString& text) {
  return blocks::ParseDecimal(text.trimmed().toLatin1().toStdString());
}

double ParseCommaNumber(QString text) { return Parse(text.replace(QLatin1Char(','), QLatin1Char('.'))); }

// Fifteen significant digits hide the noise of binary fractions: 0.1 + 0.2 shows as 0,3 and not
// with a stray last digit.
QString G15(double v) { return WithComma(Print(v, std::chars_format::general, 15)); }

int DecimalsShown(const QString& text) {
  const qsizetype comma = text.indexOf(QLatin1Char(','));
  // "12,345" has 6 characters with the comma at 2, so 6 - 2 - 1 = 3 decimals; "0," has none.
  return comma < 0 ? 0 : static_cast<int>(text.size() - comma - 1);
}

enum class Kind { Round, Key };
struct FaceKey {
  int id;
  Kind kind;
  const char* caption;
  int x, y, w, h;
};

using D = CCalculadoraDlg;
// The keys that carry words, and the string of each word in the interface language.
constexpr std::pair<int, int> kWordKeys[] = {
    {D::IDC_PESETAS, 99753}, {D::IDC_EUROS, 99756}, {D::IDC_COPY_RESULT, 99757}, {D::IDC_EXIT, 98176}};

// The face, in pixels; a key without a caption carries a word. Digit and comma keys are round
// (squared to the smaller side).
constexpr FaceKey kFace[] = {
    {D::IDC_PESETAS, Kind::Key, nullptr, 10, 42, 70, 24},
    {D::IDC_EUROS, Kind::Key, nullptr, 120, 42, 64, 24},
    {D::IDC_C, Kind::Key, "C", 10, 72, 40, 22},
    {D::IDC_CE, Kind::Key, "CE", 54, 72, 40, 22},
    {D::IDC_MR, Kind::Key, "MR", 98, 72, 40, 22},
    {D::IDC_MC, Kind::Key, "MC", 142, 72, 42, 22},
    {D::IDC_MPLUS, Kind::Key, "M+", 10, 98, 40, 22},
    {D::IDC_MMINUS, Kind::Key, "M-", 54, 98, 40, 22},
    {D::IDC_PERCENT, Kind::Key, "%", 98, 98, 40, 22},
    {D::IDC_7, Kind::Round, "7", 14, 126, 34, 34},
    {D::IDC_8, Kind::Round, "8", 58, 126, 34, 34},
    {D::IDC_9, Kind::Round, "9", 102, 126, 34, 34},
    {D::IDC_DIVIDE, Kind::Key, "/", 142, 132, 42, 22},
    {D::IDC_4, Kind::Round, "4", 14, 164, 34, 34},
    {D::IDC_5, Kind::Round, "5", 58, 164, 34, 34},
    {D::IDC_6, Kind::Round, "6", 102, 164, 34, 34},
    {D::IDC_TIMES, Kind::Key, "X", 142, 170, 42, 22},
    {D::IDC_1, Kind::Round, "1", 14, 202, 34, 34},
    {D::IDC_2, Kind::Round, "2", 58, 202, 34, 34},
    {D::IDC_3, Kind::Round, "3", 102, 202, 34, 34},
    {D::IDC_MINUS, Kind::Key, "-", 142, 208, 42, 22},
    {D::IDC_0, Kind::Round, "0", 14, 240, 34, 34},
    {D::IDC_COMMA, Kind::Round, ",", 58, 240, 34, 34},
    {D::IDC_EQUALS, Kind::Key, "=", 98, 246, 40, 22},
    {D::IDC_PLUS, Kind::Key, "+", 142, 246, 42, 22},
    {D::IDC_COPY_RESULT, Kind::Key, nullptr, 10, 282, 118, 26},
    {D::IDC_EXIT, Kind::Key, nullptr, 132, 282, 52, 26},
};

constexpr int kDigitIds[10] = {D::IDC_0, D::IDC_1, D::IDC_2, D::IDC_3, D::IDC_4,
                               D::IDC_5, D::IDC_6, D::IDC_7, D::IDC_8, D::IDC_9};

// The key a typed character stands for, 0 for none. Shared by the dialog and the display.
int KeyOfCharacter(QChar c) {
  // isDigit also accepts the digits of other scripts; the bound keeps this to ASCII 0 to 9.
  if (c.isDigit() && c.unicode() < 128) return kDigitIds[c.digitValue()];
  switch (c.unicode()) {
    case '+': return D::IDC_PLUS;
    case '-': return D::IDC_MINUS;
    case '*': return D::IDC_TIMES;
    case '/': return D::IDC_DIVIDE;
    case '=': return D::IDC_EQUALS;
    case '%': return D::IDC_PERCENT;
    case ',': return D::IDC_COMMA;
    default: return 0;
  }
}

// The picture shown beside the display while it holds euros.
class EuroPicture : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(std::max(8, height() - 4));
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0, 51, 153));
    p.drawText(rect(), Qt::AlignCenter, QString(QChar(0x20AC)));
  }
};

}  // namespace

// ---------------------------------------------------------------------------------------------

CCalculatorButton::CCalculatorButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
  // A QPushButton inside a dialog is auto-default, which would let Enter press it instead of
  // meaning "=".
  setAutoDefault(false);
}

bool CCalculatorButton::event(QEvent* e) {
  // Keys are caught in event() because QWidget::event uses Tab to move the focus before
  // keyPressEvent sees it. The target gets a copy of the event and the button reports the original
  // as handled, so Space does not click it. With neither a target nor a parent the button behaves
  // as usual.
  if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) {
    QWidget* target = target_ ? target_ : parentWidget();
    if (target) {
      auto* k = static_cast<QKeyEvent*>(e);
      QKeyEvent copy(k->type(), k->key(), k->modifiers(), k->nativeScanCode(), k->nativeVirtualKey(),
                     k->nativeModifiers(), k->text(), k->isAutoRepeat(), static_cast<quint16>(k->count()));
      QCoreApplication::sendEvent(target, &copy);
      return true;
    }
  }
  return QPushButton::event(e);
}

CCalculatorDisplayEdit::CCalculatorDisplayEdit(QWidget* parent) : QLineEdit(parent) {
  // No caret: the display is typed into through the keys only.
  setReadOnly(true);
  setAlignment(Qt::AlignRight);
}

void CCalculatorDisplayEdit::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Backspace: emit keyButton(D::IDC_C); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: emit keyButton(D::IDC_EQUALS); return;
    case Qt::Key_Delete: return;  // on release
    case Qt::Key_Escape: e->ignore(); return;  // the dialog's: it ends the calculator
    default: break;
  }
  const QString text = e->text();
  // Keys without one printable character, Ctrl combinations among them, keep the line edit's own
  // handling, so copying from the display works.
  if (text.size() != 1 || !text[0].isPrint()) {
    QLineEdit::keyPressEvent(e);
    return;
  }
  const QChar c = text[0];
  int id = KeyOfCharacter(c);
  // The point and the middle dot count as a comma here; KeyOfCharacter does not know them.
  if (c == QLatin1Char('.') || c == QChar(0x00B7)) id = D::IDC_COMMA;
  if (id) {
    emit keyButton(id);
  } else {
    ui::RefuseKey(this, ui::refused::CalculatorKey(c.unicode()));
  }
}

void CCalculatorDisplayEdit::keyReleaseEvent(QKeyEvent* e) {
  // Clearing the entry waits for the real release, so holding Delete down clears once and not at
  // each repeat.
  if (e->key() == Qt::Key_Delete && !e->isAutoRepeat()) {
    emit keyButton(D::IDC_CE);
    return;
  }
  QLineEdit::keyReleaseEvent(e);
}

// ---------------------------------------------------------------------------------------------

CCalculadoraDlg::CCalculadoraDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(platform::LoadString(kStrCalculatorCaption));
  BuildFace();
}

CCalculadoraDlg::~CCalculadoraDlg() { SaveMemory(); }

void CCalculadoraDlg::BuildFace() {
  setFixedSize(194, 318);
  display_ = new CCalculatorDisplayEdit(this);
  display_->setObjectName(QString::number(IDC_DISPLAY));
  display_->setGeometry(10, 10, 174, 26);
  display_->setText(text_);
  connect(display_, &CCalculatorDisplayEdit::keyButton, this, &CCalculadoraDlg::PressButton);

  ptasLabel_ = new QLabel(platform::LoadString(kStrPesetasShort), this);
  ptasLabel_->setObjectName(QString::number(IDC_PTAS_LABEL));
  ptasLabel_->setGeometry(84, 42, 34, 24);
  ptasLabel_->setAlignment(Qt::AlignCenter);
  // Shares its rectangle with the label above; OnEuros and OnPesetas show one and hide the other.
  euroPicture_ = new EuroPicture(this);
  euroPicture_->setObjectName(QString::number(IDC_EURO_PICTURE));
  euroPicture_->setGeometry(84, 42, 34, 24);
  euroPicture_->hide();

  for (const FaceKey& k : kFace) {
    // A null caption gives an empty string, which the loop below fills from the word table.
    QString caption = QString::fromUtf8(k.caption);
    for (const auto& [id, text] : kWordKeys)
      if (id == k.id) caption = platform::LoadString(text);
    QPushButton* b = nullptr;
    if (k.kind == Kind::Round) {
      auto* round = new CCircleButton(caption, this);
      round->setAutoDefault(false);
      round->setGeometry(k.x, k.y, k.w, k.h);
      // Has to follow setGeometry, since it takes the circle's centre, radius and mask from the
      // button's present size.
      round->PreSubclassWindow();
      b = round;
    } else {
      b = new CCalculatorButton(caption, this);
      b->setGeometry(k.x, k.y, k.w, k.h);
    }
    b->setObjectName(QString::number(k.id));
    buttons_.insert(k.id, b);
    const int id = k.id;
    connect(b, &QAbstractButton::clicked, this, [this, id] { OnButton(id); });
  }
}

int CCalculadoraDlg::DoModal() { return exec() == QDialog::Accepted ? kIdOk : kIdCancel; }

QString CCalculadoraDlg::GetDisplayText() const { return display_->text(); }

void CCalculadoraDlg::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Done for the first showing only: a second one must not reload the memory or convert the
  // display again.
  if (!initialised_) OnInitDialog();
}

void CCalculadoraDlg::OnInitDialog() {
  initialised_ = true;
  const QString stored = ui::controls::ActiveProfile().GetString(QLatin1String(kProfileSection),
                                                                 QLatin1String(kProfileKey));
  memory_ = ParseCommaNumber(stored);
  buttons_[IDC_COPY_RESULT]->setEnabled(false);
  buttons_[IDC_EUROS]->setFocus();
  // Starts the calculator in euros by way of the normal key path: the initial "0," becomes "0,00",
  // the euro key goes grey and the peseta key becomes available. The last input is left as none,
  // so the first digit replaces this text.
  PressButton(IDC_EUROS);
}

void CCalculadoraDlg::SaveMemory() {
  // A calculator that never opened read nothing: it must not overwrite the stored memory.
  if (!initialised_) return;
  // Written with a comma and six decimals, 12.5 as "12,500000", the form ParseCommaNumber reads at
  // the next start. Finer digits are lost between sessions.
  ui::controls::ActiveProfile().SetString(QLatin1String(kProfileSection), QLatin1String(kProfileKey),
                                          WithComma(Print(memory_, std::chars_format::fixed, 6)));
}

// accept, reject and Escape all end here, so the memory is stored whichever way the dialog closes.
void CCalculadoraDlg::done(int r) {
  SaveMemory();
  QDialog::done(r);
}

// Takes the keys that the display did not handle and those forwarded by the rectangular buttons.
// Enter must become "=" before QDialog sees it. Escape finds no id and goes on to QDialog, which
// rejects.
void CCalculadoraDlg::keyPressEvent(QKeyEvent* e) {
  int id = 0;
  const bool keypad = e->modifiers() & Qt::KeypadModifier;
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: id = IDC_EQUALS; break;
    case Qt::Key_Delete: id = IDC_CE; break;
    case Qt::Key_Period:
    case Qt::Key_Comma:
      // The keypad's decimal key gives a comma whatever character it types; on the main keyboard
      // "," is found by its text below, while "." gives nothing.
      if (keypad) id = IDC_COMMA;
      break;
    default: break;
  }
  if (!id && e->text().size() == 1) id = KeyOfCharacter(e->text()[0]);
  if (id) {
    PressButton(id);
    return;
  }
  QDialog::keyPressEvent(e);
}

void CCalculadoraDlg::PressButton(int id) {
  QAbstractButton* b = buttons_.value(id);
  if (!b) return;
  b->setFocus();
  // click() does nothing on a disabled button, so a typed key obeys the same greying as the mouse.
  // It runs OnButton before returning.
  b->click();
}

void CCalculadoraDlg::OnButton(int id) {
  // Digits and operators are passed on by their caption, and OnOperator compares it with "+", "-",
  // "X" and "/". Changing those captions in the face table changes the arithmetic.
  const QString caption = buttons_[id]->text();
  switch (id) {
    case IDC_COMMA: OnComma(); break;
    case IDC_PLUS:
    case IDC_MINUS:
    case IDC_TIMES:
    case IDC_DIVIDE:
    case IDC_EQUALS: OnOperator(caption); break;
    case IDC_PERCENT: OnPercent(); break;
    case IDC_C: OnClear(); break;
    case IDC_CE: OnClearEntry(); break;
    case IDC_MPLUS:
    case IDC_MMINUS:
    case IDC_MR:
    case IDC_MC: OnMemory(id); break;
    case IDC_EUROS: OnEuros(); break;
    case IDC_PESETAS: OnPesetas(); break;
    // The dialog is closing, so this key and the exit key skip AfterKey.
    case IDC_COPY_RESULT: accept(); return;
    case IDC_EXIT: reject(); return;
    default: OnDigit(caption); break;
  }
  AfterKey();
}

double CCalculadoraDlg::DisplayedValue() const { return ParseCommaNumber(display_->text()); }

void CCalculadoraDlg::Show(const QString& text) {
  text_ = text;
  display_->setText(text_);
}

void CCalculadoraDlg::OnDigit(const QString& digit) {
  text_ = display_->text();
  // A zero typed on the untouched "0," leaves it as it is. Once the comma key was pressed the zero
  // counts: "0," becomes "0,0". The test must come before the text is cleared below.
  if (digit == QLatin1String("0") && text_ == QLatin1String("0,") && !comma_) return;
  if (last_ != Input::Digito) {
    text_.clear();
    comma_ = false;
  } else if (text_.size() >= 14) {
    // An entry stops taking digits at 14 characters, the comma included.
    return;
  }
  Show(text_ + digit);
  last_ = Input::Digito;
}

void CCalculadoraDlg::OnComma() {
  text_ = display_->text();
  if (last_ != Input::Digito) {
    // A comma that opens a new number supplies its zero, and the digits that follow are appended
    // to it.
    Show(QStringLiteral("0,"));
  } else if (!comma_) {
    Show(text_ + QLatin1Char(','));
  }
  comma_ = true;
  last_ = Input::Digito;
}

// Applies the operator that was waiting, then keeps the new one for the next call. For 5 + 3 =,
// "+" counts one operand and stores 5; "=" counts the second, adds 3 to 5, shows 8 and sets the
// count back to 1, so 8 can open the next operation. Two operators in a row add no operand: the
// second just replaces the first.
void CCalculadoraDlg::OnOperator(const QString& op) {
  const double v = DisplayedValue();
  // A leading minus takes the display as the first operand.
  if (op == QLatin1String("-") && count_ == 0) last_ = Input::Digito;
  if (last_ == Input::Digito) ++count_;
  if (count_ == 1) {
    acc_ = v;
  } else if (count_ >= 2) {
    if (pending_ == QLatin1String("+")) {
      acc_ = v + acc_;
    } else if (pending_ == QLatin1String("-")) {
      acc_ = acc_ - v;
    } else if (pending_ == QLatin1String("X")) {
      acc_ = v * acc_;
    } else if (pending_ == QLatin1String("/")) {
      // A zero divisor gives 0, so 5 / 0 shows 0 and no infinity.
      acc_ = v == 0 ? 0 : acc_ / v;
    } else {
      // The waiting operator is "=" or none: a number typed after a result starts a new
      // calculation.
      acc_ = v;
    }
    Show(G15(acc_));
    count_ = 1;
  }
  lastOperand_ = v;
  pending_ = op;
  last_ = Input::Operador;
}

void CCalculadoraDlg::OnPercent() {
  if (last_ != Input::Digito) return;
  // The result is the percentage itself, whichever operator waits: 200 X 10 % shows 10 * 200 *
  // 0.01 = 20. Marking it as an operator input keeps a following "=" from counting it as a second
  // operand.
  acc_ = DisplayedValue() * acc_ * 0.01;
  Show(G15(acc_));
  buttons_[IDC_EQUALS]->setFocus();
  last_ = Input::Operador;
}

// Resets the whole calculation but leaves the memory and the current currency alone.
void CCalculadoraDlg::OnClear() {
  Show(QStringLiteral("0,"));
  last_ = Input::Ninguna;
  comma_ = false;
  acc_ = 0;
  lastOperand_ = 0;
  count_ = 0;
  pending_.clear();
}

void CCalculadoraDlg::OnClearEntry() {
  Show(QStringLiteral("0,"));
  // The accumulator, the count and the pending operator survive, so 5 + 3 CE 4 = gives 9.
  last_ = Input::Ce;
  comma_ = false;
}

void CCalculadoraDlg::OnMemory(int id) {
  switch (id) {
    case IDC_MPLUS:
      memory_ += DisplayedValue();
      // Makes the next digit start a new number instead of extending the one just added to the
      // memory.
      last_ = Input::Operador;
      break;
    case IDC_MMINUS:
      memory_ -= DisplayedValue();
      last_ = Input::Operador;
      break;
    case IDC_MR: Show(G15(memory_)); break;
    case IDC_MC: memory_ = 0; break;
    default: break;
  }
}

void CCalculadoraDlg::OnEuros() {
  // Turns pesetas into euros and cents: 1000 * 0.00601012... = 6.0101..., shown as "6,01". The
  // euro key is then disabled, which prevents a second conversion of the same amount.
  const double euros = RoundDecimals(DisplayedValue() * kEurosPerPeseta, 2);
  Show(WithComma(Print(euros, std::chars_format::fixed, 2)));
  showsEuros_ = true;
  ptasLabel_->hide();
  euroPicture_->show();
  euroPicture_->update();
  buttons_[IDC_EUROS]->setEnabled(false);
  buttons_[IDC_PESETAS]->setEnabled(true);
  // Copying is offered in euros alone, and only if the opener asked for a usable result; OnPesetas
  // withdraws it.
  buttons_[IDC_COPY_RESULT]->setEnabled(resultUsable_ != 0);
}

void CCalculadoraDlg::OnPesetas() {
  // Pesetas have no decimals: 10 euros make 1663.86, shown as "1664".
  const double pesetas = RoundDecimals(DisplayedValue() * kPesetasPerEuro, 0);
  Show(G15(pesetas));
  showsEuros_ = false;
  euroPicture_->hide();
  ptasLabel_->show();
  buttons_[IDC_PESETAS]->setEnabled(false);
  buttons_[IDC_EUROS]->setEnabled(true);
  if (resultUsable_) buttons_[IDC_COPY_RESULT]->setEnabled(false);
}

void CCalculadoraDlg::AfterKey() {
  if (showsEuros_) {
    // A euro amount can be converted only while it shows at most two decimals: "1,23" leaves the
    // peseta key on, "1,234" turns it off.
    buttons_[IDC_PESETAS]->setEnabled(DecimalsShown(display_->text()) <= 2);
  } else {
    display_->setEnabled(true);
  }
  display_->setFocus();
}

double CCalculadoraDlg::RoundDecimals(double value, int n) {
  if (value == 0) return 0;
  // Rounding works on the printed digits: the text is cut after n decimals and the first digit
  // dropped decides. With n = 2, -2.678 is cut to -2.67 and the next digit is 5 or more, so the
  // result is -2.68.
  QString printed = Print(value, std::chars_format::general, 18);
  if (printed.contains(QLatin1Char('e'))) {
    // Beyond 18 digits there are no decimals to cut; tiny values are cut from their fixed print
    // (cutting the mantissa of "9.99e-08" would turn it into 10).
    if (std::fabs(value) >= 1) return value;
    printed = Print(value, std::chars_format::fixed, 40);
  }
  const qsizetype point = printed.indexOf(QLatin1Char('.'));
  if (point < 0) return value;
  // With n = 0 the point itself is cut off too, and the deciding digit is the one right after it.
  const qsizetype keep = n > 0 ? point + 1 + n : point;
  const qsizetype dropped = n > 0 ? keep : point + 1;
  double result = Parse(printed.left(keep));
  if (dropped < printed.size() && printed[dropped] >= QLatin1Char('5')) {
    const double unit = std::pow(10.0, -n);
    // The sign comes from the value, since the cut text may be zero: -0.7 with n = 0 is cut to
    // "-0" and must become -1.
    result += value > 0 ? unit : -unit;
  }
  return result;
}
