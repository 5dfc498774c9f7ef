// The wizard frame driven with real clicks (offscreen): steps in the title, Back / Next / Finish
// shown and hidden by the step, the sheet mode's tabs and buttons, the pages' hooks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

#include "platform/help.h"
#include "platform/strings.h"
#include "ui/owner_draw_button.h"
#include "ui/template_dlg.h"
#include "wizards/asistente.h"

namespace {

// The templates share this one table because the tests tell the pages apart by title, not by
// content.
const ui::ControlDef kControls[] = {{1001, ui::Ctl::Edit, nullptr, 0, 0, 0, 1, 1, 0, 10}};
const ui::DialogTemplate kPageA{7001, "Page A", 0, kControls};
const ui::DialogTemplate kPageB{7002, "Page B", 0, kControls};
const ui::DialogTemplate kPageC{7003, "Page C", 0, kControls};

class TestPage : public CTemplatePropPg {
 public:
  using CTemplatePropPg::CTemplatePropPg;
  // The count goes up before the answer is given, so a refused attempt to leave counts as well.
  bool OnKillActive() override {
    ++leaves;
    return mayLeave;
  }
  // 0 lets Next go on; -1 keeps the wizard on this page.
  int OnWizardNext() override { return nextAnswer; }
  int PageHelpTopic() const override { return topic; }
  int leaves = 0, nextAnswer = 0, topic = 0;
  bool mayLeave = true;
};

// A sheet that keeps Finish for itself until told otherwise, as the import wizard does.
class Sheet : public CAsistente {
 public:
  using CAsistente::CAsistente;
  int OnCommand(int id, int code) override {
    // Answering 1 ends the command here, so the base class does not get to close the sheet. Other
    // ids, and Finish itself once holdFinish is false, take the normal path.
    if (id == kIdWizFinish && holdFinish) return 1;
    return CAsistente::OnCommand(id, code);
  }
  bool holdFinish = false;
};

struct Fixture {
  // Takes one to three pages, as there are three templates. The mode flag is set after the pages
  // are added but before show(), because the frame builds itself for one mode or the other when it
  // first appears.
  explicit Fixture(int pages, bool wizard, int start = 0) : sheet(QStringLiteral("Caption"), nullptr, start) {
    const ui::DialogTemplate* t[] = {&kPageA, &kPageB, &kPageC};
    for (int i = 0; i < pages; ++i) {
      auto* p = new TestPage(*t[i]);
      // The vector only borrows the pages. A test that deletes one must not touch its entry
      // afterwards.
      page.push_back(p);
      sheet.AddPage(p);
    }
    if (wizard) sheet.HeaderFlags() |= CAsistente::kPshWizard;
    sheet.show();
    Settle();
  }
  static void Settle() { QCoreApplication::processEvents(); }
  COwnerDrawButton* Button(int id) { return sheet.FrameButton(id); }
  // A failed ASSERT here returns from Click only; the calling test goes on with its next line.
  void Click(int id) {
    ASSERT_NE(Button(id), nullptr) << id;
    QTest::mouseClick(Button(id), Qt::LeftButton);
    Settle();
  }
  // A button that was not created counts as not shown, just like a hidden or disabled one.
  // EXPECT_FALSE on this therefore does not tell the cases apart.
  bool Shown(int id) { return Button(id) && Button(id)->isVisible() && Button(id)->isEnabled(); }
  QString Step(const char* page, int i, int n) {
    return QStringLiteral("%1 - Paso %2 de %3").arg(QLatin1String(page)).arg(i).arg(n);
  }
  Sheet sheet;
  std::vector<TestPage*> page;
};

class WizardFrame : public ::testing::Test {
 protected:
  // The language outlives a test, and one test below switches it, so it is set again before each
  // one.
  void SetUp() override { platform::SetLanguage('e'); }
};

}  // namespace

TEST_F(WizardFrame, StepsSwapBackNextAndFinish) {
  Fixture f(3, true);
  EXPECT_EQ(f.sheet.windowTitle(), f.Step("Page A", 1, 3));
  EXPECT_FALSE(f.Shown(CAsistente::kIdWizBack));
  EXPECT_TRUE(f.Shown(CAsistente::kIdWizNext));
  EXPECT_FALSE(f.Shown(CAsistente::kIdWizFinish));
  EXPECT_EQ(f.Button(CAsistente::kIdWizNext)->text(), QStringLiteral("Si&guiente"));

  f.Click(CAsistente::kIdWizNext);
  EXPECT_EQ(f.sheet.GetActiveIndex(), 1);
  EXPECT_EQ(f.sheet.windowTitle(), f.Step("Page B", 2, 3));
  EXPECT_TRUE(f.Shown(CAsistente::kIdWizBack));
  // Moving on with Next asked the first page once whether it could be left.
  EXPECT_EQ(f.page[0]->leaves, 1);

  f.Click(CAsistente::kIdWizNext);
  EXPECT_EQ(f.sheet.windowTitle(), f.Step("Page C", 3, 3));
  EXPECT_FALSE(f.Shown(CAsistente::kIdWizNext));
  EXPECT_TRUE(f.Shown(CAsistente::kIdWizFinish));

  f.Click(CAsistente::kIdWizBack);  // leaving the last page swaps them back
  EXPECT_TRUE(f.Shown(CAsistente::kIdWizNext));
  EXPECT_FALSE(f.Shown(CAsistente::kIdWizFinish));
  f.Click(CAsistente::kIdWizBack);
  EXPECT_EQ(f.sheet.GetActiveIndex(), 0);
  EXPECT_FALSE(f.Shown(CAsistente::kIdWizBack));

  f.Click(CAsistente::kIdWizNext);
  f.Click(CAsistente::kIdWizNext);
  f.Click(CAsistente::kIdWizFinish);
  EXPECT_FALSE(f.sheet.isVisible());
  // The result is the id of the button that closed the sheet, the same value DoModal answers.
  EXPECT_EQ(f.sheet.result(), CAsistente::kIdWizFinish);
}

TEST_F(WizardFrame, OnePageWizardOffersOnlyFinish) {
  // The only page is both first and last, so Back and Next are hidden together and Finish shows at
  // once.
  Fixture f(1, true);
  EXPECT_EQ(f.sheet.windowTitle(), f.Step("Page A", 1, 1));
  EXPECT_FALSE(f.Shown(CAsistente::kIdWizBack));
  EXPECT_FALSE(f.Shown(CAsistente::kIdWizNext));
  EXPECT_TRUE(f.Shown(CAsistente::kIdWizFinish));
  EXPECT_TRUE(f.Shown(CAsistente::kIdCancel));
  EXPECT_TRUE(f.Shown(CAsistente::kIdHelp));
}

TEST_F(WizardFrame, ButtonsAreCreatedOnce) {
  Fixture f(3, true);
  for (int i = 0; i < 3; ++i) {
    f.Click(CAsistente::kIdWizNext);
    f.Click(CAsistente::kIdWizBack);
  }
  // The five are Back, Next, Finish, Cancel and Help. Only direct children are counted, so buttons
  // inside a page would not matter. Buttons made anew at a page change would raise the number with
  // every round.
  EXPECT_EQ(f.sheet.findChildren<COwnerDrawButton*>(QString(), Qt::FindDirectChildrenOnly).size(), 5);
}

TEST_F(WizardFrame, NoSystemMenuOrCloseBoxInEitherMode) {
  for (bool wizard : {true, false}) {
    Fixture f(2, wizard);
    const Qt::WindowFlags flags = f.sheet.windowFlags();
    EXPECT_FALSE(flags & Qt::WindowSystemMenuHint) << wizard;
    EXPECT_FALSE(flags & Qt::WindowCloseButtonHint) << wizard;
  }
}

TEST_F(WizardFrame, PageHooksKeepTheWizardWhereItIs) {
  Fixture f(3, true);
  // Two hooks can stop Next, and they are tried one at a time: the answer of OnWizardNext first,
  // then the refusal of OnKillActive with the answer back at 0.
  f.page[0]->nextAnswer = -1;
  f.Click(CAsistente::kIdWizNext);
  EXPECT_EQ(f.sheet.GetActiveIndex(), 0);
  f.page[0]->nextAnswer = 0;
  f.page[0]->mayLeave = false;
  f.Click(CAsistente::kIdWizNext);
  EXPECT_EQ(f.sheet.GetActiveIndex(), 0);
  f.page[0]->mayLeave = true;
  // The help button opens the step's own topic.
  int shown = 0;
  // The hook holds a reference to a local variable, so it is taken away again right after the
  // click, before that variable goes out of scope.
  platform::SetHelpHook([&shown](int t) { shown = t; });
  f.page[0]->topic = 58;
  f.Click(CAsistente::kIdHelp);
  platform::SetHelpHook({});
  EXPECT_EQ(shown, 58);
  f.Click(CAsistente::kIdWizNext);
  f.Click(CAsistente::kIdWizNext);
  f.sheet.holdFinish = true;  // the subclass keeps Finish: the wizard stays open
  f.Click(CAsistente::kIdWizFinish);
  EXPECT_TRUE(f.sheet.isVisible());
  f.Click(CAsistente::kIdCancel);
  EXPECT_FALSE(f.sheet.isVisible());
  EXPECT_EQ(f.sheet.result(), CAsistente::kIdCancel);
}

TEST_F(WizardFrame, SheetModeHasTabsAndOkCancelHelp) {
  Fixture f(2, false, 1);
  auto* tabs = f.sheet.findChild<QTabBar*>();
  ASSERT_NE(tabs, nullptr);
  EXPECT_TRUE(tabs->isVisible());
  EXPECT_EQ(tabs->tabText(0), QStringLiteral("Page A"));
  EXPECT_EQ(tabs->currentIndex(), 1);  // the start page
  EXPECT_EQ(f.sheet.windowTitle(), QStringLiteral("Caption"));
  // In sheet mode the Next button does not exist at all, rather than being hidden.
  EXPECT_EQ(f.Button(CAsistente::kIdWizNext), nullptr);
  EXPECT_EQ(f.Button(CAsistente::kIdOk)->text(), platform::LoadString(61));
  EXPECT_EQ(f.Button(CAsistente::kIdCancel)->text(), platform::LoadString(65));
  EXPECT_EQ(f.Button(CAsistente::kIdHelp)->text(), QStringLiteral("Ay&uda"));

  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
  Fixture::Settle();
  EXPECT_EQ(f.sheet.GetActiveIndex(), 0);
  f.page[0]->mayLeave = false;  // a page that refuses to be left keeps its tab, and OK
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
  Fixture::Settle();
  EXPECT_EQ(f.sheet.GetActiveIndex(), 0);
  // The tab bar has to return to the old tab too. Otherwise it would point at page 1 while page 0
  // is still the one shown.
  EXPECT_EQ(tabs->currentIndex(), 0);
  f.Click(CAsistente::kIdOk);
  EXPECT_TRUE(f.sheet.isVisible());
  f.page[0]->mayLeave = true;
  f.Click(CAsistente::kIdOk);
  EXPECT_FALSE(f.sheet.isVisible());
  EXPECT_EQ(f.sheet.result(), CAsistente::kIdOk);
}

TEST_F(WizardFrame, EscapeCancelsAndTheModalRunAnswersTheButton) {
  {
    Fixture f(2, true);
    // Escape must go on working as Cancel, since the frame has no close box.
    QTest::keyClick(&f.sheet, Qt::Key_Escape);
    EXPECT_EQ(f.sheet.result(), CAsistente::kIdCancel);
  }
  Sheet sheet(QStringLiteral("Caption"));
  sheet.AddPage(new TestPage(kPageA));
  // The second wizard flag must give the same frame with a Finish button as kPshWizard.
  sheet.HeaderFlags() |= CAsistente::kPshWizard97;
  // Clicks Finish as soon as the first page activation has made the buttons.
  QTimer poll;
  // DoModal does not return until the sheet closes, so the click has to come from inside its event
  // loop. A timer of 0 ms runs on each pass of that loop, and it is stopped before the click so
  // that Finish is pressed once.
  QObject::connect(&poll, &QTimer::timeout, &sheet, [&] {
    if (COwnerDrawButton* finish = sheet.FrameButton(CAsistente::kIdWizFinish); finish && finish->isVisible()) {
      poll.stop();
      QTest::mouseClick(finish, Qt::LeftButton);
    }
  });
  poll.start(0);
  EXPECT_EQ(sheet.DoModal(), CAsistente::kIdWizFinish);
}

TEST_F(WizardFrame, CaptionsInTheInterfaceLanguage) {
  // Chosen before the fixture is built, so that the title and the buttons are made in this
  // language.
  platform::SetLanguage('c');
  Fixture f(2, true);
  EXPECT_EQ(f.Button(CAsistente::kIdWizNext)->text(), QStringLiteral("Se&güent"));
  EXPECT_EQ(f.sheet.windowTitle(), QStringLiteral("Page A - Pas 1 de 2"));
  platform::SetLanguage('e');
}

TEST_F(WizardFrame, APageDeletedWhileTheSheetLivesLeavesIt) {
  Fixture f(3, true);
  f.Click(CAsistente::kIdWizNext);
  // The first page goes while the second is active. The active page must stay the same object
  // although its index drops by one, and the step count follows: the last title reads "2 de 2".
  delete f.page[0];
  Fixture::Settle();
  EXPECT_EQ(f.sheet.GetPageCount(), 2);
  EXPECT_EQ(f.sheet.GetActivePage(), f.page[1]);
  f.Click(CAsistente::kIdWizNext);
  EXPECT_EQ(f.sheet.GetActivePage(), f.page[2]);
  EXPECT_EQ(f.sheet.windowTitle(), f.Step("Page C", 2, 2));
  EXPECT_TRUE(f.Shown(CAsistente::kIdWizFinish));
}
