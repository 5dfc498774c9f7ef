// What the program writes into a declaration beside the boxes the user types into: the family data
// the wizard accepts, the tax-assignment answer. Each is a change of the declaration that closing
// it offers to save.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "annex/asignacion_tributaria_dlg.h"
#include "blocks/form100.h"
#include "data/doc/renta_doc.h"
#include "platform/strings.h"
#include "scripted_program.h"

namespace {

using namespace app;
namespace fam = f100::family;

const std::string kKey = "ESCRITURAS";

class WritersTest : public apptest::ScriptedProgramTest {
 protected:
  void SetUp() override {
    ScriptedProgramTest::SetUp();
    answers.plainAnswer = [this](const PlainMessage& m) {
      if (m.buttons != PlainButtons::YesNoCancel) return kPlainOk;
      ++saveQuestions;
      return saveAnswer;
    };
  }

  // A new declaration made as the user makes it, then saved.
  void StartSaved() {
    StartIncomeTax(kKey);
    Trigger(ID_FILE_SAVE);
    ASSERT_FALSE(Current()->IsModified());
  }
  doc::DeclarationModel& Model() { return Current()->Document().Model(); }
  const std::uint8_t* Family() { return f100::record(Current()->Document().Block().data(), f100::Family); }
  // Closes the declaration; whether its save was offered.
  bool CloseOffersTheSave() {
    const int before = saveQuestions;
    Trigger(ID_FILE_CLOSE);
    EXPECT_EQ(Current(), nullptr);
    return saveQuestions > before;
  }
  std::vector<std::uint8_t> Stored() {
    auto d = assembly->Store().Load(kKey);
    return d ? d->block : std::vector<std::uint8_t>{};
  }

  int saveQuestions = 0;
  int saveAnswer = kPlainNo;
};

// Counts what the declaration's listeners hear of its values.
struct ValuesHeard : doc::IDeclarationListener {
  int count = 0;
  void OnDeclarationEvent(const doc::DeclarationEvent& e) override {
    count += e.kind == doc::DeclarationChange::ValuesChanged;
  }
};

// The personal and family data opened from the menu and accepted with a date of birth typed anew:
// one change of the declaration, which holds the date, and closing offers to save it.
TEST_F(WritersTest, TheFamilyDataAcceptedAreOneChangeOfferedToBeSaved) {
  StartSaved();
  ValuesHeard heard;
  Model().Subscribe(&heard);
  script.push_back([](QDialog& d) {
    auto& w = dynamic_cast<Wizard&>(d);
    w.show();
    QApplication::setActiveWindow(&w);
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.IsWizardMode());
    auto* edit = qobject_cast<QLineEdit*>(w.PersonalPage().GetDlgItem(famwiz::CDatosFam1::kDeclBirth));
    EXPECT_NE(edit, nullptr);
    if (edit) {
      edit->setFocus();
      edit->selectAll();
      QTest::keyClick(edit, Qt::Key_Delete);
      edit->setCursorPosition(0);
      qxtest::Type(edit, QStringLiteral("16061970"));
    }
    QTest::mouseClick(w.FrameButton(Wizard::kIdOk), Qt::LeftButton);
    QCoreApplication::processEvents();
    w.hide();
    return w.result();
  });
  Trigger(ID_PERSONAL_DATA);
  Model().Unsubscribe(&heard);
  EXPECT_EQ(heard.count, 1);
  EXPECT_EQ(f100::wizard_personal::DeclarantBirth.raw(f100::record(Current()->Document().Block().data(), f100::Personal)),
            "16061970");
  EXPECT_TRUE(Current()->IsModified());
  EXPECT_TRUE(CloseOffersTheSave());
}

// "No deseo marcar ninguna" is kept in the declaration: closing offers to save it, and the saved
// declaration holds it.
TEST_F(WritersTest, TheTaxAssignmentAnswerIsSavedWithTheDeclaration) {
  StartSaved();
  script.push_back([](QDialog& d) {
    auto& dlg = dynamic_cast<CAsignacionTributariaDlg&>(d);
    dlg.show();
    QWidget* none = dlg.GetDlgItem(CAsignacionTributariaDlg::kMarkNoneId);
    none->setFocus();
    QTest::keyClick(none, Qt::Key_X);
    QTest::mouseClick(dlg.Item<QAbstractButton>(ui::IDOK), Qt::LeftButton);
    dlg.hide();
    return dlg.result();
  });
  EXPECT_EQ(Current()->AskTaxAssignment(doc::kDeclarant, false, QString()), 1);
  EXPECT_TRUE(script.empty());
  EXPECT_EQ(fam::NoAssignment(doc::kDeclarant).get(Family()), 1);
  saveAnswer = kPlainYes;
  EXPECT_TRUE(CloseOffersTheSave());
  const std::vector<std::uint8_t> stored = Stored();
  ASSERT_EQ(stored.size(), f100::kBlockSize);
  EXPECT_EQ(fam::NoAssignment(doc::kDeclarant).get(f100::record(stored.data(), f100::Family)), 1);
}

}  // namespace
