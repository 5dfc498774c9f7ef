// The agricultural activity depreciation dialog opened through the launch table on an activity
// row of a fixture declaration: each variant writing its own five fields, the amounts opened by the
// activity's kind, the warning of a use without income, Cancel and the member view.
#include <QLabel>

#include "annex/amortiag_dlg.h"
#include "annex_fixture.h"
#include "capital_support.h"
#include "platform/strings.h"
#include "support/member_view.h"
#include "ui/message_dlg.h"

namespace {

using annextest::AnnexTest;
using annextest::Press;
using annextest::Shown;
using annextest::TypeInto;
namespace am = annex::amortiag;

using qxtest::kCouple;
// Byte offset one whole row past the start of the section, so an amount written to the first row
// by mistake shows up when the whole block is compared.
const std::size_t kAt = f100::SectionE5.offset + f100::sec_e5::kRowSize;  // the second activity

class Amortiag : public AnnexTest {
 protected:
  void SetUp() override {
    AnnexTest::SetUp();
    Reset();
  }
  // Tests that loop over cases call this again, because the fixture lives for the whole test and
  // an amount stored by one case would still be in the row for the next.
  void Reset() {
    std::memset(decl.at(kAt), 0, am::kBlockSize);
    Row()[0] = 2;
  }
  std::uint8_t* Row() { return decl.at(kAt); }
  // Every income of the row set, so that no use lacks income.
  void WithIncome() {
    // Steps through the row eight bytes at a time, one double each, from offset 56 up to 1816; the
    // bound 1824 is not written. Bytes below 56, among them the one Reset sets, stay as they were.
    for (std::size_t off = 56; off < 1824; off += 8) blocks::F64{off}.set(Row(), 1.0);
  }
  // The dialog works directly on the fixture's row, so its effect is read from decl once this
  // returns; act drives the dialog while it is open.
  int Open(const char* descriptor, std::function<void(CTemplateDlg&)> act) {
    return annextest::Launch(view.Host(), descriptor, Row(), std::move(act));
  }
  qxtest::MemberView view{1, kCouple};
  annextest::FixtureDeclaration decl;
};

TEST_F(Amortiag, EachVariantWritesItsOwnFiveAmounts) {
  for (const char* descriptor : {"IDD_AMORTIAG*1", "IDD_AMORTIAG*2", "IDD_AMORTIAG"}) {
    SCOPED_TRACE(descriptor);
    Reset();
    f100::sec_e5::Type.set(Row(), '1');
    WithIncome();
    // Taken after the type and incomes are set, so the five amounts are the only difference
    // allowed later.
    const std::vector<std::uint8_t> before = decl.bytes;
    // Only the "*1" variant is consumption; "*2" and the bare descriptor must both show the other
    // header and write the depreciation fields.
    const bool consumption = std::string_view(descriptor) == "IDD_AMORTIAG*1";
    QString header;
    Open(descriptor, [&](CTemplateDlg& d) {
      header = d.Item<QLabel>(CAmortiagDlg::kAgricultureHeader)->text();
      // Each box gets a different figure (10, 20, 30 and so on), so two boxes writing to each
      // other's field would fail the comparison.
      for (std::size_t u = 0; u < CAmortiagDlg::kAmounts.size(); ++u)
        TypeInto(d, CAmortiagDlg::kAmounts[u], QString::number(10 * (u + 1)));
      Press(d, ui::IDOK);
    });
    EXPECT_TRUE(messages.Codes().empty());
    EXPECT_EQ(header, consumption ? platform::LoadString(2257) : platform::LoadString(97461));
    std::vector<std::uint8_t> expected = before;
    const auto& fields = consumption ? am::kConsumption : am::kDepreciation;
    for (std::size_t u = 0; u < fields.size(); ++u) fields[u].set(expected.data() + kAt, 10.0 * (u + 1));
    EXPECT_EQ(decl.bytes, expected);
  }
}

TEST_F(Amortiag, TheKindOfActivityOpensTheUses) {
  struct Case {
    char kind;
    bool own, leased, otherWork;
  };
  // Kind '1' opens all three conditional amounts, '7' own and leased land, '2' own land alone and
  // '3' none of them.
  for (const Case& c : {Case{'1', true, true, true}, Case{'3', false, false, false}, Case{'7', true, true, false},
                        Case{'2', true, false, false}}) {
    SCOPED_TRACE(c.kind);
    f100::sec_e5::Type.set(Row(), static_cast<std::uint8_t>(c.kind));
    Open("IDD_AMORTIAG", [&](CTemplateDlg& d) {
      EXPECT_EQ(d.GetDlgItem(CAmortiagDlg::kAmounts[0])->isEnabled(), c.own);
      EXPECT_EQ(d.GetDlgItem(CAmortiagDlg::kAmounts[1])->isEnabled(), c.leased);
      EXPECT_EQ(d.GetDlgItem(CAmortiagDlg::kAmounts[4])->isEnabled(), c.otherWork);
      // These two amounts stay open for every kind in the table.
      EXPECT_TRUE(d.GetDlgItem(CAmortiagDlg::kAmounts[2])->isEnabled() && d.GetDlgItem(CAmortiagDlg::kAmounts[3])->isEnabled());
    });
  }
}

TEST_F(Amortiag, ADepreciationForAUseWithoutIncomeIsQuestioned) {
  struct Case {
    const char* amount;
    std::size_t use;     // whose amount is typed
    std::size_t income;  // an income of the own-land list set (0: none)
    int answer;
    std::vector<QString> codes;
    bool closed;
  };
  const QString p031 = QStringLiteral("100P031");
  // An amount of 100 without income raises the question: Continuar closes the dialog, Corregir
  // keeps it open. With the income at 1376 set, or with an amount of 0, nothing is asked and the
  // scripted answer goes unused.
  const Case cases[] = {{"100", 0, 0, kAnsContinuar, {p031}, true},
                        {"100", 0, 0, kAnsCorregir, {p031}, false},
                        {"100", 0, 1376, kAnsCorregir, {}, true},
                        {"100", 2, 1376, kAnsCorregir, {p031}, false},  // own land's income is no livestock's
                        {"0", 0, 0, kAnsCorregir, {}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.amount << " " << c.use << " " << c.income << " " << c.answer);
    Reset();
    f100::sec_e5::Type.set(Row(), '1');
    if (c.income) blocks::F64{c.income}.set(Row(), 5.0);
    qxtest::ScriptedMessages answers({c.answer});
    bool stayed = false;
    int focus = 0;
    QString retyped;
    Open("IDD_AMORTIAG", [&](CTemplateDlg& d) {
      TypeInto(d, CAmortiagDlg::kAmounts[c.use], QString::fromLatin1(c.amount));
      Press(d, ui::IDOK);
      stayed = d.isVisible();
      if (!stayed) return;
      // Corregir: the keyboard in the amount questioned, the figure typed replacing it.
      focus = ui::ControlId(QApplication::focusWidget());
      // Without a selection over the old figure, the box would not read just "7" but keep the
      // digits of 100 as well.
      QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
      retyped = Shown(d, CAmortiagDlg::kAmounts[c.use]);
    });
    EXPECT_EQ(answers.Codes(), c.codes);
    EXPECT_EQ(stayed, !c.closed);
    if (stayed) {
      EXPECT_EQ(focus, CAmortiagDlg::kAmounts[c.use]);
      EXPECT_EQ(retyped, QStringLiteral("7"));
    }
    // The row holds 100 only if that figure was typed and the dialog closed. After Corregir it
    // still holds 0, although the box shows 7.
    EXPECT_EQ(am::kDepreciation[c.use].get(Row()), c.closed && std::string_view(c.amount) == "100" ? 100.0 : 0.0);
  }
}

TEST_F(Amortiag, CancelAndTheMemberViewLeaveTheBytes) {
  f100::sec_e5::Type.set(Row(), '1');
  WithIncome();
  const std::vector<std::uint8_t> before = decl.bytes;
  Open("IDD_AMORTIAG*1", [&](CTemplateDlg& d) {
    TypeInto(d, CAmortiagDlg::kAmounts[2], QStringLiteral("40"));
    Press(d, ui::IDCANCEL);
  });
  EXPECT_EQ(decl.bytes, before);
  view.Show(3);
  // Starts as true so the check below fails if the dialog never opens.
  bool editable = true;
  Open("IDD_AMORTIAG", [&](CTemplateDlg& d) {
    editable = d.GetDlgItem(CAmortiagDlg::kAmounts[2])->isEnabled();
    // OK is pressed here, not Cancel, so the unchanged bytes show that confirming in this view
    // stores nothing.
    Press(d, ui::IDOK);
  });
  EXPECT_FALSE(editable);
  EXPECT_EQ(decl.bytes, before);
}

}  // namespace
