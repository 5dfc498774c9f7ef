// A value a cell's rules refuse as the user leaves it keeps the keyboard in that cell: once the
// message is answered, what the user types goes there, never into the next cell. And a holder
// dialog opened by a figure typed into its box shows its focus frame where the keys go.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <cstdint>
#include <string>
#include <vector>

#include "annex/rdto_trabajo_dlg.h"
#include "blocks/form100.h"
#include "blocks/form100_j.h"
#include "blocks/family_entries.h"
#include "forms/page_positions.h"
#include "support/focus_typist.h"
#include "support/modal_driver.h"
#include "support/wait.h"
#include "support/window_manager.h"
#include "typed_steps.h"
#include "ui/box_field.h"
#include "ui/edit_ex.h"
#include "ui/edit_host.h"
#include "ui/message_dlg.h"
#include "wizards/datos_fam.h"

namespace apptest::refusedcell {
namespace {

using namespace apptest::typed;
using Wizard = famwiz::CDatosFam;

class RefusedCell : public TypedReturnTest {
 protected:
  std::vector<std::uint8_t> Bytes() { return {Current()->Document().Block().begin(), Current()->Document().Block().end()}; }
  const std::uint8_t* SectionJ() { return f100::record(Current()->Document().Block().data(), f100::SectionJ); }
};

namespace ord010 = forms::boxes::ORD010;
namespace sj = f100::sec_j;

// Page 10's compensatory pensions, first row: the holder, then a NIF that is none ("3600"), Tab.
// The NIF is refused (WIN004), and once the message is answered with Return the keyboard is back
// in the NIF's cell, emptied: the NIF typed again as a person retypes it is the row's NIF, and the
// amount after it stays as it was. At each pace of qxtest::Paces.
TEST_F(RefusedCell, ANifRefusedInPageTensRowKeepsTheKeyboardInItsCell) {
  OpenSingleMan();
  GoToPage(10);
  ASSERT_EQ(Page()->GetPageCode(), 210);
  const std::vector<std::uint8_t> household = Bytes();
  for (const int pace : qxtest::Paces()) {
    SCOPED_TRACE(testing::Message() << pace << " ms a key");
    Current()->Document().Model().Replace(household);
    ClickBox(ord010::PCTIT1);
    QString said;
    int editedAfter = -1;
    {
      qxtest::ModalDriver drive;
      drive.Expect<CMessageDlg>("the NIF refused", [&](CMessageDlg& m) {
        said = m.Text();
        EXPECT_TRUE(qxtest::TypeAtPace(QStringLiteral("\r"), pace));
      });
      EXPECT_TRUE(qxtest::TypeAtPace(QStringLiteral("D\t3600\t"), pace));
      // The rules run as the Tab leaves the NIF: once its key is handled the message is up or never comes.
      EXPECT_TRUE(qxtest::DriveUntilDone(drive));
    }
    ASSERT_TRUE(qxtest::WaitUntil([this] { return !QApplication::activeModalWidget() && Page() && Page()->Editor(); },
                                  qxtest::OnlyQueued, [] { return qxtest::KeyboardSeen(); }));
    editedAfter = Page()->EditedBox();
    {
      // A window the NIF typed again brings is none the road has: it is reported and closed.
      qxtest::ModalDriver none;
      EXPECT_TRUE(qxtest::TypeAtPace(QStringLiteral("33445566R\t"), pace));
      qxtest::DeliverQueued();
    }
    const std::uint8_t* row = SectionJ() + sj::kFurtherRows;
    EXPECT_EQ(said.toStdString(), CMessageDlg::Compose(QStringLiteral("WIN004"), 0).text.toStdString());
    EXPECT_EQ(editedAfter, ord010::PCNIF1 - 1) << "the editor after the message";
    EXPECT_EQ(sj::FurtherHolder(0).get(SectionJ()), 2) << "the row's holder";
    EXPECT_EQ((blocks::Text{1, 9}.raw(row)), "33445566R") << "the row's NIF";
    EXPECT_EQ(sj::FurtherAmount(0).get(SectionJ()), 0.0) << "the row's amount took what was typed";
  }
}

// Digits typed into page 2's work-income box open its dialog with the figure in the first entry's
// amount, whose holder is not chosen yet: the keyboard is in that amount and its frame is drawn
// there; Tab goes along the first entry to its holder (not to the second entry's), "D" chooses it,
// and the next Tab goes on to the first entry's amount, as on the road that clicks the holder
// first. The figure and the holder are stored in the first entry. At each pace of qxtest::Paces.
TEST_F(RefusedCell, AFigureTypedIntoTheWagesBoxGoesOnAlongItsOwnEntry) {
  OpenSingleMan();
  GoToPage(2);
  const std::vector<std::uint8_t> start = Bytes();
  for (const int pace : qxtest::Paces()) {
    SCOPED_TRACE(testing::Message() << pace << " ms a key");
    ClickBox(3);
    int afterFigure = 0, afterTab = 0, afterHolder = 0;
    bool framed = false;
    QString holder1, holder2;
    // Typed once the event loop runs, from the driver's wait below.
    qxtest::FocusTypist keys(QStringLiteral("30000"), pace);
    qxtest::ModalDriver drive;
    drive.Expect<CRdtoTrabajoDlg>("work income", [&](CRdtoTrabajoDlg& d) {
      auto* amount = qobject_cast<QLineEdit*>(ui::FindControl(&d, CRdtoTrabajoDlg::CellId(1, 0)));
      ASSERT_NE(amount, nullptr);
      EXPECT_TRUE(qxtest::WaitOnKeys(
          &d,
          [amount] {
            return QString(amount->text()).remove(u'.').trimmed() == QStringLiteral("30000") && QApplication::focusWidget() == amount;
          },
          &keys, [amount] { return "the first entry's amount holding \"" + amount->text().toStdString() + "\""; }));
      afterFigure = ui::ControlId(QApplication::focusWidget());
      framed = amount->hasFocus() && d.focusWidget() == amount;
      EXPECT_TRUE(qxtest::TypeAtPace(QStringLiteral("\t"), pace));
      afterTab = ui::ControlId(QApplication::focusWidget());
      EXPECT_TRUE(qxtest::TypeAtPace(QStringLiteral("D\t"), pace));
      // Read once it is there or can no longer come; what was seen is judged below.
      (void)qxtest::WaitOnKeys(&d, [amount] { return amount->isEnabled() && QApplication::focusWidget() == amount; });
      afterHolder = ui::ControlId(QApplication::focusWidget());
      holder1 = qobject_cast<QLineEdit*>(ui::FindControl(&d, CRdtoTrabajoDlg::CellId(0, 0)))->text();
      holder2 = qobject_cast<QLineEdit*>(ui::FindControl(&d, CRdtoTrabajoDlg::CellId(0, 1)))->text();
      Press(d, OkCaption());
    });
    // The figure opens the dialog once its keys are handled, or never.
    ASSERT_TRUE(qxtest::DriveUntilDone(drive, keys));
    EXPECT_TRUE(keys.Done());
    EXPECT_EQ(afterFigure, CRdtoTrabajoDlg::CellId(1, 0)) << "the keyboard after the figure";
    EXPECT_TRUE(framed) << "the frame is where the keys go";
    EXPECT_EQ(afterTab, CRdtoTrabajoDlg::CellId(0, 0)) << "Tab from the figure";
    EXPECT_EQ(afterHolder, CRdtoTrabajoDlg::CellId(1, 0)) << "Tab from the holder";
    EXPECT_FALSE(holder1.trimmed().isEmpty()) << "the first entry's holder";
    EXPECT_TRUE(holder2.trimmed().isEmpty()) << "the second entry's holder";
    CBoxField* box = Page()->GetBox(2);
    box->UpdateText();
    EXPECT_EQ(box->displayText.trimmed(), QStringLiteral("30.000"));
    // The next pace types into the box anew.
    Current()->Document().Model().Replace(start);
  }
}

// The family data opened from page 1's first-ascendant box, its first row typed from the NIF on
// as a person fills it: a NIF that is none, Tab; once the message is answered with Return the
// keyboard is back in the NIF's cell of the family data (not in the page's box behind it), and the
// NIF typed again is the row's; the name, a birth date that is none, Tab, the same; the date again,
// the disability left, the link. OK stores the row as typed. At each pace of qxtest::Paces.
TEST_F(RefusedCell, AValueRefusedInTheFamilyDataKeepsTheKeyboardInItsCell) {
  namespace A = f100::ascendant_entry;
  namespace FW = f100::family_wizard;
  OpenSingleMan();
  GoToPage(1);
  const std::vector<std::uint8_t> household = Bytes();
  constexpr int kNif = 1427, kBirth = 1447;
  for (const int pace : qxtest::Paces()) {
    SCOPED_TRACE(testing::Message() << pace << " ms a key");
    Current()->Document().Model().Replace(household);
    ClickBox(forms::boxes::ORD001::ASC1NIF);
    struct Step {
      const char* keys;
      const char* code;  // the message that refuses the last value typed
      int cell;          // where the keyboard is once it is answered
      QString said;
      int after;
    } steps[] = {{"3600\t", "WIN004", kNif, {}, 0},
                 {"33445566R\tGIL ANA\t31022003\t", "WIN008", kBirth, {}, 0},
                 {"12051931\t\tD\t", nullptr, 0, {}, 0}};
    qxtest::ModalDriver drive;
    drive.Expect<Wizard>("the family data", [&](Wizard& w) {
      Front(w);
      QWidget* nif = Control(w, kNif);
      if (!nif) return;
      qxtest::HandClick(nif, qxtest::TextEnd(nif));
      for (Step& step : steps) {
        EXPECT_TRUE(qxtest::TypeAtPace(QString::fromLatin1(step.keys), pace));
        if (!step.code) continue;
        QWidget* cell = ui::FindControl(&w, step.cell);
        // Read once it is there or can no longer come: the message answered and the keys landed.
        (void)qxtest::WaitOnKeys(
            &w, [&] { return !step.said.isEmpty() && QApplication::activeWindow() == &w && QApplication::focusWidget() == cell; });
        step.after = ui::ControlId(QApplication::focusWidget());
        if (step.after != step.cell) ADD_FAILURE() << step.keys << ": " << qxtest::KeyboardSeen();
      }
      Press(w, OkCaption());
    });
    for (Step& step : steps)
      if (step.code)
        drive.Expect<CMessageDlg>(std::string(step.code) + " refusing", [&step, pace](CMessageDlg& m) {
          step.said = m.Text();
          EXPECT_TRUE(qxtest::TypeAtPace(QStringLiteral("\r"), pace));
        });
    QTest::keyClick(Page()->Editor(), Qt::Key_F7);
    EXPECT_TRUE(qxtest::DriveUntilDone(drive));
    ASSERT_TRUE(qxtest::WaitUntil([this] { return !QApplication::activeModalWidget() && Page(); }, qxtest::OnlyQueued,
                                  [] { return qxtest::KeyboardSeen(); }));
    for (const Step& step : steps) {
      if (!step.code) continue;
      EXPECT_EQ(step.said.toStdString(), CMessageDlg::Compose(QString::fromLatin1(step.code), 0).text.toStdString());
      EXPECT_EQ(step.after, step.cell) << "the keyboard once " << step.code << " is answered";
    }
    const std::uint8_t* first = f100::record(Current()->Document().Block().data(), f100::Family) + FW::Ascendants.off;
    EXPECT_EQ(std::string(A::Nif.raw(first)), "33445566R") << "the first ascendant's NIF";
    EXPECT_EQ(std::string(A::Name.raw(first)).substr(0, 7), "GIL ANA") << "the first ascendant's name";
    EXPECT_EQ(std::string(A::BirthDate.raw(first)), "12051931") << "the first ascendant's birth date";
    EXPECT_EQ(A::Link.get(first), 'D') << "the first ascendant's link";
  }
}

}  // namespace
}  // namespace apptest::refusedcell
