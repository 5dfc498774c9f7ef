/*
 * Shows a coded message as a modal dialog and turns buttons, keys and closing into one answer.
 * Compose works out title, text, buttons and the keeping button from the message table through
 * Lookup, without needing a dialog. Show copies that result into the members, has InitDialog size
 * and fill the window, and runs exec. Input then converges on Command, which either finishes the
 * dialog or records an answer in result_ and posts a second call that finishes it. The static
 * onScreen_ is shared by all instances, so a nested Show returns at once.
 */
#include "ui/message_dlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QScreen>

#include "platform/icons.h"
#include "platform/strings.h"
#include "ui/message_source.h"
#include "ui/session.h"

bool CMessageDlg::onScreen_ = false;

// A message asked for without the text its "%s" stands for: told here, where every coded message
// gets its text, so that the test runner fails the test that showed it.
Q_LOGGING_CATEGORY(lcUnfilledMessage, "qx.messages.unfilled")

namespace {
constexpr int kStrDeleteButton = 99754, kStrMessageCaption = 99755;

// One button's lookup data: plainId is the string for the word a table row uses, captionId the
// text put on the button, and controlId both its "qx_id" and the answer it gives. Positions match
// buttonsW_, so the two must be reordered together.
struct ButtonRow {
  int flag, plainId, captionId, controlId, iconId;
};
constexpr ButtonRow kButtons[5] = {
    {kBtnAceptar, 59, 61, 1, platform::kIconOk},     {kBtnCancelar, 62, 65, 2, platform::kIconCancel},
    {kBtnContinuar, 66, 210, 3, platform::kIconOk},  {kBtnCorregir, 72, 208, 8, platform::kIconOk},
    {kBtnConfirmar, 75, 207, 10, platform::kIconOk},
};
constexpr int kBorrarId = 11;

// Template 120 in dialog units.
constexpr int kDlgW = 306, kDlgH = 143;
constexpr int kIconX = 11, kIconY = 10, kIconW = 21, kIconH = 20;
constexpr int kTextX = 39, kTextY = 13, kTextW = 260, kTextH = 96;
constexpr int kButtonW = 75, kButtonH = 20, kButtonY = 116;

}  // namespace

CMessageDlg::CMessageDlg(QWidget* parent) : QDialog(parent), parent_(parent) { Build(); }

// Blocks in Show's exec until the message is answered, so the object is finished with its message
// by the time the constructor returns.
CMessageDlg::CMessageDlg(const QString& code, int icon, const QString& extra, QWidget* parent)
    : CMessageDlg(parent) {
  Show(code, icon, extra);
}

void CMessageDlg::Build() {
  setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
  setWindowTitle(platform::LoadString(kStrMessageCaption));
  iconLabel_ = new QLabel(this);
  iconLabel_->setAlignment(Qt::AlignCenter);
  iconLabel_->setProperty("qx_id", kIconControl);
  textLabel_ = new QLabel(this);
  textLabel_->setTextFormat(Qt::PlainText);
  textLabel_->setWordWrap(true);
  textLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  textLabel_->setProperty("qx_id", kTextControl);
  // The sixth button has no row in kButtons, so LayoutButtons never shows it and Command has no
  // case for its id.
  for (int i = 0; i < 6; ++i) {
    const int id = i < 5 ? kButtons[i].controlId : kBorrarId;
    auto* b = new COwnerDrawButton(i < 5 ? QString() : platform::LoadString(kStrDeleteButton), this);
    b->setProperty("qx_id", id);
    b->setFocusPolicy(Qt::StrongFocus);
    b->hide();
    // The id is captured by value because the loop variable is gone when the click arrives.
    connect(b, &QPushButton::clicked, this, [this, id] { Command(id); });
    buttonsW_[i] = b;
  }
}

QWidget* CMessageDlg::GetDlgItem(int id) const {
  for (QWidget* w : findChildren<QWidget*>())
    if (w->property("qx_id").toInt() == id) return w;
  return nullptr;
}

// "AB  CD" gives "AB". A single blank, even at the end, stays.
QString CMessageDlg::CutAtDoubleBlank(const QString& s) {
  for (qsizetype i = 0; i + 1 < s.size(); ++i)
    if (s[i] == u' ' && s[i + 1] == u' ') return s.left(i);
  return s;
}

// Only the first "%s" is replaced, and the inserted text is not scanned again. Text without one
// gets the extra after a blank: "Lost" with "a.txt" reads "Lost a.txt".
QString CMessageDlg::InsertExtra(const QString& text, const QString& extra) {
  const qsizetype at = text.indexOf(QStringLiteral("%s"));
  if (at < 0) return text + u' ' + extra;
  return text.left(at) + extra + text.mid(at + 2);
}

QString CMessageDlg::RemoveEscapes(const QString& text) {
  QString out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'\\') {
      ++i;  // the backslash and the character after it
      continue;
    }
    out += text[i];
  }
  return out;
}

// The outputs are written only once a row is found, so on false the caller's values are unchanged.
// No source, an empty code and an unknown code all answer false.
bool CMessageDlg::Lookup(const QString& codeIn, QString& title, QString& text, int& buttons, int& keeps) {
  if (codeIn.isEmpty()) return false;
  const QString code = codeIn.left(7);
  ui::IMessageSource* src = ui::GetMessageSource();
  if (!src) return false;
  const auto row = src->Find(ui::MessageTableName(platform::Language()), code);
  if (!row) return false;
  title = CutAtDoubleBlank(row->titu);
  text = row->text;
  while (text.endsWith(u' ')) text.chop(1);
  const QString words = CutAtDoubleBlank(row->botones);
  QStringList list;
  // Two captions are parted by "@": "AA@BB" gives "AA" and "BB". Any other count is read as one
  // caption whose last character is dropped, so "AA@" gives "AA".
  if (row->numbotones == 2.0) {
    const qsizetype at = words.indexOf(u'@');
    if (at < 0) list << words << QString();
    else list << words.left(at) << words.mid(at + 1);
  } else {
    list << words.left(std::max<qsizetype>(0, words.size() - 1));
  }
  buttons = 0;
  keeps = 0;
  // The question's row names, by its place among the buttons, the answer that keeps what the user
  // entered: the keyboard starts there, so that Return or Escape pressed at once keeps it.
  const int keeping = list.size() == 2 ? static_cast<int>(row->segura) : 0;
  for (qsizetype i = 0; i < list.size(); ++i) {
    QString w = list[i];
    // The first pass turns the table's upper-case word into the button's caption, and the second
    // finds the flag by that caption. A word that already is a caption therefore matches too; a
    // word that matches nothing adds no button.
    for (const ButtonRow& b : kButtons)
      if (w == platform::LoadString(b.plainId).toUpper()) {
        w = platform::LoadString(b.captionId);
        break;
      }
    for (const ButtonRow& b : kButtons)
      if (w.toUpper() == platform::LoadString(b.captionId).toUpper()) {
        buttons |= b.flag;
        // segura counts from 1, so 2 selects the second caption, at i == 1.
        if (keeping == i + 1) keeps = b.flag;
        break;
      }
  }
  return true;
}

// Merges the row into the present state instead of replacing it: an empty text leaves text_ alone,
// and the buttons are added to those already set.
bool CMessageDlg::LookUpMessage(const QString& code) {
  QString title, text;
  int buttons = 0, keeps = 0;
  if (!Lookup(code, title, text, buttons, keeps)) return false;
  title_ = title;
  if (!text.isEmpty()) text_ = text;
  buttons_ |= buttons;
  keeps_ = keeps;
  return true;
}

ShownMessage CMessageDlg::Compose(const QString& code, int icon, const QString& extra) {
  ShownMessage m;
  m.code = code;
  m.icon = icon;
  m.extra = extra;
  if (!code.isEmpty()) {
    // An unknown code still gives a message that can be answered: the extra text, or else the code
    // itself, with a single button.
    if (!Lookup(code, m.title, m.text, m.buttons, m.keeps)) {
      m.title.clear();
      m.text = extra.isEmpty() ? code : extra;
      m.buttons = kBtnAceptar;
    } else if (!extra.isEmpty()) {
      m.text = InsertExtra(m.text, extra);
    } else if (m.text.contains(QStringLiteral("%s"))) {
      qCCritical(lcUnfilledMessage, "message %s asked for without the text of its %%s", qPrintable(code));
      // The user never reads the placeholder itself.
      m.text.remove(QStringLiteral("%s"));
    }
  } else if (!extra.isEmpty()) {
    m.text = extra;
    m.buttons = kBtnAceptar;
  }
  m.text = RemoveEscapes(m.text);
  return m;
}

int CMessageDlg::Show(const QString& code, int icon, const QString& extra) {
  if (onScreen_) return result_;
  const ShownMessage m = Compose(code, icon, extra);
  iconId_ = icon;
  icon_ = platform::StandardIcon(icon);
  code_ = code;
  title_ = m.title;
  text_ = m.text;
  buttons_ = m.buttons;
  keeps_ = m.keeps;

  // Set before exec, whose own event loop can run code that asks for another message.
  onScreen_ = true;
  InitDialog();
  const int answer = exec();
  onScreen_ = false;
  // Continuar, Corregir and Confirmar have already stored their answer in result_. For them exec
  // returns just the 1 or 2 that closed the dialog, which must not overwrite it.
  if (result_ == kAnsNone) result_ = answer;
  if (parent_) parent_->update();
  icon_ = QIcon();
  buttons_ = 0;
  keeps_ = 0;
  return result_;
}

void CMessageDlg::InitDialog() {
  const QFontMetrics fm(font());
  const int bx = std::max(1, fm.averageCharWidth()), by = std::max(1, fm.height());
  // Dialog units are quarters of the average character width and eighths of the font height: with
  // 6 by 13 pixels, 306 by 143 units become 459 by 232 pixels. All geometry restarts from the
  // template here, because FitToText and LayoutButtons change it relative to its current values.
  auto px = [bx](int x) { return x * bx / 4; };
  auto py = [by](int y) { return y * by / 8; };
  setFixedSize(px(kDlgW), py(kDlgH));
  iconLabel_->setGeometry(px(kIconX), py(kIconY), px(kIconW), py(kIconH));
  textLabel_->setGeometry(px(kTextX), py(kTextY), px(kTextW), py(kTextH));
  for (COwnerDrawButton* b : buttonsW_) {
    b->setGeometry(0, py(kButtonY), px(kButtonW), py(kButtonH));
    b->hide();
  }
  iconLabel_->setPixmap(icon_.pixmap(32, 32));
  const int reduction = FitToText();
  LayoutButtons(reduction);
  textLabel_->setText(text_);
  setWindowTitle(title_);

  const QRect screen = QApplication::primaryScreen() ? QApplication::primaryScreen()->geometry() : QRect(0, 0, 1024, 768);
  QWidget* main = ui::CurrentSession().mainWindow;
  const int w = width(), h = height();
  if (main && h / 2 < main->height() / 2 && w / 2 < main->width() / 2)
    move(main->width() / 2 - w / 2, main->height() / 2 - h / 2);
  else
    move(screen.width() / 2 - w / 2, screen.height() / 2 - h / 2);
  inited_ = true;
}

// Sizes the label for the longer of text and title, and returns how many pixels of height were
// removed (negative when the dialog grew). With S = 390, W = 1000, a label 156 high and lines of
// 13, n is 3, the new width 333, and R = 156 - 4 * 13 = 104. The extra line leaves room for word
// wrapping.
int CMessageDlg::FitToText() {
  const QFontMetrics fm(font());
  const int lineHeight = fm.height() + fm.leading();
  const QString& longer = text_.size() > title_.size() ? text_ : title_;
  const int W = std::max(250, fm.horizontalAdvance(longer));
  const int S = textLabel_->width();
  const int n = W <= S ? 1 : W / S + 1;
  const int newW = W / n;
  const int dw = newW - S;
  const int R = textLabel_->height() - (n + 1) * lineHeight;
  textLabel_->resize(newW, textLabel_->height() - R);
  setFixedSize(width() + dw, height() - R);
  return R;
}

// Must follow FitToText: it centres on the final width and raises the buttons by the height
// removed. In a width of 459, two buttons of 112 with a gap of 10 take 234, so they start at 112
// and 234. They stand in kButtons order, not in the row's.
void CMessageDlg::LayoutButtons(int reduction) {
  std::vector<COwnerDrawButton*> shown;
  for (int i = 0; i < 5; ++i) {
    if (!(buttons_ & kButtons[i].flag)) continue;
    COwnerDrawButton* b = buttonsW_[i];
    b->SetIcon(kButtons[i].iconId, 0, 32, 32);
    b->SetFlat(!ui::CurrentSession().plainColours);
    b->SetDrawFocusRect(true, true);
    b->setText(platform::LoadString(kButtons[i].captionId));
    b->show();
    shown.push_back(b);
  }
  if (shown.empty()) return;
  const int w = shown.front()->width();
  const int count = static_cast<int>(shown.size());
  int x = (width() - (count * (w + 10) - 10)) / 2;
  for (COwnerDrawButton* b : shown) {
    b->move(x, b->y() - reduction);
    b->resize(w, b->height());
    x += w + 10;
  }
}

void CMessageDlg::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // With keeps_ at 0 no flag matches, and the first visible button gets the keyboard instead.
  for (int i = 0; i < 5; ++i)
    if (kButtons[i].flag == keeps_ && buttonsW_[i]->isVisible()) {
      buttonsW_[i]->setFocus(Qt::OtherFocusReason);
      return;
    }
  for (COwnerDrawButton* b : buttonsW_)
    if (b->isVisible()) {
      b->setFocus(Qt::OtherFocusReason);
      return;
    }
  setFocus(Qt::OtherFocusReason);
}

// Queued, so Command runs again from the event loop after the current handler has returned. By
// then result_ holds the answer, and this second call only closes.
void CMessageDlg::PostClose() {
  QMetaObject::invokeMethod(this, [this] { Command(kAnsCancelar); }, Qt::QueuedConnection);
}

// The focused button decides before `id` does. With the keyboard on Continuar, Escape (id 2)
// stores 3 and posts a close; the posted call finds 3 stored and calls done(1), and Show still
// answers 3. Confirmar has no case in the first switch, so there Escape answers 2.
void CMessageDlg::Command(int id) {
  // A posted close can arrive when the dialog has already finished, and is then dropped.
  if (!isVisible()) return;
  QWidget* f = QApplication::focusWidget();
  const int fid = f && f != this && isAncestorOf(f) ? f->property("qx_id").toInt() : 0;
  switch (fid) {
    case kAnsContinuar:
      if (result_ == kAnsContinuar) done(kAnsAceptar);
      else {
        result_ = kAnsContinuar;
        PostClose();
      }
      return;
    case kAnsCorregir:
      if (result_ == kAnsCorregir) done(kAnsCancelar);
      else {
        result_ = kAnsCorregir;
        PostClose();
      }
      return;
    case kAnsCancelar: done(kAnsCancelar); return;
    case kAnsAceptar: done(kAnsAceptar); return;
    default: break;
  }
  switch (id) {
    case kAnsContinuar:
    case kAnsCorregir:
    case kAnsConfirmar:
      result_ = id;
      PostClose();
      return;
    case kAnsAceptar: done(kAnsAceptar); return;
    case kAnsCancelar: done(kAnsCancelar); return;
    default: return;
  }
}

void CMessageDlg::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      // Enter presses the focused push button, else the default one.
      QWidget* f = QApplication::focusWidget();
      const int fid = f && f != this && isAncestorOf(f) ? f->property("qx_id").toInt() : 0;
      Command(fid > 0 && qobject_cast<QPushButton*>(f) ? fid : kAnsAceptar);
      return;
    }
    case Qt::Key_Escape: Command(kAnsCancelar); return;
    default: QDialog::keyPressEvent(e);
  }
}

// The event is refused so that the window goes away only through done, with an answer chosen by
// Command.
void CMessageDlg::closeEvent(QCloseEvent* e) {
  e->ignore();
  Command(kAnsCancelar);
}

// QDialog's own reject would finish with 0, which is not one of the message answers.
void CMessageDlg::reject() { Command(kAnsCancelar); }
