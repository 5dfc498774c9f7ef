// A married couple's return typed as the user types it, through the windows of the assembled
// program: the sexes clicked in the family wizard, the dates of birth typed after a click into
// their empty boxes, a salary typed straight into its box on page 2, cash prizes, the reinvestment
// exemption and the sportsmen's contributions entered in their dialogs; every figure reaches the
// calculation, and page 1 and the filing file carry the sexes as clicked.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "annex/asignacion_tributaria_dlg.h"
#include "annex/cambiodomicilio_dlg.h"
#include "annex/deportistas_dlg.h"
#include "annex/premios_dlg.h"
#include "annex/rdto_trabajo_dlg.h"
#include "annex/reinvestment_funds_dlg.h"
#include "annex/tipo_captura_datos_dlg.h"
#include "app/declaration_document.h"
#include "app/intro_dialog.h"
#include "app/main_frame.h"
#include "app/program_assembly.h"
#include "blocks/form100.h"
#include "blocks/form100_g5.h"
#include "checks/avisos_model.h"
#include "ui/avisos_errores_dlg.h"
#include "forms/filing/filing_dialogs.h"
#include "forms/print/member_selection_dlg.h"
#include "forms/view/form_views.h"
#include "forms/view/goto_page_dlg.h"
#include "journey_fixture.h"
#include "typed_steps.h"
#include "platform/strings.h"
#include "support/filing_layout_walk.h"
#include "support/focus_typist.h"
#include "support/modal_driver.h"
#include "support/ui_helpers.h"
#include "ui/dialog_template.h"
#include "ui/lista_edit.h"
#include "ui/message_dlg.h"
#include "ui/store/store_dialogs.h"
#include "wizards/comprobacion_dlg.h"
#include "wizards/datos_fam.h"
#include "wizards/datos_fiscales_dlg148.h"

namespace {

using namespace app;
using namespace apptest::typed;
namespace FW = f100::family_wizard;
using Wizard = famwiz::CDatosFam;


class JourneyHousehold : public TypedReturnTest {
 protected:
  CBoxField* Box(int position) {
    CBoxField* b = Page()->GetBox(position - 1);
    b->UpdateText();
    return b;
  }
  QString Shown(int position) { return Box(position)->displayText.trimmed(); }

  void OpenNew(const Fill& fill) { TypedReturnTest::OpenNew(QStringLiteral("RUIZ PEREZ, JUAN"), false, fill); }
  void GoToPage(int number) {
    TypedReturnTest::GoToPage(number);
    ASSERT_EQ(Page()->GetPageCode(), 200 + number);
  }
  // The amount box `position` of page `page` shows, as a number.
  double Figure(int page, int position) {
    if (Page()->GetPageCode() != 200 + page) GoToPage(page);
    QString t = Shown(position);
    t.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    return t.isEmpty() ? 0.0 : t.toDouble();
  }
};

TEST_F(JourneyHousehold, AMarriedCouplesReturnTypedAsTheUserTypesIt) {
  using P1 = famwiz::CDatosFam1;
  const auto male = [](int holder) { return famwiz::CDatosFam2::MarkId(FW::kMale, holder); };
  const auto female = [](int holder) { return famwiz::CDatosFam2::MarkId(FW::kFemale, holder); };
  QString declBirth, spouseBirth;
  bool sexesAsClicked = false;
  OpenNew([&](Wizard& w) {
    CTemplatePropPg& p = w.PersonalPage();
    ClickMark(p, P1::kMarried);
    ClickAndType(p, P1::kDeclNif, QStringLiteral("12345678Z"));
    ClickAndType(p, P1::kSpouseNif, QStringLiteral("87654321X"));
    ClickAndType(p, P1::kDeclBirth, QStringLiteral("15061970"));
    ClickAndType(p, P1::kSpouseBirth, QStringLiteral("02021972"));
    declBirth = qobject_cast<QLineEdit*>(p.GetDlgItem(P1::kDeclBirth))->text();
    spouseBirth = qobject_cast<QLineEdit*>(p.GetDlgItem(P1::kSpouseBirth))->text();
    w.SetActivePage(Wizard::kAdditionalPage);
    QCoreApplication::processEvents();
    CTemplatePropPg& a = w.AdditionalPage();
    ClickMark(a, male(2));
    ClickMark(a, female(3));
    sexesAsClicked = Marked(a, male(2)) && !Marked(a, female(2)) && Marked(a, female(3)) && !Marked(a, male(3));
  });
  EXPECT_EQ(declBirth, QStringLiteral("15/06/1970"));
  EXPECT_EQ(spouseBirth, QStringLiteral("02/02/1972"));
  EXPECT_TRUE(sexesAsClicked) << "declarant Hombre, spouse Mujer, as clicked";
  ASSERT_NE(Current(), nullptr);
  ASSERT_EQ(Page()->GetPageCode(), 201);
  // Page 1 shows the declarant: a man, married.
  EXPECT_EQ(Shown(16), QStringLiteral("X")) << "Hombre";
  EXPECT_EQ(Shown(17), QString()) << "Mujer";
  EXPECT_EQ(Shown(20), QStringLiteral("X")) << "Casado";
  EXPECT_EQ(Shown(22), QStringLiteral("15/06/1970"));
  EXPECT_EQ(Shown(41), QStringLiteral("02/02/1972"));
  // The spouse, shown on page 1 in the spouse's view, is a woman in the family record.
  const std::uint8_t* family = f100::record(Current()->Document().Block().data(), f100::Family);
  EXPECT_EQ(family[FW::Marks.off + FW::kMale + 2], 0);
  EXPECT_EQ(family[FW::Marks.off + FW::kFemale + 2], 1);

  // The salary typed straight into its box: the digits land in the dialog's pay.
  GoToPage(2);
  ClickBox(3);
  {
    QString typedAhead;
    qxtest::ModalDriver drive;
    drive.Expect<CRdtoTrabajoDlg>("work income", [&typedAhead](CRdtoTrabajoDlg& d) {
      // The dialog starts on the pay, which takes the keys as they come; the holder comes next.
      auto* amount = qobject_cast<QLineEdit*>(ui::FindControl(&d, CRdtoTrabajoDlg::CellId(1, 0)));
      ASSERT_NE(amount, nullptr);
      Settle([amount] { return QString(amount->text()).remove(u'.').trimmed() == QStringLiteral("30000"); });
      QWidget* holder = Control(d, CRdtoTrabajoDlg::CellId(0, 0));
      qxtest::HandClick(holder);
      qxtest::TypeAtFocus(QStringLiteral("D\t"));
      qxtest::HandClick(Control(d, CRdtoTrabajoDlg::CellId(1, 0)));
      Settle([amount] { return !amount->text().trimmed().isEmpty(); });
      typedAhead = amount->text();
      qxtest::TypeAtFocus(QStringLiteral("\t"));
      Press(d, OkCaption());
    });
    // Each key to the window that has the keyboard when it comes, as the X server hands them.
    qxtest::FocusTypist keys(QStringLiteral("30000"));
    ASSERT_TRUE(drive.RunUntilDone());
    EXPECT_TRUE(keys.Done());
    EXPECT_EQ(typedAhead.remove(u'.').trimmed().left(5), QStringLiteral("30000"));
  }
  EXPECT_EQ(Shown(3), QStringLiteral("30.000"));
  EXPECT_EQ(Shown(15), QStringLiteral("30.000")) << "the salary in the work income";
  // Page 10's general base, its reductions and what remains of it (boxes 40, 46 and 47).
  const double base = Figure(10, 40), remains = Figure(10, 47);
  EXPECT_GT(base, 0.0);

  // Cash prizes on page 7, opened by F7.
  GoToPage(7);
  ClickBox(30);
  {
    qxtest::ModalDriver drive;
    drive.Expect<CPremmetDlg>("cash prizes", [](CPremmetDlg& d) {
      ClickAndType(d, 1167, QStringLiteral("D"));     // the first row's holder
      ClickAndType(d, 1869, QStringLiteral("6000"));  // its prize
      ClickAndType(d, 1873, QStringLiteral("900"));   // its withholding
      Press(d, OkCaption());
    });
    QTest::keyClick(Page()->Editor(), Qt::Key_F7);
    ASSERT_TRUE(drive.RunUntilDone());
  }
  EXPECT_EQ(Shown(30), QStringLiteral("6.000"));
  EXPECT_EQ(Figure(10, 40), base + 6000.0) << "the prize in the general base";
  EXPECT_EQ(Figure(10, 47), remains + 6000.0);

  // The reinvestment exemption on page 8, opened by a double click.
  GoToPage(8);
  ClickBox(114);
  {
    qxtest::ModalDriver drive;
    drive.Expect<CExencionDlg>("reinvestment exemption", [](CExencionDlg& d) {
      ClickAndType(d, CExencionDlg::kHolder, QStringLiteral("D"));
      for (std::size_t i = 0; i < std::size(CExencionDlg::kAmounts); ++i)
        ClickAndType(d, CExencionDlg::kAmounts[i], QString::number(1000 * (i + 1)));
      Press(d, OkCaption());
    });
    qxtest::HandDoubleClick(Page()->Editor());
    ASSERT_TRUE(drive.RunUntilDone());
  }
  {
    // In the exemption's record the calculation reads: the declarant's, with every amount typed.
    const std::uint8_t* exemption = Current()->Document().Block().data() + f100::SectionG5.offset;
    EXPECT_EQ(annex::exencion::Holder.get(exemption), 2);
    for (int i = 0; i < annex::exencion::kAmounts; ++i) {
      EXPECT_EQ(annex::exencion::Amount(i).get(exemption), 1000.0 * (i + 1)) << i;
      EXPECT_EQ(Figure(8, 114 + i), 1000.0 * (i + 1)) << "box " << 114 + i;
      // Split by holder: all the declarant's.
      EXPECT_EQ(f100::sec_g5::ByHolder(i).get(exemption, 1), 1000.0 * (i + 1)) << i;
      EXPECT_EQ(f100::sec_g5::ByHolder(i).get(exemption, 2), 0.0) << i;
    }
  }

  // The sportsmen's contributions on page 10, opened by F7.
  GoToPage(10);
  const double before = Figure(10, 47);
  ClickBox(39);
  {
    qxtest::ModalDriver drive;
    drive.Expect<CDeportistasDlg>("sportsmen", [](CDeportistasDlg& d) {
      ClickAndType(d, CDeportistasDlg::kHolder1, QStringLiteral("D"));
      ClickAndType(d, CDeportistasDlg::kOwn1, QStringLiteral("2500"));
      Press(d, OkCaption());
    });
    QTest::keyClick(Page()->Editor(), Qt::Key_F7);
    ASSERT_TRUE(drive.RunUntilDone());
  }
  EXPECT_EQ(Shown(39), QStringLiteral("2.500"));
  EXPECT_EQ(Figure(10, 46), 2500.0) << "the sportsmen's contributions among the reductions";
  EXPECT_EQ(Figure(10, 47), before - 2500.0);
  GoToPage(1);
  EXPECT_EQ(Shown(16), QStringLiteral("X")) << "Hombre, still";
  EXPECT_EQ(Shown(17), QString());
  // The spouse's page 1: a woman.
  ASSERT_TRUE(apptest::TriggerCommand(*program->MainFrame(), ID_MEMBER_SPOUSE));
  QCoreApplication::processEvents();
  ASSERT_EQ(Page()->GetPageCode(), 201);
  EXPECT_EQ(Shown(1), QStringLiteral("87654321X"));
  EXPECT_EQ(Shown(16), QString()) << "Hombre";
  EXPECT_EQ(Shown(17), QStringLiteral("X")) << "Mujer";
  EXPECT_EQ(Shown(22), QStringLiteral("02/02/1972"));
  // Back to the couple's joint declaration.
  ASSERT_TRUE(apptest::TriggerCommand(*program->MainFrame(), ID_MEMBER_FAMILY));
  QCoreApplication::processEvents();
  ASSERT_EQ(Page()->GetPageCode(), 201);
  EXPECT_EQ(Shown(1), QStringLiteral("12345678Z"));
  EXPECT_EQ(Shown(48), QStringLiteral("X")) << "joint";

  // What the filing asks for: the names, both addresses, how the result is paid.
  TypeInBox(2, QStringLiteral("RUIZ"));
  TypeInBox(3, QStringLiteral("PEREZ"));
  TypeInBox(4, QStringLiteral("JUAN"));
  TypeInBox(27, QStringLiteral("SANZ"));
  TypeInBox(28, QStringLiteral("GIL"));
  TypeInBox(29, QStringLiteral("ANA"));
  Address(5);
  // The result, to pay at once without a debit (page 17 shown sets the way of payment).
  GoToPage(17);
  EXPECT_EQ(Shown(22), QStringLiteral("X")) << "paid at once";
  EXPECT_EQ(Shown(25), QStringLiteral("X")) << "no debit without an account";

  // The filing file, written through the filing command and its windows.
  const std::filesystem::path filed = data.Path() / "envio" / "12345678.100";
  std::filesystem::create_directories(filed.parent_path());
  std::vector<std::string> seen;
  Answering([this] { ASSERT_TRUE(apptest::TriggerCommand(*program->MainFrame(), ID_FILE_SEND)); },
            [&](QWidget& m) {
              seen.push_back(m.metaObject()->className());
              if (auto* d = dynamic_cast<forms::CSeleccionDeclaracionImprimirDlg*>(&m)) return Press(*d, OkCaption());
              if (auto* d = dynamic_cast<CAsignacionTributariaDlg*>(&m)) return NoTaxAssignment(*d);
              if (auto* d = dynamic_cast<forms::CDlgInternet*>(&m)) return FileInto(*d, filed);
              if (auto* b = dynamic_cast<QMessageBox*>(&m)) {
                seen.back() += ": " + b->text().toStdString();
                return Press(*b, OkCaption());
              }
              if (auto* b = dynamic_cast<CMessageDlg*>(&m)) return Press(*b, OkCaption());
              std::string findings;
              if (auto* d = dynamic_cast<checks::CAvisosErroresDlg*>(&m))
                for (const auto& r : d->Model().Rows()) findings += " " + r.code;
              ADD_FAILURE() << "unexpected window " << m.windowTitle().toStdString() << findings;
              if (auto* d = qobject_cast<QDialog*>(&m)) d->reject();
            },
            [&] { return std::filesystem::exists(filed); });
  const std::vector<std::string> expected{"forms::CSeleccionDeclaracionImprimirDlg", "CAsignacionTributariaDlg",
                                           "forms::CDlgInternet", "QMessageBox"};
  EXPECT_EQ(seen.size(), expected.size()) << ::testing::PrintToString(seen);
  for (std::size_t i = 0; i < std::min(seen.size(), expected.size()); ++i)
    EXPECT_EQ(seen[i].substr(0, expected[i].size()), expected[i]) << i;
  ASSERT_TRUE(std::filesystem::exists(filed)) << filed;
  std::ifstream in(filed, std::ios::binary);
  const std::string record((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::vector<qxtest::LayoutStep> layout = qxtest::ReadLayoutSteps(*Current()->LocalDatabase(), "internet");
  EXPECT_EQ(FiledBox(record, layout, "201", 16), "1") << "Hombre, as clicked";
  EXPECT_EQ(FiledBox(record, layout, "201", 17), "0") << "Mujer";
  EXPECT_EQ(FiledBox(record, layout, "201", 20), "1") << "Casado";
  EXPECT_EQ(FiledBox(record, layout, "201", 48), "1") << "joint";
  EXPECT_EQ(FiledBox(record, layout, "201", 22), "15061970");
  EXPECT_EQ(FiledBox(record, layout, "201", 41), "02021972") << "the spouse's date of birth";
  EXPECT_EQ(FiledBox(record, layout, "201", 26), "87654321X");
}

}  // namespace
