// Housing savings accounts and adaptation works: the opening dates by variant, the account codes
// at OK, the member view, and the financing rule.
#include <QLineEdit>

#include <cstring>

#include "annex/housing_accounts_dlg.h"
#include "annex_fixture.h"
#include "launch_support.h"
#include "support/member_view.h"
#include "ui/edit_host.h"

namespace {

namespace cv = annex::cuenvivi;
namespace om = annex::obraminu;
using annextest::AnnexTest;

// Holds the declarant's view whose host the tests launch from, and a helper that fills raw rows. A
// block is cv::kRows rows of cv::kRowSize bytes, with the holder code in byte 0 of each row.
class HousingAccounts : public AnnexTest {
 protected:
  qxtest::MemberView view{1, {1, 1, 1, 0, 0}};
  // `date` must have at least 8 characters, ddmmyyyy or blanks, and `account` at least 20: memcpy
  // takes exactly that many and no terminator. The account starts at the entity and runs on
  // through the bytes after it.
  static void Row(std::vector<std::uint8_t>& b, int r, std::uint8_t holder, double amount, const char* date,
                  const char* account) {
    std::uint8_t* row = b.data() + cv::kRowSize * static_cast<std::size_t>(r);
    row[0] = holder;
    cv::Amount.set(row, amount);
    std::memcpy(row + cv::Opened.off, date, 8);
    std::memcpy(row + cv::Entity.off, account, 20);
  }
};

// Four digits of entity, four of branch, two of control and ten of account number. The control
// digits 45 fit: the weighted sums are 95 and 105, which leave 7 and 6 modulo 11, and 11 - 7 = 4,
// 11 - 6 = 5. kBadControl has 99 in their place.
constexpr char kGood[] = "21000418450200051332";
constexpr char kBadControl[] = "21000418990200051332";

TEST_F(HousingAccounts, OpeningDatesByVariant) {
  struct Case {
    int variant;
    const char* date;
    const char* code;  // null: accepted
  };
  // Dates sit on both sides of a limit: variant 1 takes 02011998 and 31122003 but refuses the day
  // before the one and the day after the other; variant 2 refuses 26042003 and takes 27042003.
  const Case cases[] = {{1, "01011998", "WIN008"}, {1, "02011998", nullptr}, {1, "31122003", nullptr},
                        {1, "01012004", "WIN008"}, {2, "26042003", "WIN005"}, {2, "27042003", nullptr},
                        {2, "15012004", "WIN005"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.date) + " variant " + std::to_string(c.variant));
    messages.shown.clear();
    // Blanks suit a text field such as the date, but a blank byte is no free holder and eight
    // blanks are no zero amount, so the loop below resets those two in each row.
    std::vector<std::uint8_t> block(cv::kRowSize * cv::kRows, ' ');
    for (int r = 0; r < 3; ++r) {
      block[cv::kRowSize * static_cast<std::size_t>(r)] = 0;
      cv::Amount.set(block.data() + cv::kRowSize * static_cast<std::size_t>(r), 0.0);
    }
    Row(block, 0, 2, 100.0, "        ", kGood);
    const std::string descriptor = "IDD_CUENVIVI*" + std::to_string(c.variant);
    annextest::Launch(view.Host(), descriptor.c_str(), std::span<std::uint8_t>(block), [&](CTemplateDlg& d) {
      CEditEx* e = d.Edit(CCuenviviDlg::kDates[0]);
      e->setFocus();
      e->setCursorPosition(0);
      qxtest::Type(e, c.date);
      // Leaving the field brings the date check; Cancel follows, so OK's own checks play no part
      // here.
      QTest::keyClick(e, Qt::Key_Tab);
      annextest::Press(d, ui::IDCANCEL);
    });
    if (c.code) EXPECT_EQ(messages.Codes(), std::vector<QString>{QString::fromLatin1(c.code)});
    else EXPECT_TRUE(messages.shown.empty());
  }
}

// Validate is called directly and the dialog is then cancelled. Row 1 is valid and row 2 is empty,
// so a message can come from row 0 alone.
TEST_F(HousingAccounts, OkChecksTheAccountsThenTheDates) {
  struct Case {
    const char* what;
    const char* first;
    const char* date;
    std::vector<QString> codes;
  };
  const Case cases[] = {
      {"empty control digits", "21000418  0200051332", "02032003", {"WIN012"}},
      {"wrong control digits", kBadControl, "02032003", {"WIN012"}},
      {"no opening date", kGood, "        ", {"WIN013"}},
      {"accepted", kGood, "02032003", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages.shown.clear();
    std::vector<std::uint8_t> block(cv::kRowSize * cv::kRows, 0);
    Row(block, 0, 2, 100.0, c.date, c.first);
    Row(block, 1, 2, 50.0, "02032003", kGood);
    annextest::Launch(view.Host(), "IDD_CUENVIVI*1", std::span<std::uint8_t>(block), [&](CTemplateDlg& d) {
      auto& dlg = dynamic_cast<CCuenviviDlg&>(d);
      EXPECT_EQ(dlg.Validate(), c.codes.empty());
      annextest::Press(d, ui::IDCANCEL);
    });
    EXPECT_EQ(messages.Codes(), c.codes);
  }
}

// One OK tells what is wrong in every row: a wrong account and a missing opening date in different
// rows are both said, each once, the keyboard waits in the first field to mend, and nothing reaches
// the block until OK is accepted.
TEST_F(HousingAccounts, OneOkTellsTheFindingsOfEveryRow) {
  struct Case {
    const char* what;
    const char* accounts[3];
    const char* dates[3];
    std::vector<QString> codes;
    int focused;  // control
  };
  // The first case has four findings, two faulty accounts and two missing dates, yet gives two
  // codes. In the third, row 0 lacks its date but the focus goes to row 2, because an account
  // fault comes before a date whatever the row. Wrong control digits send the focus to the entity,
  // empty ones to the control field.
  const Case cases[] = {
      {"a wrong account, then a row without its date",
       {kBadControl, kGood, "21000418  0200051332"},
       {"02032003", "        ", "        "},
       {QStringLiteral("WIN012"), QStringLiteral("WIN013")},
       CCuenviviDlg::kEntities[0]},
      {"dates missing in two rows", {kGood, kGood, kGood}, {"02032003", "        ", "        "}, {QStringLiteral("WIN013")},
       CCuenviviDlg::kDates[1]},
      {"an empty control in the last row", {kGood, kGood, "21000418  0200051332"},
       {"        ", "02032003", "02032003"},
       {QStringLiteral("WIN012"), QStringLiteral("WIN013")},
       CCuenviviDlg::kControls[2]},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages.shown.clear();
    std::vector<std::uint8_t> block(cv::kRowSize * cv::kRows, 0);
    for (int r = 0; r < 3; ++r) Row(block, r, 2, 100.0 + r, c.dates[r], c.accounts[r]);
    const std::vector<std::uint8_t> before = block;
    bool stayed = false;
    int focused = 0;
    annextest::Launch(view.Host(), "IDD_CUENVIVI*1", std::span<std::uint8_t>(block), [&](CTemplateDlg& d) {
      annextest::Press(d, ui::IDOK);
      stayed = d.isVisible();
      focused = ui::ControlId(d.focusWidget());
      annextest::Press(d, ui::IDCANCEL);
    });
    EXPECT_EQ(messages.Codes(), c.codes);
    EXPECT_TRUE(stayed) << "OK refused";
    EXPECT_EQ(focused, c.focused) << "the keyboard in the first field to mend";
    EXPECT_EQ(block, before);
  }
}

// The dialog hangs on the fixture's host while `spouse`, built later, is the view in force, so
// `spouse` must live through the launch. The common 300 shows as 150,00, and OK must not write
// that half back.
TEST_F(HousingAccounts, TheSpousesViewShowsHalfACommonAccountAndKeepsTheBlock) {
  qxtest::MemberView spouse(3, {1, 1, 1, 0, 0});
  std::vector<std::uint8_t> block(cv::kRowSize * cv::kRows, 0);
  Row(block, 0, 1, 300.0, "02032003", kGood);
  const std::vector<std::uint8_t> before = block;
  annextest::Launch(view.Host(), "IDD_CUENVIVI*2", std::span<std::uint8_t>(block), [&](CTemplateDlg& d) {
    EXPECT_EQ(d.Edit(CCuenviviDlg::kAmounts[0])->text(), QStringLiteral("150,00"));
    EXPECT_FALSE(d.GetDlgItem(CCuenviviDlg::kHolders[0])->isEnabled());
    annextest::Press(d, ui::IDOK);
  });
  EXPECT_EQ(block, before);
}

TEST_F(HousingAccounts, AdaptationWorksAreFinancedOrNotAndTheTailIsCarried) {
  std::vector<std::uint8_t> block(om::kBlockSize, 0);
  // Gives the first row a holder; the second stays at 0, which is why its field is expected to be
  // disabled.
  block[0] = 2;
  // Fills bytes 96 to 191, so the block must have at least 192; the loop at the end looks for the
  // same pattern after OK.
  std::memset(block.data() + 96, 0x5A, 96);
  annextest::Launch(view.Host(), "IDD_OBRAMINU", std::span<std::uint8_t>(block), [&](CTemplateDlg& d) {
    EXPECT_FALSE(d.GetDlgItem(CObraminuDlg::kWithin[1])->isEnabled()) << "no holder";
    annextest::TypeInto(d, CObraminuDlg::kUnfinanced[0], QStringLiteral("500"));
    EXPECT_FALSE(d.GetDlgItem(CObraminuDlg::kWithin[0])->isEnabled());
    EXPECT_FALSE(d.GetDlgItem(CObraminuDlg::kAfter[0])->isEnabled());
    // Nine backspaces are more than the six characters of "500,00", so the field ends empty, and
    // the financed amount can be typed again.
    annextest::TypeInto(d, CObraminuDlg::kUnfinanced[0], QStringLiteral("\b\b\b\b\b\b\b\b\b"));
    EXPECT_TRUE(d.GetDlgItem(CObraminuDlg::kWithin[0])->isEnabled());
    annextest::TypeInto(d, CObraminuDlg::kWithin[0], QStringLiteral("700"));
    annextest::Press(d, ui::IDOK);
  });
  EXPECT_EQ(om::FinancedWithin.get(block.data()), 700.0);
  for (std::size_t i = 96; i < 192; ++i) ASSERT_EQ(block[i], 0x5A) << i;
}

}  // namespace
