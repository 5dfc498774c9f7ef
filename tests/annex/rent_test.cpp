// The rent dialogs of the habitual home (three contracts; three rented homes with the household's
// marks), opened through the launch table on fixture blocks and typed into with real keys.
#include <QLabel>
#include <QLineEdit>

#include <ostream>

#include "annex/rent_dlg.h"
#include "annex_fixture.h"
#include "launched.h"
#include "platform/help.h"
#include "render_support.h"
#include "support/member_view.h"

namespace {

using annextest::AnnexTest;
using annextest::LaunchOn;
namespace r = annex::rent;

using qxtest::kCouple;
// TheSpousesMarkNeedsASpouse takes its expected answer from the third entry, which is zero here:
// with this household the mark has to be disabled.
constexpr std::array<int, 5> kSpouseAlone{0, 1, 0, 0, 0};
constexpr std::size_t kTail = 16;  // bytes after the block that no dialog may touch

void RentPress(CTemplateDlg& d, int id) { static_cast<QAbstractButton*>(d.GetDlgItem(id))->click(); }

// Empties a line edit by keys before typing, then leaves it with Tab so that the dialog's checks
// on leaving a cell can run. The ASSERT returns from this helper only; the calling test goes on
// after it.
void RentTypeInto(CTemplateDlg& d, int id, const QString& keys) {
  QWidget* e = d.GetDlgItem(id);
  ASSERT_NE(e, nullptr) << id;
  e->setFocus();
  if (auto* line = qobject_cast<QLineEdit*>(e)) {  // what is typed replaces the text
    line->end(false);
    // The length is read once, before the first Backspace; with the cursor at the end, one press
    // per character empties the text.
    for (qsizetype i = line->text().size(); i > 0; --i) QTest::keyClick(e, Qt::Key_Backspace);
  }
  QTest::keyClicks(e, keys);
  QTest::keyClick(e, Qt::Key_Tab);
}

void RentChooseHolder(CTemplateDlg& d, int id, Qt::Key key) {
  QWidget* e = d.GetDlgItem(id);
  e->setFocus();
  QTest::keyClick(e, key);
}

// A block with a row for the spouse, blank NIFs, and a patterned tail beyond it.
std::vector<std::uint8_t> Fixture(std::size_t bytes, unsigned nifOff) {
  std::vector<std::uint8_t> b(bytes + kTail, 0);
  // Rows are 40 bytes apart and a NIF takes nine characters. The expected bytes are built from
  // this fixture, so a row nobody typed in has to come back from OK with these blanks.
  for (std::size_t row = 0; row < 3; ++row) std::memset(b.data() + row * 40 + nifOff, ' ', 9);
  // Only the first row is in use: holder 3, an amount of 50, and a second figure of 6 for
  // contracts or 2 for homes. Tests that need a common row change this byte to 1.
  b[0] = 3;
  blocks::F64{8}.set(b.data(), 50.0);
  if (bytes == r::kContractBlock) r::ContractSecond.set(b.data(), 6.0);
  else r::HomePersons.set(b.data(), 2.0);
  // Sixteen consecutive values cut to one byte, all different, so that a stray or shifted write
  // into the tail shows.
  for (std::size_t i = bytes; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(0xC0 + i);
  return b;
}

// One entry of the launch table with the layout of its block. Both nifOff and the offsets in
// amounts count from the start of a row, not of the block.
struct Entry {
  const char* descriptor;
  std::size_t bytes;
  unsigned nifOff;
  std::vector<std::pair<int, const char*>> typed;  // second row: cell and keys, after its holder
  std::vector<std::pair<unsigned, double>> amounts;  // what OK leaves in the second row
};
// GoogleTest prints a parameter it has no printer for byte by byte, padding included.
void PrintTo(const Entry& e, std::ostream* os) { *os << e.descriptor; }

class RentDialogs : public AnnexTest, public ::testing::WithParamInterface<Entry> {};

// Each pass starts from a fresh fixture and plays the same keys; only the last button differs. The
// whole vector is compared, so the first and third rows and the tail have to keep their bytes too.
TEST_P(RentDialogs, OkWritesTheTypedRowAndNothingElseCancelLeavesTheBytes) {
  const Entry& c = GetParam();
  qxtest::MemberView view(1, kCouple);
  for (bool ok : {false, true}) {
    std::vector<std::uint8_t> block = Fixture(c.bytes, c.nifOff);
    const std::vector<std::uint8_t> before = block;
    LaunchOn(view.Host(), c.descriptor, block, [&](CTemplateDlg& d) {
      RentChooseHolder(d, 1322, Qt::Key_D);
      for (const auto& [id, keys] : c.typed) RentTypeInto(d, id, QString::fromLatin1(keys));
      // Typed with a small z and expected with a capital one below, so the dialog has to convert
      // the letter.
      RentTypeInto(d, 1310, QStringLiteral("12345678z"));
      RentPress(d, ok ? ui::IDOK : ui::IDCANCEL);
    });
    std::vector<std::uint8_t> expected = before;
    if (ok) {
      // The second row starts at byte 40, and the key D leaves holder 2 in its first byte.
      std::uint8_t* row = expected.data() + 40;
      row[0] = 2;
      for (const auto& [off, value] : c.amounts) blocks::F64{off}.set(row, value);
      std::memcpy(row + c.nifOff, "12345678Z", 9);
    }
    EXPECT_EQ(block, expected) << c.descriptor << (ok ? " OK" : " Cancel");
  }
}

// Cell 1568 feeds a different field in each dialog: 300 typed there is expected at offset 16 of a
// contract row, as its second figure, but at offset 8 of a home row.
INSTANTIATE_TEST_SUITE_P(
    Entries, RentDialogs,
    ::testing::Values(Entry{"IDD_AUTONOM1_G*1", r::kContractBlock, 24, {{1313, "2"}, {1568, "300"}}, {{8, 2.0}, {16, 300.0}}},
                      Entry{"IDD_AUTONOM1_G*2", r::kContractBlock, 24, {{1313, "450"}, {1568, "7"}}, {{8, 450.0}, {16, 7.0}}},
                      Entry{"IDD_AUTONOM4_CA", r::kHomeBlock, 16, {{1568, "300"}, {24661, "1"}}, {{8, 300.0}, {32, 1.0}}}));

class RentRules : public AnnexTest {};

// Variant 2 treats the second figure as a number of months: 12 passes, while 13 and an empty cell
// are refused with two messages. Variants 1 and 3 give a single message for an empty cell. A
// refusal has to leave the block unchanged.
TEST_F(RentRules, ContractsAreRefusedWithoutTheirSecondFigureByVariant) {
  struct Case {
    const char* descriptor;
    const char* typedSecond;  // into the first row's second figure before OK ("" none)
    std::vector<QString> codes;
    bool closed;
  };
  // The typing helper has already emptied the field, so the \b strings add no digit and stand for
  // an empty cell.
  const Case cases[] = {
      {"IDD_AUTONOM1_G*2", "\b\b", {QStringLiteral("100R149"), QStringLiteral("100R113")}, false},
      {"IDD_AUTONOM1_G*2", "13", {QStringLiteral("100R149"), QStringLiteral("100R113")}, false},
      {"IDD_AUTONOM1_G*2", "12", {}, true},
      {"IDD_AUTONOM1_G*1", "\b\b\b\b\b\b", {QStringLiteral("100R095")}, false},
      {"IDD_AUTONOM1_G*3", "\b\b", {QStringLiteral("100R095")}, false},
  };
  qxtest::MemberView view(1, kCouple);
  for (const Case& c : cases) {
    // Messages pile up over the loop; without this the codes of one case would be counted in the
    // next.
    messages.shown.clear();
    std::vector<std::uint8_t> block = Fixture(r::kContractBlock, 24);
    const std::vector<std::uint8_t> before = block;
    double months = -1;
    auto run = LaunchOn(view.Host(), c.descriptor, block, [&](CTemplateDlg& d) {
      RentTypeInto(d, 1556, QString::fromLatin1(c.typedSecond));
      // Read before OK is pressed: where the count is refused, the fixture's 6 has to be 0 by now.
      months = r::ContractSecond.get(dynamic_cast<ui::CAnnexRowsDlg&>(d).Row(0));
      RentPress(d, ui::IDOK);
    });
    EXPECT_EQ(messages.Codes(), c.codes) << c.descriptor << " " << c.typedSecond;
    EXPECT_EQ(run.dialogResult == ui::IDOK, c.closed) << c.descriptor << " " << c.typedSecond;
    if (!c.closed) {
      EXPECT_EQ(block, before);
    }
    if (c.codes.size() == 2) {
      EXPECT_EQ(months, 0.0) << "a refused month count is cleared";
    }
  }
}

// The row is made common (holder 1), and the view of member 3 shows half of it: 50 reads 25,00.
// The second figure is halved only in variant 1, where 6 reads 3,00; months and persons are counts
// and stay 6 and 2. OK must not store the halves.
TEST_F(RentRules, TheSpousesViewHalvesTheAmountsOfACommonRowAndChangesNothing) {
  struct Case {
    const char* descriptor;
    std::size_t bytes;
    int firstCell, secondCell;
    const char *first, *second;
  };
  const Case cases[] = {
      {"IDD_AUTONOM1_G*1", r::kContractBlock, 1312, 1556, "25,00", "3,00"},
      {"IDD_AUTONOM1_G*2", r::kContractBlock, 1312, 1556, "25,00", "6"},
      {"IDD_AUTONOM4_CA", r::kHomeBlock, 1556, 24660, "25,00", "2"},
  };
  qxtest::MemberView view(3, kCouple);
  for (const Case& c : cases) {
    std::vector<std::uint8_t> block = Fixture(c.bytes, c.bytes == r::kHomeBlock ? 16 : 24);
    block[0] = 1;
    const std::vector<std::uint8_t> before = block;
    QString first, second, holder;
    LaunchOn(view.Host(), c.descriptor, block, [&](CTemplateDlg& d) {
      holder = d.Edit(1303)->text().trimmed();
      first = d.Edit(c.firstCell)->text();
      second = d.Edit(c.secondCell)->text();
      RentPress(d, ui::IDOK);
    });
    EXPECT_EQ(holder, QStringLiteral("DECLARANTE")) << c.descriptor;
    EXPECT_EQ(first, QString::fromLatin1(c.first)) << c.descriptor;
    EXPECT_EQ(second, QString::fromLatin1(c.second)) << c.descriptor;
    EXPECT_EQ(block, before) << c.descriptor;
  }
}

// The single person typed for a common home is wiped on leaving the cell. That leaves the
// fixture's amount of 50 without persons, so the first OK is refused; with 2 typed the second OK
// is accepted.
TEST_F(RentRules, ACommonHomeNeedsTwoPersonsAndAnAmountNeedsPersons) {
  qxtest::MemberView view(1, kCouple);
  std::vector<std::uint8_t> block = Fixture(r::kHomeBlock, 16);
  block[0] = 1;
  double leftPersons = -1;
  auto run = LaunchOn(view.Host(), "IDD_AUTONOM4_CA", block, [&](CTemplateDlg& d) {
    RentTypeInto(d, 24660, QStringLiteral("1"));  // common home, one person: refused as it is left
    leftPersons = r::HomePersons.get(dynamic_cast<ui::CAnnexRowsDlg&>(d).Row(0));
    RentPress(d, ui::IDOK);                       // the amount without persons is said first
    RentTypeInto(d, 24660, QStringLiteral("2"));
    // An x sets a mark; the checks below expect it in the declarant's field and 0 in the spouse's.
    RentTypeInto(d, 1349, QStringLiteral("x"));
    RentPress(d, ui::IDOK);
  });
  EXPECT_EQ(leftPersons, 0.0);
  EXPECT_EQ(messages.Codes(), (std::vector<QString>{QStringLiteral("100R128"), QStringLiteral("100R084")}));
  EXPECT_EQ(run.dialogResult, ui::IDOK);
  EXPECT_EQ(r::HomePersons.get(block.data()), 2.0);
  EXPECT_EQ(r::DeclarantUnemployed.get(block.data()), 1);
  EXPECT_EQ(r::SpouseUnemployed.get(block.data()), 0);
}

// Both rounds open the same block, so the household alone decides whether the cell is enabled.
TEST_F(RentRules, TheSpousesMarkNeedsASpouse) {
  for (const auto& household : {kSpouseAlone, kCouple}) {
    qxtest::MemberView view(1, household);
    std::vector<std::uint8_t> block = Fixture(r::kHomeBlock, 16);
    bool enabled = false;
    LaunchOn(view.Host(), "IDD_AUTONOM4_CA", block, [&](CTemplateDlg& d) {
      enabled = d.GetDlgItem(CAutonom4CaDlg::kSpouseUnemployed)->isEnabled();
    });
    EXPECT_EQ(enabled, household[2] != 0);
  }
}

TEST_F(RentRules, TheVariantChoosesHeadingsFormatAndHelp) {
  struct Case {
    const char* descriptor;
    int labelId;
    const char* text;
    int topic;  // 0: no help button
  };
  const Case cases[] = {
      {"IDD_AUTONOM1_G*2", 24644, "Importe", 968},
      {"IDD_AUTONOM1_G*2", 24645, "Duración en 2003\n(meses)", 968},
      {"IDD_AUTONOM1_G*2", 24641, "", 968},
      {"IDD_AUTONOM1_G*1", 24641, "", 0},
      {"IDD_AUTONOM1_G*1", 24644, "Nº Titulares del\ncontrato", 0},
      {"IDD_AUTONOM1_G*4", 24642, "2º Contrato ................", 0},
      {"IDD_AUTONOM4_CA", 24643, "Vivienda 3", 941},
  };
  qxtest::MemberView view(1, kCouple);
  for (const Case& c : cases) {
    // Block size and NIF offset have to fit the dialog behind the descriptor; among these cases
    // only the homes descriptor contains CA.
    const bool homes = std::string(c.descriptor).find("CA") != std::string::npos;
    std::vector<std::uint8_t> block = Fixture(homes ? r::kHomeBlock : r::kContractBlock, homes ? 16 : 24);
    int topic = 0;
    QString text;
    bool help = false;
    platform::SetHelpHook([&](int t) { topic = t; });
    LaunchOn(view.Host(), c.descriptor, block, [&](CTemplateDlg& d) {
      text = d.Item<QLabel>(c.labelId)->text();
      help = d.GetDlgItem(ui::kHelpButtonId)->isVisible();
      // Pressed only where the button is visible. Elsewhere topic keeps its initial 0, which is
      // also what the cases give for no button.
      if (help) RentPress(d, ui::kHelpButtonId);
    });
    // The hook refers to topic, a local of this round, so it is removed before that variable goes
    // out of scope.
    platform::SetHelpHook({});
    EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.descriptor << " " << c.labelId;
    EXPECT_EQ(help, c.topic != 0) << c.descriptor;
    EXPECT_EQ(topic, c.topic) << c.descriptor;
  }
}

class RentRender : public annextest::LanguageTest {};

// The dialogs are built directly, not through the launch table, so the test itself sets the
// variant index and fills each dialog's own block before EnsureCreated and the layout check. The
// scopes destroy the first dialog before the second is built.
TEST_P(RentRender, BothDialogsFitTheirTexts) {
  qxtest::MemberView view(1, kCouple);
  {
    CAutonom1GDlg d({view.Host(), 1, 0, view.Declaration()});
    d.index = 2;
    d.AnnexBlock()[0] = 2;
    r::ContractFirst.set(d.AnnexBlock().data(), 4500.0);
    r::ContractSecond.set(d.AnnexBlock().data(), 12.0);
    std::memcpy(d.AnnexBlock().data() + r::ContractNif.off, "12345678Z", 9);
    d.EnsureCreated();
    annextest::CheckLayout(d, QStringLiteral("autonom1g"), GetParam());
  }
  {
    CAutonom4CaDlg d({view.Host(), 1, 0, view.Declaration()});
    d.AnnexBlock()[0] = 1;
    r::HomeAmount.set(d.AnnexBlock().data(), 6000.0);
    r::HomePersons.set(d.AnnexBlock().data(), 2.0);
    std::memcpy(d.AnnexBlock().data() + r::HomeNif.off, "12345678Z", 9);
    d.EnsureCreated();
    annextest::CheckLayout(d, QStringLiteral("autonom4ca"), GetParam());
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, RentRender, ::testing::Values('e', 'c'));

}  // namespace
