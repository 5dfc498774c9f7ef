// A figure typed into a box of the assembled program that opens a dialog, or the calculator's result
// copied there, lands in the amount the box shows, whatever the dialog: one of several columns of
// rows held for the row's holder, or the amount the box's computed value comes from.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "annex/acquisition_value_dlg.h"
#include "annex/entered_amounts_dlg.h"
#include "annex/transmission_value_dlg.h"
#include "app/main_frame.h"
#include "blocks/form100.h"
#include "blocks/form100_g3.h"
#include "blocks/form100_o.h"
#include "forms/page_positions.h"
#include "platform/sound.h"
#include "platform/strings.h"
#include "support/focus_typist.h"
#include "support/model_access.h"
#include "support/modal_driver.h"
#include "support/wait.h"
#include "support/window_manager.h"
#include "typed_steps.h"
#include "ui/controls/calculator_dlg.h"
#include "ui/edit_ex.h"
#include "ui/message_dlg.h"
#include "wizards/datos_fam.h"
#include "wizards/family_data.h"

namespace apptest::typed_launchers {
namespace {

using namespace apptest::typed;
using T = qxtest::FocusTypist;

// The digits a field shows, without the thousands points and a zero decimal part.
QString Digits(QString t) {
  t.remove(u'.').remove(u' ');
  if (t.endsWith(QStringLiteral(",00"))) t.chop(3);
  return t;
}

QString FieldText(QWidget& dialog, int id) {
  auto* e = qobject_cast<QLineEdit*>(ui::FindControl(&dialog, id));
  return e ? Digits(e->text()) : QStringLiteral("(no control %1)").arg(id);
}

class TypedLaunchers : public TypedReturnTest {
 protected:
  // A single man's return, his NIF and birth date typed in the family wizard.
  void OpenSingleMan() {
    OpenNew(QStringLiteral("GARCIA LOPEZ, MARIA"), false, [](famwiz::CDatosFam& w) {
      using P1 = famwiz::CDatosFam1;
      CTemplatePropPg& p = w.PersonalPage();
      for (auto [id, keys] : {std::pair{P1::kDeclNif, "12345678Z"}, std::pair{P1::kDeclBirth, "15061970"}}) {
        QWidget* c = Control(p, id);
        qxtest::ClickGivesKeyboard(c);
        QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(c->width() - 4, c->height() / 2));
        EXPECT_TRUE(qxtest::TypeAtFocus(QString::fromLatin1(keys) + QStringLiteral("\t")));
      }
      w.SetActivePage(famwiz::CDatosFam::kAdditionalPage);
      QCoreApplication::processEvents();
      ClickMark(w.AdditionalPage(), famwiz::CDatosFam2::MarkId(f100::family_wizard::kMale, 2));
    });
    ASSERT_NE(Page(), nullptr);
  }
  std::vector<std::uint8_t> Stored() {
    const auto block = Current()->Document().Block();
    return {block.begin(), block.end()};
  }
  const std::uint8_t* Record(const blocks::RecordDef& record) {
    return f100::record(Current()->Document().Block().data(), record);
  }
  QString Shown(int box) {
    Page()->GetBox(box - 1)->UpdateText();
    return Page()->GetBox(box - 1)->displayText.trimmed();
  }
  // The holder `letter` typed into the holder selector `id`, clicked as a person puts the keyboard
  // there.
  static void ChooseHolder(QWidget& dialog, int id, const char* letter) {
    QWidget* holder = Control(dialog, id);
    if (!holder) return;
    qxtest::ClickGivesKeyboard(holder);
    QTest::mouseClick(holder, Qt::LeftButton);
    EXPECT_TRUE(qxtest::TypeAtFocus(QString::fromLatin1(letter) + QStringLiteral("\t")));
  }
};

namespace ord014 = forms::boxes::ORD014;
namespace so = f100::sec_o;

// Page 14's box 6, the other donations, shows the three columns of its dialog added up: the figure
// typed into it waits in the first row's donations in general for the row's holder, which brings
// it back, and OK stores it there; OK before the holder says that the row has no holder (WIN1110),
// stays on it, and Cancel leaves the return as it was. Typed alone or followed by Tab.
TEST_F(TypedLaunchers, AFigureTypedIntoTheDonationsBoxIsTheFirstRowsDonationsInGeneral) {
  OpenSingleMan();
  GoToPage(14);
  ASSERT_EQ(Page()->GetPageCode(), 214);
  const std::vector<std::uint8_t> household = Stored();
  struct Road {
    const char* keys;
    bool holderFirst;
  } const roads[] = {{"300", true}, {"300\t", true}, {"300", false}};
  for (const Road& road : roads) {
    SCOPED_TRACE(testing::Message() << "\"" << road.keys << "\" typed, " << (road.holderFirst ? "the holder, OK" : "OK"));
    Current()->Document().Model().Replace(household);
    Current()->Document().Calculate(1);
    ClickBox(ord014::DOTTOT);
    QString held, heldAfterHolder, asked;
    bool stayed = false, onHolder = false, acted = false;
    T keys(QString::fromLatin1(road.keys));
    qxtest::ModalDriver drive;
    drive.Expect<CFundaci3Dlg>("the donations", [&](CFundaci3Dlg& d) {
      // The figure is placed once the dialog has the keyboard, which on the X server comes later.
      EXPECT_TRUE(qxtest::WaitKeysLanded([&] { return keys.Done(); }, &d));
      held = FieldText(d, CFundaci3Dlg::kGeneral[0]);
      if (road.holderFirst) {
        ChooseHolder(d, CFundaci3Dlg::kHolders[0], "D");
        heldAfterHolder = FieldText(d, CFundaci3Dlg::kGeneral[0]);
      }
      Press(d, OkCaption());
      qxtest::DeliverQueued();
      stayed = d.isVisible();
      if (stayed) {
        // The message gone, the keyboard comes back to the dialog: where it lands there is read.
        EXPECT_TRUE(qxtest::WaitKeysLanded([] { return true; }, &d));
        onHolder = ui::ControlId(QApplication::focusWidget()) == CFundaci3Dlg::kHolders[0];
        Press(d, Plain(platform::LoadString(ui::kStrCancelButton)));
      }
      acted = true;
    });
    if (!road.holderFirst)
      drive.Expect<CMessageDlg>("the holder asked for", [&asked](CMessageDlg& m) {
        asked = m.Text();
        Press(m, OkCaption());
      });
    EXPECT_TRUE(drive.RunUntilDone([&] { return acted; }, [&] { return "the first row's donations held \"" + held.toStdString() + "\""; }));
    ASSERT_TRUE(Settle([this] { return !QApplication::activeModalWidget() && Page(); }));
    EXPECT_EQ(held.toStdString(), "300") << "the first row's donations in general as the dialog came";
    const std::uint8_t* sectionO = Record(f100::SectionO);
    if (road.holderFirst) {
      EXPECT_EQ(heldAfterHolder.toStdString(), "300") << "the first row's donations in general once its holder is chosen";
      EXPECT_FALSE(stayed) << "OK left the dialog open";
      EXPECT_EQ(so::DonationGeneral(0).get(sectionO), 300.0) << "the first row's donations in general stored";
      EXPECT_EQ(so::DonationCode(0).get(sectionO), 2) << "the first row's holder stored";
      EXPECT_EQ(so::DonationPriority(0).get(sectionO) + so::DonationOtherEntities(0).get(sectionO), 0.0)
          << "another column took the figure";
      EXPECT_EQ(Shown(ord014::DOTTOT).toStdString(), "300") << "box 6";
    } else {
      EXPECT_EQ(asked.toStdString(), CMessageDlg::Compose(QStringLiteral("WIN1110"), 0).text.toStdString())
          << "what OK said before the holder";
      EXPECT_TRUE(stayed) << "OK closed the dialog with the figure and no holder";
      EXPECT_TRUE(onHolder) << "OK left the keyboard elsewhere than on the row's holder";
      EXPECT_EQ(Stored(), household) << "Cancel kept the return";
    }
  }
}

// The calculator opened on page 14's box 6: "Copiar resultado" is offered, and the result goes
// where a figure typed into the box goes, the first row's donations in general, stored once the
// row's holder is chosen and OK pressed.
TEST_F(TypedLaunchers, TheCalculatorsResultOnTheDonationsBoxIsTheFirstRowsDonationsInGeneral) {
  OpenSingleMan();
  GoToPage(14);
  ClickBox(ord014::DOTTOT);
  QString held;
  qxtest::ModalDriver drive;
  drive.Expect<CCalculadoraDlg>("the calculator", [](CCalculadoraDlg& c) {
    EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("250+50=")));
    QAbstractButton* copy = c.Button(CCalculadoraDlg::IDC_COPY_RESULT);
    ASSERT_TRUE(copy && copy->isVisible() && copy->isEnabled()) << "\"Copiar resultado\" offered";
    QTest::mouseClick(copy, Qt::LeftButton);
  });
  drive.Expect<CFundaci3Dlg>("the donations", [&](CFundaci3Dlg& d) {
    // The result is placed once the dialog has the keyboard, which on the X server comes later.
    EXPECT_TRUE(qxtest::WaitKeysLanded([] { return true; }, &d));
    held = FieldText(d, CFundaci3Dlg::kGeneral[0]);
    ChooseHolder(d, CFundaci3Dlg::kHolders[0], "D");
    Press(d, OkCaption());
  });
  ASSERT_TRUE(qxtest::TypeAtFocus({T::Plain(Qt::Key_F5)}));
  EXPECT_TRUE(drive.RunUntilDone([] { return true; }, [] { return std::string("the calculator's road ended"); }));
  ASSERT_TRUE(Settle([this] { return !QApplication::activeModalWidget() && Page(); }));
  EXPECT_EQ(held.toStdString(), "300") << "the first row's donations in general as the dialog came";
  EXPECT_EQ(so::DonationGeneral(0).get(Record(f100::SectionO)), 300.0) << "the first row's donations in general stored";
  EXPECT_EQ(Shown(ord014::DOTTOT).toStdString(), "300") << "box 6";
}

namespace ord007 = forms::boxes::ORD007;
namespace g3 = f100::sec_g3;

// Page 7's first transfer, a business asset, its values still empty: "16000" and Tab typed into
// its transfer value lands in the dialog's transmission amount, which that value is what remains
// of after the expenses, and into its acquisition value the acquisition amount, which with its
// expenses and less the depreciation that value is. The Tab goes on from that field to the next,
// OK stores the figure, and the box shows it.
TEST_F(TypedLaunchers, AFigureTypedIntoAnEmptyTransferOrAcquisitionValueIsTheAmountItComesFrom) {
  OpenSingleMan();
  GoToPage(7);
  ASSERT_EQ(Page()->GetPageCode(), 207);
  TypeInBox(ord007::TRTIT1, QStringLiteral("D"));
  TypeInBox(ord007::TRDES1, QStringLiteral("ELEMENTO"));
  ClickBox(ord007::TRCLA1);
  {
    qxtest::ModalDriver kind;
    kind.Expect<QDialog>("TIPO DE ELEMENTO PATRIMONIAL", [](QDialog& d) {
      QWidget* choice = ui::FindControl(&d, 770);  // kind 2, a business asset
      ASSERT_NE(choice, nullptr);
      QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(6, choice->height() / 2));
      Press(d, OkCaption());
    });
    ASSERT_TRUE(qxtest::TypeAtFocus({T::Plain(Qt::Key_F7)}));
    ASSERT_TRUE(kind.RunUntilDone());
    ASSERT_TRUE(Settle([] { return !QApplication::activeModalWidget(); }));
  }
  struct Case {
    const char* what;
    int box;
    const char* dialog;
    int field, next;  // the field the figure goes to, and the one the Tab goes on to
    blocks::F64 amount;
  } const cases[] = {
      {"the transfer value", ord007::TRVT1, "CValtranseaDlg", CValtransDlg::kAmount, CValtransDlg::kExpenses, g3::TransferAmount},
      {"the acquisition value", ord007::TRVA1, "CValadquiaDlg", CValadquiShortDlg::kAcquisition, CValadquiShortDlg::kExpenses,
       g3::AcquisitionAmount},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClickBox(c.box);
    ASSERT_TRUE(Shown(c.box).isEmpty()) << "the box is empty";
    QString held;
    int focus = 0;
    std::string opened;
    T keys(QStringLiteral("16000\t"));
    qxtest::ModalDriver drive;
    drive.Expect("the box's dialog", [](QWidget& w) { return qobject_cast<QDialog*>(&w) != nullptr; }, [&](QWidget& d) {
      opened = d.metaObject()->className();
      EXPECT_TRUE(qxtest::WaitKeysLanded([&] { return keys.Done(); }, &d));
      held = FieldText(d, c.field);
      focus = ui::ControlId(QApplication::focusWidget());
      Press(d, OkCaption());
    });
    EXPECT_TRUE(drive.RunUntilDone());
    ASSERT_TRUE(Settle([this] { return !QApplication::activeModalWidget() && Page(); }));
    EXPECT_EQ(opened, c.dialog);
    EXPECT_EQ(held.toStdString(), "16000") << "control " << c.field << " as the dialog came";
    EXPECT_EQ(focus, c.next) << "the field with the keyboard once the Tab went on from the figure's";
    EXPECT_EQ(c.amount.get(Record(f100::SectionG3)), 16000.0) << "the first item's amount stored";
    EXPECT_EQ(Shown(c.box).toStdString(), "16.000") << "the box";
  }
}

}  // namespace
}  // namespace apptest::typed_launchers
