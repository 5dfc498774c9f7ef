// The share sale dialog opened through the launch table on a row of the share-sales table of a
// fixture declaration: kinds chosen from their lookup table by their codes or a beginning only one
// kind's name has, OK writing the three rows and nothing else, the kind checks, clearing a kind,
// Cancel and the member view.
#include "annex/alterpatri_dlg.h"
#include "annex_fixture.h"
#include "capital_support.h"
#include "support/member_view.h"

namespace {

using annextest::AnnexTest;
using annextest::Press;
using annextest::TypeInto;
namespace alterpatri = annex::alterpatri;

using qxtest::kCouple;
const std::size_t kAt = f100::SectionG2.offset + 2 * f100::sec_g2::kRowSize + alterpatri::kRowOffset;

class ShareSale : public AnnexTest {
 protected:
  void SetUp() override {
    AnnexTest::SetUp();
    // The dialog's fields empty; the bytes it does not use keep the pattern.
    std::memset(decl.at(kAt), 0, 3);
    std::memset(decl.at(kAt + 8), 0, 267);
    // Texts nobody chose read as blanks, as the lookup editor leaves them.
    for (int r = 0; r < alterpatri::kRows; ++r) alterpatri::KindText(r).clear(Block());
  }
  std::uint8_t* Block() { return decl.at(kAt); }
  qxtest::MemberView view{1, kCouple};
  annextest::FixtureDeclaration decl;
};

TEST_F(ShareSale, EachRowsKindMustAgreeWithItsResult) {
  struct Case {
    const char* transmission;
    const char* acquisition;
    const char* kindKey;  // typed into the kind; empty: none
    const char* code;     // stored on OK
    const char* refusal;
    double t, a;          // the amounts the keys store
  };
  const Case cases[] = {
      {"100", "80", "P2", " P2", "100R119", 100, 80}, {"100", "80", "G21", "G21", nullptr, 100, 80},
      {"80", "100", "G21", "G21", "100R120", 80, 100}, {"80", "100", "P2", " P2", nullptr, 80, 100},
      {"100", "100", "G25", "G25", nullptr, 100, 100}, {"100", "100", "P2", " P2", nullptr, 100, 100},
      {"10", "", "", "", "100R122", 10, 0},           {"", "", "", "", nullptr, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.transmission << " " << c.acquisition << " '" << c.kindKey << "'");
    const std::vector<std::uint8_t> before = decl.bytes;
    bool stayed = false;
    annextest::Launch(view.Host(), "IDD_ALTERPATRI", Block(), [&](CTemplateDlg& d) {
      TypeInto(d, CAlterpatriDlg::kTransmission[1], QString::fromLatin1(c.transmission));
      TypeInto(d, CAlterpatriDlg::kAcquisition[1], QString::fromLatin1(c.acquisition));
      if (*c.kindKey) TypeInto(d, CAlterpatriDlg::kKind[1], QString::fromLatin1(c.kindKey));
      TypeInto(d, CAlterpatriDlg::kNoLoss[1], QStringLiteral("x"));
      Press(d, ui::IDOK);
      stayed = d.isVisible();
    });
    EXPECT_EQ(messages.Codes(), c.refusal ? std::vector<QString>{QString::fromLatin1(c.refusal)} : std::vector<QString>{});
    messages.shown.clear();
    EXPECT_EQ(stayed, c.refusal != nullptr);
    if (c.refusal) {
      EXPECT_EQ(decl.bytes, before);
      continue;
    }
    // Only the second row's fields changed.
    std::vector<std::uint8_t> expected = before;
    std::uint8_t* e = expected.data() + kAt;
    alterpatri::NoLoss(1).set(e, 1);
    alterpatri::Transmission(1).set(e, c.t);
    alterpatri::Acquisition(1).set(e, c.a);
    if (*c.code) {
      alterpatri::Code(1).set(e, c.code);
      alterpatri::KindText(1).set(e, alterpatri::KindText(1).raw(Block()));
      EXPECT_FALSE(alterpatri::KindText(1).isAbsent(Block()));
    }
    EXPECT_EQ(annextest::Differences(decl.bytes, expected, kAt), std::vector<std::size_t>{});
    decl.bytes = before;
  }
}

// One OK tells what is wrong in every row, each finding once (a message that names no row says it
// of every row), and the keyboard waits in the kind of the first row refused; the dialog keeps
// what was typed, and once every row is mended OK takes them all.
TEST_F(ShareSale, OneOkTellsTheFindingsOfEveryRow) {
  struct Row {
    const char* transmission;
    const char* acquisition;
    const char* kindKey;
  };
  struct Case {
    Row rows[3];
    std::vector<QString> said;
    int focused;  // the row whose kind has the keyboard
  };
  const Case cases[] = {
      {{{"100", "", ""}, {"100", "80", "P2"}, {"80", "100", "G21"}},
       {QStringLiteral("100R122"), QStringLiteral("100R119"), QStringLiteral("100R120")}, 0},
      {{{"", "", ""}, {"100", "80", "P2"}, {"10", "", ""}}, {QStringLiteral("100R119"), QStringLiteral("100R122")}, 1},
      {{{"10", "", ""}, {"", "", ""}, {"20", "", ""}}, {QStringLiteral("100R122")}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said.size());
    const std::vector<std::uint8_t> before = decl.bytes;
    bool stayed = false, accepted = false;
    int focused = -1;
    std::vector<QString> said;
    annextest::Launch(view.Host(), "IDD_ALTERPATRI", Block(), [&](CTemplateDlg& d) {
      for (int r = 0; r < alterpatri::kRows; ++r) {
        const Row& row = c.rows[r];
        if (*row.transmission) TypeInto(d, CAlterpatriDlg::kTransmission[r], QString::fromLatin1(row.transmission));
        if (*row.acquisition) TypeInto(d, CAlterpatriDlg::kAcquisition[r], QString::fromLatin1(row.acquisition));
        if (*row.kindKey) TypeInto(d, CAlterpatriDlg::kKind[r], QString::fromLatin1(row.kindKey));
      }
      Press(d, ui::IDOK);
      stayed = d.isVisible();
      said = messages.Codes();
      for (int r = 0; r < alterpatri::kRows; ++r) {
        QWidget* kind = d.GetDlgItem(CAlterpatriDlg::kKind[r]);
        if (d.focusWidget() && (d.focusWidget() == kind || kind->isAncestorOf(d.focusWidget()))) focused = r;
      }
      // Mended: every row's kind agrees with its result.
      messages.shown.clear();
      for (int r = 0; r < alterpatri::kRows; ++r) {
        const Row& row = c.rows[r];
        if (!*row.transmission && !*row.acquisition) continue;
        const double t = QString::fromLatin1(row.transmission).toDouble(), a = QString::fromLatin1(row.acquisition).toDouble();
        QWidget* kind = d.GetDlgItem(CAlterpatriDlg::kKind[r]);
        kind->setFocus();
        QTest::keyClick(kind, Qt::Key_Delete);
        TypeInto(d, CAlterpatriDlg::kKind[r], t < a ? QStringLiteral("P2") : QStringLiteral("G21"));
      }
      Press(d, ui::IDOK);
      accepted = !d.isVisible();
    });
    EXPECT_EQ(said, c.said);
    EXPECT_TRUE(stayed) << "OK refused";
    EXPECT_EQ(focused, c.focused) << "the keyboard in the kind of the first row refused";
    EXPECT_EQ(messages.Codes(), std::vector<QString>{}) << "mended";
    EXPECT_TRUE(accepted);
    messages.shown.clear();
    decl.bytes = before;
  }
}

TEST_F(ShareSale, DeletingAKindClearsItsCode) {
  alterpatri::Transmission(0).set(Block(), 50.0);
  alterpatri::Code(0).set(Block(), "G23");
  alterpatri::KindText(0).set(Block(), "GANANCIA");
  bool stayed = false;
  annextest::Launch(view.Host(), "IDD_ALTERPATRI", Block(), [&](CTemplateDlg& d) {
    QWidget* kind = d.GetDlgItem(CAlterpatriDlg::kKind[0]);
    kind->setFocus();
    QTest::keyClick(kind, Qt::Key_Delete);
    Press(d, ui::IDOK);
    stayed = d.isVisible();
    EXPECT_EQ(messages.Codes(), std::vector<QString>{QStringLiteral("100R122")}) << "an amount without a kind";
    annextest::Retype(d, CAlterpatriDlg::kTransmission[0], QStringLiteral("0"));
    Press(d, ui::IDOK);
  });
  EXPECT_TRUE(stayed);
  EXPECT_EQ(messages.Codes().size(), 1u);
  EXPECT_EQ(std::string(alterpatri::Code(0).raw(Block())), std::string(3, '\0'));
  EXPECT_TRUE(alterpatri::KindText(0).isAbsent(Block()));
  EXPECT_EQ(alterpatri::Transmission(0).get(Block()), 0.0);
}

TEST_F(ShareSale, CancelAndTheMemberViewLeaveTheBytes) {
  alterpatri::Transmission(2).set(Block(), 70.0);
  const std::vector<std::uint8_t> before = decl.bytes;
  annextest::Launch(view.Host(), "IDD_ALTERPATRI", Block(), [&](CTemplateDlg& d) {
    TypeInto(d, CAlterpatriDlg::kAcquisition[2], QStringLiteral("20"));
    TypeInto(d, CAlterpatriDlg::kKind[2], QStringLiteral("G21"));
    Press(d, ui::IDCANCEL);
  });
  EXPECT_EQ(decl.bytes, before);
  view.Show(2);
  bool editable = true;
  annextest::Launch(view.Host(), "IDD_ALTERPATRI", Block(), [&](CTemplateDlg& d) {
    editable = d.GetDlgItem(CAlterpatriDlg::kKind[0])->isEnabled() || d.GetDlgItem(CAlterpatriDlg::kTransmission[0])->isEnabled();
    Press(d, ui::IDOK);
  });
  EXPECT_FALSE(editable);
  EXPECT_EQ(messages.Codes().front(), QStringLiteral("100R025"));
  EXPECT_EQ(decl.bytes, before);
}

}  // namespace
