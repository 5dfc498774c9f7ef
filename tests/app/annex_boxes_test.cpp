// Page boxes that open annex dialogs: the dialog opens on the declaration's own records, Cancel
// leaves them byte for byte, OK brings them back and the calculation follows; every annex box of
// both forms names a dialog the program has.
#include "wiring_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "annex/ceutamel_dlg.h"
#include "annex/impotroc_dlg.h"
#include "annex/maternidad_dlg.h"
#include "annex/pcuotint_dlg.h"
#include "annex/pimpextr_dlg.h"
#include "annex/renobga_dlg.h"
#include "blocks/form100_a.h"
#include "blocks/rounding.h"
#include "blocks/form100_f1.h"
#include "blocks/form100_result.h"
#include "blocks/form714.h"
#include "blocks/form714_liquidation.h"
#include "blocks/form714_sections.h"
#include "blocks/numtext.h"
#include "checks/avisos_model.h"
#include "data/doc/doc714.h"
#include "data/doc/renta_doc.h"
#include "forms/pages/ord003.h"
#include "forms/pages/ord006.h"
#include "forms/pages/pat010.h"
#include "forms/view/form_views.h"
#include "platform/icons.h"
#include "platform/strings.h"
#include "ui/annex_dlg.h"
#include "ui/box_field.h"
#include "ui/companion_button.h"
#include "ui/double_edit.h"
#include "ui/grid/rejilla_ctrl.h"
#include "ui/launcher_edit.h"
#include "ui/sel_str_edit.h"
#include "ui/sub_dialog_edit.h"
#include "ui/titular_edit.h"
#include "ui/typed_opening.h"
#include "wizards/vivienda.h"
#include "support/focus_typist.h"
#include "support/model_access.h"
#include "support/wait.h"

namespace apptest::wiring {
namespace {

// A page box that opens an annex: the maternity deduction of page 12 opens its dialog over the
// declaration's annex block, and the deduction that the dialog computed comes back as the box's value.
TEST_F(WiringTest, ThePageMaternityBoxOpensItsAnnexAndShowsTheDeduction) {
  namespace m = annex::maternidad;
  constexpr int kMaternityBox = 31;
  ASSERT_TRUE(Run({NewIncomeTax(kIncome), Salary(20000.0), ShowPage(12, 212), EditBox(kMaternityBox)}));
  std::uint8_t* block = Block();
  forms::CFormView* page = Page();
  ASSERT_NE(dynamic_cast<CDialogLauncherEdit*>(page->Editor()), nullptr) << "the box opens a dialog";

  // Annex dialogs run their own modal loop: the dialog on screen is filled as its keys would.
  ASSERT_TRUE(Run({Opens<CMaternidadDlg>(Qt::Key_F7, [](CMaternidadDlg& dlg) {
    std::uint8_t* b = dlg.AnnexBlock().data();
    m::Holder.set(b, ui::kHolderDeclarant);
    for (int month : {0, 1, 2}) m::Mark(0, month).set(b, 1);
    for (int month = 0; month < 12; ++month) m::Monthly(month).set(b, 120.0);
    m::Advance.set(b, 300.0);
    dlg.Recalculate();
    dlg.done(ui::IDOK);
  })}));
  const std::uint8_t* summary = f100::record(block, f100::Summary);
  EXPECT_EQ(summary[9352], ui::kHolderDeclarant) << "the annex block of the declaration";
  EXPECT_DOUBLE_EQ(f100::summary::MaternityDeduction.get(summary, 0), 300.0);
  EXPECT_DOUBLE_EQ(CDoubleEdit::ParseAmountText(page->GetBox(kMaternityBox)->displayText), 300.0);
  EXPECT_TRUE(Enabled(ID_FILE_SAVE));
}

// The foreign-income dialog of page 12 (box 11), reopened on a single holder's return, shows the
// one person's results once: the joint return's column, which the calculation fills for a
// household of one as well, is not shown beside the declarant's, neither on opening nor as a field
// is left; the declarant's rate and part shown are those stored, and OK leaves them so.
TEST_F(WiringTest, TheForeignIncomeDialogOfASingleHolderShowsThePersonOnce) {
  namespace rb = annex::renobga;
  constexpr int kForeignIncomeBox = 10;  // the index of box 11
  ASSERT_TRUE(Run({NewIncomeTax(kIncome), Salary(30000.0), Writes("an item of foreign income", [](std::uint8_t* block) {
                     std::uint8_t* area = f100::record(block, f100::Summary) + rb::kSummaryOffset;
                     rb::Holder.set(area, ui::kHolderDeclarant);
                     rb::General.set(area, 4000.0);
                     rb::TaxPaid.set(area, 900.0);
                   })}));
  Current()->Document().Calculate(1);
  const auto results = [this] { return f100::record(Block(), f100::Summary) + rb::kSummaryOffset; };
  const double rate = rb::GeneralRate(1).get(results()), part = rb::GeneralPart(1, 0).get(results());
  ASSERT_GT(rate, 0.0) << "the declarant's average rate";
  ASSERT_GT(part, 0.0) << "the declarant's part of the base";
  ASSERT_TRUE(Run({ShowPage(12, 212), EditBox(kForeignIncomeBox)}));
  ASSERT_NE(dynamic_cast<CDialogLauncherEdit*>(Page()->Editor()), nullptr) << "the box opens a dialog";

  // What the dialog shows in each column of results: the joint column shown only where it says what
  // the declarant's says.
  const auto expectThePersonOnce = [rate, part](CRenobgaDlg& d, const char* when) {
    SCOPED_TRACE(when);
    const auto shown = [&d](int id) { return CDoubleEdit::ParseAmountText(d.Edit(id)->text()); };
    EXPECT_DOUBLE_EQ(shown(CRenobgaDlg::kResultIds[0][1]), blocks::RoundToDecimals(rate, 2)) << "the declarant's rate";
    EXPECT_DOUBLE_EQ(shown(CRenobgaDlg::kResultIds[2][1]), blocks::RoundToDecimals(part, 2)) << "the declarant's part";
    for (const auto& line : CRenobgaDlg::kResultIds) {
      QWidget* joint = d.GetDlgItem(line[0]);
      if (joint->isVisible()) {
        EXPECT_EQ(d.Edit(line[0])->text(), d.Edit(line[1])->text())
            << "the joint column beside the declarant's holds another figure for the same person";
      }
    }
    if (d.GetDlgItem(CRenobgaDlg::kJointHeading)->isVisible()) {
      for (const auto& line : CRenobgaDlg::kResultIds) EXPECT_TRUE(d.GetDlgItem(line[0])->isVisible());
    }
  };
  ASSERT_TRUE(Run({Opens<CRenobgaDlg>(Qt::Key_F7, [&](CRenobgaDlg& d) {
    expectThePersonOnce(d, "opened");
    // The tax paid abroad typed again and left: the results are computed anew.
    auto* paid = static_cast<QLineEdit*>(d.GetDlgItem(CRenobgaDlg::kTaxPaid[0]));
    paid->setFocus();
    QCoreApplication::processEvents();
    paid->selectAll();
    QTest::keyClicks(paid, QStringLiteral("900"));
    QTest::keyClick(paid, Qt::Key_Tab);
    expectThePersonOnce(d, "a field left");
    d.Item<QAbstractButton>(ui::IDOK)->click();
  })}));
  EXPECT_DOUBLE_EQ(rb::GeneralRate(1).get(results()), rate) << "the declarant's rate stored";
  EXPECT_DOUBLE_EQ(rb::GeneralPart(1, 0).get(results()), part) << "the declarant's part stored";
  EXPECT_DOUBLE_EQ(rb::TaxPaid.get(results()), 900.0);
}

// The housing boxes of page 14 open the main-home sheet on the declaration's two records: Cancel
// leaves the declaration as it was, OK brings the records back and the deduction follows.
TEST_F(WiringTest, ThePage14HousingBoxOpensTheMainHomeSheet) {
  constexpr int kHousingBox = 14;  // the index of box 15, the financed acquisition's state part
  ASSERT_TRUE(Run({NewIncomeTax(kIncome), Salary(30000.0), ShowPage(14, 214)}));
  std::uint8_t* block = Block();
  forms::CFormView* page = Page();
  std::vector<std::uint8_t> atOpening;
  // The second opening finds the box already edited, so the click GoToBox posts is still queued
  // when the sheet opens: it must not replace the editor that runs the sheet.
  auto openSheet = [&](const std::function<void(CVivienda&)>& act) {
    ASSERT_TRUE(Run({EditBox(kHousingBox)}));
    ASSERT_NE(dynamic_cast<CDialogLauncherEdit*>(page->Editor()), nullptr) << "the box opens the sheet";
    ASSERT_TRUE(Run({Opens<CVivienda>(Qt::Key_F7, [&](CVivienda& sheet) {
      atOpening.assign(block, block + f100::kBlockSize);
      EXPECT_EQ(sheet.GetActiveIndex(), 0);
      CInverVivi& p = sheet.InvestmentPage();
      TypeOn(p, CInverVivi::kHolders[0], "D");
      TypeOn(p, CInverVivi::kWithin[0], "6000");
      TypeOn(p, CInverVivi::kInfoHolders[0], "D");
      TypeOn(p, CInverVivi::kInfoDates[0], "10062002");
      TypeOn(p, CInverVivi::kInfoLoans[0], "HIP-77");
      p.GetDlgItem(CInverVivi::kHolders[0])->setFocus();
      QCoreApplication::processEvents();
      act(sheet);
    })}));
  };
  openSheet([](CVivienda& s) { QTest::mouseClick(s.FrameButton(CVivienda::kIdCancel), Qt::LeftButton); });
  ASSERT_EQ(atOpening.size(), f100::kBlockSize);
  EXPECT_TRUE(std::equal(atOpening.begin(), atOpening.end(), block)) << "Cancel leaves the declaration byte-identical";

  openSheet([](CVivienda& s) { QTest::mouseClick(s.FrameButton(CVivienda::kIdOk), Qt::LeftButton); });
  const std::uint8_t* investment = block + housing::kInvestmentAt;
  EXPECT_EQ(housing::inv::Holder(0).get(investment), ui::kHolderDeclarant);
  EXPECT_DOUBLE_EQ(housing::inv::FinancedWithin(0).get(investment), 6000.0);
  EXPECT_EQ(housing::inv::InfoDate(0).raw(investment), "10062002");
  // The page recalculates as the sheet closes, before anything else is done.
  const std::uint8_t* o = f100::record(Block(), f100::SectionO);
  EXPECT_GT(blocks::Vec5{488}.get(o, 1) + blocks::Vec5{936}.get(o, 1), 0.0) << "the deduction of the home";
  EXPECT_EQ(page->EditedBox(), kHousingBox) << "the box keeps its editor";
  EXPECT_TRUE(Enabled(ID_FILE_SAVE)) << "the declaration is modified";
}

// Page 6: the two boxes of the other imputations of a transparency row open the imputation dialog
// on that row's record, however far the table is scrolled: Cancel leaves the declaration as it
// was, OK brings back that record's block and no other record's.
TEST_F(WiringTest, Page6ImputationBoxesOpenTheImputationOfTheirRecord) {
  namespace io = annex::impotroc;
  ASSERT_TRUE(Run({NewIncomeTax(kIncome)}));
  std::uint8_t* block = Block();
  std::uint8_t* f2 = f100::record(block, f100::SectionF2);
  const auto rowOf = [&](int record) { return f2 + f100::sec_f2::rowOffset(record); };
  for (int record = 0; record < 4; ++record) {
    io::row::Holder.set(rowOf(record), ui::kHolderDeclarant);
    io::row::Kind.set(rowOf(record), '1');
    io::row::ImputedBase.set(rowOf(record), 1000.0);
  }
  ASSERT_TRUE(Run({ShowPage(6)}));
  forms::CFormView* page = Page();
  ASSERT_EQ(page->GetPageClassName(), "ORD006");
  auto* list = static_cast<forms::CBindingTableList*>(page->BoxList());
  struct Case {
    int position;  // cell 21 (73 + 14 row) or cell 23 (74 + 14 row)
    bool ok;
  };
  for (const Case& c : {Case{88, false}, Case{88, true}, Case{73, true}}) {
    SCOPED_TRACE(c.position);
    constexpr int kTable = forms::ORD006::kTransparency;
    ASSERT_NE(list->Table(kTable), nullptr);
    if (list->Table(kTable)->FirstVisible() == 0) list->OnRowTableEvent(kTable, 0, -1, 0);
    ASSERT_EQ(list->Table(kTable)->FirstVisible(), 1) << "records 1 to 3 shown";
    const int record = 1 + (c.position - 73) / 14;
    CDialogLauncherEdit launcher(page->GetBox(c.position - 1));
    QApplication::processEvents();
    const std::vector<std::uint8_t> before(block, block + f100::kBlockSize);
    int row = -1;
    qxtest::WhenModal([&](QWidget* w) {
      auto* d = dynamic_cast<CImpotrocDlg*>(w);
      ASSERT_NE(d, nullptr);
      row = d->RowIndex();
      io::PaymentsOnAccount.set(d->AnnexBlock().data(), 100.0);
      d->done(c.ok ? ui::IDOK : ui::IDCANCEL);
    });
    ASSERT_EQ(launcher.Launch(), 2);
    if (c.ok) page->OnBoxSubDialogValue(c.position);
    EXPECT_EQ(row, record) << "the dialog computes on its own record";
    if (!c.ok) {
      EXPECT_TRUE(std::equal(before.begin(), before.end(), block)) << "Cancel leaves the declaration byte-identical";
      continue;
    }
    EXPECT_DOUBLE_EQ(io::PaymentsOnAccount.get(rowOf(record) + io::kRowBlock), 100.0);
    // The entered amounts of the other records are as they were.
    const std::size_t entered = io::kRowBlock + io::PaymentsOnAccount.off;
    for (int other = 0; other < f100::sec_f2::kRows; ++other) {
      if (other == record) continue;
      const std::size_t at = f100::SectionF2.offset + f100::sec_f2::rowOffset(other) + entered;
      EXPECT_TRUE(std::equal(before.begin() + static_cast<std::ptrdiff_t>(at),
                             before.begin() + static_cast<std::ptrdiff_t>(at + io::kComputed - io::PaymentsOnAccount.off),
                             block + at))
          << "record " << other;
    }
  }
}

// Page 6: the partners' mark of a transparency row set with the row's button (no box is edited)
// leaves the declaration modified, so that it is not closed without being offered a save.
TEST_F(WiringTest, Page6PartnersMarkFromTheRowsButtonModifiesTheDeclaration) {
  namespace io = annex::impotroc;
  ASSERT_TRUE(Run({NewIncomeTax(kIncome)}));
  std::uint8_t* f2 = f100::record(Block(), f100::SectionF2);
  io::row::Holder.set(f2, ui::kHolderDeclarant);
  io::row::Kind.set(f2, '2');
  Trigger(ID_FILE_SAVE);
  ASSERT_FALSE(Current()->IsModified());
  ASSERT_TRUE(Run({ShowPage(6)}));
  forms::CFormView* page = Page();
  ASSERT_EQ(page->GetPageClassName(), "ORD006");
  // The first row's button: the first of the partners' buttons on the page.
  QToolButton* partners = nullptr;
  for (QToolButton* b : page->viewport()->findChildren<QToolButton*>())
    if (!partners && b->isVisible() && b->toolTip() == platform::LoadString(97003)) partners = b;
  ASSERT_NE(partners, nullptr);
  qxtest::WhenModal([](QWidget* m) {
    auto& d = dynamic_cast<CTemplateDlg&>(*m);
    QWidget* mark = d.GetDlgItem(CTransparenciaFiscalDlg::kMark);
    mark->setFocus();
    QTest::keyClick(mark, Qt::Key_X);
    d.Item<QAbstractButton>(ui::IDOK)->click();
  });
  QTest::mouseClick(partners, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(io::RowMark.get(f2), 1);
  EXPECT_TRUE(Current()->IsModified());
}

// Page 14: the Ceuta and Melilla deduction opens its dialog on section O +1880. Cancel leaves the
// section as it was; OK brings the rows back and the deduction is computed from them.
TEST_F(WiringTest, ThePage14CeutaAndMelillaBoxOpensItsRowsInSectionO) {
  namespace cm = annex::ceutamel;
  ASSERT_TRUE(Run({NewIncomeTax(kIncome), ShowPage(14, 214)}));
  std::uint8_t* block = Block();
  forms::CFormView* page = Page();
  constexpr int kCeutaBox = 48;  // the index of box 49, the deduction
  const std::uint8_t* o = f100::record(block, f100::SectionO);
  for (bool ok : {false, true}) {
    CDialogLauncherEdit launcher(page->GetBox(kCeutaBox));
    const std::vector<std::uint8_t> before(o, o + f100::SectionO.size);
    bool opened = false;
    qxtest::WhenModal([&](QWidget* w) {
      auto* d = dynamic_cast<CCeutamelDlg*>(w);
      ASSERT_NE(d, nullptr);
      opened = true;
      cm::Holder.set(d->AnnexBlock().data(), ui::kHolderDeclarant);
      cm::General.set(d->AnnexBlock().data(), 1000.0);
      d->done(ok ? ui::IDOK : ui::IDCANCEL);
    });
    ASSERT_EQ(launcher.Launch(), 2);
    ASSERT_TRUE(opened);
    if (ok) page->OnBoxSubDialogValue(kCeutaBox + 1);
    if (!ok) {
      EXPECT_TRUE(std::equal(before.begin(), before.end(), o)) << "Cancel leaves section O as it was";
      continue;
    }
    const std::uint8_t* rows = o + f100::sec_o::kCeutaRows;
    EXPECT_EQ(cm::Holder.get(rows), ui::kHolderDeclarant);
    EXPECT_DOUBLE_EQ(cm::General.get(rows), 1000.0);
  }
}

// Page 14's Ceuta and Melilla box in the spouse's view of a couple with a row of each spouse: the
// dialog shows the spouse's row at the top, as the member's own, and nothing below it; OK leaves
// the declaration and its stored row as they were.
TEST_F(WiringTest, InTheSpousesViewTheCeutaAndMelillaRowsShowTheSpousesRowFirst) {
  namespace cm = annex::ceutamel;
  CreateIncome(kIncome);
  Start();
  ASSERT_NE(Current(), nullptr);
  ReopenAsCouple([](std::uint8_t* block) {
    std::uint8_t* rows = f100::record(block, f100::SectionO) + f100::sec_o::kCeutaRows;
    cm::Holder.set(rows, ui::kHolderDeclarant);
    cm::General.set(rows, 1000.0);
    cm::Holder.set(rows + cm::kRowSize, ui::kHolderSpouse);
    cm::General.set(rows + cm::kRowSize, 500.0);
  });
  ASSERT_NE(Current(), nullptr);
  Trigger(ID_MEMBER_SPOUSE);
  ASSERT_TRUE(Run({ShowPage(14, 214)}));
  const std::vector<std::uint8_t> before(Current()->Document().Block().begin(), Current()->Document().Block().end());
  ASSERT_EQ(StoredBlock(kIncome), before);
  std::vector<std::string> holders, amounts;  // rows 0 and 1: the holder's letter, the general amount
  constexpr int kCeutaBox = 48;               // the index of box 49, the deduction
  ASSERT_TRUE(Run({EditBox(kCeutaBox), Opens<CCeutamelDlg>(Qt::Key_F7, [&](CCeutamelDlg& d) {
                     for (int r : {0, 1}) {
                       holders.push_back(d.Edit(CCeutamelDlg::kHolders[r])->text().trimmed().left(1).toStdString());
                       amounts.push_back(d.Edit(CCeutamelDlg::kGeneral[r])->text().toStdString());
                     }
                     d.Item<QAbstractButton>(ui::IDOK)->click();
                   })}));
  EXPECT_EQ(coded.Codes(), std::vector<QString>{QStringLiteral("100R025")});
  EXPECT_EQ(holders, (std::vector<std::string>{"D", ""}));
  EXPECT_EQ(amounts, (std::vector<std::string>{"500,00", ""}));
  EXPECT_EQ(std::vector<std::uint8_t>(Current()->Document().Block().begin(), Current()->Document().Block().end()), before);
  EXPECT_EQ(StoredBlock(kIncome), before);
  EXPECT_FALSE(Current()->IsModified());
}

// A figure typed into page 14's Ceuta and Melilla box in the spouse's view of a couple, twice:
// each key gets the one answer, the message that a member's view changes no data, and no
// window opens (the dialog would show every field locked); the declaration stays as it was.
TEST_F(WiringTest, AFigureTypedInAMembersViewGetsTheSameOneAnswerEveryTime) {
  CreateIncome(kIncome);
  Start();
  ASSERT_NE(Current(), nullptr);
  ReopenAsCouple([](std::uint8_t*) {});
  ASSERT_NE(Current(), nullptr);
  Trigger(ID_MEMBER_SPOUSE);
  ASSERT_TRUE(Run({ShowPage(14, 214)}));
  const std::vector<std::uint8_t> before(Current()->Document().Block().begin(), Current()->Document().Block().end());
  constexpr int kCeutaBox = 48;  // the index of box 49, the deduction
  std::vector<std::string> opened;
  QTimer watch;
  watch.setInterval(0);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()); d && d->isVisible()) {
      opened.emplace_back(d->metaObject()->className());
      d->reject();
    }
  });
  watch.start();
  for (int time = 1; time <= 2; ++time) {
    SCOPED_TRACE(testing::Message() << "typed the " << (time == 1 ? "first" : "second") << " time");
    ASSERT_TRUE(Run({EditBox(kCeutaBox)}));
    coded.shown.clear();
    ASSERT_TRUE(qxtest::TypeAtFocus(QStringLiteral("7351")));
    ASSERT_TRUE(Settle([] { return !QApplication::activeModalWidget(); }));
    EXPECT_EQ(coded.Codes(), std::vector<QString>(4, QStringLiteral("100R025")));
    EXPECT_TRUE(opened.empty()) << "a window opened: " << opened.front();
    opened.clear();
  }
  EXPECT_EQ(std::vector<std::uint8_t>(Current()->Document().Block().begin(), Current()->Document().Block().end()), before);
}

// Page 10 of form 714: the tax paid abroad opens its dialog on the liquidation's three pairs of
// tax and value with the net wealth as the base. Cancel leaves the declaration as it was; OK
// brings the pairs back, the liquidation sums them, and the income-tax inputs that follow the
// other box (+288) of the same dialog are never touched. A declaration liquidated without the exempt
// minimum comes first: its options are not this one's.
TEST_F(WiringTest, TheWealthTaxPaidAbroadBoxOpensItsDialogOnTheLiquidationsPairs) {
  namespace liq = f714::liq;
  namespace pe = annex::pimpextr;
  ASSERT_TRUE(Run({NewWealthTax("SIN MINIMO EXENTO"), EditBox(0)}));
  QTest::keyClicks(Page()->Editor(), QStringLiteral("X"));
  QApplication::processEvents();
  ASSERT_EQ(f714::personal::RealObligation.get(f714::record(Block(), f714::Personal)), 1);
  Trigger(ID_FILE_SAVE);
  Trigger(ID_FILE_CLOSE);
  ASSERT_TRUE(Run({NewWealthTax(kWealth)}));
  std::uint8_t* block = Block();
  std::uint8_t* s = f714::record(block, f714::Summary);
  liq::IncomeTaxMode.set(s, 'I');
  liq::FirstIncomeBase.set(s, 30000.0);
  liq::IncomeTaxQuota.set(s, 4000.0);
  ASSERT_TRUE(Run({ShowPage(10, 310)}));
  forms::CFormView* page = Page();
  const std::vector<std::uint8_t> inputs(s + liq::IncomeTaxMode.off, s + liq::SecondBaseCopy.off);
  const int box = forms::PAT010::kTaxPaidAbroad - 1;
  for (bool ok : {false, true}) {
    CDialogLauncherEdit launcher(page->GetBox(box));
    QApplication::processEvents();
    const std::vector<std::uint8_t> before(block, block + f714::kBlockSize);
    double base = -1.0;
    qxtest::WhenModal([&](QWidget* w) {
      auto* d = dynamic_cast<CPimpextrDlg*>(w);
      ASSERT_NE(d, nullptr);
      base = d->TaxableBase();
      pe::TaxPaid(0).set(d->AnnexBlock().data(), 100.0);
      pe::TaxPaid(2).set(d->AnnexBlock().data(), 50.5);
      d->done(ok ? ui::IDOK : ui::IDCANCEL);
    });
    ASSERT_EQ(launcher.Launch(), 2);
    if (ok) page->OnBoxSubDialogValue(box + 1);
    EXPECT_DOUBLE_EQ(base, liq::NetWealth.get(s)) << "the net wealth is the base";
    if (!ok) {
      EXPECT_TRUE(std::equal(before.begin(), before.end(), block)) << "Cancel leaves the declaration byte-identical";
      continue;
    }
    const std::uint8_t* pairs = s + liq::PaidTax.off;
    EXPECT_DOUBLE_EQ(pe::TaxPaid(0).get(pairs), 100.0);
    EXPECT_DOUBLE_EQ(pe::TaxPaid(2).get(pairs), 50.5);
    EXPECT_DOUBLE_EQ(liq::PaidTotal.get(s), 150.5) << "the liquidation sums the pairs";
    EXPECT_TRUE(std::equal(inputs.begin(), inputs.end(), s + liq::IncomeTaxMode.off)) << "the income-tax inputs";
  }
}

// Page 10 of form 714: a net value of the assets taxed abroad above the taxable base, or the three
// values together above it, is refused with the message of that rule, naming the base as page 9
// shows it (not form 100's question about an activity's data); the keyboard goes to the value to
// correct, what was typed stays in the dialog, and Cancel leaves the declaration as it was.
TEST_F(WiringTest, TheWealthTaxPaidAbroadRefusesAValueAboveTheBaseSayingSo) {
  namespace pe = annex::pimpextr;
  // An account of 100.000 euros is the net wealth, the base.
  ASSERT_TRUE(Run({NewWealthTax(kWealth), ShowPage(2, 302)}));
  ASSERT_TRUE(ClickBox(119));
  ASSERT_TRUE(qxtest::TypeAtFocus(QStringLiteral("CUENTA\t")));
  ASSERT_TRUE(qxtest::TypeAtFocus(QStringLiteral("100000\t")));
  ASSERT_TRUE(Run({ShowPage(10, 310)}));
  const struct {
    const char* what;
    const char* values[pe::kElements];
    int focus;
  } cases[] = {
      {"the sum above the base", {"60000", "40000,01", ""}, CPimpextrDlg::kNetValue[0]},
      {"one value above the base", {"", "", "100000,01"}, CPimpextrDlg::kNetValue[2]},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::uint8_t> before(Block(), Block() + f714::kBlockSize);
    ASSERT_TRUE(ClickBox(forms::PAT010::kTaxPaidAbroad));
    coded.shown.clear();
    bool opened = false;
    qxtest::WhenModal([&](QWidget* w) {
      auto* d = dynamic_cast<CPimpextrDlg*>(w);
      if (!d) return static_cast<QDialog*>(w)->reject();
      opened = true;
      EXPECT_DOUBLE_EQ(d->TaxableBase(), 100000.0);
      for (int e = 0; e < pe::kElements; ++e) {
        if (!*c.values[e]) continue;
        QWidget* field = d->GetDlgItem(CPimpextrDlg::kNetValue[e]);
        QTest::mouseClick(field, Qt::LeftButton);
        EXPECT_TRUE(qxtest::TypeAtFocus(QString::fromLatin1(c.values[e]) + QStringLiteral("\t")));
      }
      QTest::mouseClick(d->Item<QAbstractButton>(ui::IDOK), Qt::LeftButton);
      EXPECT_TRUE(d->isVisible()) << "OK refused";
      EXPECT_EQ(d->focusWidget(), d->GetDlgItem(c.focus)) << "the keyboard on the value to correct";
      for (int e = 0; e < pe::kElements; ++e)
        EXPECT_EQ(pe::NetValue(e).get(d->AnnexBlock().data()), blocks::ParseDecimal(QString::fromLatin1(c.values[e]).replace(u',', u'.').toStdString()))
            << "the value typed in element " << e + 1 << " stays";
      QTest::mouseClick(d->Item<QAbstractButton>(ui::IDCANCEL), Qt::LeftButton);
    });
    QTest::mouseDClick(Page()->Editor(), Qt::LeftButton);
    ASSERT_TRUE(qxtest::WaitUntil([&] { return opened && !QApplication::activeModalWidget(); }));
    ASSERT_EQ(coded.shown.size(), 1u);
    EXPECT_EQ(coded.shown[0].code, QStringLiteral("714R020"));
    EXPECT_EQ(coded.shown[0].icon, platform::kIconHand);
    // The rule and the base, as page 9 box 24 shows it.
    EXPECT_TRUE(coded.shown[0].text.contains(QStringLiteral("supera la base imponible (página 9, casilla 24 «Base imponible»), de 100.000,00 euros")))
        << coded.shown[0].text.toStdString();
    EXPECT_EQ(std::vector<std::uint8_t>(Block(), Block() + f714::kBlockSize), before) << "Cancel leaves the declaration as it was";
  }
}

namespace annexboxes {

// The entries of the table of docs/annex-boxes.md that no box names.
std::set<std::string> EntriesNamedByNoBox() {
  std::ifstream in(QX_SOURCE_DIR "/docs/annex-boxes.md");
  std::set<std::string> names;
  bool inList = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("## ", 0) == 0) inList = line.find("no box names") != std::string::npos;
    if (!inList || line.rfind("| IDD_", 0) != 0) continue;
    names.insert(line.substr(2, line.find(' ', 2) - 2));
  }
  return names;
}

// Whether the program can open what a box names.
bool DialogExists(const std::string& name) {
  const int id = ui::FindDialogId(name);
  if (const ui::LaunchEntry* e = id < 0 ? nullptr : ui::FindLaunchEntry(id))
    return e->kind != ui::LaunchKind::Standard || (e->className && ui::IsAnnexClassRegistered(e->className));
  if (const ui::SubDialogEntry* s = ui::FindSubDialog(name)) return s->className && ui::IsAnnexClassRegistered(s->className);
  return ui::IsSelectionOpenerRegistered(name);
}

}  // namespace annexboxes

// Every page of both forms, as the program shows a new declaration: each box the page gives an
// annex record names a dialog the program has, but for the records the page's own editors read;
// each launch-table entry is named by a box or stands in the documented list. That a user opens
// each of them is the walk of AnnexWalkTest.
TEST_F(WiringTest, EveryAnnexBoxOfBothFormsNamesADialogOfTheProgram) {
  using namespace annexboxes;
  // Boxes with an annex record, by page code.
  const std::map<int, int> kAnnexBoxes = {
      {201, 15}, {202, 26}, {203, 12}, {204, 16}, {205, 30}, {206, 16}, {207, 31}, {208, 14}, {209, 5},
      {210, 15}, {211, 9},  {212, 9},  {214, 12}, {215, 74}, {216, 42}, {301, 2},  {310, 3}};
  // Of them, those whose record a box editor of the page reads without a dialog: the module and
  // product values of the activity rows (4, 5); on form 714 box 32 of the representative's
  // address, given an empty record that no dialog reads.
  const std::map<int, std::vector<int>> kReadByTheirEditors = {
      {204, {8, 11, 14, 17, 20, 23, 26, 47, 50, 53, 56, 59, 62, 65}},
      {205, {5, 8, 11, 14, 17, 20, 23, 26, 29, 32, 35, 38, 41, 44, 65, 68, 71, 74, 77, 80, 83, 86, 89, 92, 95, 98, 101,
             104}},
      {301, {32}}};
  std::map<int, int> annexBoxes;
  std::map<int, std::vector<int>> unnamed;
  std::set<std::string> named;
  const auto walk = [&](int pages, int firstCode) {
    for (int p = 1; p <= pages; ++p) {
      const int code = firstCode + p - 1;
      script.push_back(GoToPage(QString::number(p)));
      Trigger(ID_GO_TO_PAGE);
      forms::CFormView* page = Current()->View();
      ASSERT_NE(page, nullptr);
      ASSERT_EQ(page->GetPageCode(), code);
      for (int i = 0; i < page->GetBoxCount(); ++i) {
        const CBoxField* box = page->GetBox(i);
        std::string name = box->NombreVent;
        if (const auto star = name.find('*'); star != std::string::npos) name.resize(star);
        if (!name.empty()) named.insert(name);
        if (!name.empty()) {
          EXPECT_TRUE(DialogExists(name)) << code << " box " << i + 1 << " names " << name;
        }
        if (!box->option) continue;
        ++annexBoxes[code];
        if (name.empty()) unnamed[code].push_back(i + 1);
      }
    }
  };
  ASSERT_TRUE(Run({NewWealthTax(kWealth)}));
  walk(11, 301);
  Trigger(ID_FILE_SAVE);
  CreateIncome(kIncome);
  Trigger(ID_FILE_NEW);
  ASSERT_NE(Current(), nullptr);
  walk(17, 201);
  EXPECT_EQ(annexBoxes, kAnnexBoxes);
  EXPECT_EQ(unnamed, kReadByTheirEditors);

  std::set<std::string> notNamed;
  for (const ui::LaunchEntry& e : ui::LaunchTable())
    if (!named.count(e.name)) notNamed.insert(e.name);
  EXPECT_EQ(notNamed, EntriesNamedByNoBox()) << "docs/annex-boxes.md lists every entry no box names";
  EXPECT_EQ(EntriesNamedByNoBox().size(), 12u);
}

namespace annexboxes {

// One annex box of a page, the dialog cells typed into and the amount the box shows after OK.
struct RoundTrip {
  int page;          // the page number typed into "Ir a la página"
  int box;           // position
  int holderCell;    // the first row's holder cell (0: none)
  int amountCell;    // the cell the amount is typed into
};

// Opens the box's dialog with F7 (Cancel) and with its "..." button (OK), typing 500 into it; the
// bytes of the declaration are as they were after Cancel, the box's value follows the amount
// after OK and stays through another calculation, and the keys are back on the box each time.
void RoundTripThroughTheBox(forms::CFormView* page, doc::CProg32Doc& document, const RoundTrip& c) {
  SCOPED_TRACE(testing::Message() << "page " << c.page << " box " << c.box);
  std::uint8_t* block = testfix::RawBlock(document).data();
  const std::size_t size = document.Block().size();
  for (bool ok : {false, true}) {
    page->GoToBox(c.box - 1);
    qxtest::WaitUntil([&] { return page->EditedBox() == c.box - 1; });
    ASSERT_EQ(page->EditedBox(), c.box - 1);
    // The declaration as a calculation leaves it, so that only the dialog could change it.
    document.Calculate(1);
    QApplication::processEvents();
    const std::vector<std::uint8_t> before(block, block + size);
    auto* launcher = dynamic_cast<CDialogLauncherEdit*>(page->Editor());
    ASSERT_NE(launcher, nullptr) << "the box opens a dialog";
    ui::CCompanionButton* button = launcher->Button();
    ASSERT_NE(button, nullptr) << "the launcher shows its button";
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->toolTip(), platform::LoadString(358));
    EXPECT_EQ(button->geometry().right(), launcher->geometry().right()) << "at the box's right edge";
    bool opened = false;
    qxtest::WhenModal([&](QWidget* w) {
      auto* d = dynamic_cast<CTemplateDlg*>(w);
      ASSERT_NE(d, nullptr);
      opened = true;
      if (c.holderCell) {
        QWidget* holder = d->GetDlgItem(c.holderCell);
        ASSERT_NE(holder, nullptr);
        holder->setFocus();
        QTest::keyClick(holder, Qt::Key_D);
        QTest::keyClick(holder, Qt::Key_Tab);
      }
      QWidget* amount = d->GetDlgItem(c.amountCell);
      ASSERT_NE(amount, nullptr);
      amount->setFocus();
      QTest::keyClicks(amount, QStringLiteral("500"));
      QTest::keyClick(amount, Qt::Key_Tab);
      d->Item<QAbstractButton>(ok ? ui::IDOK : ui::IDCANCEL)->click();
    });
    if (ok) QTest::mouseClick(button, Qt::LeftButton);
    else QTest::keyClick(launcher, Qt::Key_F7);
    ASSERT_TRUE(opened);
    EXPECT_EQ(page->Editor()->window()->focusWidget(), page->Editor()) << "the keys are back on the box";
    const CBoxField* box = page->GetBox(c.box - 1);
    if (!ok) {
      EXPECT_TRUE(std::equal(before.begin(), before.end(), block)) << "Cancel leaves the declaration as it was";
      continue;
    }
    ASSERT_NE(box->Bound(), nullptr);
    EXPECT_DOUBLE_EQ(blocks::F64{0}.get(box->Bound()), 500.0) << "the calculation took the amount";
    document.Calculate(1);
    EXPECT_DOUBLE_EQ(blocks::F64{0}.get(box->Bound()), 500.0) << "and keeps it";
  }
}

}  // namespace annexboxes

// One box of each form-100 page whose annex boxes were given their dialogs by their records.
TEST_F(WiringTest, AnAmountTypedInTheDialogOfAnAnnexBoxReachesTheCalculation) {
  using annexboxes::RoundTrip;
  constexpr int kHolder = 1394, kAmount = 1318;  // first row of the holder-and-amount dialogs
  ASSERT_TRUE(Run({NewIncomeTax(kIncome)}));
  doc::CProg32Doc& document = Current()->Document();
  std::uint8_t* block = testfix::RawBlock(document).data();
  // Work income, so that earlier losses have a general income to offset; an entity of the
  // attribution regime held by the declarant.
  f100::sec_a::Holder.set(f100::record(block, f100::SectionA), 2);
  f100::sec_a::MoneyPay.set(f100::record(block, f100::SectionA), 20000.0);
  f100::sec_f1::Holder.set(f100::record(block, f100::SectionF1), 2);
  document.Calculate(1);
  const RoundTrip cases[] = {
      {2, 30, kHolder, kAmount},                  // long-term balances
      {6, 7, 0, 24705},                           // attributed net yield except dividends
      {9, 14, kHolder, kAmount},                  // earlier losses against general income
      {11, 4, kHolder, kAmount},                  // annuities to children
      {12, 28, kHolder, kAmount},                 // other payments on account
      {14, 3, kHolder, kAmount},                  // donations at 15 %
  };
  for (const RoundTrip& c : cases) {
    ASSERT_TRUE(Run({ShowPage(c.page, 200 + c.page)}));
    annexboxes::RoundTripThroughTheBox(Page(), document, c);
  }
}

// Form 714: the income-tax base opens the limit of the quota on the liquidation's inputs.
TEST_F(WiringTest, TheWealthTaxIncomeBaseBoxOpensTheQuotaLimit) {
  ASSERT_TRUE(Run({NewWealthTax(kWealth), ShowPage(10, 310)}));
  forms::CFormView* page = Page();
  annexboxes::RoundTripThroughTheBox(page, Current()->Document(), {10, 11, 0, CPcuotintDlg::kBase});
}

// Form 714's income-tax quota (page 10, box 14) is what the liquidation copies from the quota
// limit's inputs: a figure typed into it opens the quota limit with the figure in the quota's
// field, and after OK the input holds it and the box shows it, through another calculation too.
// Typed into a box of its own, the liquidation would put it back to what the inputs hold at Tab.
TEST_F(WiringTest, AFigureTypedIntoTheWealthTaxIncomeTaxQuotaGoesToTheQuotaLimit) {
  namespace liq = f714::liq;
  ASSERT_TRUE(Run({NewWealthTax(kWealth), Writes("an income-tax base", [](std::uint8_t* block) {
                     std::uint8_t* s = f714::record(block, f714::Summary);
                     liq::IncomeTaxMode.set(s, 'I');
                     liq::FirstIncomeBase.set(s, 30000.0);
                   }),
                   ShowPage(10, 310)}));
  testfix::AnnounceAll(Current()->Document().Model());
  ASSERT_TRUE(ClickBox(forms::PAT010::kIncomeTaxQuota));
  bool opened = false;
  QString shown;
  // The figure typed at a person's pace; the dialog, once every key is in, read and closed with OK.
  qxtest::FocusTypist typist(QStringLiteral("1500"));
  QTimer answer;
  answer.setInterval(0);
  QObject::connect(&answer, &QTimer::timeout, [&] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || !w->isVisible() || !typist.Done()) return;
    answer.stop();
    opened = true;
    auto* d = dynamic_cast<CPcuotintDlg*>(w);
    EXPECT_NE(d, nullptr) << "the quota limit, not " << w->metaObject()->className();
    if (!d) return static_cast<QDialog*>(w)->reject();
    if (auto* quota = qobject_cast<QLineEdit*>(d->GetDlgItem(CPcuotintDlg::kQuota))) shown = quota->text();
    d->Item<QAbstractButton>(ui::IDOK)->click();
  });
  answer.start();
  const QPointer<CEditEx> editor = Page()->Editor();
  ASSERT_TRUE(qxtest::WaitUntil(
      [&] { return typist.Done() && opened && !QApplication::activeModalWidget(); },
      [&] { return typist.Done() && !opened && !QApplication::activeModalWidget() && (!editor || !ui::OpeningPending(editor)); },
      [&] {
        const CBoxField* box = Page()->GetBox(forms::PAT010::kIncomeTaxQuota - 1);
        return "no dialog opened; the box shows \"" + box->displayText.toStdString() + "\"";
      }));
  EXPECT_EQ(shown.remove(u'.').left(4), QStringLiteral("1500")) << "the figure in the quota's field";
  const std::uint8_t* s = f714::record(Block(), f714::Summary);
  EXPECT_DOUBLE_EQ(liq::IncomeTaxQuota.get(s), 1500.0) << "the quota limit's input";
  EXPECT_DOUBLE_EQ(liq::IncomeQuotaCopy.get(s), 1500.0) << "the box";
  Current()->Recalculate();
  EXPECT_DOUBLE_EQ(liq::IncomeQuotaCopy.get(s), 1500.0) << "the box, calculated again";
}

}  // namespace
}  // namespace apptest::wiring
