// The keys a person presses in the program's windows do what they say: Return presses the default
// button of every window the family wizard, the print and the filing show, whether a window manager
// hands the window the keyboard or the window takes it itself; a button's Alt shortcut presses it
// from every field of its dialog, also in a window that does not have the keyboard, and never types
// its letter.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QPrintDialog>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "annex/asignacion_tributaria_dlg.h"
#include "annex/cambiodomicilio_dlg.h"
#include "annex/rdto_trabajo_dlg.h"
#include "annex/tipo_captura_datos_dlg.h"
#include "annex/transmission_value_dlg.h"
#include "app/main_frame.h"
#include "app/program_assembly.h"
#include "checks/avisos_model.h"
#include "blocks/family_entries.h"
#include "blocks/form100.h"
#include "blocks/form100_g3.h"
#include "forms/filing/filing_dialogs.h"
#include "forms/page_positions.h"
#include "forms/print/member_selection_dlg.h"
#include "forms/print/print_selection_dlg.h"
#include "platform/help.h"
#include "platform/icons.h"
#include "print_steps.h"
#include "support/focus_typist.h"
#include "support/model_access.h"
#include "support/modal_driver.h"
#include "support/window_manager.h"
#include "typed_steps.h"
#include "ui/avisos_errores_dlg.h"
#include "ui/dialog_template.h"
#include "ui/edit_host.h"
#include "ui/launcher_edit.h"
#include "ui/lista_edit.h"
#include "ui/message_dlg.h"
#include "ui/sel_str_edit.h"
#include "ui/store/store_dialogs.h"
#include "wizards/comprobacion_dlg.h"
#include "wizards/datos_fam.h"
#include "wizards/family_data.h"
#include "wizards/vivienda.h"

namespace {

using namespace apptest::typed;
using T = qxtest::FocusTypist;
using Wizard = famwiz::CDatosFam;

// The fields a person types first on the wizard's steps of people, as the user sees them: the
// first child's name (the descendants' grid, its first row) and the first ascendant's NIF (the
// ascendants' grid, its first row, first column).
constexpr int kFirstChildsName = 434, kFirstAscendantsNif = 1427;

// A field by what the user sees of it, for a failure message.
std::string Named(QWidget* w) {
  if (!w) return "nothing";
  const int id = ui::ControlId(w);
  const std::string text = " (holding \"" + w->property("text").toString().toStdString() + "\")";
  if (id == kFirstChildsName) return "the first child's name" + text;
  if (id == kFirstAscendantsNif) return "the first ascendant's NIF" + text;
  return std::string("the ") + w->metaObject()->className() + " of id " + std::to_string(id) + text;
}

// How Return reaches a window: the stand-in window manager hands it the keyboard first, or the
// key goes to the window's own focus as the window took it itself.
enum class Keyboard { WindowManager, WindowItself };

// Return pressed in `w`; whether `w` then closed with its OK.
bool ReturnCloses(QWidget& w, Keyboard keyboard) {
  const QPointer<QWidget> alive(&w);
  if (keyboard == Keyboard::WindowManager) {
    EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("\r")));
  } else {
    QWidget* to = w.focusWidget() ? w.focusWidget() : &w;
    QTest::keyClick(to, Qt::Key_Return);
  }
  if (!Settle([&] { return !alive || !alive->isVisible(); })) return false;
  auto* d = qobject_cast<QDialog*>(alive.data());
  if (!d) return true;
  // A message box answers its button's role; our dialogs the button's id.
  if (auto* box = qobject_cast<QMessageBox*>(d)) return box->result() == QMessageBox::Ok || box->result() == QMessageBox::Yes;
  return d->result() == ui::IDOK || d->result() == QDialog::Accepted;
}

// A click into the field, the keys typed, Tab.
void TypeIn(QWidget& w, int id, const QString& keys) {
  QWidget* c = Control(w, id);
  if (!c) return;
  qxtest::ClickGivesKeyboard(c);
  qxtest::HandClick(c, QPoint(4, c->height() / 2));
  EXPECT_TRUE(qxtest::TypeAtFocus(keys + QStringLiteral("\t"))) << "control " << id;
}

// The wizard's first step for a married couple: the mark clicked, both NIFs and dates of birth typed.
void CouplesFirstStep(Wizard& w) {
  using P1 = famwiz::CDatosFam1;
  ClickMark(w.PersonalPage(), P1::kMarried);
  TypeIn(w.PersonalPage(), P1::kDeclNif, QStringLiteral("12345678Z"));
  TypeIn(w.PersonalPage(), P1::kDeclBirth, QStringLiteral("15061970"));
  TypeIn(w.PersonalPage(), P1::kSpouseNif, QStringLiteral("87654321X"));
  TypeIn(w.PersonalPage(), P1::kSpouseBirth, QStringLiteral("02021972"));
}

// The family data of a single man: his NIF and date of birth typed, his sex clicked.
// Types the PDF file `pdf` into Qt's print dialog, once its file field is enabled: it reads its
// printers first, which a loaded machine takes a while over, and a person waits for the field.
// False when the field never comes.
bool TypePdfFile(QPrintDialog& d, const std::string& pdf) {
  QLineEdit* file = nullptr;
  const auto fileField = [&] {
    file = nullptr;
    for (QLineEdit* e : d.findChildren<QLineEdit*>())
      if (e->isVisible() && e->isEnabled()) file = e;
    return file != nullptr;
  };
  if (!qxtest::WaitUntil(fileField)) return false;
  file->selectAll();
  QTest::keyClick(file, Qt::Key_Backspace);
  QTest::keyClicks(file, QString::fromStdString(pdf));
  return true;
}

void SingleMan(Wizard& w) {
  TypeIn(w.PersonalPage(), famwiz::CDatosFam1::kDeclNif, QStringLiteral("12345678Z"));
  TypeIn(w.PersonalPage(), famwiz::CDatosFam1::kDeclBirth, QStringLiteral("15061970"));
  w.SetActivePage(Wizard::kAdditionalPage);
  QCoreApplication::processEvents();
  ClickMark(w.AdditionalPage(), famwiz::CDatosFam2::MarkId(f100::family_wizard::kMale, 2));
}

class DialogKeys : public TypedReturnTest {};

// The windows of a new return, of the family wizard's end, of a print and of a filing, each
// answered with Return: "TIPO DE CAPTURA DE DATOS" from its mark, the regional notice,
// "COMPROBACIÓN DATOS FAMILIARES", the member to print, "Asignación tributaria" from the last mark
// the user can tick, "ATENCIÓN", the member to file, the filing dialog and the message that says
// where the file went. Each closes with its OK and the road goes on.
TEST_F(DialogKeys, ReturnPressesTheDefaultButtonOfEveryWindowOfTheWizardThePrintAndTheFiling) {
  for (const Keyboard keyboard : {Keyboard::WindowManager, Keyboard::WindowItself}) {
    SCOPED_TRACE(keyboard == Keyboard::WindowManager ? "a window manager gives the keyboard" : "the window takes it");
    std::set<std::string> returned, refused;
    const auto byReturn = [&](QWidget& m) {
      Front(m);
      const std::string name = m.metaObject()->className();
      const std::string title = m.windowTitle().toStdString();
      if (ReturnCloses(m, keyboard)) returned.insert(name);
      else refused.insert(name + " \"" + title + "\"");
    };
    Answering(
        [this] { StartProgram(); },
        [&](QWidget& m) {
          if (dynamic_cast<CMessageDlg*>(&m) || dynamic_cast<famwiz::CComprobacionDatosFamiliaresDlg*>(&m) ||
              dynamic_cast<CTipoCapturaDatosDlg*>(&m))
            return byReturn(m);
          Answer(m, QStringLiteral("GARCIA LOPEZ, MARIA"), false, SingleMan);
        },
        [this] { return Page() != nullptr; });
    ASSERT_NE(Current(), nullptr);
    EXPECT_TRUE(returned.count("famwiz::CComprobacionDatosFamiliaresDlg")) << "the family summary took Return";
    EXPECT_TRUE(returned.count("CTipoCapturaDatosDlg")) << "the capture question took Return";
    apptest::IdentifyDeclarant(testfix::RawBlock(Current()->Document()).data());
    testfix::AnnounceAll(Current()->Document().Model());

    const std::string pdf = (data.Path() / "renta.pdf").string();
    const std::filesystem::path filed = data.Path() / "envio" / "12345678.100";
    std::filesystem::create_directories(filed.parent_path());
    const auto answer = [&](QWidget& m) {
      // The findings window, not a message: its button prints or files all the same.
      if (auto* f = dynamic_cast<checks::CAvisosErroresDlg*>(&m)) {
        auto* b = qobject_cast<QAbstractButton*>(f->Control(checks::CAvisosErroresDlg::kIdPrint));
        if (b && b->isEnabled()) return (void)qxtest::HandClick(b);
        ADD_FAILURE() << "the findings stop the user: " << apptest::FindingsListed(*f);
        return f->done(checks::kAvisosClosed);
      }
      if (auto* d = dynamic_cast<QPrintDialog*>(&m)) {
        // Qt's own dialog: the PDF file typed, "Imprimir".
        if (!TypePdfFile(*d, pdf)) return d->reject();
        return Press(*d, QStringLiteral("Imprimir"));
      }
      if (auto* d = dynamic_cast<CAsignacionTributariaDlg*>(&m)) {
        // The last mark the user can tick ("by hand" for a print, "none" for a filing), ticked with
        // a click, and Return there.
        QLineEdit* last = nullptr;
        for (int id : {CAsignacionTributariaDlg::kMarkNoneId, CAsignacionTributariaDlg::kByHandId})
          if (auto* e = d->Item<QLineEdit>(id); e && e->isVisible() && e->isEnabled()) last = e;
        if (!last) return static_cast<QDialog*>(d)->reject();
        qxtest::ClickGivesKeyboard(last);
        qxtest::HandClick(last);
        EXPECT_EQ(last->text().trimmed().toStdString(), "X");
        return byReturn(m);
      }
      if (auto* d = dynamic_cast<forms::CDlgInternet*>(&m)) {
        auto* folder = qobject_cast<QLineEdit*>(Control(*d, forms::kFolderEdit));
        auto* name = qobject_cast<QLineEdit*>(Control(*d, forms::kFileNameEdit));
        auto* paper = qobject_cast<QCheckBox*>(Control(*d, forms::kPrintCopyCheck));
        if (!folder || !name || !paper) return static_cast<QDialog*>(d)->reject();
        folder->setText(QString::fromStdString(filed.parent_path().string()));
        name->setText(QString::fromStdString(filed.filename().string()));
        paper->setChecked(false);
        qxtest::ClickGivesKeyboard(name);
        qxtest::HandClick(name);
        return byReturn(m);
      }
      byReturn(m);
    };
    Answering([this] { apptest::TriggerCommand(*program->MainFrame(), app::ID_FILE_PRINT); }, answer,
              [&] { return std::filesystem::exists(pdf) && returned.count("forms::CAtencion100Dlg"); });
    EXPECT_TRUE(std::filesystem::exists(pdf)) << "printed";
    Answering([this] { apptest::TriggerCommand(*program->MainFrame(), app::ID_FILE_SEND); }, answer,
              [&] { return std::filesystem::exists(filed); });
    EXPECT_TRUE(std::filesystem::exists(filed)) << "filed";
    for (const char* window : {"CMessageDlg", "forms::CSeleccionDeclaracionImprimirDlg", "CAsignacionTributariaDlg",
                               "forms::CAtencion100Dlg", "forms::CDlgInternet", "QMessageBox"})
      EXPECT_TRUE(returned.count(window)) << window << " was answered with Return";
    std::string list;
    for (const std::string& r : refused) list += r + " ";
    EXPECT_TRUE(refused.empty()) << "Return did not press OK in: " << list;
    std::string seen;
    for (const std::string& r : returned) seen += r + " ";
    SCOPED_TRACE(seen);
    std::filesystem::remove(pdf);
    std::filesystem::remove(filed);
    apptest::TriggerCommand(*program->MainFrame(), app::ID_FILE_CLOSE);
    Answering([] {}, byReturn, [this] { return Current() == nullptr; });
    assembly.reset();
    program.reset();
  }
}

// ---------------------------------------------------------------- a screen without a window manager

namespace nowm {

// A click on the button `caption` of `w`, as the user's hand clicks it; nothing here hands any
// window the keyboard, as no window manager does.
void Click(QWidget& w, const QString& caption) {
  QAbstractButton* b = qxtest::ButtonNamed(w, caption);
  ASSERT_NE(b, nullptr) << "no button " << caption.toStdString() << " on " << w.metaObject()->className();
  ASSERT_TRUE(b->isEnabled()) << caption.toStdString();
  qxtest::HandClick(b);
}

}  // namespace nowm

// No window manager hands the keyboard on when a window closes: the program does. A print whose
// windows are answered by their buttons, clicked; then, with the editor in a page box and the
// mouse over the main window, the keys the server sends: Alt+A opens the "Archivo" menu, and
// Ctrl+N begins a new declaration (the open one closed, the index shown).
TEST_F(DialogKeys, AfterAPrintTheMainWindowHasTheKeyboardAgainWithoutAWindowManager) {
  OpenNew(QStringLiteral("GARCIA LOPEZ, MARIA"), false, SingleMan);
  ASSERT_NE(Current(), nullptr);
  apptest::IdentifyDeclarant(testfix::RawBlock(Current()->Document()).data());
  testfix::AnnounceAll(Current()->Document().Model());
  QWidget* main = program->MainFrame();
  // The user clicks the first surname's box: the main window has the keyboard.
  qxtest::GiveKeyboard(main);
  ASSERT_TRUE(qxtest::WaitActive(main));
  qxtest::PointerOver(main);
  ClickBox(2);
  ASSERT_NE(Page()->Editor(), nullptr);

  const std::string pdf = (data.Path() / "renta.pdf").string();
  std::set<std::string> answered;
  // The windows in the order they came, for a print that ends without its file.
  std::string trail;
  const auto byButtons = [&](QWidget& m) {
    answered.insert(m.metaObject()->className());
    trail += std::string(m.metaObject()->className()) + " \"" + m.windowTitle().toStdString() + "\"";
    if (auto* msg = dynamic_cast<CMessageDlg*>(&m)) trail += ": " + msg->Text().toStdString();
    trail += "; ";
    if (auto* f = dynamic_cast<checks::CAvisosErroresDlg*>(&m)) {
      auto* b = qobject_cast<QAbstractButton*>(f->Control(checks::CAvisosErroresDlg::kIdPrint));
      if (b && b->isEnabled()) return (void)qxtest::HandClick(b);
      ADD_FAILURE() << "the findings stop the user: " << apptest::FindingsListed(*f);
      return f->done(checks::kAvisosClosed);
    }
    if (auto* d = dynamic_cast<QPrintDialog*>(&m)) {
      if (!TypePdfFile(*d, pdf)) {
        ADD_FAILURE() << "the print dialog showed no file to type";
        return d->reject();
      }
      return nowm::Click(*d, QStringLiteral("Imprimir"));
    }
    if (auto* d = dynamic_cast<CAsignacionTributariaDlg*>(&m)) {
      qxtest::HandClick(d->GetDlgItem(CAsignacionTributariaDlg::kMarkNoneId));
      return nowm::Click(*d, OkCaption());
    }
    if (auto* box = qobject_cast<QMessageBox*>(&m)) return (void)qxtest::HandClick(box->defaultButton());
    nowm::Click(m, OkCaption());
  };
  Answering([this] { apptest::TriggerCommand(*program->MainFrame(), app::ID_FILE_PRINT); }, byButtons,
            [&] { return std::filesystem::exists(pdf) && answered.count("forms::CAtencion100Dlg"); });
  ASSERT_TRUE(std::filesystem::exists(pdf)) << "printed; the windows answered: " << trail;
  std::filesystem::remove(pdf);
  ASSERT_NE(Page()->Editor(), nullptr);
  EXPECT_EQ(main->focusWidget(), Page()->Editor()) << "the editor is in its box";

  // The keyboard is the main window's once the last window of the print is gone.
  EXPECT_TRUE(Settle([&] { return qxtest::KeyboardIn(main) && QApplication::activeWindow() == main; }))
      << "no window has the keyboard";
  ASSERT_TRUE(qxtest::PressOnKeyboard(Qt::Key_A, Qt::AltModifier)) << "Alt+A reached no window";
  EXPECT_TRUE(Settle([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; })) << "Alt+A opened no menu";
  if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
    EXPECT_EQ(Plain(menu->title()).toStdString(), Plain(program->MainFrame()->menuBar()->actions().front()->text()).toStdString());
    menu->close();
  }
  ASSERT_TRUE(Settle([] { return !QApplication::activePopupWidget(); }));

  // Ctrl+N: the open declaration is closed (its question answered with its default button) and
  // the index opens for the new one; cancelled there.
  bool index = false;
  const auto road = [&](QWidget& m) {
    if (auto* d = dynamic_cast<ui::store_dlg::CIndiceDeclaracionesDlg*>(&m)) {
      index = true;
      return static_cast<QDialog*>(d)->reject();
    }
    EXPECT_TRUE(ReturnCloses(m, Keyboard::WindowItself)) << m.metaObject()->className();
  };
  Answering([&] { EXPECT_TRUE(qxtest::PressOnKeyboard(Qt::Key_N, Qt::ControlModifier)) << "Ctrl+N reached no window"; }, road,
            [&] { return index; });
  EXPECT_TRUE(index) << "Ctrl+N opened no index";
}

// "DOMICILIO ACTUAL" accepted with Alt+A from each of its fields: the dialog ends with OK, the
// notice after it with Return, and the address stays stored.
TEST_F(DialogKeys, AltAAcceptsTheAddressFromEveryField) {
  using D = CCambiodomicilioDlg;
  OpenNew(QStringLiteral("GARCIA LOPEZ, MARIA"), false, SingleMan);
  ASSERT_NE(Current(), nullptr);
  ClickBox(5);
  // A complete address first, accepted with the mouse.
  std::vector<int> fields;
  {
    qxtest::ModalDriver drive;
    drive.Expect<D>("address", [&fields](D& d) {
      ChooseFromList(d, D::kStreetType, QStringLiteral("CALLE"));
      TypeIn(d, D::kStreet, QStringLiteral("MAYOR"));
      TypeIn(d, D::kNumber, QStringLiteral("12"));
      TypeIn(d, D::kPostalCode, QStringLiteral("28013"));
      QTest::keyClicks(d.MunicipalityBox()->lineEdit(), QStringLiteral("MADRID"));
      TypeIn(d, D::kTelephone, QStringLiteral("915550000"));
      ChooseFromList(d, D::kProvince, QStringLiteral("Madrid"));
      // Every field the user can reach with Tab.
      for (QWidget* w = d.nextInFocusChain(); w && w != &d; w = w->nextInFocusChain()) {
        if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus) || qobject_cast<QAbstractButton*>(w)) continue;
        int id = 0;
        for (QWidget* c = w; c && c != &d && !id; c = c->parentWidget()) id = ui::ControlId(c);
        if (id && std::find(fields.begin(), fields.end(), id) == fields.end()) fields.push_back(id);
      }
      Press(d, OkCaption());
    });
    drive.Expect<CMessageDlg>("address notice", [](CMessageDlg& m) { Press(m, OkCaption()); });
    EXPECT_TRUE(qxtest::TypeAtFocus({T::Plain(Qt::Key_F7)}));
    ASSERT_TRUE(drive.RunUntilDone());
  }
  ASSERT_GE(fields.size(), 8u) << "the fields of the address";
  EXPECT_NE(std::find(fields.begin(), fields.end(), D::kMunicipality), fields.end());
  for (const int id : fields) {
    SCOPED_TRACE(testing::Message() << "from control " << id);
    int result = -1;
    qxtest::ModalDriver drive;
    drive.Expect<D>("address", [&](D& d) {
      QWidget* field = Control(d, id);
      ASSERT_NE(field, nullptr);
      qxtest::ClickGivesKeyboard(field);
      // Into the text a box that takes typing shows, as a hand's click lands.
      const auto* box = qobject_cast<QComboBox*>(field);
      QWidget* into = box && box->lineEdit() ? box->lineEdit() : field;
      qxtest::HandClick(into, into->mapFrom(field, QPoint(field->width() / 3, field->height() / 2)));
      if (field->focusProxy()) field = field->focusProxy();
      ASSERT_TRUE(Settle([&] { return QApplication::focusWidget() == field || field->isAncestorOf(QApplication::focusWidget()); }));
      const QPointer<D> alive(&d);
      EXPECT_TRUE(qxtest::TypeAtFocus({T::Plain(Qt::Key_A, Qt::AltModifier)}));
      Settle([&] { return !alive || !alive->isVisible(); });
      if (alive) result = alive->result();
      if (alive && alive->isVisible()) static_cast<QDialog*>(alive.data())->reject();
    });
    drive.Expect<CMessageDlg>("address notice", [](CMessageDlg& m) { EXPECT_TRUE(ReturnCloses(m, Keyboard::WindowManager)); });
    EXPECT_TRUE(qxtest::TypeAtFocus({T::Plain(Qt::Key_F7)}));
    ASSERT_TRUE(drive.RunUntilDone());
    EXPECT_EQ(result, ui::IDOK) << "Alt+A pressed Aceptar";
    ASSERT_TRUE(Settle([this] { return !QApplication::activeModalWidget() && Page() && Page()->Editor(); }));
  }
  EXPECT_EQ(Page()->GetBox(4)->displayText.trimmed(), QStringLiteral("CL"));
}

// ---------------------------------------------------------------- Alt in a window without the keyboard

namespace altwalk {

// What a field shows: a line's text, a combo box's, a text box's; nothing for the others.
QString Shown(const QWidget* f) {
  if (auto* e = qobject_cast<const QLineEdit*>(f)) return e->text();
  if (auto* c = qobject_cast<const QComboBox*>(f)) return c->currentText();
  if (auto* t = qobject_cast<const QPlainTextEdit*>(f)) return t->toPlainText();
  return {};
}

// The fields of window `w` the keys reach (text fields, lists, grids), in the order Tab takes them.
std::vector<QPointer<QWidget>> Fields(QWidget& w) {
  std::vector<QPointer<QWidget>> out;
  for (QWidget* c = w.nextInFocusChain(); c && c != &w; c = c->nextInFocusChain()) {
    if (c->window() != &w || !c->isVisible() || !c->isEnabled() || !(c->focusPolicy() & Qt::TabFocus)) continue;
    if (qobject_cast<QComboBox*>(c->parentWidget())) continue;  // a combo box's line is the box
    if (qobject_cast<QLineEdit*>(c) || qobject_cast<QComboBox*>(c) || qobject_cast<QAbstractScrollArea*>(c))
      out.emplace_back(c);
  }
  return out;
}
std::string Describe(const QWidget* f) {
  return f ? std::string(f->metaObject()->className()) + " " + std::to_string(ui::ControlId(f)) : "(gone)";
}

// A shown, enabled button of a window that an Alt letter presses.
struct AltButton {
  QPointer<QAbstractButton> button;
  Qt::Key key;
  std::string caption;
};
std::vector<AltButton> AltButtons(QWidget& w) {
  std::vector<AltButton> out;
  for (QAbstractButton* b : w.findChildren<QAbstractButton*>()) {
    const QKeySequence s = b->shortcut();
    if (b->window() != &w || !b->isVisible() || !b->isEnabled() || s.count() != 1 ||
        s[0].keyboardModifiers() != Qt::AltModifier)
      continue;
    out.push_back({b, s[0].key(), Plain(b->text()).toStdString()});
  }
  return out;
}

// Alt with the letter of `b` pressed from `field` while no window has the keyboard: the key reaches
// the window's focus, as the server passes it to a window it did not hand the keyboard to. Empty
// when the field kept what it showed and the button acted, else what went wrong.
std::string PressWithoutKeyboard(QWidget& window, QWidget* field, const AltButton& b) {
  qxtest::TakeKeyboard();
  if (!Settle([] { return QApplication::activeWindow() == nullptr; })) return "a window kept the keyboard";
  if (!field || window.focusWidget() != field) return "the field does not have the window's focus";
  if (!b.button) return "the button is gone";
  const QString before = Shown(field);
  int pressed = 0;
  const QMetaObject::Connection counting = QObject::connect(b.button.data(), &QAbstractButton::clicked, [&pressed] { ++pressed; });
  const QPointer<QWidget> alive(field);
  QTest::keyClick(window.windowHandle(), b.key, Qt::AltModifier);
  const QString after = alive ? Shown(alive) : before;
  // A letter typed in place of the press: the button never acts, and the wait is not worth it.
  const bool acted = after == before && Settle([&pressed] { return pressed > 0; });
  QObject::disconnect(counting);
  if (after != before) return "it shows \"" + after.toStdString() + "\" where it showed \"" + before.toStdString() + "\"";
  return acted ? std::string() : "the button did not act";
}

// `act` on the next descendant's dialog once it is the active window, from inside its event loop.
void OnChildDialog(const std::function<void(famwiz::CDatoshijoDlg&)>& act) {
  auto* timer = new QTimer;
  timer->setInterval(1);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    auto* d = dynamic_cast<famwiz::CDatoshijoDlg*>(QApplication::activeModalWidget());
    if (!d || !d->isVisible() || QApplication::activeWindow() != d) return;
    timer->stop();
    timer->deleteLater();
    act(*d);
  });
  timer->start();
}

// The help a press of "Ayuda" opened, closed.
void CloseHelp() {
  for (QWidget* t : QApplication::topLevelWidgets())
    if (auto* h = qobject_cast<platform::HelpViewer*>(t); h && h->isVisible()) h->close();
}

}  // namespace altwalk

// A new return of a married couple: the family wizard's buttons pressed with their Alt letters from
// every field of every step, and the descendant dialog's from each of its fields, while no window
// has the keyboard, as after a dialog closed on a screen without a window manager: the keys reach
// the window's focus, past Qt's shortcuts, which answer only in the active window. Each button acts
// and no field types the letter. The user's road comes first: a child given in its dialog, accepted,
// and Alt+G (Siguiente) from the child's name.
TEST_F(DialogKeys, AltPressesTheFamilyWizardsButtonsFromEveryFieldOfAWindowWithoutTheKeyboard) {
  using altwalk::AltButton;
  using CH = famwiz::CDatoshijoDlg;
  std::vector<std::string> faults;
  const auto fault = [&faults](const std::string& where, const std::string& what) {
    if (!what.empty()) faults.push_back(where + ": " + what);
    return what.empty();
  };
  bool ended = false;
  QString childName;
  int stepAfterAltG = -1;
  const auto walk = [&](Wizard& w) {
    Front(w);
    CouplesFirstStep(w);
    const auto button = [&w](int id) {
      for (const AltButton& b : altwalk::AltButtons(w))
        if (b.button == w.FrameButton(id)) return b;
      return AltButton{};
    };

    // The child given in its dialog, opened by the first letter of the name typed into the row.
    w.SetActivePage(Wizard::kDescendantsPage);
    QCoreApplication::processEvents();
    auto* name = w.DescendantsPage().Item<CSelStrEdit>(famwiz::CDescendientes::IdAt(2, 0));
    ASSERT_TRUE(name && name->isEnabled());
    qxtest::ClickGivesKeyboard(name);
    qxtest::HandClick(name);
    bool given = false;
    altwalk::OnChildDialog([&given](CH& d) {
      EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("ABLO\tGARCIA\tLOPEZ\t")));
      TypeIn(d, CH::kBirth, QStringLiteral("01012000"));
      ChooseFromList(d, CH::kLink, QStringLiteral("DESCENDIENTE DEL DECLARANTE"), Qt::MatchContains);
      Press(d, OkCaption());
      given = true;
    });
    EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("P")));
    ASSERT_TRUE(Settle([&] { return given && QApplication::activeModalWidget() == &w; }));
    qxtest::DeliverQueued();
    fault("Alt+G from the child's name after its dialog", altwalk::PressWithoutKeyboard(w, name, button(Wizard::kIdWizNext)));
    childName = name->text();
    stepAfterAltG = w.GetActiveIndex();

    // Every step: each button but Cancelar (which discards the new return) from every field.
    for (int step = 0; step < w.GetPageCount() && faults.empty(); ++step) {
      w.SetActivePage(step);
      qxtest::DeliverQueued();
      const std::vector<QPointer<QWidget>> fields = altwalk::Fields(w);
      std::vector<AltButton> buttons = altwalk::AltButtons(w);
      std::erase_if(buttons, [&w](const AltButton& b) { return b.button == w.FrameButton(Wizard::kIdCancel); });
      EXPECT_FALSE(fields.empty()) << "step " << step;
      for (const QPointer<QWidget>& f : fields) {
        for (const AltButton& b : buttons) {
          if (!faults.empty()) break;
          if (w.GetActiveIndex() != step) w.SetActivePage(step);
          qxtest::DeliverQueued();
          if (!f || !f->isVisible() || !f->isEnabled()) continue;
          f->setFocus(Qt::TabFocusReason);
          fault("step " + std::to_string(step) + ", " + altwalk::Describe(f) + ", Alt+" + b.caption,
                altwalk::PressWithoutKeyboard(w, f, b));
          // What the press opened: the help closed; Finalizar's message (no region given yet) answered.
          altwalk::CloseHelp();
          EXPECT_TRUE(Settle([&w] { return QApplication::activeModalWidget() == &w; }));
        }
      }
    }

    // The child's dialog, opened from its name with F7: each of its buttons from each of its fields.
    w.SetActivePage(Wizard::kDescendantsPage);
    qxtest::DeliverQueued();
    std::size_t dialogFields = 1, dialogButtons = 1;
    for (std::size_t i = 0; i < dialogFields && faults.empty(); ++i) {
      for (std::size_t k = 0; k < dialogButtons && faults.empty(); ++k) {
        bool done = false;
        altwalk::OnChildDialog([&](CH& child) {
          CH* d = &child;
          const std::vector<QPointer<QWidget>> fields = altwalk::Fields(*d);
          const std::vector<AltButton> buttons = altwalk::AltButtons(*d);
          dialogFields = fields.size();
          dialogButtons = buttons.size();
          ASSERT_LT(i, fields.size());
          ASSERT_LT(k, buttons.size());
          fields[i]->setFocus(Qt::TabFocusReason);
          const QPointer<CH> open(d);
          fault("the child's dialog, " + altwalk::Describe(fields[i]) + ", Alt+" + buttons[k].caption,
                altwalk::PressWithoutKeyboard(*d, fields[i], buttons[k]));
          altwalk::CloseHelp();
          if (open && open->isVisible()) Press(*open, Plain(platform::LoadString(ui::kStrCancelButton)));
          done = true;
        });
        // The user clicks the child's name, which gives the wizard the keyboard, and presses F7.
        qxtest::ClickGivesKeyboard(name);
        name->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(w.windowHandle(), Qt::Key_F7);
        EXPECT_TRUE(Settle([&] { return done && QApplication::activeModalWidget() == &w; }));
      }
    }
    if (faults.empty()) {
      EXPECT_GE(dialogFields, 8u) << "the fields of the child's dialog";
    }

    // Cancelar last: the new return is discarded.
    name->setFocus(Qt::OtherFocusReason);
    const QPointer<Wizard> open(&w);
    fault("Alt+C from the child's name", altwalk::PressWithoutKeyboard(w, name, button(Wizard::kIdCancel)));
    if (open && open->isVisible()) qxtest::HandClick(open->FrameButton(Wizard::kIdCancel));
    ended = true;
  };

  // The windows on the way answered as the user answers them; Finalizar's message too.
  QList<QPointer<QWidget>> answered;
  QTimer poll;
  poll.setInterval(1);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* m = QApplication::activeModalWidget();
    if (!m || !m->isVisible() || answered.contains(m) || dynamic_cast<CH*>(m)) return;
    answered.append(m);
    const QPointer<QWidget> target(m);
    QTimer::singleShot(0, m, [&, target] {
      if (!target) return;
      if (auto* w = dynamic_cast<Wizard*>(target.data())) walk(*w);
      // Cancelar with a child typed asks before the new return is discarded: yes.
      else if (auto* box = qobject_cast<QMessageBox*>(target.data())) qxtest::HandClick(box->button(QMessageBox::Yes));
      else Answer(*target, QStringLiteral("GARCIA LOPEZ, MARIA"), false, {});
    });
  });
  poll.start();
  StartProgram();
  EXPECT_TRUE(Settle([&] { return ended && !QApplication::activeModalWidget(); }));
  poll.stop();
  for (const std::string& f : faults) ADD_FAILURE() << f;
  EXPECT_EQ(childName.trimmed().toStdString(), "PABLO");
  EXPECT_EQ(stepAfterAltG, Wizard::kAscendantsPage) << "Alt+G moved the wizard on";
  EXPECT_EQ(Current(), nullptr) << "Cancelar discarded the new return";
}

// A new return's family wizard: the declarant's NIF and date of birth typed, Siguiente clicked
// twice; the ascendants' step opens with the keyboard in its first row, where Escape is pressed.
// The wizard asks before the new return is discarded, "No" keeps it with all that was typed, and
// the return finished holds it.
TEST_F(DialogKeys, EscapeInTheFamilyWizardAsksAndNoKeepsTheNewReturnWithWhatWasTyped) {
  namespace P = f100::wizard_personal;
  int questions = 0;
  bool escaped = false;
  QString questionText;
  const auto fill = [&](Wizard& w) {
    TypeIn(w.PersonalPage(), famwiz::CDatosFam1::kDeclNif, QStringLiteral("12345678Z"));
    TypeIn(w.PersonalPage(), famwiz::CDatosFam1::kDeclBirth, QStringLiteral("15061970"));
    const QString next = Plain(platform::LoadString(98001));
    Press(w, next);
    EXPECT_TRUE(Settle([&] { return w.GetActiveIndex() == Wizard::kDescendantsPage; }));
    Press(w, next);
    EXPECT_TRUE(Settle([&] { return w.GetActiveIndex() == Wizard::kAscendantsPage; }));
    qxtest::DeliverQueued();
    EXPECT_EQ(ui::ControlId(w.focusWidget()), kFirstAscendantsNif)
        << "the ascendants' step opened with the keyboard on " << Named(w.focusWidget()) << ", not on "
        << Named(Control(w.AscendantsPage(), kFirstAscendantsNif));
    const QPointer<Wizard> open(&w);
    EXPECT_TRUE(qxtest::TypeAtFocus({T::Key{Qt::Key_Escape, Qt::NoModifier, QString(QChar(0x1b))}}));
    escaped = true;
    ASSERT_TRUE(open && open->isVisible()) << "one Escape ended the wizard and discarded the new return";
    EXPECT_EQ(questions, 1) << "the question before the new return is discarded";
    EXPECT_EQ(w.GetActiveIndex(), Wizard::kAscendantsPage);
    w.SetActivePage(Wizard::kAdditionalPage);
    QCoreApplication::processEvents();
    ClickMark(w.AdditionalPage(), famwiz::CDatosFam2::MarkId(f100::family_wizard::kMale, 2));
  };
  Answering(
      [this] { StartProgram(); },
      [&](QWidget& m) {
        if (auto* box = qobject_cast<QMessageBox*>(&m)) {
          ++questions;
          questionText = box->text();
          // "No" to the Escape; a wizard left open past the wait is discarded.
          QAbstractButton* answer = box->button(questions == 1 ? QMessageBox::No : QMessageBox::Yes);
          if (!answer) return box->reject();
          return (void)qxtest::HandClick(answer);
        }
        Answer(m, QStringLiteral("GARCIA LOPEZ, MARIA"), false, fill);
      },
      [this] { return Page() != nullptr; });
  EXPECT_TRUE(escaped);
  EXPECT_EQ(questionText.toStdString(), platform::LoadString(98006).toStdString());
  ASSERT_NE(Current(), nullptr) << "the new return is open";
  const std::uint8_t* personal = f100::record(testfix::RawBlock(Current()->Document()).data(), f100::Personal);
  EXPECT_EQ(std::string(P::Nif(0).raw(personal)), "12345678Z");
  EXPECT_EQ(std::string(P::DeclarantBirth.raw(personal)), "15061970");
}

}  // namespace

namespace {

// What has the keyboard, for a failure message.
std::string Holder(QWidget* w) {
  if (!w) return "nothing";
  return std::string(w->metaObject()->className()) + " " + std::to_string(ui::ControlId(w)) + " \"" +
         Plain(w->property("text").toString()).toStdString() + "\"";
}

// The first region of the last step that can be chosen.
int RegionToChoose(Wizard& w) {
  for (const int id : famwiz::CComauto::kNameIds)
    if (QWidget* c = w.RegionPage().GetDlgItem(id); c && c->isEnabled()) return id;
  return 0;
}

}  // namespace

// Escape in a new return's family wizard asks before the return is discarded; Return pressed on
// that question at once keeps the wizard and what was typed, which the return finished holds.
TEST_F(DialogKeys, EscapeThenReturnInTheFamilyWizardKeepsTheNewReturn) {
  int questions = 0;
  bool asked = false;
  const auto fill = [&](Wizard& w) {
    SingleMan(w);
    const QPointer<Wizard> open(&w);
    EXPECT_TRUE(qxtest::TypeAtFocus({T::Key{Qt::Key_Escape, Qt::NoModifier, QString(QChar(0x1b))}}));
    asked = true;
    ASSERT_TRUE(open && open->isVisible()) << "Escape then Return discarded the new return";
  };
  Answering(
      [this] { StartProgram(); },
      [&](QWidget& m) {
        if (qobject_cast<QMessageBox*>(&m)) {
          // The first question answered as a person does at once; a wizard left open past the
          // wait is discarded.
          if (++questions == 1) return static_cast<void>(qxtest::TypeAtFocus(QStringLiteral("\r")));
          if (QAbstractButton* yes = static_cast<QMessageBox&>(m).button(QMessageBox::Yes)) qxtest::HandClick(yes);
          return;
        }
        Answer(m, QStringLiteral("GARCIA LOPEZ, MARIA"), false, fill);
      },
      [this] { return Page() != nullptr; });
  EXPECT_TRUE(asked);
  EXPECT_EQ(questions, 1);
  ASSERT_NE(Current(), nullptr) << "the new return is open";
  const std::uint8_t* personal = f100::record(testfix::RawBlock(Current()->Document()).data(), f100::Personal);
  EXPECT_EQ(std::string(f100::wizard_personal::Nif(0).raw(personal)), "12345678Z");
}

// Each step of a new return's family wizard, reached with Siguiente, opens with the keyboard in its
// first field still to fill (the declarant's NIF, the first row to fill, the declarant's sex, the
// region), so that the first key typed goes there; a step with nothing left to fill opens on
// Siguiente, the last on Finalizar, which Return presses: never on Atrás.
TEST_F(DialogKeys, EachStepOfTheNewReturnsWizardOpensWhereItsFirstKeyBelongs) {
  using famwiz::CDatosFam1;
  bool finished = false;
  const auto walk = [&](Wizard& w) {
    const QString next = Plain(platform::LoadString(98001)), back = Plain(platform::LoadString(98002));
    const auto reach = [&](int step) {
      EXPECT_TRUE(Settle([&] { return w.GetActiveIndex() == step; })) << "step " << step;
      qxtest::DeliverQueued();
    };
    Front(w);
    qxtest::DeliverQueued();
    EXPECT_EQ(w.focusWidget(), Control(w.PersonalPage(), CDatosFam1::kDeclNif)) << Holder(w.focusWidget());
    EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("12345678Z\t")));
    TypeIn(w.PersonalPage(), CDatosFam1::kDeclBirth, QStringLiteral("15061970"));
    Press(w, next);
    reach(Wizard::kDescendantsPage);
    EXPECT_EQ(ui::ControlId(w.focusWidget()), kFirstChildsName)
        << "the descendants' step opened on " << Named(w.focusWidget());
    Press(w, next);
    reach(Wizard::kAscendantsPage);
    EXPECT_EQ(ui::ControlId(w.focusWidget()), kFirstAscendantsNif)
        << "the ascendants' step opened on " << Named(w.focusWidget());
    Press(w, next);
    reach(Wizard::kAdditionalPage);
    const int male = famwiz::CDatosFam2::MarkId(f100::family_wizard::kMale, 2);
    EXPECT_EQ(w.focusWidget(), Control(w.AdditionalPage(), male)) << Holder(w.focusWidget());
    EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("X")));
    EXPECT_TRUE(Marked(w.AdditionalPage(), male)) << "the first key typed on the step";
    Press(w, next);
    reach(Wizard::kRegionPage);
    const int region = RegionToChoose(w);
    EXPECT_EQ(w.focusWidget(), Control(w.RegionPage(), region)) << Holder(w.focusWidget());
    ChooseFromList(w, region, QStringLiteral("MADRID"));
    // Back, and on with Return: nothing is left to fill on either step.
    Press(w, back);
    reach(Wizard::kAdditionalPage);
    EXPECT_EQ(w.focusWidget(), w.FrameButton(Wizard::kIdWizNext)) << Holder(w.focusWidget());
    EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("\r")));
    reach(Wizard::kRegionPage);
    EXPECT_EQ(w.focusWidget(), w.FrameButton(Wizard::kIdWizFinish)) << Holder(w.focusWidget());
    finished = true;
    EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("\r")));
  };
  Answering(
      [this] { StartProgram(); },
      [&](QWidget& m) {
        if (auto* w = dynamic_cast<Wizard*>(&m)) return walk(*w);
        Answer(m, QStringLiteral("GARCIA LOPEZ, MARIA"), false, {});
      },
      [this] { return Page() != nullptr; });
  EXPECT_TRUE(finished);
  ASSERT_NE(Current(), nullptr) << "Return on the last step finished the wizard";
  const std::uint8_t* personal = f100::record(testfix::RawBlock(Current()->Document()).data(), f100::Personal);
  EXPECT_EQ(std::string(f100::wizard_personal::Nif(0).raw(personal)), "12345678Z");
}

namespace {

// Where the keyboard went in a dialog walked with one key: the ids of the controls it visited from
// where the dialog opened it, and how the walk ended ("OK" when the dialog closed accepted,
// "Cancelar" when it closed otherwise, else the button the key reached).
struct KeyWalk {
  std::vector<int> visited;
  std::string end;
};

// The dialog `d`, as it opened, walked with `key` ("\t" or "\r"): at each field the keys `typed`
// gives it, then `key`, until the keyboard reaches a push button or the dialog closes.
KeyWalk WalkWith(QDialog& d, const QString& key, const std::map<int, QString>& typed) {
  KeyWalk walk;
  const QPointer<QDialog> alive(&d);
  Front(d);
  qxtest::DeliverQueued();
  for (int step = 0; step < 20; ++step) {
    QWidget* at = d.focusWidget();
    if (!at) {
      walk.end = "no field";
      return walk;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(at)) {
      walk.end = Plain(button->text()).toStdString();
      return walk;
    }
    const int id = ui::ControlId(at);
    walk.visited.push_back(id);
    const auto keys = typed.find(id);
    EXPECT_TRUE(qxtest::TypeAtFocus((keys == typed.end() ? QString() : keys->second) + key)) << "field " << id;
    if (!Settle([&] { return !alive || !alive->isVisible() || d.focusWidget() != at; })) {
      walk.end = "stayed on " + std::to_string(id);
      return walk;
    }
    if (!alive || !alive->isVisible()) {
      walk.end = alive && alive->result() == ui::IDOK ? "OK" : "Cancelar";
      return walk;
    }
  }
  walk.end = "no end";
  return walk;
}

std::string Ids(const std::vector<int>& ids) {
  std::string s;
  for (const int id : ids) {
    if (!s.empty()) s += ' ';
    s += std::to_string(id);
  }
  return s;
}

}  // namespace

// Page 7's transfers, each row's transfer value dialog ("VALOR DE TRANSMISIÓN", business assets for
// kinds 1 and 2, non-business ones else) opened from its box by F7 and by the box's "..." button:
// from the field the dialog opens on, field by field, Return goes where Tab goes, whatever is typed
// on the way (the instalment mark ticked opens the amount collected) and with the data a dialog
// reopens with (the loan open beside an amount reinvested); from the last field Tab reaches the buttons and
// Return accepts, and what was typed is the item's.
TEST_F(DialogKeys, ReturnInTheTransferValueDialogsGoesWhereTabGoes) {
  namespace at = forms::boxes::ORD007;
  namespace g3 = f100::sec_g3;
  using D = CValtransDlg;
  OpenNew(QStringLiteral("GARCIA LOPEZ, MARIA"), false, SingleMan);
  ASSERT_NE(Page(), nullptr);
  GoToPage(7);
  ASSERT_EQ(Page()->GetPageCode(), 207);
  const struct Row {
    int holder, description, kind, value;
    char code;
    int kindButton;  // its radio button in "TIPO DE ELEMENTO PATRIMONIAL"
    bool business;
    std::map<int, QString> typed;
  } rows[] = {
      {at::TRTIT1, at::TRDES1, at::TRCLA1, at::TRVT1, '2', 770, true,
       {{D::kTaxi, "X"}, {D::kAmount, "1000"}, {D::kExpenses, "10"}, {D::kInstalments, "X"}, {D::kCollected, "500"}}},
      {at::TRTIT2, at::TRDES2, at::TRCLA2, at::TRVT2, '3', 24601, false,
       {{D::kAmount, "1000"}, {D::kExpenses, "10"}, {D::kInstalments, "X"}, {D::kCollected, "500"},
        {D::kReinvested, "200"}, {CValtransenaDlg::kNoLoss, "X"}}},
      {at::TRTIT3, at::TRDES3, at::TRCLA3, at::TRVT3, '4', 24602, false,
       {{D::kAmount, "1000"}, {D::kExpenses, "10"}}},
  };
  for (std::size_t r = 0; r < std::size(rows); ++r) {
    const Row& row = rows[r];
    SCOPED_TRACE(testing::Message() << "row " << r + 1 << ", kind " << row.code);
    TypeInBox(row.holder, QStringLiteral("D"));
    TypeInBox(row.description, QStringLiteral("ELEMENTO"));
    ClickBox(row.kind);
    {
      qxtest::ModalDriver kind;
      bool chosen = false;
      kind.Expect<QDialog>("TIPO DE ELEMENTO PATRIMONIAL", [&](QDialog& d) {
        auto* choice = ui::FindControl(&d, row.kindButton);
        ASSERT_NE(choice, nullptr);
        qxtest::HandClick(choice, QPoint(6, choice->height() / 2));
        Press(d, OkCaption());
        chosen = true;
      });
      ASSERT_TRUE(qxtest::TypeAtFocus({T::Key{Qt::Key_F7, Qt::NoModifier, QString()}}));
      ASSERT_TRUE(kind.RunUntilDone());
      ASSERT_TRUE(Settle([&] { return chosen && !QApplication::activeModalWidget(); }));
    }
    const std::uint8_t* item = f100::record(testfix::RawBlock(Current()->Document()).data(), f100::SectionG3) + r * g3::kRowSize;
    ASSERT_EQ(g3::AssetKind.get(item), static_cast<std::uint8_t>(row.code));

    // Opened by the keyboard (F7) or by the mouse (the box's button); walked with Tab, then
    // cancelled; walked with Return; reopened holding what Return accepted, walked again.
    const auto open = [&](bool byMouse, const QString& key, const std::map<int, QString>& typed, bool cancel) {
      KeyWalk walk;
      bool walked = false;
      ClickBox(row.value);
      qxtest::ModalDriver drive;
      drive.Expect<QDialog>("VALOR DE TRANSMISIÓN", [&](QDialog& d) {
        const auto done = qScopeGuard([&] { walked = true; });
        EXPECT_EQ(dynamic_cast<CValtranseaDlg*>(&d) != nullptr, row.business) << d.metaObject()->className();
        EXPECT_EQ(dynamic_cast<CValtransenaDlg*>(&d) != nullptr, !row.business) << d.metaObject()->className();
        walk = WalkWith(d, key, typed);
        if (cancel && d.isVisible()) Press(d, Plain(platform::LoadString(ui::kStrCancelButton)));
      });
      if (byMouse) {
        auto* launcher = dynamic_cast<CDialogLauncherEdit*>(Page()->Editor());
        EXPECT_TRUE(launcher && launcher->Button() && launcher->Button()->isVisible()) << "the box's button";
        if (launcher && launcher->Button()) qxtest::HandClick(launcher->Button());
      } else {
        EXPECT_TRUE(qxtest::TypeAtFocus({T::Key{Qt::Key_F7, Qt::NoModifier, QString()}}));
      }
      EXPECT_TRUE(drive.RunUntilDone()) << drive.Next();
      EXPECT_TRUE(Settle([&] { return walked && !QApplication::activeModalWidget(); }));
      return walk;
    };
    // The mouse first, typing on an empty item; F7 then on what the item holds.
    for (const bool byMouse : {true, false}) {
      SCOPED_TRACE(byMouse ? "opened by the box's button" : "opened by F7");
      const std::map<int, QString> typed = byMouse ? row.typed : std::map<int, QString>{};
      const KeyWalk tab = open(byMouse, QStringLiteral("\t"), typed, true);
      const KeyWalk enter = open(byMouse, QStringLiteral("\r"), typed, false);
      EXPECT_EQ(Ids(enter.visited), Ids(tab.visited)) << "Return's fields against Tab's";
      EXPECT_EQ(tab.end, OkCaption().toStdString()) << "Tab from the last field";
      EXPECT_EQ(enter.end, "OK") << "Return from the last field accepts";
      if (typed.count(D::kCollected)) {
        EXPECT_NE(std::find(tab.visited.begin(), tab.visited.end(), D::kCollected), tab.visited.end())
            << "the instalment mark ticked opens the amount collected";
        EXPECT_EQ(g3::CollectedInYear.get(item), 500.0) << "typed on Return's road";
      }
      EXPECT_EQ(g3::TransferAmount.get(item), 1000.0);
      // Reopened on what it holds: nothing typed.
      const KeyWalk tabAgain = open(byMouse, QStringLiteral("\t"), {}, true);
      const KeyWalk enterAgain = open(byMouse, QStringLiteral("\r"), {}, false);
      EXPECT_EQ(Ids(enterAgain.visited), Ids(tabAgain.visited)) << "reopened with its data";
      EXPECT_EQ(enterAgain.end, "OK");
    }
  }
}

// ---------------------------------------------------------------- the family wizard as a person fills it

namespace {

// A married couple filing jointly: both NIFs and dates of birth typed, the declarant's sex clicked.
void Couple(Wizard& w) {
  CouplesFirstStep(w);
  w.SetActivePage(Wizard::kAdditionalPage);
  QCoreApplication::processEvents();
  ClickMark(w.AdditionalPage(), famwiz::CDatosFam2::MarkId(f100::family_wizard::kMale, 2));
}

// A child of the declarant typed in the child's dialog, which the first letter of the name typed
// into the row `row` of the children's step opens.
void TypeChild(Wizard& w, int row, const QString& given, const QString& birth) {
  using CH = famwiz::CDatoshijoDlg;
  w.SetActivePage(Wizard::kDescendantsPage);
  qxtest::DeliverQueued();
  auto* name = w.DescendantsPage().Item<CSelStrEdit>(famwiz::CDescendientes::IdAt(2, row));
  ASSERT_TRUE(name && name->isEnabled()) << "row " << row;
  qxtest::ClickGivesKeyboard(name);
  qxtest::HandClick(name);
  bool given_ = false;
  altwalk::OnChildDialog([&](CH& d) {
    EXPECT_TRUE(qxtest::TypeAtFocus(given.mid(1) + QStringLiteral("\tGARCIA\tLOPEZ\t")));
    TypeIn(d, CH::kBirth, birth);
    ChooseFromList(d, CH::kLink, QStringLiteral("DESCENDIENTE DEL DECLARANTE"), Qt::MatchContains);
    Press(d, OkCaption());
    given_ = true;
  });
  EXPECT_TRUE(qxtest::TypeAtFocus(given.left(1)));
  EXPECT_TRUE(Settle([&] { return given_ && QApplication::activeModalWidget() == &w; })) << "the child's dialog";
}

// A widow with her son of three, who lives with her: the minor children form her family unit.
void WidowWithMinorChild(Wizard& w) {
  using P1 = famwiz::CDatosFam1;
  ClickMark(w.PersonalPage(), P1::kWidowed);
  QWidget* minors = Control(w.PersonalPage(), P1::kMinorYes);
  ASSERT_NE(minors, nullptr);
  qxtest::HandClick(minors, QPoint(6, minors->height() / 2));
  TypeIn(w.PersonalPage(), P1::kDeclNif, QStringLiteral("12345678Z"));
  TypeIn(w.PersonalPage(), P1::kDeclBirth, QStringLiteral("15061970"));
  TypeChild(w, 0, QStringLiteral("PABLO"), QStringLiteral("01012000"));
  w.SetActivePage(Wizard::kAdditionalPage);
  QCoreApplication::processEvents();
  ClickMark(w.AdditionalPage(), famwiz::CDatosFam2::MarkId(f100::family_wizard::kFemale, 2));
}

// What the field `id` of `w` shows.
std::string ShownIn(QWidget& w, int id) {
  auto* e = qobject_cast<QLineEdit*>(ui::FindControl(&w, id));
  return e ? e->text().trimmed().toStdString() : "(no field " + std::to_string(id) + ")";
}

// A click into the field `id` of `w`, Ctrl+A over what it holds, then the keys.
void TypeOver(QWidget& w, int id, const QString& keys) {
  QWidget* c = Control(w, id);
  if (!c) return;
  qxtest::ClickGivesKeyboard(c);
  qxtest::HandClick(c, QPoint(4, c->height() / 2));
  EXPECT_TRUE(qxtest::TypeAtFocus({T::Plain(Qt::Key_A, Qt::ControlModifier)}));
  EXPECT_TRUE(qxtest::TypeAtFocus(keys)) << "control " << id;
}

}  // namespace

// A new joint return of a widow with her son of three, the first step answered that the minor
// children form no family unit with her: Finalizar warns, and its Corregir, clicked, shows the first
// step with the keyboard on that answer, so that the first key typed there (Right) changes the
// answer on that step instead of stepping past it; the return finished holds the answer changed.
TEST_F(DialogKeys, CorregirOnTheMinorChildrensWarningAtFinalizarPutsTheKeyboardOnTheAnswer) {
  using famwiz::CDatosFam1;
  bool finishing = false, warned = false, finished = false;
  const auto finish = [&](Wizard& w) {
    w.SetActivePage(Wizard::kRegionPage);
    qxtest::DeliverQueued();
    ChooseFromList(w, RegionToChoose(w), QStringLiteral("MADRID"));
    Press(w, QStringLiteral("Finalizar"));
  };
  const auto walk = [&](Wizard& w) {
    Front(w);
    ClickMark(w.PersonalPage(), CDatosFam1::kWidowed);
    QWidget* no = Control(w.PersonalPage(), CDatosFam1::kMinorNo);
    QWidget* yes = Control(w.PersonalPage(), CDatosFam1::kMinorYes);
    ASSERT_TRUE(no && yes);
    qxtest::HandClick(no, QPoint(6, no->height() / 2));
    TypeIn(w.PersonalPage(), CDatosFam1::kDeclNif, QStringLiteral("12345678Z"));
    TypeIn(w.PersonalPage(), CDatosFam1::kDeclBirth, QStringLiteral("15061970"));
    TypeChild(w, 0, QStringLiteral("PABLO"), QStringLiteral("01012000"));
    w.SetActivePage(Wizard::kAdditionalPage);
    QCoreApplication::processEvents();
    ClickMark(w.AdditionalPage(), famwiz::CDatosFam2::MarkId(f100::family_wizard::kFemale, 2));
    finishing = true;
    finish(w);
    finishing = false;
    ASSERT_TRUE(warned) << "Finalizar gave no warning on the minor children";
    ASSERT_TRUE(Settle([&] { return w.GetActiveIndex() == Wizard::kPersonalPage && QApplication::activeWindow() == &w; }))
        << "Corregir showed step " << w.GetActiveIndex() + 1;
    qxtest::DeliverQueued();
    EXPECT_EQ(w.focusWidget(), no) << Holder(w.focusWidget());
    EXPECT_TRUE(qxtest::TypeAtFocus({T::Key{Qt::Key_Right, Qt::NoModifier, QString()}}));
    qxtest::DeliverQueued();
    EXPECT_EQ(w.GetActiveIndex(), Wizard::kPersonalPage) << "the key stepped past the correction";
    EXPECT_TRUE(qobject_cast<QAbstractButton*>(yes)->isChecked()) << "the key left the answer as it was";
    finished = true;
    finish(w);
  };
  Answering(
      [this] { StartProgram(); },
      [&](QWidget& m) {
        if (auto* w = dynamic_cast<Wizard*>(&m)) return walk(*w);
        // The same warning in the child's dialog is accepted: the child is kept as typed.
        if (auto* message = dynamic_cast<CMessageDlg*>(&m);
            message && finishing && message->Text().contains(QStringLiteral("no forman con usted unidad familiar"))) {
          warned = true;
          return Press(*message, Plain(platform::LoadString(208)));
        }
        Answer(m, QStringLiteral("GARCIA LOPEZ, MARIA"), false, {});
      },
      [this] { return Page() != nullptr; });
  EXPECT_TRUE(finished);
  ASSERT_NE(Current(), nullptr) << "the new return is open";
  const std::uint8_t* personal = f100::record(testfix::RawBlock(Current()->Document()).data(), f100::Personal);
  EXPECT_EQ(f100::wizard_personal::MinorChildren.get(personal), 1) << "the answer changed after Corregir";
}

// Tab goes as the window reads, along a row and on to the next, wherever the window shows a
// person's fields: in the family data, from the declarant's NIF to the spouse's beside it, then to
// the declarant's date of birth (each spouse a column), and from an ascendant's NIF to that
// ascendant's name, date and link (each ascendant a row); in the work income's dialog and the main
// home's sheet, down an entry from its holder to its amounts (each entry a column), before the next
// entry. What was typed is stored where it was typed.
TEST_F(DialogKeys, TabGoesAsTheWindowReadsAndWhatIsTypedLandsThere) {
  using P1 = famwiz::CDatosFam1;
  using R = CRdtoTrabajoDlg;
  namespace PW = f100::wizard_personal;
  namespace AE = f100::ascendant_entry;
  namespace rt = annex::rdto_trabajo;
  OpenNew(QStringLiteral("GARCIA LOPEZ, MARIA"), false, Couple);
  ASSERT_NE(Current(), nullptr);
  std::vector<std::string> misplaced;
  const auto expect = [&misplaced](QWidget& w, int id, const std::string& field, const std::string& shown) {
    const std::string is = ShownIn(w, id);
    if (is != shown) misplaced.push_back(field + " shows \"" + is + "\" where \"" + shown + "\" was typed");
  };

  // The family data, opened from the menu as a sheet; accepted only when all went where typed.
  {
    constexpr int kNif1 = 1427, kNif2 = 1430, kName1 = 1437, kBirth1 = 1447, kLink1 = 1467;
    qxtest::ModalDriver drive;
    drive.Expect<Wizard>("the family data", [&](Wizard& w) {
      Front(w);
      w.SetActivePage(Wizard::kPersonalPage);
      qxtest::DeliverQueued();
      TypeOver(w.PersonalPage(), P1::kDeclNif, QStringLiteral("12345678Z\t22222222J\t20071971\t"));
      expect(w.PersonalPage(), P1::kSpouseNif, "the spouse's NIF", "22222222J");
      expect(w.PersonalPage(), P1::kDeclBirth, "the declarant's date of birth", "20/07/1971");
      w.SetActivePage(Wizard::kAscendantsPage);
      qxtest::DeliverQueued();
      TypeOver(w.AscendantsPage(), kNif1, QStringLiteral("11111111H\tGARCIA PEREZ JUAN\t01011930\t\tD\t"));
      expect(w.AscendantsPage(), kNif1, "the first ascendant's NIF", "11111111H");
      expect(w.AscendantsPage(), kName1, "the first ascendant's name", "GARCIA PEREZ JUAN");
      expect(w.AscendantsPage(), kBirth1, "the first ascendant's date of birth", "01/01/1930");
      expect(w.AscendantsPage(), kLink1, "the first ascendant's link", "D");
      expect(w.AscendantsPage(), kNif2, "the second ascendant's NIF", "");
      qxtest::HandClick(w.FrameButton(misplaced.empty() ? Wizard::kIdOk : Wizard::kIdCancel));
    });
    ASSERT_TRUE(apptest::TriggerCommand(*program->MainFrame(), app::ID_PERSONAL_DATA));
    ASSERT_TRUE(drive.RunUntilDone());
    ASSERT_TRUE(Settle([] { return !QApplication::activeModalWidget(); })) << "the family data stayed open";
  }
  const auto block = [this] { return testfix::RawBlock(Current()->Document()).data(); };
  const std::uint8_t* personal = f100::record(block(), f100::Personal);
  EXPECT_EQ(std::string(PW::DeclarantBirth.raw(personal)), "20071971");
  EXPECT_EQ(std::string(PW::Nif(1).raw(personal)), "22222222J");
  const std::uint8_t* father = f100::record(block(), f100::Family) + f100::family_wizard::Ascendants.off;
  EXPECT_EQ(std::string(AE::Nif.raw(father)), "11111111H");
  EXPECT_EQ(AE::Name.str(father).rfind("GARCIA PEREZ JUAN", 0), 0u) << AE::Name.str(father);
  EXPECT_EQ(std::string(AE::BirthDate.raw(father)), "01011930");
  EXPECT_EQ(AE::Link.get(father), 'D');

  // The work income of page 2, its dialog opened by F7: each entry's recipient, then with Tab its
  // money pay and its withholding.
  GoToPage(2);
  ClickBox(3);
  {
    qxtest::ModalDriver drive;
    drive.Expect<R>("the work income", [&](R& d) {
      Front(d);
      for (const auto& [entry, keys] : {std::pair{0, "D\t30000\t4500\t"}, std::pair{1, "C\t20000\t3000\t"}}) {
        QWidget* holder = Control(d, R::CellId(0, entry));
        ASSERT_NE(holder, nullptr);
        qxtest::ClickGivesKeyboard(holder);
        qxtest::HandClick(holder);
        EXPECT_TRUE(qxtest::TypeAtFocus(QString::fromLatin1(keys)));
      }
      const struct {
        int column, entry;
        const char* field;
        const char* shown;
      } typed[] = {{0, 0, "the first entry's recipient", "DECLARANTE"}, {1, 0, "the declarant's money pay", "30.000,00"},
                   {2, 0, "the declarant's withholding", "4.500,00"},   {0, 1, "the second entry's recipient", "CÓNYUGE"},
                   {1, 1, "the spouse's money pay", "20.000,00"},       {2, 1, "the spouse's withholding", "3.000,00"}};
      for (const auto& t : typed) expect(d, R::CellId(t.column, t.entry), t.field, t.shown);
      const QPointer<R> alive(&d);
      Press(d, misplaced.empty() ? OkCaption() : Plain(platform::LoadString(ui::kStrCancelButton)));
      if (alive && alive->isVisible()) Press(*alive, Plain(platform::LoadString(ui::kStrCancelButton)));
    });
    EXPECT_TRUE(qxtest::TypeAtFocus({T::Plain(Qt::Key_F7)}));
    ASSERT_TRUE(drive.RunUntilDone());
    ASSERT_TRUE(Settle([] { return !QApplication::activeModalWidget(); })) << "the work income stayed open";
  }

  // The main home's sheet of page 14 (box 15, F7), its entries standing side by side as well: each
  // entry's holder, then with Tab its amount financed within the period, judged on what the fields
  // show (the sheet's OK wants the loans' details besides).
  GoToPage(14);
  ClickBox(15);
  {
    qxtest::ModalDriver drive;
    drive.Expect<CVivienda>("the main home's sheet", [&](CVivienda& s) {
      Front(s);
      CInverVivi& p = s.InvestmentPage();
      for (const auto& [entry, keys] : {std::pair{0, "D\t6000\t"}, std::pair{1, "C\t4000\t"}}) {
        QWidget* holder = Control(p, CInverVivi::kHolders[entry]);
        ASSERT_NE(holder, nullptr);
        qxtest::ClickGivesKeyboard(holder);
        qxtest::HandClick(holder);
        EXPECT_TRUE(qxtest::TypeAtFocus(QString::fromLatin1(keys)));
      }
      expect(p, CInverVivi::kWithin[0], "the declarant's amount financed", "6.000,00");
      expect(p, CInverVivi::kWithin[1], "the spouse's amount financed", "4.000,00");
      qxtest::HandClick(s.FrameButton(CVivienda::kIdCancel));
    });
    EXPECT_TRUE(qxtest::TypeAtFocus({T::Plain(Qt::Key_F7)}));
    ASSERT_TRUE(drive.RunUntilDone());
    ASSERT_TRUE(Settle([] { return !QApplication::activeModalWidget(); })) << "the main home's sheet stayed open";
  }
  for (const std::string& m : misplaced) ADD_FAILURE() << m;
  const std::uint8_t* work = f100::record(block(), f100::SectionA);
  const struct {
    int holder;
    double pay, withheld;
  } entries[] = {{2, 30000, 4500}, {3, 20000, 3000}};
  for (std::size_t e = 0; e < std::size(entries); ++e) {
    const std::uint8_t* entry = work + e * rt::kEntrySize;
    EXPECT_EQ(rt::Holder.get(entry), entries[e].holder) << "entry " << e + 1 << "'s recipient";
    EXPECT_EQ(rt::MoneyPay.get(entry), entries[e].pay) << "entry " << e + 1 << "'s money pay";
    EXPECT_EQ(rt::Withholding.get(entry), entries[e].withheld) << "entry " << e + 1 << "'s withholding";
  }
}

// In a new return's family wizard, a child's name typed into the children's step opens the child's
// dialog with it; Escape there asks before the child typed is thrown away, and Return on that
// question at once keeps it: the dialog stays open on the name, the wizard on its step, and the
// child typed on and accepted is the return's. A child's dialog nothing was typed into closes on
// Escape without a question.
TEST_F(DialogKeys, EscapeThenReturnInTheChildsDialogKeepsTheChildBeingTyped) {
  using CH = famwiz::CDatoshijoDlg;
  namespace DE = f100::descendant_entry;
  int questions = 0;
  QString held;
  int stepAfter = -1;
  bool given = false, emptyClosed = false;
  const auto fill = [&](Wizard& w) {
    SingleMan(w);
    w.SetActivePage(Wizard::kDescendantsPage);
    qxtest::DeliverQueued();
    auto* name = w.DescendantsPage().Item<CSelStrEdit>(famwiz::CDescendientes::IdAt(2, 0));
    ASSERT_TRUE(name && name->isEnabled());
    qxtest::ClickGivesKeyboard(name);
    qxtest::HandClick(name);
    // The name and Escape, as a person presses them, then Return from a hand of its own: a key's
    // handler that asks holds the hand that pressed it until the question is answered. Once
    // Return is in and the child's dialog has the keyboard again, the rest of the child.
    std::vector<T::Key> keys = T::KeysOf(QStringLiteral("PABLO"));
    keys.push_back({Qt::Key_Escape, Qt::NoModifier, QString(QChar(0x1b))});
    T typist(keys);
    std::unique_ptr<T> enter;
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (!typist.Done()) return;
      if (!enter) enter = std::make_unique<T>(QStringLiteral("\r"));
      auto* d = dynamic_cast<CH*>(QApplication::activeModalWidget());
      if (!enter->Done() || !d || !d->isVisible() || QApplication::activeWindow() != d) return;
      poll.stop();
      held = qobject_cast<QLineEdit*>(d->GetDlgItem(CH::kGiven))->text();
      EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("\tGARCIA\tLOPEZ\t")));
      TypeIn(*d, CH::kBirth, QStringLiteral("01012000"));
      ChooseFromList(*d, CH::kLink, QStringLiteral("DESCENDIENTE DEL DECLARANTE"), Qt::MatchContains);
      Press(*d, OkCaption());
      given = true;
    });
    poll.start();
    EXPECT_TRUE(Settle([&] { return given || (enter && enter->Done() && QApplication::activeModalWidget() == &w); }));
    poll.stop();
    qxtest::DeliverQueued();
    stepAfter = w.GetActiveIndex();
    if (!given) return;
    // The next row's dialog, opened by F7 with nothing typed: Escape closes it at once.
    auto* next = w.DescendantsPage().Item<CSelStrEdit>(famwiz::CDescendientes::IdAt(2, 1));
    ASSERT_TRUE(next && next->isEnabled());
    qxtest::ClickGivesKeyboard(next);
    qxtest::HandClick(next);
    const int asked = questions;
    // F7's hand is held while the dialog it opened runs: Escape comes from another once the
    // dialog has the keyboard.
    bool escaped = false;
    QTimer escape;
    escape.setInterval(1);
    QObject::connect(&escape, &QTimer::timeout, [&] {
      auto* d = dynamic_cast<CH*>(QApplication::activeModalWidget());
      if (!d || !d->isVisible() || QApplication::activeWindow() != d) return;
      escape.stop();
      escaped = true;
      EXPECT_TRUE(qxtest::TypeAtFocus({T::Key{Qt::Key_Escape, Qt::NoModifier, QString(QChar(0x1b))}}));
    });
    escape.start();
    EXPECT_TRUE(qxtest::TypeAtFocus({T::Plain(Qt::Key_F7)}));
    escape.stop();
    emptyClosed = escaped && Settle([&] { return QApplication::activeModalWidget() == &w; }) && questions == asked;
  };
  Answering(
      [this] { StartProgram(); },
      [&](QWidget& m) {
        // The question comes to the front as a window manager brings it; the typist's Return
        // answers it. Asked again (a child's dialog nothing was typed into), it is let discard.
        const QString question = CMessageDlg::Compose(QStringLiteral("WIN1171"), platform::kIconExclamation).text;
        if (auto* msg = dynamic_cast<CMessageDlg*>(&m); msg && msg->Text() == question) {
          if (++questions > 1) return Press(*msg, OkCaption());
          return Front(*msg);
        }
        Answer(m, QStringLiteral("GARCIA LOPEZ, MARIA"), false, fill);
      },
      [this] { return Page() != nullptr; });
  EXPECT_EQ(questions, 1) << "the question before the child typed is thrown away";
  EXPECT_EQ(held.toStdString(), "PABLO") << "what the child's name held after Escape and Return";
  EXPECT_EQ(stepAfter, Wizard::kDescendantsPage) << "Return moved the wizard past the child being typed";
  EXPECT_TRUE(given) << "the child's dialog was gone after Escape and Return";
  EXPECT_TRUE(emptyClosed) << "Escape in a child's dialog nothing was typed into closes it without a question";
  ASSERT_NE(Current(), nullptr);
  const std::uint8_t* first = f100::record(testfix::RawBlock(Current()->Document()).data(), f100::Family) +
                              f100::family_wizard::Descendants.off;
  EXPECT_EQ(DE::FullName.str(first), "GARCIA LOPEZ, PABLO");
  EXPECT_EQ(DE::FullName.raw(first + DE::kSize)[0], '\0') << "the second row holds no child";
}

// The summary before Finish says which returns the program will generate, read as the user reads
// it: a widow whose son of three lives with her forms a family unit with him, which can file
// jointly; a single man without children has only his own return.
TEST_F(DialogKeys, TheFamilySummarySaysWhichReturnsTheProgramWillGenerate) {
  const struct Case {
    const char* who;
    const char* name;
    std::function<void(Wizard&)> fill;
    int text;  // "No hay hijos menores ...", "Captura de datos individual ..."
    bool joint;  // the program opens the return on the family unit's joint declaration
  } cases[] = {{"a widow with a minor child", "RUIZ SANZ, ELENA", WidowWithMinorChild, 355, true},
               {"a single man without children", "GARCIA LOPEZ, MARIO", SingleMan, 348, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.who);
    QString shown;
    bool read = false;
    Answering(
        [this] { StartProgram(); },
        [&](QWidget& m) {
          if (auto* summary = dynamic_cast<famwiz::CComprobacionDatosFamiliaresDlg*>(&m)) {
            auto* text = qobject_cast<QLabel*>(summary->GetDlgItem(famwiz::CComprobacionDatosFamiliaresDlg::kText));
            read = text && text->isVisible();
            if (read) shown = text->text();
            return Press(*summary, OkCaption());
          }
          Answer(m, QString::fromLatin1(c.name), false, c.fill);
        },
        [this] { return Page() != nullptr; });
    EXPECT_TRUE(read) << "the summary's text was on screen";
    EXPECT_EQ(shown.toStdString(), platform::LoadString(c.text).toStdString());
    ASSERT_NE(Current(), nullptr);
    const doc::DeclarationRef seen = ui::DeclarationOf(Current()->View());
    EXPECT_EQ(seen.ShownMember() == doc::kFamilyUnit, c.joint)
        << "the return opened on " << (seen.ShownMember() == doc::kFamilyUnit ? "the joint declaration" : "the declarant's own");
    program->ExitInstance(0);
    assembly.reset();
    program.reset();
    ui::store_dlg::CIndiceDeclaracionesDlg::ResetLocalCopiesLoaded();
  }
}
