// Return in a data-entry dialog, over every annex dialog made by name, the questions the program
// asks on its own (the capture type of a new return, the tax assignment of a print or a filing),
// the staff hours and the steps of the family wizard: from the last field, with only buttons after
// it, Return presses the dialog's default button as a click does, the field left first so that its
// rules run; from a field with another after it, Return moves on to that one and presses nothing.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMainWindow>
#include <QTest>
#include <QTimer>

#include <memory>
#include <string>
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
#include "ui/launch_table.h"
#include "ui/lookup_catalogue.h"
#include "ui/message_source.h"
#include "ui/session.h"
#include "ui/template_dlg.h"
#include "wizards/asistente.h"
#include "wizards/datos_fam.h"

namespace {

// The fields of `d` that the keys reach, in the order Tab takes them.
std::vector<QWidget*> ReturnTabOrder(QWidget& d) {
  std::vector<QWidget*> out;
  for (QWidget* w = d.nextInFocusChain(); w && w != &d; w = w->nextInFocusChain())
    if (w->window() == &d && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) out.push_back(w);
  return out;
}

// What Return did in one dialog: empty when it did what it should, else what went wrong.
struct ReturnWalk {
  std::string lastField;   // Return from the last field
  std::string movesOn;     // Return from the field before it
  bool walked = false;     // the dialog has a bound single-line field last, before its buttons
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
  // Return in `d`, shown, whose default button is `ok`.
  ReturnWalk Walk(QWidget& d, QAbstractButton* ok) {
    ReturnWalk r;
    QApplication::setActiveWindow(&d);
    qxtest::DeliverQueued();
    const std::vector<QWidget*> order = ReturnTabOrder(d);
    // The last field: a bound single-line edit with only push buttons after it in Tab order.
    std::size_t last = order.size();
    for (std::size_t i = order.size(); i-- > 0;) {
      if (qobject_cast<QAbstractButton*>(order[i])) continue;
      if (dynamic_cast<CEditEx*>(order[i])) last = i;
      break;
    }
    if (!ok || !ok->isVisible() || !ok->isEnabled() || last == order.size()) {
      if (!qobject_cast<CAsistente*>(&d)) d.hide();
      return r;
    }
    r.walked = true;
    QWidget* field = order[last];
    int presses = 0;
    QWidget* focusAtPress = nullptr;
    // Where the focus is as the button goes down, before the dialog acts on it.
    const QMetaObject::Connection counting = QObject::connect(ok, &QAbstractButton::pressed, [&] {
      ++presses;
      focusAtPress = d.focusWidget();
    });
    // From the field before it, when it is a field: on to the last one.
    if (last > 0 && dynamic_cast<CEditEx*>(order[last - 1])) {
      QWidget* before = order[last - 1];
      before->setFocus(Qt::MouseFocusReason);
      const std::size_t shown = messages.shown.size();
      QTest::keyClick(before, Qt::Key_Return);
      qxtest::DeliverQueued();
      // A field that refuses what it holds (an empty date) keeps the focus with its message.
      if (messages.shown.size() == shown) {
        if (presses) r.movesOn = "Return from the field before pressed the default button";
        else if (d.focusWidget() != field) r.movesOn = "Return from the field before did not move on to the last field";
      }
    }
    presses = 0;
    if (d.isVisible()) {
      field->setFocus(Qt::MouseFocusReason);
      QTest::keyClick(field, Qt::Key_Return);
      qxtest::DeliverQueued();
      if (presses != 1) r.lastField = "the default button was pressed " + std::to_string(presses) + " times";
      else if (focusAtPress != ok) r.lastField = "the default button acted while the field kept the focus";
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
    if (!r.movesOn.empty()) faults.push_back(name + ": " + r.movesOn);
    return r.walked;
  };
  // The three windows the users met: each walked, not skipped.
  {
    CTipoCapturaDatosDlg capture(&main_);
    EXPECT_TRUE(check("TIPO DE CAPTURA", capture));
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
    EXPECT_TRUE(check(byHandDisabled ? "Asignación tributaria, filing" : "Asignación tributaria, print", assignment));
  }
  {
    modules::CPersonalNoAsalariadoDlg staff(published_.Host());
    staff.SetActivity(2, 1, {1, 1, 0, 0, 0});
    EXPECT_TRUE(check("PERSONAL NO ASALARIADO", staff));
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
    const bool walkedIt = check(name, d->Dialog());
    if (name == "CAutonom6MDlg") {
      EXPECT_TRUE(walkedIt) << "page 15's birth dialog";
    }
  }
  EXPECT_GE(walked, 40u) << "the dialogs with a field last";
  for (const std::string& f : faults) ADD_FAILURE() << f;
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
    EXPECT_EQ(r.movesOn, "");
  }
  EXPECT_GE(walked, 2u) << "the steps with a field last";
  w.hide();
}

}  // namespace
