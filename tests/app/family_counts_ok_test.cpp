// The family-count dialogs of page 15 in the assembled program: a count of persons typed there is
// shown as the whole number it is, as the field is left and as the dialog opens again, and stored
// so; one OK tells every finding of the dialog's checks, each in its own message window, and the
// dialog stays with what was typed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "annex/dec3cruz6imp4_dlg.h"
#include "annex/dec3imp5_dlg.h"
#include "annex/family_counts_dlg.h"
#include "blocks/form100.h"
#include "blocks/form100_p.h"
#include "platform/strings.h"
#include "support/focus_typist.h"
#include "support/modal_driver.h"
#include "support/wait.h"
#include "support/window_manager.h"
#include "typed_steps.h"
#include "ui/annex_dlg.h"
#include "ui/double_edit.h"
#include "ui/message_dlg.h"

namespace apptest::family_counts_ok {
namespace {

using namespace apptest::typed;
namespace sp = f100::sec_p;

QString TextOf(QWidget& dialog, int id) {
  auto* e = qobject_cast<QLineEdit*>(ui::FindControl(&dialog, id));
  return e ? e->text().trimmed() : QStringLiteral("(no control %1)").arg(id);
}

class FamilyCountsOk : public TypedReturnTest {
 protected:
  // A single man's return in the region `name`, page 15 shown.
  void OpenInRegion(const char* name) {
    regionName = QString::fromUtf8(name);
    OpenNew(QStringLiteral("GARCIA LOPEZ, MARIA"), false, [](famwiz::CDatosFam& w) {
      ClickAndType(w.PersonalPage(), famwiz::CDatosFam1::kDeclNif, QStringLiteral("12345678Z"));
      ClickAndType(w.PersonalPage(), famwiz::CDatosFam1::kDeclBirth, QStringLiteral("15061970"));
      w.SetActivePage(famwiz::CDatosFam::kAdditionalPage);
      QCoreApplication::processEvents();
      ClickMark(w.AdditionalPage(), famwiz::CDatosFam2::MarkId(f100::family_wizard::kMale, 2));
    });
    ASSERT_NE(Page(), nullptr);
    GoToPage(15);
    ASSERT_EQ(Page()->GetPageCode(), 215);
  }
  std::vector<std::uint8_t> Stored() {
    const auto block = Current()->Document().Block();
    return {block.begin(), block.end()};
  }
  double StoredAt(std::size_t offset) {
    return blocks::F64{offset}.get(f100::record(Current()->Document().Block().data(), f100::SectionP));
  }
  // The dialog of box `position` opened with F7; `act` works on it and closes it, `messages`
  // answer the message windows it shows on the way, in order.
  void OnDialog(int position, const std::function<void(ui::CAnnexDlg&)>& act,
                const std::vector<std::function<void(CMessageDlg&)>>& messages = {}) {
    ClickBox(position);
    bool acted = false;
    qxtest::ModalDriver drive;
    drive.Expect<ui::CAnnexDlg>("the dialog of box " + std::to_string(position), [&](ui::CAnnexDlg& d) {
      EXPECT_TRUE(qxtest::WaitKeysLanded([] { return true; }, &d));
      act(d);
      acted = true;
    });
    for (const auto& m : messages) drive.Expect<CMessageDlg>("a finding", m);
    QTest::keyClick(Page()->Editor(), Qt::Key_F7);
    EXPECT_TRUE(drive.RunUntilDone([&] { return acted; }, [] { return std::string(); }));
    ASSERT_TRUE(Settle([] { return !QApplication::activeModalWidget(); }));
  }
};

// Every dialog whose persons count is a whole number: the holder's count typed first (it lets the
// persons count be typed), then 2 persons.
struct CountCase {
  const char* region;
  int box;
  int holderControl;
  const char* holderKeys;
  int personsControl;
  std::size_t personsStored;  // in section P
};
const CountCase kCountCases[] = {
    {"ANDALUCÍA", 4, 392, "1", 24662, sp::c01::AidSharersDeclarantFirst.off},
    {"PRINCIPADO DE ASTURIAS", 11, 1954, "1", CDec3imp5Dlg::kPersonsDeclarant, sp::c03::SharersDeclarant.off},
    {"GALICIA", 60, CDec3num2Dlg::kDeclarantMark, "X", CDec3num2Dlg::kPersonsDeclarant,
     sp::c11::MarkedEntitledDeclarant.off},
    {"COMUNIDAD VALENCIANA", 81, 392, "1", CDec3cruz6imp2Dlg::kPersonsDeclarant, sp::c17::DisabledEntitledDeclarant.off},
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.region << ", box " << c.box; }

class PersonsCount : public FamilyCountsOk, public testing::WithParamInterface<CountCase> {};

TEST_P(PersonsCount, TwoPersonsTypedShowAndStoreAsTwo) {
  const CountCase& c = GetParam();
  OpenInRegion(c.region);
  QString left, reopened;
  bool closed = false;
  OnDialog(c.box, [&](ui::CAnnexDlg& d) {
    ClickAndType(d, c.holderControl, QString::fromLatin1(c.holderKeys));
    ClickAndType(d, c.personsControl, QStringLiteral("2"));
    left = TextOf(d, c.personsControl);
    Press(d, OkCaption());
    qxtest::DeliverQueued();
    closed = !d.isVisible();
  });
  EXPECT_EQ(left.toStdString(), "2") << "as the persons count was left";
  EXPECT_TRUE(closed) << "OK accepted";
  EXPECT_DOUBLE_EQ(StoredAt(c.personsStored), 2.0) << "the persons count stored";
  OnDialog(c.box, [&](ui::CAnnexDlg& d) {
    reopened = TextOf(d, c.personsControl);
    Press(d, Plain(platform::LoadString(ui::kStrCancelButton)));
  });
  EXPECT_EQ(reopened.toStdString(), "2") << "as the dialog opened again";
}

INSTANTIATE_TEST_SUITE_P(FamilyCounts, PersonsCount, testing::ValuesIn(kCountCases),
                         [](const testing::TestParamInfo<CountCase>& i) { return "Box" + std::to_string(i.param.box); });

// The disabled children's dialog (Comunidad Valenciana, box 81): two first children for the
// declarant and nobody entitled fail both checks; one OK says both, the second after the first,
// and the dialog keeps what was typed until Cancel leaves the return as it was.
TEST_F(FamilyCountsOk, OneOkOfTheDisabledChildrenTellsEveryFinding) {
  OpenInRegion("COMUNIDAD VALENCIANA");
  const std::vector<std::uint8_t> before = Stored();
  std::vector<std::string> said;
  const auto answer = [&said](CMessageDlg& m) {
    said.push_back(m.Text().toStdString());
    Press(m, OkCaption());
  };
  bool stayed = false;
  double kept = 0.0;
  OnDialog(
      81,
      [&](ui::CAnnexDlg& d) {
        ClickAndType(d, 392, QStringLiteral("2"));
        Press(d, OkCaption());
        qxtest::DeliverQueued();
        stayed = d.isVisible();
        kept = CDoubleEdit::ParseAmountText(TextOf(d, 392));
        if (stayed) Press(d, Plain(platform::LoadString(ui::kStrCancelButton)));
      },
      {answer, answer});
  EXPECT_EQ(said, (std::vector<std::string>{CMessageDlg::Compose(QStringLiteral("100R084"), 0).text.toStdString(),
                                            CMessageDlg::Compose(QStringLiteral("100R148"), 0).text.toStdString()}));
  EXPECT_TRUE(stayed) << "OK refused";
  EXPECT_DOUBLE_EQ(kept, 2.0) << "the first children as typed";
  EXPECT_EQ(Stored(), before) << "Cancel kept the return";
}

}  // namespace
}  // namespace apptest::family_counts_ok
