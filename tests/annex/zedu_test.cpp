// The rent detail dialogs (young tenants, lessor's NIF, amount and second value), opened through
// the launch table on fixture blocks and typed into with real keys.
#include <QLabel>

#include <ostream>

#include "annex/zedu_dlg.h"
#include "annex_fixture.h"
#include "launched.h"
#include "platform/help.h"
#include "support/member_view.h"

namespace {

using annextest::AnnexTest;
using annextest::LaunchOn;
using annextest::Press;
using annextest::TypeInto;
namespace z = annex::zedu;

using qxtest::kCouple;

// The first offset where two blocks differ, -1 when they are equal.
long FirstDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  // The four-iterator form stops at the end of the shorter block, so a difference in length counts
  // too: 72 bytes that match the start of a 96-byte block give 72, not -1.
  const auto m = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  return m.first == a.end() && m.second == b.end() ? -1 : static_cast<long>(m.first - a.begin());
}

// The NIF is nine bytes with no terminator, so the length is given.
std::string Nif(const std::uint8_t* p) { return std::string(reinterpret_cast<const char*>(p), 9); }

// One dialog under test. The tests tell the young tenants' dialog by its block size, so no other
// entry may share that value.
struct ZeduDialog {
  const char* name;
  std::size_t bytes, stride;
  int holder1, amount1, nif1;  // cells of the second row (nif 0: none)
  // Offsets count from the start of a row. A nifOff of 0 can mean "no NIF" because byte 0 of a row
  // is its holder.
  unsigned amountOff, nifOff;
};
// GoogleTest prints a parameter it has no printer for byte by byte, padding included.
void PrintTo(const ZeduDialog& d, std::ostream* os) { *os << d.name; }
constexpr ZeduDialog kZeduDialogs[] = {
    {"IDD_TIT2DAT4*1", z::kYoungBlock, z::kYoungRow, 1322, 1888, 1625, 16, 24},
    {"IDD_TIT3DATNIF*1", z::kLessorBlock, z::kLessorRow, 1322, 1568, 1310, 8, 16},
    {"IDD_TIT3DAT2*1", z::kMonthsBlock, z::kMonthsRow, 1328, 1336, 0, 8, 0},
};

class Zedu : public AnnexTest, public ::testing::WithParamInterface<ZeduDialog> {};

// The spouse's row first; the second row is typed in; the third record of the young tenants'
// block carries bytes no dialog shows.
std::vector<std::uint8_t> Fixture(const ZeduDialog& c) {
  std::vector<std::uint8_t> b(c.bytes);
  // The holder byte is 1 for a row in common, 2 for the declarant and 3 for the spouse.
  b[0] = 3;
  blocks::F64{c.amountOff}.set(b.data(), 40.0);
  // NIFs are stored blank padded, in free rows too.
  const std::size_t shown = c.bytes == z::kYoungBlock ? 2 : 3;
  // Without a NIF offset the condition fails at once and no row is blanked.
  for (std::size_t r = 0; c.nifOff && r < shown; ++r)
    std::memset(b.data() + r * c.stride + c.nifOff, ' ', 9);
  if (c.bytes == z::kYoungBlock) {
    z::YoungContractHolders.set(b.data(), 1.0);
    // Each byte holds its own offset, so a byte moved, cleared or overwritten shows up in the
    // comparison.
    for (std::size_t i = 80; i < 120; ++i) b[i] = static_cast<std::uint8_t>(i);
  }
  return b;
}

// The same keys are typed twice, each time on a fresh block, and only the closing button differs.
// The whole block is compared, so a write outside the second row fails too.
TEST_P(Zedu, OkWritesTheRowAndCancelLeavesTheBytes) {
  const ZeduDialog& c = GetParam();
  qxtest::MemberView view(1, kCouple);
  for (bool ok : {false, true}) {
    std::vector<std::uint8_t> block = Fixture(c);
    const std::vector<std::uint8_t> before = block;
    LaunchOn(view.Host(), c.name, block, [&](CTemplateDlg& d) {
      auto* holder = d.GetDlgItem(c.holder1);
      holder->setFocus();
      QTest::keyClick(holder, Qt::Key_D);
      // The young tenants' dialog refuses an amount without contract holders, so the count has to
      // be typed for OK to close it.
      if (c.bytes == z::kYoungBlock) TypeInto(d, 24704, QStringLiteral("2"));
      TypeInto(d, c.amount1, QStringLiteral("300"));
      // Typed with a small z and expected in the block as a capital.
      if (c.nif1) TypeInto(d, c.nif1, QStringLiteral("12345678z"));
      Press(d, ok ? ui::IDOK : ui::IDCANCEL);
    });
    std::vector<std::uint8_t> expected = before;
    if (ok) {
      std::uint8_t* row = expected.data() + c.stride;
      row[0] = 2;
      blocks::F64{c.amountOff}.set(row, 300.0);
      if (c.nifOff) std::memcpy(row + c.nifOff, "12345678Z", 9);
      if (c.bytes == z::kYoungBlock) z::YoungContractHolders.set(row, 2.0);
    }
    // On failure the value printed is the offset of the first wrong byte.
    EXPECT_EQ(FirstDifference(block, expected), -1) << c.name << (ok ? " OK" : " Cancel");
  }
}

// The first row's 40,00 becomes common, so the spouse sees 20,00. OK must not write that half back
// over the whole amount.
TEST_P(Zedu, TheSpousesViewShowsHalfOfACommonRowAndChangesNothing) {
  const ZeduDialog& c = GetParam();
  qxtest::MemberView view(3, kCouple);
  std::vector<std::uint8_t> block = Fixture(c);
  block[0] = 1;
  const std::vector<std::uint8_t> before = block;
  QString shown;
  LaunchOn(view.Host(), c.name, block, [&](CTemplateDlg& d) {
    // The table holds only the second row's controls; this maps each amount to the one in the
    // first row: 1888 to 1887, 1568 to 1556, 1336 to 1318.
    shown = d.Edit(c.amount1 == 1888 ? 1887 : c.amount1 == 1568 ? 1556 : 1318)->text();
    Press(d, ui::IDOK);
  });
  EXPECT_EQ(shown, QStringLiteral("20,00")) << c.name;
  EXPECT_EQ(block, before);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, Zedu, ::testing::ValuesIn(kZeduDialogs));

class ZeduRules : public AnnexTest {};

TEST_F(ZeduRules, YoungTenantsRefuseARepeatedHolderAndAnAmountWithoutContractHolders) {
  qxtest::MemberView view(1, kCouple);
  std::vector<std::uint8_t> block = Fixture(kZeduDialogs[0]);
  // The first row becomes the declarant's, so typing D in the second repeats a holder.
  block[0] = 2;
  const std::vector<std::uint8_t> third(block.begin() + 80, block.end());
  bool secondFreed = false, stayed = false;
  LaunchOn(view.Host(), "IDD_TIT2DAT4", block, [&](CTemplateDlg& d) {
    auto* holder = d.GetDlgItem(1322);
    holder->setFocus();
    QTest::keyClick(holder, Qt::Key_D);  // the declarant again
    secondFreed = d.Edit(1322)->text().trimmed().isEmpty();
    // The backspaces empty the first row's contract holders before the 0, while its amount of 40
    // stays.
    TypeInto(d, 1886, QStringLiteral("\b\b\b\b\b\b0"));
    Press(d, ui::IDOK);
    stayed = d.isVisible();
    // With a count again OK raises no further message, which is why just two codes are expected
    // below.
    TypeInto(d, 1886, QStringLiteral("1"));
    Press(d, ui::IDOK);
  });
  EXPECT_TRUE(secondFreed);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(messages.Codes(), (std::vector<QString>{QStringLiteral("100R045"), QStringLiteral("100R095")}));
  // Byte 40 is the second row's holder, still free after the refusal.
  EXPECT_EQ(block[40], 0);
  EXPECT_EQ(std::vector<std::uint8_t>(block.begin() + 80, block.end()), third) << "the third record goes through";
}

TEST_F(ZeduRules, AWrongLessorNifIsBlankedAsItIsLeft) {
  qxtest::MemberView view(1, kCouple);
  std::vector<std::uint8_t> block = Fixture(kZeduDialogs[1]);
  QString left;
  LaunchOn(view.Host(), "IDD_TIT3DATNIF", block, [&](CTemplateDlg& d) {
    // 12345678 leaves 14 when divided by 23, which calls for the letter Z, so A is wrong.
    TypeInto(d, 1309, QStringLiteral("12345678A"));
    // Read before OK is pressed, so the blanking cannot come from closing the dialog.
    left = d.Edit(1309)->text().trimmed();
    Press(d, ui::IDOK);
  });
  EXPECT_EQ(messages.Codes(), std::vector<QString>{QStringLiteral("WIN004")});
  EXPECT_TRUE(left.isEmpty());
  // The refused NIF is stored as nine blanks, not zeros.
  EXPECT_EQ(Nif(block.data() + 16), std::string(9, ' '));
}

TEST_F(ZeduRules, TheVariantChoosesLabelsHeadingsAndHelp) {
  struct Case {
    const char* descriptor;
    int labelId;             // a label or heading looked at
    const char* text;        // what it shows
    int topic;               // a variant naming no topic the help has: the dialog's
  };
  const Case cases[] = {
      {"IDD_TIT3DATNIF*1", 24641, "1º Contrato ................", 911},
      {"IDD_TIT3DATNIF*3", 24641, "", 911},  // topic 926 is not in the help file
      {"IDD_TIT3DATNIF*7", 24642, "", 911},
      {"IDD_TIT3DAT2*4", 1125, "Año 2002\\Importe total", 938},
      {"IDD_TIT3DAT2*1", 1124, "Importe satisfecho", 938},
      {"IDD_TIT3DAT2*2", 1125, "Duración en 2003\n(meses)", 938},
  };
  qxtest::MemberView view(1, kCouple);
  for (const Case& c : cases) {
    // The lessor's NIF dialog takes a block of 96 bytes, the other one 72.
    std::vector<std::uint8_t> block(std::string(c.descriptor).find("NIF") != std::string::npos ? 96 : 72);
    int topic = 0;
    QString text;
    platform::SetHelpHook([&](int t) { topic = t; });
    LaunchOn(view.Host(), c.descriptor, block, [&](CTemplateDlg& d) {
      text = d.Item<QLabel>(c.labelId)->text();
      Press(d, ui::kHelpButtonId);
    });
    // The hook refers to this round's local topic, so it is removed before that variable goes out
    // of scope.
    platform::SetHelpHook({});
    EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.descriptor;
    EXPECT_EQ(topic, c.topic) << c.descriptor;
  }
}

}  // namespace
