#include "ui/messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <vector>

#include "platform/icons.h"
#include "platform/strings.h"
#include "ui/dialog_template.h"
#include "ui/edit_ex.h"
#include "ui/edit_host.h"
#include "ui/keyboard_focus.h"
#include "ui/leave_refusal.h"
#include "ui/message_dlg.h"
#include "ui/session.h"

// A finding answered with Corregir whose caller named no field for the keyboard: told here, so
// that the test runner fails the test that answered it.
Q_LOGGING_CATEGORY(lcUnaimedCorrection, "qx.messages.unaimed")

namespace ui {

namespace {

IMessageService*& Current() {
  static CDialogMessages dialogs;
  static IMessageService* current = &dialogs;
  return current;
}

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string S(const QString& s) { return s.toStdString(); }

// The window the message in progress was asked for over (none asked: a service called directly).
struct AskedParent {
  bool asked = false;
  QPointer<QWidget> parent;
};
AskedParent& Asked() {
  static AskedParent asked;
  return asked;
}

struct ParentScope {
  explicit ParentScope(QWidget* parent) : before(Asked()) { Asked() = {true, parent}; }
  ~ParentScope() { Asked() = before; }
  AskedParent before;
};

bool g_codedOnScreen = false;

// The findings answered with Corregir whose caller has not yet named a field for the keyboard,
// each checked on its own: two answers before the event loop turns are two fields to name. Their
// codes are kept on the application too, where the test runner looks for one still unaimed as a
// test ends (and clears them, which clears them here).
constexpr char kCorrectionUnaimed[] = "qx.correctionUnaimed";
struct UnaimedCorrection {
  quint64 serial;
  QString code;
};
std::vector<UnaimedCorrection>& UnaimedCorrections() {
  static std::vector<UnaimedCorrection> unaimed;
  if (!qApp || qApp->property(kCorrectionUnaimed).toString().isEmpty()) unaimed.clear();
  return unaimed;
}
void PublishUnaimed(const std::vector<UnaimedCorrection>& unaimed) {
  QStringList codes;
  for (const UnaimedCorrection& u : unaimed) codes << u.code;
  if (qApp) qApp->setProperty(kCorrectionUnaimed, codes.join(QStringLiteral(", ")));
}

// Corregir sends the user to mend what the finding names, so its caller must put the keyboard
// there (KeyboardToFinding) before the event loop turns again.
void AwaitCorrectionField(const QString& code) {
  static quint64 serials = 0;
  const quint64 serial = ++serials;
  std::vector<UnaimedCorrection>& unaimed = UnaimedCorrections();
  unaimed.push_back({serial, code});
  PublishUnaimed(unaimed);
  QTimer::singleShot(0, qApp, [serial, code] {
    std::vector<UnaimedCorrection>& left = UnaimedCorrections();
    const auto at = std::ranges::find(left, serial, &UnaimedCorrection::serial);
    if (at == left.end()) return;
    left.erase(at);
    PublishUnaimed(left);
    qCCritical(lcUnaimedCorrection, "Corregir of %s put the keyboard in no field", qPrintable(code));
  });
}

// The latest Corregir still unaimed is aimed at `field`: a field hidden or disabled cannot take
// what the user was sent to mend, and is told as no field at all.
void AimCorrection(const QWidget& field) {
  std::vector<UnaimedCorrection>& unaimed = UnaimedCorrections();
  if (unaimed.empty()) return;
  const QString code = unaimed.back().code;
  unaimed.pop_back();
  PublishUnaimed(unaimed);
  if (!field.isVisible() || !field.isEnabled())
    qCCritical(lcUnaimedCorrection, "Corregir of %s named field %d, %s, which cannot take the keyboard",
               qPrintable(code), ControlId(&field), field.isVisible() ? "disabled" : "hidden");
}

// The answer a coded message gives for its button `flag` (MessageButtonFlag).
int AnswerOfButton(int flag) {
  switch (flag) {
    case kBtnAceptar: return kAnsAceptar;
    case kBtnCancelar: return kAnsCancelar;
    case kBtnContinuar: return kAnsContinuar;
    case kBtnCorregir: return kAnsCorregir;
    case kBtnConfirmar: return kAnsConfirmar;
    default: return kAnsNone;
  }
}

// The window the caller named, even none; a service called directly goes over the dialog on
// screen, else over the main window.
QWidget* DialogParent() {
  if (Asked().asked) return Asked().parent;
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return CurrentSession().mainWindow;
}

}  // namespace

IMessageService& Messages() { return *Current(); }

ScopedMessageService::ScopedMessageService(IMessageService& service) : previous_(Current()) { Current() = &service; }
ScopedMessageService::~ScopedMessageService() { Current() = previous_; }

int ShowMessage(QWidget* parent, const QString& code, int icon, const QString& extra) {
  if (g_codedOnScreen) return kAnsNone;
  ParentScope scope(parent);
  g_codedOnScreen = true;
  const int answer = Messages().ShowMessage(S(code), static_cast<MessageIcon>(icon), S(extra));
  g_codedOnScreen = false;
  // Said of the value being left, if one is: a question about it answers whether it is kept.
  const CEditEx* refused = nullptr;
  if (const int keeps = CMessageDlg::Compose(code, icon, extra).keeps) {
    if (answer == AnswerOfButton(keeps)) LetLeftValuePass();
    else refused = RefuseLeftValue();
  } else {
    SayOfLeftValue();
  }
  // A question about the value being left names its field, where the refusal keeps the keyboard.
  if (answer == kAnsCorregir && !refused) AwaitCorrectionField(code);
  return answer;
}

int ShowFinding(QWidget* field, const QString& code, int icon, const QString& extra) {
  const QPointer<QWidget> named(field);
  const int answer = ShowMessage(field ? field->window() : nullptr, code, icon, extra);
  if (answer == kAnsCorregir) KeyboardToFinding(named);
  return answer;
}

void CorrectionAlsoAt(QWidget* field) {
  if (field) AimCorrection(*field);
}

void KeyboardToFinding(QWidget* field) {
  if (field) AimCorrection(*field);
  if (!field || !field->isVisible() || !field->isEnabled()) return;
  // Its window may get the keyboard back only as the message's goes: the field then is where it
  // arrives, its value selected for the mended figure to replace.
  if (auto* edit = qobject_cast<CEditEx*>(field)) edit->KeyboardSentHere();
  TakeFocus(field, Qt::OtherFocusReason);
  // However the window's keyboard came back meanwhile, the field has it, its value to replace.
  QTimer::singleShot(0, field, [field] {
    if (!field->isVisible() || !field->isEnabled() || !field->window()->isActiveWindow()) return;
    if (!field->hasFocus()) TakeFocus(field, Qt::OtherFocusReason);
    else if (auto* edit = qobject_cast<CEditEx*>(field)) edit->KeyboardSentHere();
  });
}

int ShowPlain(QWidget* parent, const PlainMessage& message) {
  ParentScope scope(parent);
  const int answer = Messages().ShowPlain(message);
  SayOfLeftValue();
  return answer;
}

int ShowPlain(QWidget* parent, const QString& title, const QString& text, int icon, PlainButtons buttons,
              int stringId) {
  return ShowPlain(parent, PlainMessage{S(title), S(text), icon, buttons, stringId});
}

int CDialogMessages::ShowMessage(std::string_view code, MessageIcon icon, std::string_view extra) {
  return CMessageDlg(DialogParent()).Show(Q(code), static_cast<int>(icon), Q(extra));
}

void CDialogMessages::Notice(std::string_view text) {
  ShowPlain(PlainMessage{{}, std::string(text), static_cast<int>(MessageIcon::Information)});
}

int CDialogMessages::ShowPlain(const PlainMessage& message) {
  QMessageBox box(DialogParent());
  box.setWindowTitle(Q(message.title));
  // As written: a message may carry what someone else wrote (a name in a lock, where a link
  // leads), and a tag in it must not make the rest of the message read as markup.
  box.setTextFormat(Qt::PlainText);
  box.setText(Q(message.text));
  switch (message.buttons) {
    case PlainButtons::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      box.setDefaultButton(QMessageBox::Yes);
      box.setEscapeButton(QMessageBox::Cancel);
      break;
    case PlainButtons::YesNo:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      box.setDefaultButton(QMessageBox::No);
      box.setEscapeButton(QMessageBox::No);
      break;
    case PlainButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
  }
  // Named as the program's own messages and dialogs name them, not with the toolkit's words for
  // them (its Catalan "D'acord" beside every other message's "Acceptar").
  if (QAbstractButton* ok = box.button(QMessageBox::Ok)) ok->setText(platform::LoadString(kStrOkButton));
  if (QAbstractButton* cancel = box.button(QMessageBox::Cancel)) cancel->setText(platform::LoadString(kStrCancelButton));
  switch (message.icon) {
    case 0: box.setIcon(QMessageBox::NoIcon); break;
    case static_cast<int>(MessageIcon::Stop): box.setIcon(QMessageBox::Critical); break;
    case static_cast<int>(MessageIcon::Warning): box.setIcon(QMessageBox::Warning); break;
    case platform::kIconQuestion: box.setIcon(QMessageBox::Question); break;
    default: box.setIcon(QMessageBox::Information); break;
  }
  switch (box.exec()) {
    case QMessageBox::Yes: return kPlainYes;
    case QMessageBox::No: return kPlainNo;
    case QMessageBox::Cancel: return kPlainCancel;
    default: return kPlainOk;
  }
}

}  // namespace ui
