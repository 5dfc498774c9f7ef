// The calculator of the assembled program as the user opens it on a wealth-tax return: from a box,
// its result goes into the box only as the box would take it typed; from a page without an open
// box, nothing can take its result and it offers none.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <cstdint>
#include <string>
#include <vector>

#include "app/main_frame.h"
#include "blocks/form714.h"
#include "blocks/form714_sections.h"
#include "support/focus_typist.h"
#include "support/modal_driver.h"
#include "typed_steps.h"
#include "ui/controls/calculator_dlg.h"
#include "ui/edit_ex.h"
#include "ui/message_dlg.h"

namespace {

using namespace apptest::typed;
using Calc = CCalculadoraDlg;

// Page 2, box 120: the amount of section B's first row, which takes no sign.
constexpr int kSectionBAmount = 120;

class CalculatorRoads : public TypedReturnTest {
 protected:
  std::vector<std::uint8_t> Stored() {
    const auto block = Current()->Document().Block();
    return {block.begin(), block.end()};
  }
  double SectionBFirstAmount() {
    const std::vector<std::uint8_t> block = Stored();
    return f714::sections::B.table.amount(0).get(f714::record(block.data(), f714::SectionB));
  }
};

// F5 on a box holding 1.000: the calculator's result is copied into it only when the box takes it;
// a negative one is told and the box keeps 1.000, then and once left.
TEST_F(CalculatorRoads, TheResultCopiedIntoABoxIsOneTheBoxTakes) {
  OpenNew(QStringLiteral("ALVAREZ GIL, ANA"), true);
  ASSERT_NE(Page(), nullptr);
  GoToPage(2);
  ASSERT_EQ(Page()->GetPageCode(), 302);
  struct Case {
    const char* what;
    const char* keys;
    const char* refusal;
    double stored;
  };
  const Case cases[] = {
      {"a negative result", "0-5=", "WIN1141", 1000},
      {"a result the box takes", "1000+234,5=", nullptr, 1234.5},
  };
  ClickBox(kSectionBAmount);
  ASSERT_TRUE(qxtest::TypeAtFocus(QStringLiteral("1000\t")));
  ASSERT_EQ(SectionBFirstAmount(), 1000);
  // The box refused comes first: it still holds 1.000 for the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClickBox(kSectionBAmount);
    qxtest::ModalDriver drive;
    drive.Expect<Calc>("the calculator", [&c](Calc& calculator) {
      EXPECT_TRUE(qxtest::TypeAtFocus(QString::fromLatin1(c.keys)));
      QAbstractButton* copy = calculator.Button(Calc::IDC_COPY_RESULT);
      ASSERT_TRUE(copy && copy->isVisible() && copy->isEnabled()) << "the box takes a figure";
      qxtest::HandClick(copy);
    });
    QString told;
    if (c.refusal)
      drive.Expect<CMessageDlg>("why the box keeps its value", [&told](CMessageDlg& m) {
        told = m.Text();
        Press(m, OkCaption());
      });
    ASSERT_TRUE(qxtest::TypeAtFocus({qxtest::FocusTypist::Plain(Qt::Key_F5)}));
    // F5 came back once the calculator, and what it led to, were done.
    EXPECT_TRUE(drive.RunUntilDone([] { return true; }, [this] {
      return "the box shows " + (Page()->Editor() ? Page()->Editor()->text().toStdString() : std::string("nothing"));
    }));
    if (c.refusal) {
      EXPECT_FALSE(told.isEmpty());
      EXPECT_EQ(told.toStdString(), CMessageDlg::Compose(QString::fromLatin1(c.refusal), 0).text.toStdString());
      ASSERT_NE(Page()->Editor(), nullptr);
      EXPECT_EQ(Page()->Editor()->text().toStdString(), "1000") << "shown as it was";
    }
    ASSERT_TRUE(qxtest::TypeAtFocus(QStringLiteral("\t")));
    EXPECT_EQ(SectionBFirstAmount(), c.stored);
  }
}

// Page 9 has no box to type into: the calculator opened there, by F5 or by the menu, offers no
// "Copiar resultado" however it is used, and the return stays as it was.
TEST_F(CalculatorRoads, ThePageWithoutAnOpenBoxOffersNoResultToCopy) {
  OpenNew(QStringLiteral("ALVAREZ GIL, ANA"), true);
  ASSERT_NE(Page(), nullptr);
  GoToPage(9);
  ASSERT_EQ(Page()->GetPageCode(), 309);
  ASSERT_EQ(Page()->Editor(), nullptr) << "no box of the page is typed into";
  const std::vector<std::uint8_t> before = Stored();
  for (const bool byMenu : {false, true}) {
    SCOPED_TRACE(byMenu ? "the menu" : "F5");
    qxtest::ModalDriver drive;
    drive.Expect<Calc>("the calculator", [](Calc& calculator) {
      QAbstractButton* copy = calculator.Button(Calc::IDC_COPY_RESULT);
      ASSERT_NE(copy, nullptr);
      EXPECT_FALSE(copy->isEnabled()) << "as it opens";
      EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("12+3=")));
      qxtest::HandClick(calculator.Button(Calc::IDC_PESETAS));
      qxtest::HandClick(calculator.Button(Calc::IDC_EUROS));
      EXPECT_FALSE(copy->isEnabled()) << "back in euros";
      qxtest::HandClick(calculator.Button(Calc::IDC_EXIT));
    });
    Front(*Page());
    if (byMenu) {
      ASSERT_TRUE(apptest::TriggerCommand(*program->MainFrame(), app::ID_CALCULATOR));
    } else {
      Page()->setFocus();
      ASSERT_TRUE(qxtest::TypeAtFocus({qxtest::FocusTypist::Plain(Qt::Key_F5)}));
    }
    ASSERT_TRUE(drive.RunUntilDone()) << drive.Next();
  }
  EXPECT_EQ(Stored(), before);
}

}  // namespace
