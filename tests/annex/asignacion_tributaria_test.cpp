// The tax-assignment question: its three options exclude each other, the by-hand option can be
// withheld, OK needs an option and reports it, and answering leaves the data-edited flag as it was.
#include <QAbstractButton>

#include <string_view>

#include "annex/asignacion_tributaria_dlg.h"
#include "annex_fixture.h"
#include "blocks/form100.h"
#include "ui/box_edit.h"
#include "ui/sub_dialog_edit.h"

namespace {


class AsignacionTributaria : public annextest::AnnexTest {
 protected:
  void SetUp() override {
    AnnexTest::SetUp();
    messages.observePlain = [this](const PlainMessage& m) { plain.push_back(m.stringId); };
  }
  // Over `over`, a window with a declaration (as the document's window is) or none.
  // Over `over`, asking about `declaration` (as its opener hands it).
  std::unique_ptr<CAsignacionTributariaDlg> Shown(bool byHandDisabled = false, QWidget* over = nullptr, doc::DeclarationRef declaration = {}) {
    auto d = std::make_unique<CAsignacionTributariaDlg>(over, declaration);
    d->SetByHandDisabled(byHandDisabled);
    d->EnsureCreated();
    EXPECT_TRUE(qxtest::ShowActive(d.get()));
    return d;
  }
  static void Key(CAsignacionTributariaDlg& d, int id, Qt::Key key) {
    QWidget* e = d.GetDlgItem(id);
    e->setFocus();
    QTest::keyClick(e, key);
  }
  static void ClickOk(CAsignacionTributariaDlg& d) {
    auto* ok = d.Item<QAbstractButton>(ui::IDOK);
    ASSERT_NE(ok, nullptr);
    if (ok->isEnabled()) QTest::mouseClick(ok, Qt::LeftButton);
    else static_cast<QDialog&>(d).accept();  // as Enter would
  }
  std::vector<int> plain;
};

TEST_F(AsignacionTributaria, EachOptionGivesItsAnswerAndClearsTheOthers) {
  struct Case {
    std::vector<int> typedInto;  // boxes marked with "X" in this order
    int answer;
  };
  for (const Case& c : {Case{{CAsignacionTributariaDlg::kMarkNowId}, CAsignacionTributariaDlg::kMarkNow}, Case{{CAsignacionTributariaDlg::kMarkNoneId}, CAsignacionTributariaDlg::kMarkNone},
                        Case{{CAsignacionTributariaDlg::kByHandId}, CAsignacionTributariaDlg::kByHand}, Case{{CAsignacionTributariaDlg::kMarkNowId, CAsignacionTributariaDlg::kByHandId}, CAsignacionTributariaDlg::kByHand},
                        Case{{CAsignacionTributariaDlg::kByHandId, CAsignacionTributariaDlg::kMarkNoneId}, CAsignacionTributariaDlg::kMarkNone}}) {
    auto d = Shown();
    EXPECT_FALSE(d->GetDlgItem(ui::IDOK)->isEnabled()) << "nothing chosen yet";
    for (int id : c.typedInto) Key(*d, id, Qt::Key_X);
    int marked = 0;
    for (int id : {CAsignacionTributariaDlg::kMarkNowId, CAsignacionTributariaDlg::kMarkNoneId, CAsignacionTributariaDlg::kByHandId}) marked += d->Item<CBoxEdit>(id)->Marked() ? 1 : 0;
    EXPECT_EQ(marked, 1);
    EXPECT_TRUE(d->GetDlgItem(ui::IDOK)->isEnabled());
    ClickOk(*d);
    EXPECT_EQ(d->result(), ui::IDOK);
    EXPECT_EQ(d->GetAnswer(), c.answer);
  }
}

TEST_F(AsignacionTributaria, OkWithoutAnOptionAsksForOneAndStaysOpen) {
  auto d = Shown();
  Key(*d, CAsignacionTributariaDlg::kMarkNoneId, Qt::Key_X);
  Key(*d, CAsignacionTributariaDlg::kMarkNoneId, Qt::Key_Space);  // the mark taken away again
  EXPECT_FALSE(d->GetDlgItem(ui::IDOK)->isEnabled());
  ClickOk(*d);
  EXPECT_EQ(plain, std::vector<int>{137});
  EXPECT_TRUE(d->isVisible());
  EXPECT_EQ(d->GetAnswer(), CAsignacionTributariaDlg::kNone);
}

TEST_F(AsignacionTributaria, TheByHandOptionCanBeWithheld) {
  auto d = Shown(true);
  EXPECT_FALSE(d->GetDlgItem(CAsignacionTributariaDlg::kByHandId)->isEnabled());
  EXPECT_TRUE(d->GetDlgItem(CAsignacionTributariaDlg::kMarkNowId)->isEnabled());
  EXPECT_TRUE(d->GetDlgItem(CAsignacionTributariaDlg::kMarkNoneId)->isEnabled());
}

TEST_F(AsignacionTributaria, AnsweringIsNoChangeOfTheDeclarationAndCancelAnswersNothing) {
  qxtest::MemberView view(2, {1, 1, 1, 0, 0});  // opens editable in any member view
  for (bool edited : {false, true}) {
    // A value typed into the declaration before the question.
    if (edited) view.Model().Store(f100::Family, f100::family::SigningPlace, std::string_view("MADRID"));
    ASSERT_EQ(view.Model().EditedSincePrinted(), edited);
    auto d = Shown(false, view.Host(), view.Declaration());
    Key(*d, CAsignacionTributariaDlg::kMarkNowId, Qt::Key_X);
    ClickOk(*d);
    EXPECT_EQ(d->result(), ui::IDOK);
    EXPECT_EQ(view.Model().EditedSincePrinted(), edited);
  }
  auto d = Shown(false, view.Host(), view.Declaration());
  Key(*d, CAsignacionTributariaDlg::kMarkNoneId, Qt::Key_X);
  QTest::keyClick(d->GetDlgItem(CAsignacionTributariaDlg::kMarkNoneId), Qt::Key_Escape);
  EXPECT_EQ(d->result(), ui::IDCANCEL);
  EXPECT_EQ(d->GetAnswer(), CAsignacionTributariaDlg::kNone);
}

}  // namespace

namespace {

// Opened without a caption (the question about the member checked, not about one spouse), the
// window still says what it asks about; a caption given by the opener replaces it.
TEST_F(AsignacionTributaria, TheWindowIsTitledWithOrWithoutItsOpenersCaption) {
  auto plainDlg = Shown();
  EXPECT_EQ(plainDlg->windowTitle(), QStringLiteral("Asignación tributaria"));
  auto d = std::make_unique<CAsignacionTributariaDlg>();
  d->caption = QStringLiteral("INDIVIDUAL DEL DECLARANTE");
  d->EnsureCreated();
  EXPECT_EQ(d->windowTitle(), QStringLiteral("INDIVIDUAL DEL DECLARANTE"));
}

}  // namespace
