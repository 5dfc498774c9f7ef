// A value a cell's rules refuse as the user leaves it keeps the keyboard in that cell: once the
// message is answered, what the user types goes there, never into the next cell. And a holder
// dialog opened by a figure typed into its box shows its focus frame where the keys go.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <cstdint>
#include <string>
#include <vector>

#include "blocks/form100.h"
#include "blocks/form100_j.h"
#include "forms/page_positions.h"
#include "support/focus_typist.h"
#include "support/modal_driver.h"
#include "support/wait.h"
#include "typed_steps.h"
#include "ui/edit_ex.h"
#include "ui/message_dlg.h"
#include "wizards/datos_fam.h"

namespace apptest::refusedcell {
namespace {

using namespace apptest::typed;
using Wizard = famwiz::CDatosFam;

// The paces a person types at; on the X server, at once and at a person's 800 ms a key.
std::vector<int> Paces() {
  if (QGuiApplication::platformName() == QStringLiteral("xcb")) return {0, 800};
  return {std::begin(qxtest::kPaces), std::end(qxtest::kPaces)};
}

class RefusedCell : public TypedReturnTest {
 protected:
  void OpenSingleMan() {
    OpenNew(QStringLiteral("GARCIA LOPEZ, MARIA"), false, [](Wizard& w) {
      ClickAndType(w.PersonalPage(), famwiz::CDatosFam1::kDeclNif, QStringLiteral("12345678Z"));
      ClickAndType(w.PersonalPage(), famwiz::CDatosFam1::kDeclBirth, QStringLiteral("15061970"));
      w.SetActivePage(Wizard::kAdditionalPage);
      QCoreApplication::processEvents();
      ClickMark(w.AdditionalPage(), famwiz::CDatosFam2::MarkId(f100::family_wizard::kMale, 2));
    });
    ASSERT_NE(Page(), nullptr);
  }
  std::vector<std::uint8_t> Bytes() { return {Current()->Document().Block().begin(), Current()->Document().Block().end()}; }
  const std::uint8_t* SectionJ() { return f100::record(Current()->Document().Block().data(), f100::SectionJ); }
};

namespace ord010 = forms::boxes::ORD010;
namespace sj = f100::sec_j;

// Page 10's compensatory pensions, first row: the holder, then a NIF that is none ("3600"), Tab.
// The NIF is refused (WIN004), and once the message is answered with Return the keyboard is back
// in the NIF's cell, emptied: the NIF typed again as a person retypes it is the row's NIF, and the
// amount after it stays as it was. At every pace.
TEST_F(RefusedCell, ANifRefusedInPageTensRowKeepsTheKeyboardInItsCell) {
  OpenSingleMan();
  GoToPage(10);
  ASSERT_EQ(Page()->GetPageCode(), 210);
  const std::vector<std::uint8_t> household = Bytes();
  for (const int pace : Paces()) {
    SCOPED_TRACE(testing::Message() << pace << " ms a key");
    Current()->Document().Model().Replace(household);
    ClickBox(ord010::PCTIT1);
    QString said;
    int editedAfter = -1;
    {
      qxtest::ModalDriver drive;
      drive.Expect<CMessageDlg>("the NIF refused", [&](CMessageDlg& m) {
        said = m.Text();
        EXPECT_TRUE(qxtest::TypeAtPace(QStringLiteral("\r"), pace));
      });
      EXPECT_TRUE(qxtest::TypeAtPace(QStringLiteral("D\t3600\t"), pace));
      EXPECT_TRUE(drive.RunUntilDone()) << drive.Next();
    }
    ASSERT_TRUE(Settle([this] { return !QApplication::activeModalWidget() && Page() && Page()->Editor(); }));
    editedAfter = Page()->EditedBox();
    EXPECT_TRUE(qxtest::TypeAtPace(QStringLiteral("33445566R\t"), pace));
    qxtest::DeliverQueued();
    const std::uint8_t* row = SectionJ() + sj::kFurtherRows;
    EXPECT_EQ(said.toStdString(), CMessageDlg::Compose(QStringLiteral("WIN004"), 0).text.toStdString());
    EXPECT_EQ(editedAfter, ord010::PCNIF1 - 1) << "the editor after the message";
    EXPECT_EQ(sj::FurtherHolder(0).get(SectionJ()), 2) << "the row's holder";
    EXPECT_EQ(blocks::Text(1, 9).raw(row), "33445566R") << "the row's NIF";
    EXPECT_EQ(sj::FurtherAmount(0).get(SectionJ()), 0.0) << "the row's amount took what was typed";
  }
}

}  // namespace
}  // namespace apptest::refusedcell
