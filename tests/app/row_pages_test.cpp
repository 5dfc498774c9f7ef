// The row pages as the user meets them: a text typed into a row stays within its box, and a row
// page shown while the whole declaration is replaced under it shows and keeps the new rows.
#include "wiring_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "annex/reinvestment_funds_dlg.h"
#include "blocks/field.h"
#include "blocks/form100.h"
#include "blocks/form100_f5.h"
#include "blocks/form100_g1.h"
#include "blocks/form100_g4.h"
#include "forms/page_positions.h"
#include "forms/view/form_views.h"
#include "support/focus_typist.h"
#include "support/modal_driver.h"
#include "support/wait.h"
#include "ui/box_field.h"

namespace apptest::wiring {
namespace {

namespace ord006_at = forms::boxes::ORD006;
namespace ord007_at = forms::boxes::ORD007;
namespace ord008_at = forms::boxes::ORD008;

// A text's characters up to its padding of blanks or zero bytes.
std::string Trimmed(std::string_view text) {
  const std::size_t end = text.find_last_not_of(std::string_view("\0 ", 2));
  return std::string(text.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

// The figure a box shows, read back as the number the user reads.
double Shown(forms::CFormView& page, int position) {
  CBoxField* box = page.GetBox(position - 1);
  box->UpdateText();
  QString t = box->displayText.trimmed();
  t.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
  return t.isEmpty() ? 0.0 : t.toDouble();
}

// A fund's description typed with a leading blank into page 6's list of funds in tax havens: the
// blank goes, the description stays within its box, and the row's amount beside it keeps every
// bit.
TEST_F(WiringTest, AFundsDescriptionTypedWithALeadingBlankLeavesItsAmountToTheBit) {
  namespace f5 = f100::sec_f5;
  ASSERT_TRUE(Run({NewIncomeTax(kIncome), Writes("a fund of 10,10", [](std::uint8_t* block) {
                     std::uint8_t* funds = f100::record(block, f100::SectionF5);
                     f5::Holder.set(funds, 2);
                     f5::Amount.set(funds, 10.10);
                   }),
                   ShowPage(6, 206)}));
  ASSERT_TRUE(ClickBox(ord006_at::IIDES1));
  ASSERT_TRUE(qxtest::TypeAtFocus(QStringLiteral(" FONDO\t")));
  const std::uint8_t* funds = f100::record(Current()->Document().Block().data(), f100::SectionF5);
  EXPECT_EQ(Trimmed(f5::Description.raw(funds)), "FONDO");
  EXPECT_EQ(std::bit_cast<std::uint64_t>(f5::Amount.get(funds)), std::bit_cast<std::uint64_t>(10.10));
  EXPECT_EQ(Shown(*Page(), ord006_at::IIIMP1), 10.10);
}

// The figures of a fund's dialog (short-term gains, long-term losses) and the results the
// calculation derives from them.
void Fund(std::uint8_t* block, double shortGains, double longLosses) {
  namespace g1 = f100::sec_g1;
  namespace fo = annex::fondos;
  std::uint8_t* rec = f100::record(block, f100::SectionG1);
  g1::Holder.set(rec, 2);
  fo::ShortGains.set(rec + g1::Holder.off + fo::kRowOffset, shortGains);
  fo::LongLosses.set(rec + g1::Holder.off + fo::kRowOffset, longLosses);
  g1::ShortTermGain.set(rec, shortGains);
  g1::LongTermLoss.set(rec, longLosses);
}

// A whole declaration replaced while page 7 shows a fund (an import, a wizard's copy-back): the
// fund's boxes show the new figures, and its dialog, opened and accepted with nothing typed,
// keeps them.
TEST_F(WiringTest, ARowPageShownWhileTheDeclarationIsReplacedShowsAndKeepsTheNewRow) {
  namespace g1 = f100::sec_g1;
  namespace fo = annex::fondos;
  ASSERT_TRUE(Run({NewIncomeTax(kIncome), Writes("a fund", [](std::uint8_t* block) { Fund(block, 100.0, 20.0); }),
                   ShowPage(7, 207)}));
  ASSERT_EQ(Shown(*Page(), ord007_at::FAGC1), 100.0);
  doc::DeclarationModel& model = Current()->Document().Model();
  std::vector<std::uint8_t> replaced(model.Block().begin(), model.Block().end());
  Fund(replaced.data(), 4321.0, 55.0);
  model.Replace(replaced);
  QCoreApplication::processEvents();
  EXPECT_EQ(Shown(*Page(), ord007_at::FAGC1), 4321.0) << "the box shows the new row";
  EXPECT_EQ(Shown(*Page(), ord007_at::FAPL1), 55.0);

  ASSERT_TRUE(ClickBox(ord007_at::FAGC1));
  QString opened;
  qxtest::ModalDriver drive;
  drive.Expect<CFondosDlg>("the fund's dialog", [&opened](CFondosDlg& d) {
    auto* amount = qobject_cast<QLineEdit*>(d.GetDlgItem(CFondosDlg::kShortGains));
    if (amount) opened = amount->text();
    auto* ok = qobject_cast<QAbstractButton*>(d.GetDlgItem(ui::IDOK));
    ASSERT_TRUE(ok && ok->isVisible() && ok->isEnabled());
    QTest::mouseClick(ok, Qt::LeftButton);
  });
  ASSERT_TRUE(qxtest::TypeAtFocus({qxtest::FocusTypist::Plain(Qt::Key_F7)}));
  ASSERT_TRUE(drive.RunUntilDone());
  EXPECT_EQ(opened.remove(u'.').trimmed().left(4), QStringLiteral("4321")) << "the dialog opens on the new row";
  const std::uint8_t* stored = f100::record(model.Block().data(), f100::SectionG1);
  const std::uint8_t* figures = stored + g1::Holder.off + fo::kRowOffset;
  EXPECT_EQ(fo::ShortGains.get(figures), 4321.0) << "OK with nothing typed keeps the new values";
  EXPECT_EQ(fo::LongLosses.get(figures), 55.0);
  EXPECT_EQ(g1::ShortTermGain.get(stored), 4321.0);
  EXPECT_EQ(g1::LongTermLoss.get(stored), 55.0);
  EXPECT_EQ(Shown(*Page(), ord007_at::FAGC1), 4321.0);
}

// Page 8: F4 in the transmission value of the items' last row moves the items one record; the
// item that comes into that row has no kind yet, so that box is locked and the editor goes to the
// row's holder.
TEST_F(WiringTest, Page8F4OntoAnItemWithoutKindLeavesTheEditorOnItsHolder) {
  namespace g4 = f100::sec_g4;
  ASSERT_TRUE(Run({NewIncomeTax(kIncome), Writes("four items, the fourth without a kind", [](std::uint8_t* block) {
                     std::uint8_t* section = f100::record(block, f100::SectionG4);
                     for (int i = 0; i < 4; ++i) {
                       std::uint8_t* item = section + g4::itemOffset(i);
                       g4::item::Holder.set(item, 2);
                       blocks::Text{1, 20}.set(item, "BIEN " + std::to_string(i + 1));  // the description
                       if (i == 3) continue;
                       g4::item::AssetType.set(item, '3');
                       g4::item::TransferDate.set(item, "10052003");
                       g4::item::AcquisitionDate.set(item, "10051995");
                     }
                   }),
                   ShowPage(8, 208)}));
  forms::CFormView* page = Page();
  ASSERT_TRUE(ClickBox(ord008_at::EPVTR3));
  ASSERT_EQ(page->EditedBox(), ord008_at::EPVTR3 - 1);
  ASSERT_TRUE(qxtest::TypeAtFocus({qxtest::FocusTypist::Plain(Qt::Key_F4)}));
  EXPECT_TRUE(qxtest::WaitUntil([&] { return page->EditedBox() != ord008_at::EPVTR3 - 1; }));
  EXPECT_EQ(page->EditedBox() + 1, ord008_at::EPTIT3) << "the box the editor went to";
  CBoxField* description = page->GetBox(ord008_at::EPDES3 - 1);
  description->UpdateText();
  EXPECT_EQ(description->displayText.trimmed(), QStringLiteral("BIEN 4")) << "the row shows the fourth item";
}

}  // namespace
}  // namespace apptest::wiring
