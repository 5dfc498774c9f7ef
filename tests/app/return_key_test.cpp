// Return in a data-entry dialog, over every annex dialog made by name, the questions the program
// asks on its own (the capture type of a new return, the tax assignment of a print or a filing),
// the staff hours, the late-payment interest rows and the steps of the family wizard: from the last
// field, with only push buttons after it, Return presses the dialog's default button as a click
// does, the field left first so that its rules run; from every field with another after it (a
// row's own button between them or not), Return moves on and presses nothing; from a mark ticked
// and from a sheet's tabs, Return goes where Tab goes.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMainWindow>
#include <QTest>
#include <QTimer>

#include <QPushButton>
#include <QTabBar>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "annex/asignacion_tributaria_dlg.h"
#include "annex/register.h"
#include "annex/tipo_captura_datos_dlg.h"
#include "app/app_texts.h"
#include "blocks/form100.h"
#include "modules/module_value_dlgs.h"
#include "support/local_db.h"
#include "support/member_view.h"
#include "support/test_bytes.h"
#include "support/ui_helpers.h"
#include "support/wait.h"
#include "ui/annex_dlg.h"
#include "ui/declaration_of.h"
#include "ui/edit_ex.h"
#include "ui/edit_host.h"
#include "ui/box_edit.h"
#include "ui/launch_table.h"
#include "ui/lookup_catalogue.h"
#include "ui/message_source.h"
#include "ui/session.h"
#include "ui/template_dlg.h"
#include "ui/titular_edit.h"
#include "wizards/asistente.h"
#include "wizards/datos_fam.h"
#include "wizards/vivienda.h"

namespace {

// The fields of `d` that the keys reach, in the order Tab takes them.
std::vector<QWidget*> ReturnTabOrder(QWidget& d) {
  std::vector<QWidget*> out;
  for (QWidget* w = d.nextInFocusChain(); w && w != &d; w = w->nextInFocusChain())
    if (w->window() == &d && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) out.push_back(w);
  return out;
}

// The controls of `order` that are fields: everything but push buttons.
std::vector<QWidget*> ReturnFields(const std::vector<QWidget*>& order) {
  std::vector<QWidget*> out;
  for (QWidget* w : order)
    if (!qobject_cast<QPushButton*>(w)) out.push_back(w);
  return out;
}

// Whether `to` lies after `from` in the Tab order of `d`, not back at its start.
bool ReturnMovedForward(const QWidget& d, const QWidget* from, const QWidget* to) {
  for (const QWidget* w = from->nextInFocusChain(); w && w != from && w != &d; w = w->nextInFocusChain())
    if (w == to) return true;
  return false;
}

// What Return did in one dialog: empty when it did what it should, else what went wrong.
struct ReturnWalk {
  std::string lastField;             // Return from the last field
  std::vector<std::string> movesOn;  // Return from the fields before it
  bool walked = false;               // the dialog has a bound single-line field last, before its buttons
  bool buttonBetween = false;        // a push button stood between two of the fields walked
};

class ReturnKey : public ::testing::Test {
 protected:
  void SetUp() override {
    app::SetTextLanguage('e');
    ui::SetMessageSource(qxtest::AuthoredMessages());
    ui::SetLookupConnection(&qxtest::LocalDatabase::Get());
    annex::RegisterAnnexDialogs();
    main_.showMaximized();
    QApplication::processEvents();
    ui::CurrentSession().mainWindow = &main_;
    // The walked windows are shown without a modal run: a modal window a press opens on the way
    // (a sub-dialog of OK) is closed, and the walk goes on.
    QObject::connect(&closeOthers_, &QTimer::timeout, [] {
      QWidget* m = QApplication::activeModalWidget();
      if (m && m->isVisible())
        if (auto* d = qobject_cast<QDialog*>(m)) d->reject();
    });
    closeOthers_.start(1);
  }
  void TearDown() override {
    closeOthers_.stop();
    ui::CurrentSession().mainWindow = nullptr;
    ui::SetLookupConnection(nullptr);
  }

  ReturnWalk Walk(CTemplateDlg& d) {
    d.EnsureCreated();
    d.show();
    return Walk(d, d.Item<QAbstractButton>(ui::IDOK));
  }
  // Return in `d`, shown, whose default button is `ok`: from every bound field in Tab order, the
  // order taken anew at each one (a row filled enables the next).
  ReturnWalk Walk(QWidget& d, QAbstractButton* ok) {
    ReturnWalk r;
    QApplication::setActiveWindow(&d);
    qxtest::DeliverQueued();
    {
      const std::vector<QWidget*> fields = ReturnFields(ReturnTabOrder(d));
      r.walked = ok && ok->isVisible() && ok->isEnabled() && !fields.empty() && dynamic_cast<CEditEx*>(fields.back());
    }
    if (!r.walked) {
      if (!qobject_cast<CAsistente*>(&d)) d.hide();
      return r;
    }
    int presses = 0;
    QWidget* focusAtPress = nullptr;
    // Where the focus is as the button goes down, before the dialog acts on it.
    const QMetaObject::Connection counting = QObject::connect(ok, &QAbstractButton::pressed, [&] {
      ++presses;
      focusAtPress = d.focusWidget();
    });
    for (std::size_t k = 0; d.isVisible(); ++k) {
      const std::vector<QWidget*> order = ReturnTabOrder(d);
      const std::vector<QWidget*> fields = ReturnFields(order);
      if (k >= fields.size()) break;
      QWidget* field = fields[k];
      if (!dynamic_cast<CEditEx*>(field)) continue;
      const bool last = k + 1 == fields.size();
      if (!last) {
        const auto at = std::find(order.begin(), order.end(), field);
        const auto next = std::find(order.begin(), order.end(), fields[k + 1]);
        if (std::any_of(at, next, [](QWidget* w) { return qobject_cast<QPushButton*>(w) != nullptr; })) r.buttonBetween = true;
      }
      const std::string which = "Return from field " + std::to_string(k + 1) + " of " + std::to_string(fields.size());
      presses = 0;
      field->setFocus(Qt::MouseFocusReason);
      qxtest::DeliverQueued();
      if (d.focusWidget() != field) continue;  // a field that hands its focus on at once
      const std::size_t shown = messages.shown.size();
      QTest::keyClick(field, Qt::Key_Return);
      qxtest::DeliverQueued();
      if (last) {
        if (presses != 1) r.lastField = "the default button was pressed " + std::to_string(presses) + " times";
        else if (focusAtPress != ok) r.lastField = "the default button acted while the field kept the focus";
        break;
      }
      if (presses) {
        r.movesOn.push_back(which + " pressed the default button");
        break;
      }
      // A field that refuses what it holds (an empty date) keeps the focus with its message.
      if (messages.shown.size() == shown && d.isVisible() && !ReturnMovedForward(d, field, d.focusWidget()))
        r.movesOn.push_back(which + " did not move on");
    }
    QObject::disconnect(counting);
    if (!qobject_cast<CAsistente*>(&d)) d.hide();
    return r;
  }

  QMainWindow main_;
  qxtest::PublishedDeclaration published_;
  qxtest::ScriptedMessages messages;
  qxtest::MemberView view{1, {1, 1, 1, 1, 1}};
  QTimer closeOthers_;
};

TEST_F(ReturnKey, FromTheLastFieldPressesTheDefaultButtonAndFromAnEarlierOneMovesOn) {
  std::vector<std::string> faults;
  std::size_t walked = 0;
  const auto check = [&](const std::string& name, CTemplateDlg& d) {
    const ReturnWalk r = Walk(d);
    if (r.walked) ++walked;
    if (!r.lastField.empty()) faults.push_back(name + ": " + r.lastField);
    for (const std::string& m : r.movesOn) faults.push_back(name + ": " + m);
    return r;
  };
  // The three windows the users met: each walked, not skipped.
  {
    CTipoCapturaDatosDlg capture(&main_);
    EXPECT_TRUE(check("TIPO DE CAPTURA", capture).walked);
  }
  for (const bool byHandDisabled : {false, true}) {
    CAsignacionTributariaDlg assignment(published_.Host(), ui::DeclarationOf(published_.Host()));
    assignment.SetByHandDisabled(byHandDisabled);
    assignment.EnsureCreated();
    // The question's OK waits for a mark: the first one ticked.
    assignment.show();
    auto* first = assignment.Item<CEditEx>(CAsignacionTributariaDlg::kMarkNowId);
    ASSERT_NE(first, nullptr);
    first->setFocus();
    QTest::keyClick(first, Qt::Key_X);
    EXPECT_TRUE(check(byHandDisabled ? "Asignación tributaria, filing" : "Asignación tributaria, print", assignment).walked);
  }
  {
    modules::CPersonalNoAsalariadoDlg staff(published_.Host());
    staff.SetActivity(2, 1, {1, 1, 0, 0, 0});
    EXPECT_TRUE(check("PERSONAL NO ASALARIADO", staff).walked);
  }
  // The list items the launcher hands along, for the dialogs whose entry has them.
  std::vector<std::uint8_t> listed(4096, 0), amounts(4096, 0);
  std::uint8_t byte = 0;
  for (const std::string& name : ui::RegisteredAnnexClasses()) {
    std::unique_ptr<ui::IAnnexDialog> d = ui::CreateAnnexDialog(name, ui::AnnexArgs{published_.Host(), 0, 0});
    ASSERT_NE(d, nullptr) << name;
    for (const ui::LaunchEntry& e : ui::LaunchTable()) {
      if (!e.className || name != e.className || e.list == ui::LaunchList::None) continue;
      qxtest::TestBytes listedBytes(listed), amountBytes(amounts), byteBytes(std::span(&byte, 1));
      ui::AnnexPointerList list{qxtest::Handed(listedBytes, 0, listed.size()), qxtest::Handed(amountBytes, 0, amounts.size()),
                                qxtest::Handed(amountBytes, 0, amounts.size()), 0, 2};
      if (e.list == ui::LaunchList::Byte) list.item1 = qxtest::Handed(byteBytes, 0, 1);
      d->SetListItems(list);
      break;
    }
    const bool walkedIt = check(name, d->Dialog()).walked;
    if (name == "CAutonom6MDlg") {
      EXPECT_TRUE(walkedIt) << "page 15's birth dialog";
    }
  }
  // The late-payment interest rows, a holder typed in the first: each row's amount has the row's
  // own button after it, and the next row's fields after that.
  for (const char* name : {"CIdemorapDlg", "CIdemorap2Dlg"}) {
    std::unique_ptr<ui::IAnnexDialog> d = ui::CreateAnnexDialog(name, ui::AnnexArgs{published_.Host(), 0, 0});
    ASSERT_NE(d, nullptr) << name;
    CTemplateDlg& dialog = d->Dialog();
    dialog.EnsureCreated();
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QWidget* holder = ReturnFields(ReturnTabOrder(dialog)).front();
    ASSERT_NE(dynamic_cast<CTitularEdit*>(holder), nullptr) << name;
    holder->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(holder, Qt::Key_D);
    const ReturnWalk r = check(std::string(name) + ", a holder typed", dialog);
    EXPECT_TRUE(r.walked) << name;
    EXPECT_TRUE(r.buttonBetween) << name;
  }
  EXPECT_GE(walked, 40u) << "the dialogs with a field last";
  for (const std::string& f : faults) ADD_FAILURE() << f;
}

// The control that has the keyboard of `d`, for a failure message: its id and class.
std::string Where(QWidget& d) {
  if (!d.isVisible()) return "the dialog closed";
  QWidget* f = d.focusWidget();
  return f ? std::to_string(ui::ControlId(f)) + " " + f->metaObject()->className() : std::string("nothing");
}

// Return goes where Tab goes, from every mark of every annex dialog made by name once an X is typed
// into it (a mark ticked opens the fields that depend on it, which Tab then reaches), each key on
// a dialog of its own as a user meets it: Tab order, not creation order, is the order Return
// follows. Where Tab leaves the fields for the buttons, Return presses the default one instead.
TEST_F(ReturnKey, FromAMarkTickedReturnGoesWhereTabGoes) {
  std::vector<std::string> faults;
  std::size_t compared = 0;
  std::vector<std::uint8_t> listed(4096, 0), amounts(4096, 0);
  for (const std::string& name : ui::RegisteredAnnexClasses()) {
    const auto make = [&] {
      std::unique_ptr<ui::IAnnexDialog> d = ui::CreateAnnexDialog(name, ui::AnnexArgs{published_.Host(), 0, 0});
      for (const ui::LaunchEntry& e : ui::LaunchTable()) {
        if (!d || !e.className || name != e.className || e.list == ui::LaunchList::None) continue;
        qxtest::TestBytes listedBytes(listed), amountBytes(amounts);
        d->SetListItems({qxtest::Handed(listedBytes, 0, listed.size()), qxtest::Handed(amountBytes, 0, amounts.size()),
                         qxtest::Handed(amountBytes, 0, amounts.size()), 0, 2});
        break;
      }
      if (d) {
        d->Dialog().EnsureCreated();
        d->Dialog().show();
        QApplication::setActiveWindow(&d->Dialog());
        qxtest::DeliverQueued();
      }
      return d;
    };
    std::vector<std::size_t> marks;
    {
      std::unique_ptr<ui::IAnnexDialog> probe = make();
      ASSERT_NE(probe, nullptr) << name;
      const std::vector<QWidget*> fields = ReturnFields(ReturnTabOrder(probe->Dialog()));
      for (std::size_t k = 0; k + 1 < fields.size(); ++k)
        if (auto* mark = dynamic_cast<CBoxEdit*>(fields[k]); mark && !mark->ControlReadOnly()) marks.push_back(k);
      probe->Dialog().hide();
    }
    for (const std::size_t k : marks) {
      std::string went[2];
      bool toButton = false;
      for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Return}) {
        std::unique_ptr<ui::IAnnexDialog> d = make();
        CTemplateDlg& dialog = d->Dialog();
        const std::vector<QWidget*> fields = ReturnFields(ReturnTabOrder(dialog));
        if (k >= fields.size()) continue;
        QWidget* mark = fields[k];
        mark->setFocus(Qt::MouseFocusReason);
        qxtest::DeliverQueued();
        QTest::keyClick(mark, Qt::Key_X);
        qxtest::DeliverQueued();
        QTest::keyClick(mark, key);
        qxtest::DeliverQueued();
        if (key == Qt::Key_Tab) toButton = qobject_cast<QPushButton*>(dialog.focusWidget()) != nullptr;
        went[key == Qt::Key_Tab ? 0 : 1] = Where(dialog);
        dialog.hide();
      }
      if (toButton) continue;
      ++compared;
      if (went[0] != went[1])
        faults.push_back(name + ": from mark " + std::to_string(k + 1) + " ticked, Tab to " + went[0] + ", Return to " + went[1]);
    }
  }
  EXPECT_GE(compared, 20u) << "the marks compared";
  for (const std::string& f : faults) ADD_FAILURE() << f;
}

// The tabs of the housing sheet and of the family-data sheet, reached as Shift+Tab reaches them from
// a sheet's first field: Return goes on as Tab does, and never ends the sheet.
TEST_F(ReturnKey, FromASheetsTabsReturnGoesWhereTabGoes) {
  std::vector<std::uint8_t> block(f100::kBlockSize, 0);
  const std::vector<std::pair<std::string, std::function<std::unique_ptr<CAsistente>()>>> sheets = {
      {"housing", [this] {
         return std::make_unique<CVivienda>(QStringLiteral("VIVIENDA HABITUAL"), nullptr, 0, 0,
                                            ui::DeclarationOf(published_.Host()));
       }},
      {"family data", [&block] {
         famwiz::Declaration decl{block.data(), true, 1, [](const std::uint8_t*) {}, {}, [](QDialog&) { return 1; }};
         return std::make_unique<famwiz::CDatosFam>(QStringLiteral("DATOS PERSONALES"), nullptr, 0, std::move(decl), false);
       }},
  };
  for (const auto& [what, make] : sheets) {
    std::string went[2];
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Return}) {
      std::unique_ptr<CAsistente> sheet = make();
      sheet->show();
      QApplication::setActiveWindow(sheet.get());
      qxtest::DeliverQueued();
      auto* tabs = sheet->findChild<QTabBar*>();
      ASSERT_TRUE(tabs && tabs->isVisible()) << what;
      tabs->setFocus(Qt::BacktabFocusReason);
      qxtest::DeliverQueued();
      ASSERT_EQ(sheet->focusWidget(), tabs) << what;
      QTest::keyClick(tabs, key);
      qxtest::DeliverQueued();
      went[key == Qt::Key_Tab ? 0 : 1] = Where(*sheet);
      sheet->hide();
    }
    EXPECT_EQ(went[1], went[0]) << "Return from the " << what << " sheet's tabs";
  }
}

// The family wizard of a new return: from the last field of each step, Return presses Siguiente
// (Finalizar on the last step) as a click; from the field before, it moves on.
TEST_F(ReturnKey, FromTheLastFieldOfAWizardsStepPressesItsNextButton) {
  std::vector<std::uint8_t> block(f100::kBlockSize, 0);
  famwiz::Declaration decl{block.data(), true, 1, [](const std::uint8_t*) {}, {}, [](QDialog&) { return 1; }};
  famwiz::CDatosFam w(QStringLiteral("DATOS PERSONALES"), nullptr, 0, std::move(decl), true);
  w.show();
  std::size_t walked = 0;
  for (int step = 0; step < w.GetPageCount(); ++step) {
    SCOPED_TRACE(testing::Message() << "step " << step);
    w.SetActivePage(step);
    qxtest::DeliverQueued();
    QAbstractButton* next = w.FrameButton(CAsistente::kIdWizNext);
    if (!next || !next->isVisible()) next = w.FrameButton(CAsistente::kIdWizFinish);
    const ReturnWalk r = Walk(w, next);
    if (r.walked) ++walked;
    EXPECT_EQ(r.lastField, "");
    EXPECT_EQ(r.movesOn, std::vector<std::string>{});
  }
  EXPECT_GE(walked, 2u) << "the steps with a field last";
  w.hide();
}

}  // namespace
