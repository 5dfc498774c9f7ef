// What an annex dialog or the address dialog changes in the assembled program reaches the
// declaration through its model: OK makes the declaration modified (closed, it offers the save),
// Cancel leaves the block and its revision as they were.
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include <cstdint>
#include <vector>

#include "annex/cambiodomicilio_dlg.h"
#include "annex/deccomp_dlg.h"
#include "app/main_frame.h"
#include "blocks/field.h"
#include "blocks/form100.h"
#include "data/doc/document.h"
#include "forms/page_positions.h"
#include "support/modal_driver.h"
#include "typed_steps.h"
#include "ui/message_dlg.h"

namespace {

using namespace apptest::typed;
namespace deccomp = annex::deccomp;

class AnnexWriters : public TypedReturnTest {
 protected:
  doc::DeclarationModel& Model() { return Current()->Document().Model(); }
  std::vector<std::uint8_t> Bytes() { return {Model().Block().begin(), Model().Block().end()}; }
  void Command(int id) {
    app::CMainFrame* f = program->MainFrame();
    Front(*f);
    f->UpdateCommandStates();
    ASSERT_TRUE(apptest::TriggerCommand(*f, id)) << "command " << id;
    QCoreApplication::processEvents();
  }
  // A new declaration of a single declarant, saved: nothing is left to save.
  void OpenSaved() {
    OpenSingleMan();
    ASSERT_NE(Current(), nullptr);
    if (Current()->IsModified()) Command(app::ID_FILE_SAVE);
    ASSERT_FALSE(Current()->IsModified());
  }
  // The dialog box `position` of the page shown opens with F7; `act` works in it.
  template <class Dialog>
  void OpenFromBox(int position, const std::function<void(Dialog&)>& act, bool notice = false) {
    ClickBox(position);
    qxtest::ModalDriver drive;
    drive.Expect<Dialog>("the box's dialog", act);
    if (notice) drive.Expect<CMessageDlg>("notice", [](CMessageDlg& m) { Press(m, OkCaption()); });
    QTest::keyClick(Page()->Editor(), Qt::Key_F7);
    EXPECT_TRUE(drive.RunUntilDone());
  }
  // Closing the declaration asks whether to save it; the answer is no.
  void CloseDecliningTheSave() {
    qxtest::ModalDriver drive;
    drive.Expect<QMessageBox>("save offered", [](QMessageBox& m) {
      QAbstractButton* no = m.button(QMessageBox::No);
      ASSERT_TRUE(no && no->isVisible() && no->isEnabled());
      QTest::mouseClick(no, Qt::LeftButton);
    });
    Command(app::ID_FILE_CLOSE);
    EXPECT_TRUE(drive.RunUntilDone());
    EXPECT_EQ(Current(), nullptr);
  }
  static void TypeIn(QWidget& d, int id, const QString& text) {
    QWidget* e = Control(d, id);
    ASSERT_NE(e, nullptr) << id;
    QTest::mouseClick(e, Qt::LeftButton);
    QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Tab);
  }
};

// The complementary-return dialog of page 1 writes the marks and, beside them, the earlier result
// in the result section: Cancel keeps none of it, OK both.
TEST_F(AnnexWriters, AnAnnexOkChangesTheDeclarationWhichClosedOffersTheSave) {
  OpenSaved();
  const std::vector<std::uint8_t> opened = Bytes();
  const std::uint64_t revision = Model().Revision();
  auto fill = [](CDeccompDlg& d, bool ok) {
    TypeIn(d, CDeccompDlg::kEarlier[1], QStringLiteral("x"));
    TypeIn(d, CDeccompDlg::kToPay[1], QStringLiteral("250"));
    Press(d, ok ? OkCaption() : QStringLiteral("Cancelar"));
  };
  OpenFromBox<CDeccompDlg>(forms::boxes::ORD001::COMPLEM1, [&](CDeccompDlg& d) { fill(d, false); });
  EXPECT_TRUE(Bytes() == opened) << "Cancel";
  EXPECT_EQ(Model().Revision(), revision);
  EXPECT_FALSE(Current()->IsModified());

  OpenFromBox<CDeccompDlg>(forms::boxes::ORD001::COMPLEM1, [&](CDeccompDlg& d) { fill(d, true); });
  EXPECT_EQ(Model().Block()[deccomp::kMarks + 1], 1) << "the declarant's mark";
  EXPECT_EQ(blocks::F64{deccomp::kToPay + 8}.get(Model().Block().data()), 250.0) << "the earlier result";
  EXPECT_TRUE(Current()->IsModified());
  CloseDecliningTheSave();
}

// The address typed in its dialog is copied into the member's slots of the declaration.
TEST_F(AnnexWriters, TheAddressCopyChangesTheDeclarationWhichClosedOffersTheSave) {
  OpenSaved();
  const std::vector<std::uint8_t> opened = Bytes();
  OpenFromBox<CCambiodomicilioDlg>(forms::boxes::ORD001::CALLED, [](CCambiodomicilioDlg& d) {
    TypeIn(d, CCambiodomicilioDlg::kStreet, QStringLiteral("MAYOR"));
    Press(d, QStringLiteral("Cancelar"));
  });
  EXPECT_TRUE(Bytes() == opened) << "Cancel";
  EXPECT_FALSE(Current()->IsModified());

  OpenFromBox<CCambiodomicilioDlg>(
      forms::boxes::ORD001::CALLED,
      [](CCambiodomicilioDlg& d) {
        using D = CCambiodomicilioDlg;
        ChooseFromList(d, D::kStreetType, QStringLiteral("CALLE"));
        TypeIn(d, D::kStreet, QStringLiteral("MAYOR"));
        TypeIn(d, D::kNumber, QStringLiteral("12"));
        TypeIn(d, D::kPostalCode, QStringLiteral("28013"));
        QComboBox* town = d.MunicipalityBox();
        ASSERT_NE(town, nullptr);
        QTest::keyClicks(town->lineEdit(), QStringLiteral("MADRID"));
        ChooseFromList(d, D::kProvince, QStringLiteral("Madrid"));
        Press(d, OkCaption());
      },
      true);
  EXPECT_EQ(Page()->GetBox(forms::boxes::ORD001::CALLED - 1)->displayText.trimmed(), QStringLiteral("CL"));
  EXPECT_FALSE(Bytes() == opened);
  EXPECT_TRUE(Current()->IsModified());
  CloseDecliningTheSave();
}

}  // namespace
