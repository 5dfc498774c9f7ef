// The maternity deduction: the deduction per child from its months, the contributions and the
// persons; the whole run through the launch entry with the contributions and months dialogs opened
// by keys and buttons; the checks of OK against the family data; the all-months mark; the member view.
#include <QAbstractButton>
#include <QApplication>

#include <cstring>

#include "support/test_bytes.h"
#include "annex/maternidad_dlg.h"
#include "annex_fixture.h"
#include "blocks/family_entries.h"
#include "launched.h"
#include "render_support.h"
#include "support/member_view.h"
#include "ui/edit_host.h"
#include "ui/launcher_edit.h"
#include "ui/message_dlg.h"
#include "ui/titular_edit.h"

namespace {

namespace maternidad = annex::maternidad;
using annextest::Press;
using annextest::TypeInto;
// Length of the 0xA5 run kept after the maternity block, so that a write past kBlockSize shows up
// as a changed byte.
constexpr std::size_t kMaternidadGuard = 16;

// Two separate stores feed each launch: `decl` holds the family data that OK is checked against,
// and `bytes` is the record handed to the dialog. The dialog edits its own block, so `bytes`
// changes only when an OK is accepted, and tests compare it before and after.
class Maternidad : public annextest::AnnexTest {
 protected:
  // A descendant of the open declaration: birth date, adoption date (blank for none) and link.
  void Descendant(int i, const char* birth, const char* adoption, char link) {
    namespace de = f100::descendant_entry;
    // `i` counts from zero and is not checked against the size of the descendants table, so a
    // caller must keep it within the entries the family block has.
    std::uint8_t* e = decl.block.data() + f100::Family.offset + f100::family_wizard::Descendants.off +
                      de::kSize * static_cast<std::size_t>(i);
    // Dates are eight characters, day, month and year without separators: "15012000" is
    // 15/01/2000. A missing date is eight blanks, not an empty string.
    de::BirthDate.set(e, birth);
    de::AdoptionDate.set(e, adoption);
    de::Link.set(e, static_cast<std::uint8_t>(link));
  }
  // Marks a holder as male. Holders count from one, so holder 1 lands on kMale itself and holder 2
  // on the next byte. The mark is only ever set here; a test that runs several cases clears the
  // block between them.
  void Man(int holder) {
    decl.block[f100::Family.offset + f100::family_wizard::Marks.off + f100::family_wizard::kMale +
               static_cast<std::size_t>(holder - 1)] = 1;
  }
  // Runs the launch with `actions` on the open dialog; the launcher's answer.
  int LaunchOn(const std::function<void(CMaternidadDlg&)>& actions) {
    CDialogLauncherEdit launcher(8, 2, "IDD_MATERNIDAD");
    launcher.setParent(decl.Host());  // as the box of a page over the declaration
    // The range handed over takes in the guard as well, so it is the dialog's block size, not the
    // length of the record, that has to stop the copy back at kBlockSize.
    qxtest::TestBytes target(bytes);
    launcher.HandOver(ui::RecordBytes{qxtest::Handed(target, 0, bytes.size())});
    qxtest::WhenModal([&](QWidget* w) {
      auto* d = dynamic_cast<CMaternidadDlg*>(w);
      ASSERT_NE(d, nullptr);
      actions(*d);
      if (d->isVisible()) Press(*d, ui::IDCANCEL);
    });
    return launcher.Launch();
  }
  // The next modal dialog, of class T, gets `actions`.
  template <class T>
  static void Then(const std::function<void(T&)>& actions) {
    // `actions` is captured by value because the script runs after Then has returned. Call Then
    // before the key or click that opens the dialog.
    qxtest::WhenModal([actions](QWidget* w) {
      auto* d = dynamic_cast<T*>(w);
      ASSERT_NE(d, nullptr);
      actions(*d);
      if (d->isVisible()) Press(*d, ui::IDCANCEL);
    });
  }

  annextest::OpenDeclaration decl;
  // A zeroed block followed by the guard, built anew for each test.
  std::vector<std::uint8_t> bytes = [] {
    std::vector<std::uint8_t> b(maternidad::kBlockSize + kMaternidadGuard, 0);
    std::memset(b.data() + maternidad::kBlockSize, 0xA5, kMaternidadGuard);
    return b;
  }();
};

// The deduction is the smaller of 100 for each marked month and the contributions, divided by the
// persons. With the all-months mark the contributions set no limit.
TEST_F(Maternidad, TheDeductionPerChildFollowsTheMonthsTheContributionsAndThePersons) {
  qxtest::MemberView view(1, {1, 1, 0, 0, 0});
  struct Case {
    const char* what;
    bool allMonths;
    double persons;
    // May be shorter than a year: months beyond its end stay unmarked and at zero.
    std::vector<double> monthly;  // January first; the child is marked in these months
    double months, deduction, contributions;
  };
  // The limit applies to the total, not month by month. 10 + 20 + 30 + 500 gives 560, cut to 4 x
  // 100 = 400; cutting each month first would give 160. With 10 to 40 the sum of 100 is below 400
  // and stands. Zero persons divides by nothing, as one person would.
  const Case cases[] = {
      {"all months, one person", true, 0, std::vector<double>(12, 0.0), 12, 1200, 0},
      {"all months, three persons", true, 3, std::vector<double>(12, 0.0), 12, 400, 0},
      {"capped at 100 a month", false, 0, {10, 20, 30, 500}, 4, 400, 560},
      {"the contributions when smaller", false, 0, {10, 20, 30, 40}, 4, 100, 100},
      {"divided, every decimal kept", false, 3, {100, 100, 100, 100}, 4, 400.0 / 3, 400},
  };
  for (const Case& c : cases) {
    // No launcher here: the test writes straight into the dialog's block, before EnsureCreated,
    // and reads the results from the same block after Recalculate.
    CMaternidadDlg d(ui::AnnexArgs{view.Host(), 0, 0, view.Declaration()});
    std::uint8_t* b = d.AnnexBlock().data();
    maternidad::Holder.set(b, ui::kHolderDeclarant);
    maternidad::Persons.set(b, c.persons);
    maternidad::AllMonths.set(b, c.allMonths ? 1 : 0);
    // All children get the same input, so each must reach the full result by itself; the
    // contributions are not shared out among them.
    for (int k = 0; k < maternidad::kChildren; ++k) {
      // The 7 is a sentinel: under the all-months mark Recalculate must leave the field as it was,
      // while otherwise it replaces the zero with the sum of the marked months.
      maternidad::ChildContributions(k).set(b, c.allMonths ? 7.0 : 0.0);
      for (std::size_t month = 0; month < c.monthly.size(); ++month) maternidad::Mark(k, static_cast<int>(month)).set(b, 1);
    }
    for (std::size_t month = 0; month < c.monthly.size(); ++month) maternidad::Monthly(static_cast<int>(month)).set(b, c.monthly[month]);
    d.EnsureCreated();
    d.Recalculate();
    for (int k = 0; k < maternidad::kChildren; ++k) {
      EXPECT_EQ(maternidad::Months(k).get(b), c.months) << c.what;
      EXPECT_DOUBLE_EQ(maternidad::Deduction(k).get(b), c.deduction) << c.what;
      EXPECT_DOUBLE_EQ(maternidad::ChildContributions(k).get(b), c.allMonths ? 7.0 : c.contributions) << c.what << ": kept with the mark";
    }
    // 400 / 3 stays unrounded in the block; only the text in the edit is cut to two decimals, with
    // a decimal comma.
    if (c.persons == 3 && !c.allMonths) {
      EXPECT_EQ(d.Edit(CMaternidadDlg::kDeductionEdits[0])->text().trimmed(), QStringLiteral("133,33")) << "shown with two decimals";
    }
  }
}

// The whole run with keys: the mother chosen opens the contributions, the first child's month
// button opens its months, OK writes the block and nothing past it.
TEST_F(Maternidad, ADeductionEnteredWithKeysThroughBothSubDialogs) {
  qxtest::MemberView view(1, {1, 1, 1, 0, 0});
  Descendant(0, "10052003", "        ", 'D');
  bool monthsEnabled = false;
  const int result = LaunchOn([&](CMaternidadDlg& d) {
    EXPECT_FALSE(d.GetDlgItem(CMaternidadDlg::kMonthLaunchers[0])->isEnabled()) << "no mother yet";
    // Queued first, because storing the holder in the TypeInto below is what opens the
    // contributions dialog.
    Then<CCotizacionesDevengadasDlg>([](CCotizacionesDevengadasDlg& c) {
      TypeInto(c, CCotizacionesDevengadasDlg::kMonthEdits[5], QStringLiteral("80"));   // June
      TypeInto(c, CCotizacionesDevengadasDlg::kMonthEdits[6], QStringLiteral("150"));  // July
      Press(c, ui::IDOK);
    });
    // The Tab inside TypeInto takes the focus away, which stores the D and brings up the
    // contributions dialog.
    TypeInto(d, CMaternidadDlg::kHolder, QStringLiteral("D"));
    monthsEnabled = d.GetDlgItem(CMaternidadDlg::kMonthLaunchers[0])->isEnabled();
    Then<CMatmesesDlg>([](CMatmesesDlg& months) {
      // Months count from zero, so 5 and 6 are June and July, the two that were given
      // contributions above.
      for (int month : {5, 6}) {
        QWidget* box = months.GetDlgItem(CMatmesesDlg::kMarks[static_cast<std::size_t>(month)]);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_X);
      }
      Press(months, ui::IDOK);
    });
    auto* launcher = d.Item<CDialogLauncherEdit>(CMaternidadDlg::kMonthLaunchers[0]);
    ASSERT_NE(launcher->Button(), nullptr);
    launcher->Button()->click();
    EXPECT_EQ(launcher->text().trimmed(), QStringLiteral("2"));
    // An advance of zero would make OK ask 100P088, and this run expects no message at all.
    TypeInto(d, CMaternidadDlg::kAdvance, QStringLiteral("50"));
    Press(d, ui::IDOK);
  });
  EXPECT_TRUE(monthsEnabled);
  EXPECT_EQ(result, 2);
  EXPECT_EQ(messages.Codes(), std::vector<QString>{}) << "a descendant of 2003 and an advance: nothing to say";
  const std::uint8_t* b = bytes.data();
  EXPECT_EQ(maternidad::Holder.get(b), ui::kHolderDeclarant);
  EXPECT_EQ(maternidad::Monthly(5).get(b), 80.0);
  EXPECT_EQ(maternidad::Monthly(6).get(b), 150.0);
  EXPECT_EQ(maternidad::Mark(0, 5).get(b), 1);
  EXPECT_EQ(maternidad::Mark(0, 6).get(b), 1);
  EXPECT_EQ(maternidad::Months(0).get(b), 2.0);
  // Both marked months count in full, 80 + 150; the 100 a month limits the deduction, not this
  // sum.
  EXPECT_EQ(maternidad::ChildContributions(0).get(b), 230.0);
  EXPECT_EQ(maternidad::Deduction(0).get(b), 200.0);  // two months at 100, within the 230 paid
  EXPECT_EQ(maternidad::Advance.get(b), 50.0);
  for (std::size_t i = maternidad::kBlockSize; i < bytes.size(); ++i) EXPECT_EQ(bytes[i], 0xA5) << "byte " << i;
}

TEST_F(Maternidad, OkChecksTheFamilyData) {
  qxtest::MemberView view(1, {1, 1, 1, 0, 0});
  // Resets the block but leaves the guard alone, then fills in what a valid entry needs: January
  // marked and paid, and an advance, so that any message comes from the family data and not from
  // these fields.
  auto prepared = [&](int children) {
    std::fill(bytes.begin(), bytes.begin() + maternidad::kBlockSize, 0);
    maternidad::Holder.set(bytes.data(), ui::kHolderDeclarant);
    for (int k = 0; k < children; ++k) {
      maternidad::Mark(k, 0).set(bytes.data(), 1);
      maternidad::Months(k).set(bytes.data(), 1.0);
    }
    maternidad::Monthly(0).set(bytes.data(), 100.0);
    maternidad::Advance.set(bytes.data(), 10.0);
  };
  // `answers` are given to the messages in order and `codes` are the messages expected. `written`
  // means that OK closed the dialog and changed the record.
  struct Case {
    const char* what;
    std::function<void()> family;
    int children;
    std::vector<int> answers;
    std::vector<QString> codes;
    bool written;
  };
  // What counts is how many descendants give the right, not their position. The first case marks
  // two children while only the second descendant qualifies, and is refused with 100P076; the next
  // marks one child, and the qualifying descendant is again the second entry, yet it passes.
  const Case cases[] = {
      {"born on 15/01/2000 gives no right, 01/02/2000 does", [&] {
         Descendant(0, "15012000", "        ", 'D');
         Descendant(1, "01022000", "        ", 'D');
       }, 2, {}, {QStringLiteral("100P076")}, false},
      {"the adoption date decides", [&] {
         // Neither birth date would do: the first is the one refused above and the second is years
         // earlier. The adoption on 01/06/2003 gives the one right needed.
         Descendant(0, "15012000", "        ", 'D');
         Descendant(1, "01011995", "01062003", 'D');
       }, 1, {}, {}, true},
      {"a child of both counts for the mother", [&] { Descendant(0, "01032003", "        ", 'O'); }, 1, {}, {}, true},
      {"the spouse's children do not", [&] { Descendant(0, "01032003", "        ", 'C'); }, 1, {},
       {QStringLiteral("100P076")}, false},
      {"a mother marked as a man: Corregir keeps the dialog", [&] {
         Descendant(0, "01032003", "        ", 'D');
         Man(ui::kHolderDeclarant);
       }, 1, {kAnsCorregir}, {QStringLiteral("100P071")}, false},
      {"... and Continuar goes on", [&] {
         Descendant(0, "01032003", "        ", 'D');
         Man(ui::kHolderDeclarant);
       }, 1, {kAnsContinuar}, {QStringLiteral("100P071")}, true},
  };
  for (const Case& c : cases) {
    // Descendants and the male mark of the previous case would otherwise still count. `before` is
    // taken only after both stores are prepared.
    std::fill(decl.block.begin(), decl.block.end(), 0);
    c.family();
    prepared(c.children);
    const auto before = bytes;
    qxtest::ScriptedMessages scripted({c.answers.begin(), c.answers.end()});
    bool stayed = false;
    int focused = 0;
    LaunchOn([&](CMaternidadDlg& d) {
      // The record was seeded with inputs only, so the deduction is worked out here before OK.
      d.Recalculate();
      Press(d, ui::IDOK);
      stayed = d.isVisible();
      focused = ui::ControlId(QApplication::focusWidget());
    });
    EXPECT_EQ(scripted.Codes(), c.codes) << c.what;
    // The focus is checked only after Corregir, which must return the user to the field in
    // question, here the holder.
    if (c.answers == std::vector<int>{kAnsCorregir}) {
      EXPECT_EQ(focused, CMaternidadDlg::kHolder) << c.what;
    }
    EXPECT_EQ(stayed, !c.written) << c.what;
    // An accepted OK always differs from `before`, since the deduction goes from 0 to 100. A
    // refused one is cancelled by LaunchOn and leaves the record as it was.
    EXPECT_EQ(bytes != before, c.written) << c.what;
    if (c.written) {
      EXPECT_EQ(maternidad::Deduction(0).get(bytes.data()), 100.0) << c.what;
    }
  }
}

TEST_F(Maternidad, WithoutAnAdvanceOkAsksAndCorregirStays) {
  qxtest::MemberView view(1, {1, 1, 1, 0, 0});
  Descendant(0, "01032003", "        ", 'D');
  maternidad::Holder.set(bytes.data(), ui::kHolderDeclarant);
  maternidad::Mark(0, 0).set(bytes.data(), 1);
  maternidad::Monthly(0).set(bytes.data(), 100.0);
  // A single answer is enough: once the advance is typed, the second OK must not ask again.
  qxtest::ScriptedMessages scripted({kAnsCorregir});
  bool stayed = false;
  int focused = 0;
  LaunchOn([&](CMaternidadDlg& d) {
    d.Recalculate();
    Press(d, ui::IDOK);
    stayed = d.isVisible();
    focused = ui::ControlId(QApplication::focusWidget());
    // The advance received, typed where the keyboard landed.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("25"));
    // click() does not move the focus, so the 25 is still pending in the edit and OK itself has to
    // take it in.
    Press(d, ui::IDOK);
  });
  EXPECT_EQ(scripted.Codes(), std::vector<QString>{QStringLiteral("100P088")});
  EXPECT_TRUE(stayed);
  EXPECT_EQ(focused, CMaternidadDlg::kAdvance);
  EXPECT_EQ(maternidad::Advance.get(bytes.data()), 25.0);
}

TEST_F(Maternidad, TheAllMonthsMarkAsksBeforeItClearsTheChildrensContributions) {
  qxtest::MemberView view(1, {1, 1, 1, 0, 0});
  for (int answer : {kAnsCorregir, kAnsContinuar}) {
    CMaternidadDlg d(ui::AnnexArgs{view.Host(), 0, 0, view.Declaration()});
    std::uint8_t* b = d.AnnexBlock().data();
    maternidad::Holder.set(b, ui::kHolderDeclarant);
    maternidad::Mark(0, 0).set(b, 1);
    maternidad::Monthly(0).set(b, 60.0);
    d.EnsureCreated();
    d.Recalculate();
    ASSERT_EQ(maternidad::ChildContributions(0).get(b), 60.0);
    qxtest::ScriptedMessages scripted({answer});
    bool monthsEnabled = false;
    int focused = 0;
    // The callback takes the place of the modal run: it receives the contributions dialog and its
    // return value is treated as how that dialog ended. It returns OK only if the mark survived
    // the question, so `result` tells which way it went.
    int result = d.OnContributions([&](QDialog& q) {
      auto& c = dynamic_cast<CCotizacionesDevengadasDlg&>(q);
      c.show();
      QWidget* mark = c.GetDlgItem(CCotizacionesDevengadasDlg::kAllMonths);
      mark->setFocus();
      QTest::keyClick(mark, Qt::Key_X);
      monthsEnabled = c.GetDlgItem(CCotizacionesDevengadasDlg::kMonthEdits[0])->isEnabled();
      focused = ui::ControlId(c.focusWidget());
      const bool marked = maternidad::AllMonths.get(c.AnnexBlock().data()) != 0;
      c.hide();
      return marked ? ui::IDOK : ui::IDCANCEL;
    });
    EXPECT_EQ(scripted.Codes(), std::vector<QString>{QStringLiteral("100P072")});
    if (answer == kAnsCorregir) {
      EXPECT_TRUE(monthsEnabled);
      EXPECT_EQ(focused, CCotizacionesDevengadasDlg::kAllMonths);
      EXPECT_EQ(result, ui::IDCANCEL) << "the mark stayed clear";
      EXPECT_EQ(maternidad::ChildContributions(0).get(b), 60.0);
    } else {
      EXPECT_FALSE(monthsEnabled);
      EXPECT_EQ(result, ui::IDOK);
      EXPECT_EQ(maternidad::AllMonths.get(b), 1);
      EXPECT_EQ(maternidad::Monthly(0).get(b), 0.0) << "the monthly amounts go with the mark";
      EXPECT_EQ(maternidad::ChildContributions(0).get(b), 0.0);
      // The mark does not mark the child's months: only January is marked, so it is 1 x 100.
      // Before, the 60 paid was the limit.
      EXPECT_EQ(maternidad::Deduction(0).get(b), 100.0) << "one month at 100";
    }
  }
}

TEST_F(Maternidad, AMonthWithoutContributionsIsQuestionedOnce) {
  qxtest::MemberView view(1, {1, 1, 1, 0, 0});
  maternidad::Holder.set(bytes.data(), ui::kHolderDeclarant);
  maternidad::Monthly(0).set(bytes.data(), 120.0);
  for (int answer : {kAnsCorregir, kAnsContinuar}) {
    // The months dialog gets three views: the marks it edits, the whole maternity block, and that
    // block from the contributions on. The marks are a vector of their own, so what OK writes can
    // be compared exactly.
    std::vector<std::uint8_t> marks(maternidad::kMonths, 0);
    qxtest::TestBytes markBytes(marks), target(bytes);
    ui::AnnexPointerList link{.block = qxtest::Handed(markBytes, 0, marks.size()),
                              .item1 = qxtest::Handed(target, 0, bytes.size()),
                              .item2 = qxtest::Handed(target, maternidad::kContributions, bytes.size() - maternidad::kContributions)};
    CDialogLauncherEdit launcher(8, 0, "IDD_MATMESES");
    launcher.HandOver(&link);
    qxtest::ScriptedMessages scripted({answer});
    bool stayed = false;
    int focused = 0;
    qxtest::WhenModal([&](QWidget* w) {
      auto& d = dynamic_cast<CMatmesesDlg&>(*w);
      // Two unpaid months must still bring one single message.
      for (int month : {0, 1, 2}) {  // January paid, February and March not
        QWidget* box = d.GetDlgItem(CMatmesesDlg::kMarks[static_cast<std::size_t>(month)]);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_X);
      }
      Press(d, ui::IDOK);
      stayed = d.isVisible();
      focused = ui::ControlId(QApplication::focusWidget());
      if (stayed) Press(d, ui::IDCANCEL);
    });
    launcher.Launch();
    ASSERT_EQ(scripted.shown.size(), 1u);
    EXPECT_EQ(scripted.shown[0].code, QStringLiteral("100P073"));
    EXPECT_EQ(stayed, answer == kAnsCorregir);
    if (answer == kAnsCorregir) {
      EXPECT_EQ(focused, CMatmesesDlg::kMarks[1]) << "February, the first month unpaid";
    }
    // Corregir keeps the dialog open and the Cancel above drops the marks; Continuar writes all
    // three, the unpaid months included.
    EXPECT_EQ(marks, (answer == kAnsCorregir ? std::vector<std::uint8_t>(12, 0)
                                                          : std::vector<std::uint8_t>{1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  }
}

TEST_F(Maternidad, ClearingTheMotherEmptiesTheBlockAndCancelKeepsTheBytes) {
  qxtest::MemberView view(1, {1, 1, 1, 0, 0});
  maternidad::Holder.set(bytes.data(), ui::kHolderSpouse);
  maternidad::Persons.set(bytes.data(), 2.0);
  maternidad::Mark(1, 3).set(bytes.data(), 1);
  maternidad::Monthly(3).set(bytes.data(), 90.0);
  maternidad::Advance.set(bytes.data(), 20.0);
  const auto before = bytes;
  bool cleared = false, disabled = false;
  LaunchOn([&](CMaternidadDlg& d) {
    QWidget* holder = d.GetDlgItem(CMaternidadDlg::kHolder);
    holder->setFocus();
    // Delete only empties the edit; the Tab makes it lose the focus, and that stores the empty
    // holder and clears the rest.
    QTest::keyClick(holder, Qt::Key_Delete);
    QTest::keyClick(holder, Qt::Key_Tab);
    // This is the dialog's own block. It is already empty here while `bytes` still holds the old
    // values, which is why Cancel can keep them.
    const std::uint8_t* b = d.AnnexBlock().data();
    cleared = maternidad::Holder.get(b) == 0 && maternidad::Persons.get(b) == 0.0 && maternidad::Mark(1, 3).get(b) == 0 &&
              maternidad::Monthly(3).get(b) == 0.0 && maternidad::Advance.get(b) == 0.0;
    disabled = !d.GetDlgItem(CMaternidadDlg::kPersons)->isEnabled() && !d.GetDlgItem(CMaternidadDlg::kMonthLaunchers[1])->isEnabled();
    Press(d, ui::IDCANCEL);
  });
  EXPECT_TRUE(cleared);
  EXPECT_TRUE(disabled);
  EXPECT_EQ(bytes, before);
}

// The holder is turned round only in the dialog's block. If OK wrote it back, the record would
// name the declarant instead of the spouse, so OK must leave every byte alone.
TEST_F(Maternidad, TheSpousesViewShowsHerDeductionAsTheDeclarantsAndChangesNothing) {
  qxtest::MemberView view(3, {1, 1, 1, 0, 0});
  maternidad::Holder.set(bytes.data(), ui::kHolderSpouse);
  maternidad::Mark(0, 0).set(bytes.data(), 1);
  maternidad::Months(0).set(bytes.data(), 1.0);
  const auto before = bytes;
  int shownHolder = -1;
  bool editable = true;
  LaunchOn([&](CMaternidadDlg& d) {
    shownHolder = maternidad::Holder.get(d.AnnexBlock().data());
    editable = d.GetDlgItem(CMaternidadDlg::kHolder)->isEnabled() || d.GetDlgItem(CMaternidadDlg::kMonthLaunchers[0])->isEnabled();
    Press(d, ui::IDOK);
  });
  EXPECT_EQ(shownHolder, ui::kHolderDeclarant);
  EXPECT_FALSE(editable);
  EXPECT_EQ(bytes, before);
}

}  // namespace

namespace {

class RenderMaternidad : public annextest::LanguageTest {};

TEST_P(RenderMaternidad, TheThreeDialogsFitTheirTexts) {
  qxtest::MemberView view(1, {1, 1, 1, 0, 0});
  for (const char* name : {"CMaternidadDlg", "CMatmesesDlg"}) {
    auto d = ui::CreateAnnexDialog(name, ui::AnnexArgs{view.Host(), 1, 0, view.Declaration()});
    ASSERT_NE(d, nullptr) << name;
    d->Dialog().EnsureCreated();
    // The layout name comes from the class name without its leading C and trailing Dlg, in lower
    // case: CMatmesesDlg gives "matmeses".
    annextest::CheckLayout(d->Dialog(), QString::fromLatin1(name).mid(1).chopped(3).toLower(), GetParam());
  }
  // Built directly and without arguments, not by name through CreateAnnexDialog like the other
  // two, so its layout name is spelled out.
  CCotizacionesDevengadasDlg contributions(nullptr);
  contributions.EnsureCreated();
  annextest::CheckLayout(contributions, QStringLiteral("cotizacionesdevengadas"), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Languages, RenderMaternidad, ::testing::Values('e', 'c'));

}  // namespace
