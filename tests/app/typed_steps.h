// What a user does with the mouse and the keys in a window of the assembled program, for the tests
// that type a return as the user types it.
#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPrintDialog>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "annex/asignacion_tributaria_dlg.h"
#include "annex/cambiodomicilio_dlg.h"
#include "annex/tipo_captura_datos_dlg.h"
#include "app/declaration_document.h"
#include "blocks/family_entries.h"
#include "app/intro_dialog.h"
#include "app/main_frame.h"
#include "app/program_assembly.h"
#include "forms/filing/filing_dialogs.h"
#include "forms/view/form_views.h"
#include "forms/view/goto_page_dlg.h"
#include "support/filing_layout_walk.h"
#include "support/focus_typist.h"
#include "support/window_manager.h"
#include "journey_fixture.h"
#include "platform/strings.h"
#include "support/modal_driver.h"
#include "support/ui_helpers.h"
#include "ui/dialog_template.h"
#include "ui/lista_edit.h"
#include "ui/message_dlg.h"
#include "ui/store/store_dialogs.h"
#include "wizards/comprobacion_dlg.h"
#include "wizards/datos_fam.h"
#include "wizards/datos_fiscales_dlg148.h"
#include "support/wait.h"
#include "page_clicks.h"

namespace apptest::typed {

// The window on screen becomes the active one, as the window manager makes it. On the virtual X
// server the server is asked for the keyboard and its answer awaited: an activation set in the
// application alone leaves the server's focus where it was (a dialog pressed before the server's
// focus reached it), and once that window closes no window is active again, as the server's focus
// never moved. A window that closes meanwhile (a key typed on answered it) takes the keyboard no
// more, and the wait ends there. Elsewhere the keys follow the application's active window, set
// here at once, since a main window left without a child may never report it.
inline void Front(QWidget& w) {
  QWidget* window = w.window();
  if (QApplication::activeWindow() == window) return;
  if (QGuiApplication::platformName() == QLatin1String("xcb")) {
    const QPointer<QWidget> alive(window);
    const std::string name = window->metaObject()->className();
    qxtest::GiveKeyboard(window);
    // Not WaitActive: a dialog's handle reports its parent's activation while the parent has it.
    EXPECT_TRUE(qxtest::WaitUntil([&] { return !alive || !alive->isVisible() || QApplication::activeWindow() == alive; }))
        << name << " never had the keyboard: " << qxtest::KeyboardSeen();
    return;
  }
  QApplication::setActiveWindow(window);
  qxtest::DeliverQueued();
}
// The control `id` of window `w`, visible and enabled as the user finds it.
inline QWidget* Control(QWidget& w, int id) {
  QWidget* c = ui::FindControl(&w, id);
  EXPECT_TRUE(c && c->isVisible() && c->isEnabled()) << "control " << id << " of " << w.metaObject()->className();
  return c;
}
// A mouse click on the button `caption`.
inline void Press(QWidget& w, const QString& caption) {
  Front(w);
  QAbstractButton* b = qxtest::ButtonNamed(w, caption);
  ASSERT_NE(b, nullptr) << "no button " << caption.toStdString() << " on " << w.metaObject()->className();
  ASSERT_TRUE(b->isEnabled()) << caption.toStdString();
  qxtest::MouseClick(b);
}
inline void ClickMark(QWidget& page, int id) {
  QWidget* c = Control(page, id);
  if (!c) return;
  qxtest::HandClick(c);
  QCoreApplication::processEvents();
}
inline bool Marked(QWidget& page, int id) {
  auto* e = qobject_cast<QLineEdit*>(ui::FindControl(&page, id));
  return e && e->text().trimmed() == QStringLiteral("X");
}
// Opens the list of the lookup box `id` and picks the one line that reads `item` (or holds it,
// with Qt::MatchContains).
inline void ChooseFromList(QWidget& w, int id, const QString& item, Qt::MatchFlags match = Qt::MatchExactly) {
  auto* box = dynamic_cast<CListaEdit*>(Control(w, id));
  ASSERT_NE(box, nullptr) << id;
  box->setFocus();
  QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
  QListWidget* list = box->List();
  ASSERT_NE(list, nullptr) << id;
  const auto found = list->findItems(item, match);
  ASSERT_EQ(found.size(), 1) << item.toStdString();
  list->setCurrentItem(found[0]);
  QTest::keyClick(list, Qt::Key_Return);
  QCoreApplication::processEvents();
}
// `done` after the events it waits for, within a bound.
inline bool Settle(const std::function<bool()>& done) {
  return qxtest::WaitUntil(done);
}

inline QString Plain(QString s) { return s.remove(QLatin1Char('&')).trimmed(); }
inline QString OkCaption() { return Plain(platform::LoadString(ui::kStrOkButton)); }

// A click into the field toward its right end (past an empty date's mask), the keys, Tab.
inline void ClickAndType(QWidget& w, int id, const QString& keys) {
  QWidget* c = Control(w, id);
  if (!c) return;
  Front(w);
  qxtest::HandClick(c, qxtest::TextEnd(c));
  EXPECT_TRUE(qxtest::TypeAtFocus(keys + QStringLiteral("\t"))) << "control " << id;
  QCoreApplication::processEvents();
}
// The file field of Qt's print dialog, where a PDF printer takes its file; null when none shows.
inline QLineEdit* PrintFileField(QPrintDialog& d) {
  QLineEdit* file = nullptr;
  for (QLineEdit* e : d.findChildren<QLineEdit*>())
    if (e->isVisible() && e->isEnabled()) file = e;
  return file;
}
// The PDF printer chosen in Qt's print dialog, the file `pdf` typed over the one there, "Imprimir".
inline void TypePrintFile(QPrintDialog& d, const std::string& pdf) {
  auto* printer = d.findChild<QComboBox*>();
  EXPECT_TRUE(printer && printer->currentText().contains(QStringLiteral("PDF")));
  QLineEdit* file = PrintFileField(d);
  if (!file) {
    ADD_FAILURE() << "no file to print to";
    return d.reject();
  }
  qxtest::HandClick(file);
  file->selectAll();
  QTest::keyClick(file, Qt::Key_Backspace);
  QTest::keyClicks(file, QString::fromStdString(pdf));
  Press(d, QStringLiteral("Imprimir"));
}

// The tax-assignment question answered "No deseo marcar ninguna".
inline void NoTaxAssignment(CAsignacionTributariaDlg& d) {
  QList<QWidget*> choices;
  for (QLineEdit* e : d.findChildren<QLineEdit*>())
    if (e->isVisible()) choices.append(e);
  ASSERT_EQ(choices.size(), 3);
  qxtest::HandClick(choices[1]);
  choices[1]->setFocus();
  QTest::keyClicks(choices[1], QStringLiteral("X"));
  Press(d, OkCaption());
}

// The width a layout row takes in a filing record.
inline std::size_t FiledWidth(const qxtest::LayoutStep& r) {
  switch (r.kind) {
    case 'C': return static_cast<std::size_t>(std::max<int>(r.length, static_cast<int>(r.text.size())));
    case 'R': return 2;
    case 'B': case 'K': return 1;
    case 'D': return static_cast<std::size_t>(r.length + r.decimals);
    default: return static_cast<std::size_t>(r.length);
  }
}
// What the filing record holds for box `position` of page `page` ("201"): its field read from the
// page's opening mark on, along the layout's rows; "?" when the record or the layout lacks it.
inline std::string FiledBox(const std::string& record, const std::vector<qxtest::LayoutStep>& layout,
                            const std::string& page, int position) {
  const std::string mark = "<P" + page;
  std::size_t at = record.find(mark);
  if (at == std::string::npos) return "?";
  bool inside = false;
  for (const qxtest::LayoutStep& r : layout) {
    if (r.page != " " + page) continue;
    if (!inside) {
      inside = r.kind == 'C' && r.text == mark;
      if (!inside) continue;
    }
    if (r.kind != 'C' && r.kind != 'R' && r.position == position) return record.substr(at, FiledWidth(r));
    at += FiledWidth(r);
  }
  return "?";
}

// The filing dialog: the folder and the file name typed, no paper copy, Aceptar.
inline void FileInto(forms::CDlgInternet& d, const std::filesystem::path& filed) {
  auto* folder = qobject_cast<QLineEdit*>(Control(d, forms::kFolderEdit));
  ASSERT_NE(folder, nullptr);
  qxtest::HandClick(folder);
  folder->selectAll();
  QTest::keyClick(folder, Qt::Key_Backspace);
  QTest::keyClicks(folder, QString::fromStdString(filed.parent_path().string()));
  auto* name = qobject_cast<QLineEdit*>(Control(d, forms::kFileNameEdit));
  ASSERT_NE(name, nullptr);
  qxtest::HandClick(name);
  name->selectAll();
  QTest::keyClick(name, Qt::Key_Backspace);
  QTest::keyClicks(name, QString::fromStdString(filed.filename().string()));
  auto* paper = qobject_cast<QCheckBox*>(Control(d, forms::kPrintCopyCheck));
  ASSERT_NE(paper, nullptr);
  if (paper->isChecked()) qxtest::HandClick(paper, QPoint(6, paper->height() / 2));
  Press(d, OkCaption());
}

// The assembled program started on a new declaration made from the index as the user makes it,
// every window on the way answered through its visible controls; then its pages and boxes
// reached with the mouse and the keys.
class TypedReturnTest : public JourneyTest {
 protected:
  using Fill = std::function<void(famwiz::CDatosFam&)>;

  app::CDeclarationDocument* Current() { return assembly ? assembly->CurrentDeclaration() : nullptr; }
  // The region chosen for the household in the family data, as its list names it; none: the fill
  // gives it.
  QString regionName = QStringLiteral("MADRID");
  forms::CFormView* Page() { return Current() ? Current()->View() : nullptr; }

  // `start` given, each modal window answered by `answer` as it comes, until `done`. The
  // descendant's dialog is left to the test that opened it.
  void Answering(const std::function<void()>& start, const std::function<void(QWidget&)>& answer,
                 const std::function<bool()>& done) {
    // Shared with the answers still to run, which may outlive this call when their window closed
    // before they ran.
    struct State {
      QList<QPointer<QWidget>> answered;
      // The windows whose answer is running: the answer's own waits end it.
      QList<QPointer<QWidget>> answering;
      bool failed = false;
    };
    const auto state = std::make_shared<State>();
    // A window its answer left open (a refused page) would hold `start` for ever: one whose answer
    // has ended, still the window on top while nothing happens on screen or at the keyboard for the
    // tests' wait bound, is closed without a question of its own (a question asked from here
    // would have no one to answer it), and the test fails naming it and where the keyboard was.
    qxtest::ActivityClock quiet;
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* m = QApplication::activeModalWidget();
      if (!m || !m->isVisible()) return;
      if (state->answered.contains(QPointer<QWidget>(m))) {
        if (state->answering.contains(QPointer<QWidget>(m)) || quiet.QuietMs() < qxtest::kWaitBoundMs || state->failed) return;
        state->failed = true;
        ADD_FAILURE() << "a window stayed open once answered: " << qxtest::KeyboardSeen();
        if (auto* d = qobject_cast<QDialog*>(m)) d->QDialog::done(QDialog::Rejected);
        else m->hide();
        return;
      }
      if (dynamic_cast<famwiz::CDatoshijoDlg*>(m)) return;
      state->answered.append(m);
      state->answering.append(m);
      // From a fresh single shot: the poll stays free for the windows the answer opens. A window
      // closed before its answer runs (a key typed on answered it) has nothing left to answer.
      QPointer<QWidget> target(m);
      QTimer::singleShot(0, m, [target, answer, state] {
        if (target && target->isVisible()) answer(*target);
        state->answering.removeAll(target);
      });
    });
    poll.start();
    start();
    EXPECT_TRUE(Settle([&] { return done() && !QApplication::activeModalWidget(); })) << qxtest::KeyboardSeen();
    poll.stop();
    QCoreApplication::processEvents();
  }
  // The program started as the user starts it.
  void StartProgram() {
    app::AppOptions o = Options();
    o.runIntroduction = {};
    program = std::make_unique<app::CRentaApp>(std::move(o));
    assembly = std::make_unique<app::CProgramAssembly>(*program);
    ASSERT_EQ(program->InitInstance(), app::CRentaApp::Start::Running);
  }
  // A new declaration named `name` opened from the index; `fill` types the family data of a
  // form-100 one (on the wizard's first page; the wizard is finished from its last page).
  void OpenNew(const QString& name, bool wealth, const Fill& fill = {}) {
    Answering(
        [this] { StartProgram(); },
        [this, name, wealth, fill](QWidget& m) { Answer(m, name, wealth, fill); },
        [this] { return Page() != nullptr; });
  }
  // A new form-100 declaration named `name` of a single man, his NIF and birth date typed into the
  // family data.
  void OpenSingleMan(const QString& name = QStringLiteral("GARCIA LOPEZ, MARIA")) {
    OpenNew(name, false, [](famwiz::CDatosFam& w) {
      ClickAndType(w.PersonalPage(), famwiz::CDatosFam1::kDeclNif, QStringLiteral("12345678Z"));
      ClickAndType(w.PersonalPage(), famwiz::CDatosFam1::kDeclBirth, QStringLiteral("15061970"));
      w.SetActivePage(famwiz::CDatosFam::kAdditionalPage);
      QCoreApplication::processEvents();
      ClickMark(w.AdditionalPage(), famwiz::CDatosFam2::MarkId(f100::family_wizard::kMale, 2));
    });
    ASSERT_NE(Page(), nullptr);
  }
  void Answer(QWidget& m, const QString& name, bool wealth, const Fill& fill) {
    namespace sid = store::index_id;
    if (auto* intro = dynamic_cast<app::CIntroDlg*>(&m)) return Press(*intro, QStringLiteral("Continuar"));
    if (auto* index = dynamic_cast<ui::store_dlg::CIndiceDeclaracionesDlg*>(&m)) {
      QWidget* key = Control(*index, sid::kKeyField);
      if (!key) return static_cast<QDialog*>(index)->reject();
      EXPECT_TRUE(qxtest::ClickGivesKeyboard(key));
      qxtest::HandClick(key);
      EXPECT_TRUE(qxtest::TypeAtFocus(name));
      if (wealth) {
        qxtest::HandClick(Control(*index, sid::kFormPatrimonio), QPoint(6, 6));
      } else {
        for (QRadioButton* r : index->findChildren<QRadioButton*>())
          if (r->isVisible() && Plain(r->text()) == QStringLiteral("Renta"))
            qxtest::HandClick(r, QPoint(6, r->height() / 2));
      }
      return Press(*index, QStringLiteral("Alta"));
    }
    if (auto* capture = dynamic_cast<::CTipoCapturaDatosDlg*>(&m)) return Press(*capture, QStringLiteral("Continuar"));
    if (auto* w = dynamic_cast<famwiz::CDatosFam*>(&m)) {
      Front(*w);
      if (fill) fill(*w);
      w->SetActivePage(famwiz::CDatosFam::kRegionPage);
      QCoreApplication::processEvents();
      // The joint region, or the declarant's when the declaration is not joint.
      QWidget* joint = w->RegionPage().GetDlgItem(famwiz::CComauto::kNameIds[0]);
      const int region = joint && joint->isEnabled() ? 0 : 1;
      if (!regionName.isEmpty()) ChooseFromList(*w, famwiz::CComauto::kNameIds[region], regionName);
      return Press(*w, QStringLiteral("Finalizar"));
    }
    if (auto* msg = dynamic_cast<CMessageDlg*>(&m)) return Press(*msg, OkCaption());
    if (auto* check = dynamic_cast<famwiz::CComprobacionDatosFamiliaresDlg*>(&m)) return Press(*check, OkCaption());
    if (auto* fiscal = dynamic_cast<CDatosFiscalesDlg148*>(&m))
      return Press(*fiscal, QStringLiteral("Cumplimentar directamente la Declaración"));
    ADD_FAILURE() << "unexpected window " << m.metaObject()->className();
    if (auto* d = qobject_cast<QDialog*>(&m)) d->reject();
  }
  // Page `number` of the form, through "Ir a la página".
  void GoToPage(int number) {
    qxtest::ModalDriver drive;
    drive.Expect<forms::CIrPaginaDlg>("go to page", [number](forms::CIrPaginaDlg& d) {
      QWidget* field = Control(d, forms::CIrPaginaDlg::kIdNumber);
      if (!field) return static_cast<QDialog&>(d).reject();
      EXPECT_TRUE(qxtest::ClickGivesKeyboard(field));
      qxtest::HandClick(field);
      EXPECT_TRUE(qxtest::TypeAtFocus(QString::number(number) + QStringLiteral("\r")));
    });
    ASSERT_TRUE(TriggerCommand(*program->MainFrame(), app::ID_GO_TO_PAGE));
    ASSERT_TRUE(qxtest::DriveUntilDone(drive));
  }
  // Box `position` clicked, `keys` typed, Tab.
  void TypeInBox(int position, const QString& keys) {
    ClickBox(position);
    qxtest::TypeAtFocus(keys + QStringLiteral("\t"));
    QCoreApplication::processEvents();
  }
  // The address of box `position` (page 1), typed in the dialog F7 opens on it.
  void Address(int position) {
    ClickBox(position);
    qxtest::ModalDriver drive;
    drive.Expect<CCambiodomicilioDlg>("address", [](CCambiodomicilioDlg& d) {
      using D = CCambiodomicilioDlg;
      ChooseFromList(d, D::kStreetType, QStringLiteral("CALLE"));
      ClickAndType(d, D::kStreet, QStringLiteral("MAYOR"));
      ClickAndType(d, D::kNumber, QStringLiteral("12"));
      ClickAndType(d, D::kPostalCode, QStringLiteral("28013"));
      QComboBox* town = d.MunicipalityBox();
      ASSERT_NE(town, nullptr);
      QTest::keyClicks(town->lineEdit(), QStringLiteral("MADRID"));
      ClickAndType(d, D::kTelephone, QStringLiteral("915550000"));
      ChooseFromList(d, D::kProvince, QStringLiteral("Madrid"));
      Press(d, OkCaption());
    });
    drive.Expect<CMessageDlg>("address notice", [](CMessageDlg& m) { Press(m, OkCaption()); });
    QTest::keyClick(Page()->Editor(), Qt::Key_F7);
    EXPECT_TRUE(qxtest::DriveUntilDone(drive)) << "address of box " << position << ": " << drive.Next();
  }
  // Box `position` of the page shown, scrolled into view and clicked.
  void ClickBox(int position) {
    forms::CFormView* page = Page();
    ASSERT_NE(page, nullptr);
    Front(*page);
    ASSERT_TRUE(qxtest::ClickPageBox(*page, position - 1));
    // The click is posted as a jump: once it has run, the editor is where it goes.
    ASSERT_TRUE(qxtest::WaitUntil([&] { return page->EditedBox() == position - 1; },
                                  [&] { return !page->JumpPending(); }))
        << "box " << position;
  }
};

}  // namespace apptest::typed
