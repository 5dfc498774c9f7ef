// The sportsmen's mutual society and spouse-contribution dialogs, opened through the launch table
// on section J of a fixture declaration.
#include <QApplication>

#include "annex/deportistas_dlg.h"
#include "annex/redapooc_dlg.h"
#include "annex_fixture.h"
#include "launch_support.h"
#include "support/member_view.h"
#include "ui/edit_host.h"
#include "ui/message_dlg.h"

namespace {

using annextest::AnnexTest;
using annextest::Launch;
using annextest::Press;
using annextest::TypeInto;
namespace sp = annex::deportistas;
namespace redapooc = annex::redapooc;

using qxtest::kCouple;
// Positions counted from the start of the declaration: the offset of section J plus that of the
// block inside it.
const std::size_t kSportAt = f100::SectionJ.offset + f100::sec_j::kSportRows;
const std::size_t kSpouseAt = f100::SectionJ.offset + f100::sec_j::SpouseContributor.off;

class Sportsmen : public AnnexTest {
 protected:
  // The fixture comes with its own contents, so both blocks are emptied and each test sets the
  // fields it depends on.
  void SetUp() override {
    AnnexTest::SetUp();
    std::fill_n(declaration.at(kSportAt), sp::kBlockSize, 0);
    std::fill_n(declaration.at(kSpouseAt), redapooc::kBlockSize, 0);
  }
  // Points to row r inside the declaration's own bytes, so setting a field through it changes what
  // the dialog will open on.
  std::uint8_t* Sport(int r) { return declaration.at(kSportAt + sp::kRowSize * r); }
  qxtest::MemberView view{1, kCouple};
  annextest::FixtureDeclaration declaration;
};

// The limit shows in the first row's two amounts: 20000 typed plus 4250 from the promoter, 24250
// in all, passes, and one cent more brings 100P074. In the last case the second row, at 29000, is
// above it too, yet one message is all that appears.
TEST_F(Sportsmen, TheFirstRowAboveTheLimitWarnsOnceAndOkWritesTheWholeBlock) {
  struct Case {
    double promoter1, promoter2;
    std::vector<int> answers;
    std::vector<QString> codes;
    bool closed;
  };
  const Case cases[] = {
      {4250.0, 0.0, {}, {}, true},
      {4250.01, 0.0, {kAnsCorregir}, {QStringLiteral("100P074")}, false},
      {4250.01, 9000.0, {kAnsContinuar}, {QStringLiteral("100P074")}, true},  // no second message
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.promoter1);
    // The declaration is shared by the cases, and a closed one has stored 20000 here, so each row
    // is set up again in full.
    sp::Holder.set(Sport(0), 2);
    sp::Own.set(Sport(0), 0.0);
    sp::Promoter.set(Sport(0), c.promoter1);
    sp::Holder.set(Sport(1), 3);
    sp::Own.set(Sport(1), 20000.0);
    sp::Promoter.set(Sport(1), c.promoter2);
    const std::vector<std::uint8_t> before = declaration.bytes;
    qxtest::ScriptedMessages answers(std::deque<int>(c.answers.begin(), c.answers.end()));
    bool stayed = false;
    Launch(view.Host(), "IDD_DEPORTISTAS", declaration.at(kSportAt), [&](CTemplateDlg& d) {
      EXPECT_EQ(d.windowTitle(), QStringLiteral("MUTUALIDAD DE DEPORTISTAS PROFESIONALES"));
      EXPECT_FALSE(d.GetDlgItem(CDeportistasDlg::kPromoter1)->isEnabled());
      EXPECT_EQ(d.GetDlgItem(CDeportistasDlg::kHolder1)->isEnabled(), false) << "a row with a promoter amount keeps its holder";
      // The second holder is locked by the same rule as the first: free with a promoter amount of
      // zero, fixed in the case with 9000.
      EXPECT_EQ(d.GetDlgItem(CDeportistasDlg::kHolder2)->isEnabled(), c.promoter2 == 0.0);
      TypeInto(d, CDeportistasDlg::kOwn1, QStringLiteral("20000"));
      Press(d, ui::IDOK);
      stayed = d.isVisible();
    });
    EXPECT_EQ(answers.Codes(), c.codes);
    EXPECT_EQ(stayed, !c.closed);
    // A refused OK must leave every byte as it was; an accepted one changes the first row's own
    // contribution and nothing else.
    std::vector<std::uint8_t> expected = before;
    if (c.closed) sp::Own.set(expected.data() + kSportAt, 20000.0);
    EXPECT_EQ(declaration.bytes, expected);
  }
}

// The second row is first given to the spouse with 300 and then to the declarant, who already
// holds the first row. The duplicate is not accepted: the row loses its holder and its 300 as
// well, and the first row keeps its 100.
TEST_F(Sportsmen, GivingTheSecondRowTheFirstRowsHolderFreesIt) {
  sp::Holder.set(Sport(0), 2);
  sp::Own.set(Sport(0), 100.0);
  Launch(view.Host(), "IDD_DEPORTISTAS", declaration.at(kSportAt), [&](CTemplateDlg& d) {
    TypeInto(d, CDeportistasDlg::kHolder2, QStringLiteral("C"));
    TypeInto(d, CDeportistasDlg::kOwn2, QStringLiteral("300"));
    EXPECT_EQ(d.Edit(CDeportistasDlg::kHolder2)->text().trimmed(), QStringLiteral("CÓNYUGE"));
    QWidget* holder = d.GetDlgItem(CDeportistasDlg::kHolder2);
    holder->setFocus();
    // Removes the spouse first, so that the D that follows is a new choice in an empty field.
    QTest::keyClick(holder, Qt::Key_Delete);
    TypeInto(d, CDeportistasDlg::kHolder2, QStringLiteral("D"));
    EXPECT_EQ(d.Edit(CDeportistasDlg::kHolder2)->text().trimmed(), QString());
    EXPECT_EQ(d.Edit(CDeportistasDlg::kOwn2)->text(), QString());
    Press(d, ui::IDOK);
  });
  EXPECT_EQ(sp::Holder.get(Sport(1)), 0);
  EXPECT_EQ(sp::Own.get(Sport(1)), 0.0);
  EXPECT_EQ(sp::Holder.get(Sport(0)), 2);
  EXPECT_EQ(sp::Own.get(Sport(0)), 100.0);
}

// The field stays blank after the letter, so a row cannot be given to both spouses together here.
TEST_F(Sportsmen, TheCommonHolderIsNotOffered) {
  Launch(view.Host(), "IDD_DEPORTISTAS", declaration.at(kSportAt), [&](CTemplateDlg& d) {
    TypeInto(d, CDeportistasDlg::kHolder1, QStringLiteral("O"));
    EXPECT_EQ(d.Edit(CDeportistasDlg::kHolder1)->text().trimmed(), QString());
  });
}

// The promoter's 500 counts towards the limit: 1500 makes exactly 2000 and passes, 1500,01 makes
// 2000,01 and brings 100P051. After Corregir, 1499 makes 1999 and the second OK closes without
// another message.
TEST_F(Sportsmen, SpouseContributionsAbove2000Warn) {
  struct Case {
    const char* personal;
    int answer;
    double amount;  // stored
    bool warned;
  };
  // Corregir: the keyboard on the personal amount, the figure typed over it is stored.
  for (const Case c : {Case{"1500", kAnsContinuar, 1500.0, false}, Case{"1500,01", kAnsContinuar, 1500.01, true},
                       Case{"1500,01", kAnsCorregir, 1499.0, true}}) {
    SCOPED_TRACE(testing::Message() << c.personal << " " << c.answer);
    std::fill_n(declaration.at(kSpouseAt), redapooc::kBlockSize, 0);
    redapooc::Holder.set(declaration.at(kSpouseAt), 3);
    redapooc::Promoter.set(declaration.at(kSpouseAt), 500.0);
    // Copied after the holder and promoter are set, so the personal amount filled in at the end is
    // the one difference allowed.
    std::vector<std::uint8_t> expected = declaration.bytes;
    qxtest::ScriptedMessages answers({c.answer});
    int focused = 0;
    Launch(view.Host(), "IDD_REDAPOOC", declaration.at(kSpouseAt), [&](CTemplateDlg& d) {
      EXPECT_FALSE(d.GetDlgItem(CRedapoocDlg::kPromoter)->isEnabled());
      EXPECT_FALSE(d.GetDlgItem(CRedapoocDlg::kHolder)->isEnabled()) << "the promoter amount fixes the holder";
      TypeInto(d, CRedapoocDlg::kPersonal, QString::fromLatin1(c.personal));
      Press(d, ui::IDOK);
      // With Continuar, or with no warning, the first OK has already closed the dialog and there
      // is nothing left to correct.
      if (c.answer != kAnsCorregir) return;
      ASSERT_TRUE(d.isVisible());
      focused = ui::ControlId(QApplication::focusWidget());
      // No backspaces are sent: a stored 1499 shows that the new figure replaced the old text and
      // was not added to it.
      QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1499"));
      Press(d, ui::IDOK);
    });
    EXPECT_EQ(answers.Codes(), c.warned ? std::vector<QString>{QStringLiteral("100P051")} : std::vector<QString>{});
    if (c.answer == kAnsCorregir) {
      EXPECT_EQ(focused, CRedapoocDlg::kPersonal);
    }
    redapooc::Personal.set(expected.data() + kSpouseAt, c.amount);
    EXPECT_EQ(declaration.bytes, expected);
  }
}

// Holder 1 is the couple's common record, so the declarant sees half, 500 of 1000 and 150 of 300,
// under his own name. Pressing OK must not write the halves back, or the record would shrink with
// every visit.
TEST_F(Sportsmen, TheDeclarantsViewShowsACommonSpouseRecordHalvedAndStoresNothing) {
  view.Show(2);
  redapooc::Holder.set(declaration.at(kSpouseAt), 1);
  redapooc::Personal.set(declaration.at(kSpouseAt), 1000.0);
  redapooc::Promoter.set(declaration.at(kSpouseAt), 300.0);
  const std::vector<std::uint8_t> before = declaration.bytes;
  Launch(view.Host(), "IDD_REDAPOOC", declaration.at(kSpouseAt), [&](CTemplateDlg& d) {
    EXPECT_EQ(d.Edit(CRedapoocDlg::kHolder)->text().trimmed(), QStringLiteral("DECLARANTE"));
    EXPECT_EQ(d.Edit(CRedapoocDlg::kPersonal)->text(), QStringLiteral("500,00"));
    EXPECT_EQ(d.Edit(CRedapoocDlg::kPromoter)->text(), QStringLiteral("150,00"));
    EXPECT_FALSE(d.GetDlgItem(CRedapoocDlg::kPersonal)->isEnabled());
    Press(d, ui::IDOK);
  });
  Launch(view.Host(), "IDD_DEPORTISTAS", declaration.at(kSportAt), [&](CTemplateDlg& d) {
    EXPECT_FALSE(d.GetDlgItem(CDeportistasDlg::kHolder1)->isEnabled());
    Press(d, ui::IDOK);
  });
  // After OK in these views the last message told is 100R025, and the declaration stays as it was.
  EXPECT_EQ(messages.Codes().back(), QStringLiteral("100R025"));
  EXPECT_EQ(declaration.bytes, before);
}

}  // namespace
