// The keys a person presses in the program's windows do what they say: Return presses the default
// button of every window the family wizard, the print and the filing show, whether a window manager
// hands the window the keyboard or the window takes it itself; a button's Alt shortcut presses it
// from every field of its dialog.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "annex/asignacion_tributaria_dlg.h"
#include "annex/cambiodomicilio_dlg.h"
#include "app/main_frame.h"
#include "app/program_assembly.h"
#include "checks/avisos_model.h"
#include "blocks/family_entries.h"
#include "blocks/form100.h"
#include "forms/filing/filing_dialogs.h"
#include "forms/print/member_selection_dlg.h"
#include "forms/print/print_selection_dlg.h"
#include "print_steps.h"
#include "support/focus_typist.h"
#include "support/model_access.h"
#include "support/modal_driver.h"
#include "typed_steps.h"
#include "ui/avisos_errores_dlg.h"
#include "ui/dialog_template.h"
#include "ui/message_dlg.h"
#include "wizards/comprobacion_dlg.h"
#include "wizards/datos_fam.h"
#include "wizards/family_data.h"

namespace {

using namespace apptest::typed;
using T = qxtest::FocusTypist;
using Wizard = famwiz::CDatosFam;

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
  QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(4, c->height() / 2));
  EXPECT_TRUE(qxtest::TypeAtFocus(keys + QStringLiteral("\t"))) << "control " << id;
}

// The family data of a single man: his NIF and date of birth typed, his sex clicked.
void SingleMan(Wizard& w) {
  TypeIn(w.PersonalPage(), famwiz::CDatosFam1::kDeclNif, QStringLiteral("12345678Z"));
  TypeIn(w.PersonalPage(), famwiz::CDatosFam1::kDeclBirth, QStringLiteral("15061970"));
  w.SetActivePage(Wizard::kAdditionalPage);
  QCoreApplication::processEvents();
  ClickMark(w.AdditionalPage(), famwiz::CDatosFam2::MarkId(f100::family_wizard::kMale, 2));
}

class DialogKeys : public TypedReturnTest {};

// The windows of the family wizard's end, of a print and of a filing, each answered with Return:
// the regional notice, "COMPROBACIÓN DATOS FAMILIARES", the member to print, "ATENCIÓN", the member
// to file, the filing dialog and the message that says where the file went. Each closes with its
// OK and the road goes on.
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
          if (dynamic_cast<CMessageDlg*>(&m) || dynamic_cast<famwiz::CComprobacionDatosFamiliaresDlg*>(&m)) return byReturn(m);
          Answer(m, QStringLiteral("GARCIA LOPEZ, MARIA"), false, SingleMan);
        },
        [this] { return Page() != nullptr; });
    ASSERT_NE(Current(), nullptr);
    EXPECT_TRUE(returned.count("famwiz::CComprobacionDatosFamiliaresDlg")) << "the family summary took Return";
    apptest::IdentifyDeclarant(testfix::RawBlock(Current()->Document()).data());
    testfix::AnnounceAll(Current()->Document().Model());

    const std::string pdf = (data.Path() / "renta.pdf").string();
    const std::filesystem::path filed = data.Path() / "envio" / "12345678.100";
    std::filesystem::create_directories(filed.parent_path());
    const auto answer = [&](QWidget& m) {
      // The findings window, not a message: its button prints or files all the same.
      if (auto* f = dynamic_cast<checks::CAvisosErroresDlg*>(&m)) {
        auto* b = qobject_cast<QAbstractButton*>(f->Control(checks::CAvisosErroresDlg::kIdPrint));
        if (b && b->isEnabled()) return QTest::mouseClick(b, Qt::LeftButton);
        ADD_FAILURE() << "the findings stop the user: " << apptest::FindingsListed(*f);
        return f->done(checks::kAvisosClosed);
      }
      if (auto* d = dynamic_cast<QPrintDialog*>(&m)) {
        // Qt's own dialog: the PDF file typed, "Imprimir".
        QLineEdit* file = nullptr;
        for (QLineEdit* e : d->findChildren<QLineEdit*>())
          if (e->isVisible() && e->isEnabled()) file = e;
        if (!file) return d->reject();
        file->selectAll();
        QTest::keyClick(file, Qt::Key_Backspace);
        QTest::keyClicks(file, QString::fromStdString(pdf));
        return Press(*d, QStringLiteral("Imprimir"));
      }
      if (auto* d = dynamic_cast<CAsignacionTributariaDlg*>(&m)) {
        // A question, not a message: "no assignment" ticked, Aceptar clicked.
        QList<QLineEdit*> choices;
        for (QLineEdit* e : d->findChildren<QLineEdit*>())
          if (e->isVisible()) choices.append(e);
        if (choices.size() == 3) {
          qxtest::ClickGivesKeyboard(choices[1]);
          QTest::mouseClick(choices[1], Qt::LeftButton);
          EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("X")));
        }
        return Press(*d, OkCaption());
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
        QTest::mouseClick(name, Qt::LeftButton);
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
    for (const char* window : {"CMessageDlg", "forms::CSeleccionDeclaracionImprimirDlg", "forms::CAtencion100Dlg",
                               "forms::CDlgInternet", "QMessageBox"})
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
      QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() / 3, field->height() / 2));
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

}  // namespace
