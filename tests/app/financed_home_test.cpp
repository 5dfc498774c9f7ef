// The financed main home's acquisition date and mortgage loan number, per member in section O:
// page 14 shows them in every member's view, prints and files them as the date and the number
// they are, and none of these roads writes into their slots.
#include "wiring_fixture.h"

#include <algorithm>
#include <cstring>

#include <QListWidget>
#include <QTest>
#include <utility>
#include <string>
#include <vector>

#include "blocks/form100.h"
#include "blocks/form100_import.h"
#include "forms/page_positions.h"
#include "forms/print/declaration_print.h"
#include "forms/view/form_views.h"
#include "platform/sound.h"
#include "platform/strings.h"
#include "support/focus_typist.h"
#include "support/wait.h"
#include "ui/companion_button.h"
#include "ui/lista_edit.h"
#include "ui/refused_key.h"
#include "wizards/vivienda.h"

namespace apptest::wiring {
namespace {

constexpr char kFinancedHomeDate[] = "15032001";
constexpr char kFinancedHomeLoan[] = "0049A-7781-2003-0042";  // the whole 20 characters
// The slots of the date and of the loan number: five members each, from the date's to the end of
// the numbers.
constexpr std::size_t kFinancedHomeSlotsAt = f100::SectionO.offset + f100::sec_o::HousingSlotDate(0).off;
constexpr std::size_t kFinancedHomeSlotsEnd = f100::SectionO.offset + f100::sec_o::HousingSlotLoan(5).off;

std::vector<std::uint8_t> FinancedHomeSlots(const std::uint8_t* block) {
  return {block + kFinancedHomeSlotsAt, block + kFinancedHomeSlotsEnd};
}

// What the housing dialog stores for a home held in common, and the fiscal-data import for the
// declarant: the date in the family unit's, the declarant's and the spouse's slots, the loan number
// beside each.
void WriteFinancedHome(std::uint8_t* block) {
  std::uint8_t* o = f100::record(block, f100::SectionO);
  for (int m : {0, 1, 2}) {
    f100::sec_o::HousingSlotDate(m).set(o, kFinancedHomeDate);
    f100::sec_o::HousingSlotLoan(m).set(o, kFinancedHomeLoan);
  }
}

TEST_F(WiringTest, TheFinancedHomesDateAndLoanNumberAreShownPrintedAndFiledAndNeverWritten) {
  namespace ord014 = forms::boxes::ORD014;
  CreateIncome(kIncome);
  Start();
  ASSERT_NE(Current(), nullptr);
  ReopenAsCouple(WriteFinancedHome);
  ASSERT_NE(Current(), nullptr);
  ASSERT_TRUE(Seen().HouseholdHasSeveralHolders());
  Current()->Document().Calculate(1);
  const std::vector<std::uint8_t> written = FinancedHomeSlots(Current()->Document().Block().data());

  // Page 14 in each member's view: the date with its slashes, the number whole.
  for (const int command : {ID_MEMBER_FAMILY, ID_MEMBER_DECLARANT, ID_MEMBER_SPOUSE}) {
    SCOPED_TRACE(testing::Message() << "view " << command);
    Trigger(command);
    ASSERT_TRUE(Run({ShowPage(14, 214)}));
    const std::pair<int, QString> expected[] = {{ord014::VFADQ, QStringLiteral("15/03/2001")},
                                                {ord014::VPRESTAMO, QString::fromLatin1(kFinancedHomeLoan)}};
    for (const auto& [position, shown] : expected) {
      CBoxField* box = Page()->GetBox(position - 1);
      ASSERT_NE(box, nullptr);
      box->UpdateText();
      EXPECT_EQ(box->displayText.trimmed(), shown) << "box " << position;
    }
    Page()->viewport()->repaint();
    EXPECT_EQ(FinancedHomeSlots(Current()->Document().Block().data()), written) << "showing the page wrote into them";
  }
  Trigger(ID_MEMBER_DECLARANT);

  // Printed through the findings window's own buttons: page 14's sheet carries both.
  script.push_back(MemberProposed());
  const std::string pdf = (data.Path() / "vivienda.pdf").string();
  ASSERT_GT(PrintToPdf(pdf), 0u);
  EXPECT_EQ(FinancedHomeSlots(Current()->Document().Block().data()), written) << "printing wrote into them";
  forms::PrintJob job;
  job.kind = Current()->KindByte();
  job.pages = forms::PagesInUse(*Current(), job.kind);
  const auto planned = forms::PlannedSheets(job);
  const auto sheet = std::find_if(planned.begin(), planned.end(), [](const auto& p) { return p.page == 214; });
  ASSERT_NE(sheet, planned.end()) << "page 14 is printed";
  const QString text = PdfSheetText(pdf, static_cast<int>(sheet - planned.begin()) + 1);
  if (!text.isEmpty()) {
    EXPECT_TRUE(text.contains(QStringLiteral("15/03/2001"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromLatin1(kFinancedHomeLoan))) << text.toStdString();
  }

  // Filed through the findings window's own buttons: 214/23 the date, 214/24 the number.
  script.push_back(MemberProposed());
  const std::string filed = (data.Path() / "vivienda.100").string();
  script.push_back(FilingNamed(filed));
  Trigger(ID_FILE_SEND);
  EXPECT_TRUE(script.empty());
  script.clear();
  const std::string file = ReadText(filed);
  const std::size_t page14 = file.find("<P214");
  ASSERT_NE(page14, std::string::npos) << file;
  EXPECT_NE(file.find(std::string(kFinancedHomeDate) + kFinancedHomeLoan, page14), std::string::npos)
      << file.substr(page14, 400);
  EXPECT_EQ(FinancedHomeSlots(Current()->Document().Block().data()), written) << "filing wrote into them";

  // Nor is anything of theirs stored (printing and filing save the return) other than what was
  // written.
  const std::vector<std::uint8_t> stored = StoredBlock(kIncome);
  ASSERT_GE(stored.size(), kFinancedHomeSlotsEnd);
  EXPECT_EQ(FinancedHomeSlots(stored.data()), written) << "the store holds other bytes";
}

// The road through the housing sheet as a user takes it: "6000" typed into page 14's box 15 opens
// the sheet with the figure in its first amount; the row's holder COMÚN typed, the additional
// information's holder COMÚN chosen from its list, Tab to the date and the loan number typed, OK.
// The figure, the date and the number are stored, with no warning that either is missing.
TEST_F(WiringTest, AFigureTypedIntoBox15OpensTheHousingSheetWhoseCommonHomeIsStoredWhole) {
  namespace ord014 = forms::boxes::ORD014;
  using IV = CInverVivi;
  CreateIncome(kIncome);
  Start();
  ASSERT_NE(Current(), nullptr);
  ReopenAsCouple();
  ASSERT_NE(Current(), nullptr);
  Current()->Document().Calculate(1);
  Trigger(ID_MEMBER_FAMILY);
  ASSERT_TRUE(Run({ShowPage(14, 214)}));
  ASSERT_TRUE(ClickBox(ord014::VFPE));
  bool seen = false;
  QString typed;
  qxtest::WhenModal([&](QWidget* modal) {
    auto* sheet = dynamic_cast<CVivienda*>(modal);
    ASSERT_NE(sheet, nullptr) << modal->metaObject()->className();
    seen = true;
    IV& p = sheet->InvestmentPage();
    auto* amount = qobject_cast<QLineEdit*>(p.GetDlgItem(IV::kWithin[0]));
    ASSERT_NE(amount, nullptr);
    qxtest::WaitUntil([amount] { return amount->text().trimmed() == QStringLiteral("6000"); });
    typed = amount->text();
    auto click = [&p](int id) {
      QWidget* w = p.GetDlgItem(id);
      ASSERT_TRUE(w && w->isVisible() && w->isEnabled()) << "control " << id;
      qxtest::ClickGivesKeyboard(w);
      QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, w->height() / 2));
      QCoreApplication::processEvents();
    };
    click(IV::kHolders[0]);
    EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("O\t")));
    auto* holder = dynamic_cast<CListaEdit*>(p.GetDlgItem(IV::kInfoHolders[0]));
    ASSERT_TRUE(holder && holder->Button());
    click(IV::kInfoHolders[0]);
    QTest::mouseClick(holder->Button(), Qt::LeftButton);
    ASSERT_TRUE(qxtest::WaitUntil([holder] { return holder->List() && holder->List()->isVisible(); }));
    QListWidget* list = holder->List();
    const auto common = list->findItems(ui::HolderWord(ui::kHolderCommon), Qt::MatchExactly);
    ASSERT_EQ(common.size(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(common[0]).center());
    ASSERT_TRUE(qxtest::WaitUntil([holder] { return !holder->ListOpen(); }));
    EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("\t15032001\tHIP-2001-0042\t")));
    QTest::mouseClick(sheet->FrameButton(CVivienda::kIdOk), Qt::LeftButton);
  });
  qxtest::FocusTypist keys(QStringLiteral("6000"));
  ASSERT_TRUE(qxtest::WaitUntil([&] { return seen && keys.Done() && !QApplication::activeModalWidget(); }));
  EXPECT_EQ(typed.trimmed(), QStringLiteral("6000"));
  const std::uint8_t* block = Current()->Document().Block().data();
  EXPECT_DOUBLE_EQ(housing::inv::FinancedWithin(0).get(block + housing::kInvestmentAt), 6000.0);
  const std::uint8_t* o = f100::record(block, f100::SectionO);
  EXPECT_EQ(f100::sec_o::HousingSlotDate(0).raw(o), "15032001");
  EXPECT_EQ(f100::sec_o::HousingSlotLoan(0).trimmed(o), "HIP-2001-0042");
  for (const QString& code : coded.Codes()) EXPECT_NE(code, QStringLiteral("100P082"));
}

// F7 on page 14's empty box 15 before its holder: the sheet opens on an amount that waits for its
// row's holder. The keyboard is on that holder; the status bar says nothing of an amount the box
// does not show, and a figure typed then is refused aloud where the keyboard is, with why, never
// lost without a word; Cancel leaves the return as it was.
TEST_F(WiringTest, F7OnABoxWhoseAmountAwaitsItsHolderPutsTheKeyboardOnTheHolderAndSaysWhy) {
  namespace ord014 = forms::boxes::ORD014;
  using IV = CInverVivi;
  CreateIncome(kIncome);
  Start();
  ASSERT_NE(Current(), nullptr);
  ReopenAsCouple();
  ASSERT_NE(Current(), nullptr);
  Current()->Document().Calculate(1);
  Trigger(ID_MEMBER_FAMILY);
  ASSERT_TRUE(Run({ShowPage(14, 214)}));
  ASSERT_TRUE(ClickBox(ord014::VFPE));
  const std::vector<std::uint8_t> before(Block(), Block() + f100::kBlockSize);
  bool seen = false;
  int focus = -1, beeps = 0;
  QString line, lineTyped, holder;
  qxtest::WhenModal([&](QWidget* modal) {
    auto* sheet = dynamic_cast<CVivienda*>(modal);
    ASSERT_NE(sheet, nullptr) << modal->metaObject()->className();
    seen = true;
    IV& p = sheet->InvestmentPage();
    ASSERT_TRUE(qxtest::WaitUntil([&] { return QApplication::focusWidget() == p.GetDlgItem(IV::kHolders[0]); }))
        << "the keyboard is on control " << ui::ControlId(QApplication::focusWidget());
    line = program->MainFrame()->PromptShown();
    const int was = platform::BeepCount();
    EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("6")));
    beeps = platform::BeepCount() - was;
    lineTyped = program->MainFrame()->PromptShown();
    focus = ui::ControlId(QApplication::focusWidget());
    if (auto* h = qobject_cast<QLineEdit*>(p.GetDlgItem(IV::kHolders[0]))) holder = h->text().trimmed();
    QTest::mouseClick(sheet->FrameButton(CVivienda::kIdCancel), Qt::LeftButton);
  });
  ASSERT_TRUE(qxtest::TypeAtFocus({qxtest::FocusTypist::Plain(Qt::Key_F7)}));
  ASSERT_TRUE(qxtest::WaitUntil([&] { return seen && !QApplication::activeModalWidget(); }));
  EXPECT_NE(line, ui::refused::AmountAwaitsHolder()) << "the box shows no amount";
  EXPECT_NE(line, ui::refused::AmountLocked()) << "the box shows no amount";
  EXPECT_EQ(beeps, 1) << "the figure typed on the holder, which takes none";
  EXPECT_FALSE(lineTyped.isEmpty()) << "why the figure typed on the holder was refused";
  EXPECT_NE(lineTyped, line) << "why the figure typed on the holder was refused";
  EXPECT_EQ(focus, IV::kHolders[0]);
  EXPECT_EQ(holder, QString()) << "the holder took nothing";
  EXPECT_EQ(std::vector<std::uint8_t>(Block(), Block() + f100::kBlockSize), before);
}

}  // namespace
}  // namespace apptest::wiring
