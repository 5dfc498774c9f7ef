// The capture-type question of a new income-tax declaration and the payments on account on the
// rent of urban real estate, opened through the launch table.
#include <QAbstractButton>
#include <QLabel>

#include <cstring>

#include "support/test_bytes.h"
#include "annex/impurentas_dlg.h"
#include "annex/informacion_nuevas_actividades_dlg.h"
#include "annex/pgacuinm_dlg.h"
#include "annex/renobga_dlg.h"
#include "annex/tipo_captura_datos_dlg.h"
#include "annex_fixture.h"
#include "platform/help.h"
#include "support/member_view.h"
#include "ui/launcher_edit.h"
#include "ui/message_dlg.h"
#include "ui/titular_edit.h"

namespace {

using annextest::AnnexTest;
namespace tc = annex::tipo_captura;
namespace pgacuinm = annex::pgacuinm;

// The cast is unchecked, so the id must belong to a button; a missing control stays null and fails
// the assertion, which leaves only this helper.
void Click(QWidget* dlg, int id) {
  auto* b = static_cast<QAbstractButton*>(ui::FindControl(dlg, id));
  ASSERT_NE(b, nullptr) << id;
  b->click();
}

// Leaves the cell with Tab after typing. The keys may include backspaces, and the control must
// exist because the pointer is used unchecked.
void TypeInto(QWidget* dlg, int id, const QString& keys) {
  QWidget* e = ui::FindControl(dlg, id);
  e->setFocus();
  QTest::keyClicks(e, keys);
  QTest::keyClick(e, Qt::Key_Tab);
}

// ---------------------------------------------------------------- capture type

class CaptureType : public AnnexTest {};

// OK with the mark set asks 100P002: Continuar ends as individual, Corregir keeps the dialog open.
// Without the mark OK ends as joint with no question, and closing the dialog counts as cancelled
// whether or not the mark is set.
TEST_F(CaptureType, TheMarkAndTheAnswerDecideIndividualJointOrCancelled) {
  struct Case {
    const char* what;
    bool mark;
    std::vector<int> answers;  // to "100P002"
    bool close;                // the close box instead of "Continuar"
    std::uint8_t answer;
    int asked;
    bool unmark = false;  // after Corregir, Delete typed where the keyboard is, then OK
  };
  const Case cases[] = {
      {"unmarked: joint at once", false, {}, false, tc::kJoint, 0},
      {"marked, Continuar: individual", true, {kAnsContinuar}, false, tc::kIndividual, 1},
      {"marked, Corregir keeps it open, then Continuar", true, {kAnsCorregir, kAnsContinuar}, false, tc::kIndividual, 2},
      {"marked, Corregir, the mark deleted: joint", true, {kAnsCorregir}, false, tc::kJoint, 1, true},
      {"closed while marked", true, {}, true, tc::kCancelled, 0},
      {"closed unmarked", false, {}, true, tc::kCancelled, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Created anew for each case, so the count of messages shown starts from zero. The answers are
    // used up in order, one for each question.
    qxtest::ScriptedMessages msgs({c.answers.begin(), c.answers.end()});
    CTipoCapturaDatosDlg d(nullptr);
    d.EnsureCreated();
    // The focus checks below rely on the dialog being the active window.
    ASSERT_TRUE(qxtest::ShowActive(&d));
    EXPECT_EQ(d.Edit(CTipoCapturaDatosDlg::kMark)->text().trimmed(), QString()) << "the box starts blank";
    if (c.mark) TypeInto(&d, CTipoCapturaDatosDlg::kMark, QStringLiteral("x"));
    if (c.close) {
      d.close();
    } else {
      // Presses OK once for each scripted answer, and at least once when there is none: {Corregir,
      // Continuar} needs two presses, the unmarked case one.
      for (std::size_t k = 0; k < std::max<std::size_t>(1, c.answers.size()); ++k) {
        Click(&d, ui::IDOK);
        if (k < c.answers.size() && c.answers[k] == kAnsCorregir) {
          EXPECT_TRUE(d.isVisible()) << "open after answer " << k;
          EXPECT_TRUE(d.Marked()) << "the mark stays";
          EXPECT_EQ(QApplication::focusWidget(), d.GetDlgItem(CTipoCapturaDatosDlg::kMark)) << "the keyboard on the mark";
          if (c.unmark) {
            // Delete goes to whatever has the focus, so this also depends on Corregir having put
            // the keyboard back on the mark. The extra OK then finds no mark and asks nothing,
            // leaving the count at 1.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
            Click(&d, ui::IDOK);
          }
        }
      }
    }
    EXPECT_FALSE(d.isVisible());
    // The answer is drawn from the dialog's result code, and the dialog object is still alive here
    // because it sits on the stack.
    EXPECT_EQ(d.Answer(d.result()), c.answer);
    EXPECT_EQ(static_cast<int>(msgs.shown.size()), c.asked);
    for (const ShownMessage& m : msgs.shown) {
      EXPECT_EQ(m.code, QStringLiteral("100P002"));
      EXPECT_EQ(m.buttons, kBtnContinuar | kBtnCorregir);
    }
  }
}

// ---------------------------------------------------------------- new-activities notice

TEST_F(CaptureType, TheNewActivitiesNoticeAnswersOkOnlyForAceptar) {
  struct Case {
    const char* what;
    std::function<void(CInformacionNuevasActividadesDlg&)> act;
    int result;
  };
  const Case cases[] = {
      {"Aceptar", [](auto& d) { Click(&d, ui::IDOK); }, ui::IDOK},
      {"Corregir", [](auto& d) { Click(&d, ui::IDCANCEL); }, ui::IDCANCEL},
      {"Escape", [](auto& d) { QTest::keyClick(&d, Qt::Key_Escape); }, ui::IDCANCEL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CInformacionNuevasActividadesDlg d(nullptr);
    d.EnsureCreated();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("INFORMACIÓN NUEVAS ACTIVIDADES"));
    // The ampersand marks the letter r as the keyboard shortcut; it is part of the stored text,
    // not of what is displayed.
    EXPECT_EQ(d.Item<QAbstractButton>(ui::IDCANCEL)->text(), QStringLiteral("Co&rregir"));
    ASSERT_TRUE(qxtest::ShowActive(&d));
    c.act(d);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), c.result);
  }
}

// ---------------------------------------------------------------- payments on account of leases

class Pgacuinm : public AnnexTest {};

// Holder 1 is the common row, 2 the declarant and 3 the spouse.
struct LeaseRow {
  std::uint8_t holder;
  double capital, activity;
};

// Rows that are not listed stay zero, that is, free. The list must not hold more rows than the
// block has room for, since nothing stops the row pointer at the end. The 0x5A filler makes any
// write between the holder and the amounts show up in the comparison.
std::vector<std::uint8_t> LeaseBlock(std::initializer_list<LeaseRow> rows) {
  std::vector<std::uint8_t> b(pgacuinm::kBlockSize);
  int r = 0;
  for (const LeaseRow& x : rows) {
    std::uint8_t* row = b.data() + pgacuinm::kRowSize * static_cast<std::size_t>(r++);
    pgacuinm::Holder.set(row, x.holder);
    std::memset(row + 1, 0x5A, 7);  // never written by the dialog
    pgacuinm::OnCapitalIncome.set(row, x.capital);
    pgacuinm::OnActivityIncome.set(row, x.activity);
  }
  return b;
}

TEST_F(Pgacuinm, ThroughTheLaunchTableOkWritesTheTypedAmountsAndCancelNothing) {
  constexpr std::array<int, 5> kCouple{1, 1, 1, 0, 0};
  const std::vector<std::uint8_t> declared = LeaseBlock({{2, 100.0, 0.0}, {1, 50.0, 20.0}, {3, 0.0, 7.0}});
  struct Case {
    const char* what;
    // `shown` is the member whose view is open; `mode` becomes the last number of the launch
    // descriptor.
    int shown, mode;
    bool ok;
    std::vector<std::uint8_t> expected;
  };
  // The expected OK result differs from the declared block in two amounts only: 250 in the first
  // row and 8.5 in the third.
  std::vector<std::uint8_t> typed = declared;
  pgacuinm::OnActivityIncome.set(typed.data(), 250.0);
  pgacuinm::OnActivityIncome.set(typed.data() + 2 * pgacuinm::kRowSize, 8.5);
  const Case cases[] = {
      {"family unit, OK", 1, 1, true, typed},
      {"family unit, Cancel", 1, 1, false, declared},
      {"spouse's view: read-only, OK ends as Cancel", 3, 3, true, declared},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qxtest::MemberView view(c.shown, kCouple);
    std::vector<std::uint8_t> annexBlock = declared;
    // Puts eight guard bytes of 0xEE on each side of the block. Only the middle part is handed
    // over, so a write past either end changes a guard.
    std::vector<std::uint8_t> around(annexBlock.size() + 16, 0xEE);
    std::memcpy(around.data() + 8, annexBlock.data(), annexBlock.size());
    CDialogLauncherEdit l(8, 2, "IDD_PGACUINM*0*" + std::to_string(c.mode));
    l.setParent(view.Host());
    qxtest::TestBytes aroundBytes(around);
    l.HandOver(ui::RecordBytes{qxtest::Handed(aroundBytes, 8, annexBlock.size())});
    bool checked = false;
    // Registered before Launch, which does not return until the modal dialog has closed. `checked`
    // proves afterwards that the dialog really opened and these checks ran.
    qxtest::WhenModal([&](QWidget* m) {
      // A cast to a reference throws if the launch table opens some other dialog.
      auto& d = dynamic_cast<CPgacuinmDlg&>(*m);
      checked = true;
      EXPECT_EQ(d.windowTitle(), QStringLiteral("PAGOS A CUENTA ARRENDAM. INMUEBLES URBANOS"));
      for (int id : CPgacuinmDlg::kCapital) EXPECT_FALSE(d.GetDlgItem(id)->isEnabled()) << "never typed: " << id;
      if (c.shown == 1) {
        // The first row has a capital amount of 100, which fixes its holder but leaves the
        // activity amount open. The third has none, so its holder can still be changed.
        EXPECT_FALSE(d.GetDlgItem(CPgacuinmDlg::kHolders[0])->isEnabled()) << "a capital amount keeps the holder";
        EXPECT_TRUE(d.GetDlgItem(CPgacuinmDlg::kActivity[0])->isEnabled());
        // The second row is common and has 50 of capital, and together these close its activity
        // amount.
        EXPECT_FALSE(d.GetDlgItem(CPgacuinmDlg::kActivity[1])->isEnabled()) << "common with a capital amount";
        EXPECT_TRUE(d.GetDlgItem(CPgacuinmDlg::kHolders[2])->isEnabled());
        EXPECT_FALSE(d.GetDlgItem(CPgacuinmDlg::kActivity[3])->isEnabled()) << "an empty row";
        d.GetDlgItem(CPgacuinmDlg::kHolders[2])->setFocus();
        EXPECT_EQ(d.Item<QLabel>(CPgacuinmDlg::kLegend)->text(), d.GetHolderLegend());
        EXPECT_FALSE(d.GetHolderLegend().isEmpty());
        TypeInto(&d, CPgacuinmDlg::kActivity[0], QStringLiteral("250"));
        TypeInto(&d, CPgacuinmDlg::kActivity[2], QStringLiteral("\b\b\b8,5"));
      } else {
        // Not the declarant's row: the common one and hers move up.
        EXPECT_EQ(d.Edit(CPgacuinmDlg::kActivity[0])->text(), QStringLiteral("10,00")) << "half the common row";
        EXPECT_EQ(d.Edit(CPgacuinmDlg::kActivity[1])->text(), QStringLiteral("7,00"));
        EXPECT_EQ(d.Edit(CPgacuinmDlg::kActivity[2])->text(), QString());
        EXPECT_FALSE(d.GetDlgItem(CPgacuinmDlg::kActivity[1])->isEnabled());
      }
      Click(&d, c.ok ? ui::IDOK : ui::IDCANCEL);
    });
    l.Launch();
    EXPECT_TRUE(checked);
    // Cuts the guards off again, so that the block alone is compared with the expected bytes.
    std::vector<std::uint8_t> got(around.begin() + 8, around.end() - 8);
    EXPECT_EQ(got, c.expected);
    EXPECT_TRUE(std::all_of(around.begin(), around.begin() + 8, [](std::uint8_t b) { return b == 0xEE; }));
    EXPECT_TRUE(std::all_of(around.end() - 8, around.end(), [](std::uint8_t b) { return b == 0xEE; }));
  }
}

// ---------------------------------------------------------------- help

TEST_F(Pgacuinm, HelpOpensEachDialogsTopic) {
  struct Case {
    // A factory rather than an object, so that each dialog is built inside the loop and destroyed
    // at the end of its own pass.
    std::function<std::unique_ptr<CTemplateDlg>()> make;
    int topic;
  };
  const Case cases[] = {
      {[] { return std::make_unique<CTipoCapturaDatosDlg>(nullptr); }, 37},
      {[] { return std::make_unique<CPgacuinmDlg>(ui::AnnexArgs{}); }, 515},
      {[] { return std::make_unique<CRenobgaDlg>(ui::AnnexArgs{}); }, 492},
      {[] { return std::make_unique<CImpurentasDlg>(ui::AnnexArgs{}); }, 160},
  };
  for (const Case& c : cases) {
    // Zero is none of the expected topics, so a help button that never reaches the hook fails the
    // comparison.
    int topic = 0;
    platform::SetHelpHook([&](int t) { topic = t; });
    auto d = c.make();
    d->EnsureCreated();
    ASSERT_TRUE(qxtest::ShowActive(d.get()));
    Click(d.get(), ui::kHelpButtonId);
    // The hook holds a reference to the local `topic` and must be removed before that variable
    // goes out of scope.
    platform::SetHelpHook({});
    EXPECT_EQ(topic, c.topic);
  }
}

}  // namespace
