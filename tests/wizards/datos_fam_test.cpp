// The personal and family data wizard driven offscreen with real keys and clicks: the pages'
// rules, the descendant dialog, Finish refused on invalid data, the pages rendered in two
// languages (saved as pictures when QX_RENDER_DIR is set).
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

#include "blocks/form100.h"
#include "platform/strings.h"
#include "support/focus_typist.h"
#include "support/local_db.h"
#include "support/ui_helpers.h"
#include "ui/box_edit.h"
#include "ui/lista_edit.h"
#include "ui/lookup_catalogue.h"
#include "ui/message_dlg.h"
#include "ui/message_source.h"
#include "ui/owner_draw_button.h"
#include "ui/sel_str_edit.h"
#include "wizards/comprobacion_dlg.h"
#include "wizards/datos_fam.h"

namespace {

using namespace famwiz;
namespace FW = f100::family_wizard;

class FamilyWizard : public ::testing::Test {
 protected:
  // The language, the message source and the lookup connection are settings outside the fixture,
  // so they are put in place before each test. The block starts zeroed; tests that need data write
  // it there before calling Make.
  void SetUp() override {
    platform::SetLanguage('e');
    ui::SetMessageSource(qxtest::AuthoredMessages());
    ui::SetLookupConnection(&qxtest::LocalDatabase::Get());
    RegisterFamilyWizard();
    block.assign(f100::kBlockSize, 0);
  }
  void TearDown() override { ui::SetLookupConnection(nullptr); }

  // Builds and shows a wizard over the block: isNew chooses the wizard with Finish, otherwise it
  // is a sheet with OK. The declaration keeps a pointer into the block and callbacks that capture
  // the fixture, so both must outlive the wizard. The last callback stands in for the confirmation
  // dialog: it counts the call and returns confirmAnswer without running a modal loop.
  std::unique_ptr<CDatosFam> Make(bool isNew, bool joint = true, int start = 0) {
    Declaration d{block.data(), joint, 1, [this](const std::uint8_t*) { ++ranked; }, {},
                  [this](QDialog& dlg) {
                    ++confirmations;
                    return confirmAnswer;
                  }};
    auto w = std::make_unique<CDatosFam>(QStringLiteral("DATOS"), nullptr, start, std::move(d), isNew);
    w->show();
    // Many checks hang on a box gaining or losing the keyboard, which needs an active window.
    QApplication::setActiveWindow(w.get());
    Settle();
    return w;
  }
  static void Settle() {
    // Events that handlers post in one pass may be left for the next, so three passes are made.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }
  static void Click(CDatosFam& w, int id) {
    ASSERT_NE(w.FrameButton(id), nullptr) << id;
    QTest::mouseClick(w.FrameButton(id), Qt::LeftButton);
    Settle();
  }
  // Focuses a page's edit and types into it.
  static void TypeInto(CTemplatePropPg& page, int id, const QString& keys) {
    QWidget* e = page.GetDlgItem(id);
    ASSERT_NE(e, nullptr) << id;
    e->setFocus();
    qxtest::Type(e, keys);
    Settle();
  }
  // Sends one key rather than text, for keys such as Delete that have a meaning of their own in a
  // box.
  static void Key(CTemplatePropPg& page, int id, Qt::Key key) {
    QWidget* e = page.GetDlgItem(id);
    ASSERT_NE(e, nullptr) << id;
    e->setFocus();
    QTest::keyClick(e, key);
    Settle();
  }

  std::vector<std::uint8_t> block;
  // Records the messages shown during a test. A test may declare another one in a narrower scope,
  // with its own answers; what is shown from then on is found in that one.
  qxtest::ScriptedMessages messages;
  int ranked = 0;
  int confirmations = 0;
  // What the confirmation answers on Finish. IDOK lets the wizard close, IDCANCEL keeps it open.
  int confirmAnswer = ui::IDOK;
};

TEST_F(FamilyWizard, NextMovesFreelyAndFinishReturnsToTheFirstFaultyPage) {
  auto w = Make(true);
  EXPECT_EQ(w->GetPageCount(), 5);
  // Four steps lead from page 0 to page 4, the last, where Finish is shown. The pages are empty,
  // yet Next raises no message: the data is checked on Finish.
  for (int i = 0; i < 4; ++i) Click(*w, CAsistente::kIdWizNext);
  EXPECT_EQ(w->GetActiveIndex(), 4);
  EXPECT_TRUE(messages.shown.empty());
  Click(*w, CAsistente::kIdWizFinish);
  ASSERT_EQ(messages.Codes(), std::vector<QString>{QStringLiteral("WIN001")});
  // One message and a jump from page 4 to page 0: Finish stops at the first fault and shows the
  // page that has it, with the wizard still open.
  EXPECT_EQ(w->GetActiveIndex(), 0);
  EXPECT_TRUE(w->isVisible());
  // Back from the first page is not offered; Back from the last returns one page.
  for (int i = 0; i < 4; ++i) Click(*w, CAsistente::kIdWizNext);
  Click(*w, CAsistente::kIdWizBack);
  EXPECT_EQ(w->GetActiveIndex(), 3);
}

TEST_F(FamilyWizard, CivilStatusMarksAreExclusiveAndLeavingMarriageAsksFirst) {
  auto w = Make(true);
  CDatosFam1& p = w->PersonalPage();
  TypeInto(p, CDatosFam1::kMarried, QStringLiteral("X"));
  // The status is 0 for single, 1 for married and 2 for widowed. Each mark on the page stands for
  // one of these values, which is why typing one takes the X from another.
  EXPECT_EQ(P::CivilStatus.get(Personal(w->Work())), 1);
  EXPECT_TRUE(p.GetDlgItem(CDatosFam1::kSpouseBirth)->isEnabled());
  EXPECT_FALSE(p.Item<CBoxEdit>(CDatosFam1::kSingle)->Marked());
  TypeInto(p, CDatosFam1::kSpouseNif, QStringLiteral("87654321X"));
  // Leaves the NIF box before the status is touched, so the spouse's number is already settled
  // when the question comes.
  p.GetDlgItem(CDatosFam1::kDeclNif)->setFocus();
  Settle();
  // Corregir keeps the marriage and the spouse's data.
  messages.shown.clear();
  // Takes over from the fixture's recorder and answers 8, which is Corregir, to the question.
  qxtest::ScriptedMessages corregir({8});
  TypeInto(p, CDatosFam1::kWidowed, QStringLiteral("X"));
  ASSERT_EQ(corregir.Codes(), std::vector<QString>{QStringLiteral("100P017")});
  EXPECT_EQ(P::CivilStatus.get(Personal(w->Work())), 1);
  EXPECT_TRUE(p.Item<CBoxEdit>(CDatosFam1::kMarried)->Marked());
  EXPECT_FALSE(p.Item<CBoxEdit>(CDatosFam1::kWidowed)->Marked());
  EXPECT_EQ(P::Nif(1).raw(Personal(w->Work())), "87654321X");
  EXPECT_EQ(ui::ControlId(QApplication::focusWidget()), CDatosFam1::kWidowed) << "the keyboard in the mark typed";
  // Delete on Casado/a selects Soltero/a without a message and clears the spouse.
  Key(p, CDatosFam1::kMarried, Qt::Key_Delete);
  // Still the one message from before: this path asks nothing, although it too clears the spouse.
  EXPECT_EQ(corregir.shown.size(), 1u);
  EXPECT_EQ(P::CivilStatus.get(Personal(w->Work())), 0);
  EXPECT_TRUE(p.Item<CBoxEdit>(CDatosFam1::kSingle)->Marked());
  EXPECT_TRUE(P::Nif(1).isAbsent(Personal(w->Work())));
}

TEST_F(FamilyWizard, SheetModeKeepsTheCivilStatusFixed) {
  // Written to the block before Make, because the wizard takes its working data from there when it
  // is built.
  P::CivilStatus.set(f100::record(block.data(), f100::Personal), 2);
  auto w = Make(false);
  CDatosFam1& p = w->PersonalPage();
  EXPECT_TRUE(p.Item<CBoxEdit>(CDatosFam1::kWidowed)->Marked());
  EXPECT_FALSE(p.Item<CBoxEdit>(CDatosFam1::kMarried)->Marked());
  for (int id : {CDatosFam1::kSingle, CDatosFam1::kMarried, CDatosFam1::kMinorNo, CDatosFam1::kDeath})
    EXPECT_FALSE(p.GetDlgItem(id)->isEnabled()) << id;
  EXPECT_NE(w->FrameButton(CAsistente::kIdOk), nullptr);
}

TEST_F(FamilyWizard, TheDescendantDialogComposesTheNameAndRefusesAnIncompleteEntry) {
  EXPECT_EQ(CDatoshijoDlg::FullName("ANA", "GARCIA", "LOPEZ"), "GARCIA LOPEZ, ANA");
  EXPECT_EQ(CDatoshijoDlg::FullName("ANA", "GARCIA", ""), "GARCIA, ANA");
  // The second surname gives way so that the whole name keeps to 33 characters. Here 9 + 1 + 9 + 2
  // + 12 makes 33, so FERNANDEZ fits and the rest of that surname is cut off.
  EXPECT_EQ(CDatoshijoDlg::FullName("MARIA JOSEFA", "RODRIGUEZ", "FERNANDEZ DE LA"), "RODRIGUEZ FERNANDEZ, MARIA JOSEFA");
  // The first surname, a blank, the comma with its blank and the given name already take 15 + 1 +
  // 2 + 15 = 33. Nothing of CCC fits, and the blank between the surnames stays before the comma.
  EXPECT_EQ(CDatoshijoDlg::FullName("AAAAAAAAAAAAAAA", "BBBBBBBBBBBBBBB", "CCC"), "BBBBBBBBBBBBBBB , AAAAAAAAAAAAAAA");

  auto w = Make(true);
  TypeInto(w->PersonalPage(), CDatosFam1::kMarried, QStringLiteral("X"));
  Click(*w, CAsistente::kIdWizNext);
  CDescendientes& d = w->DescendantsPage();
  // IdAt takes the column first and then the row, counted from 0. Column 2 is the name; columns 0
  // and 1 are the marks H1 and H2.
  auto* name = d.Item<CSelStrEdit>(CDescendientes::IdAt(2, 0));
  ASSERT_NE(name, nullptr);
  EXPECT_TRUE(name->isEnabled());
  EXPECT_FALSE(d.GetDlgItem(CDescendientes::IdAt(2, 1))->isEnabled());
  // OK with nothing typed is refused; then the entry is typed and accepted.
  std::vector<QString> seen;
  // Set up before F7 is pressed, because that key click does not return until the dialog has
  // closed. The steps here run while the dialog is open and must end with an OK that is accepted,
  // or the test would wait in the dialog.
  qxtest::WhenModal([&](QWidget* modal) {
    auto* dlg = dynamic_cast<CDatoshijoDlg*>(modal);
    ASSERT_NE(dlg, nullptr);
    QTest::mouseClick(dynamic_cast<QWidget*>(dlg->GetDlgItem(ui::IDOK)), Qt::LeftButton);
    // Copied at this point, so it holds what the refused first OK showed and nothing from the
    // second.
    seen = messages.Codes();
    auto type = [&](int id, const char* text) {
      dlg->GetDlgItem(id)->setFocus();
      qxtest::Type(dlg->GetDlgItem(id), QString::fromLatin1(text));
    };
    type(CDatoshijoDlg::kGiven, "ANA");
    type(CDatoshijoDlg::kSurname1, "GARCIA");
    type(CDatoshijoDlg::kSurname2, "LOPEZ");
    type(CDatoshijoDlg::kBirth, "01032000");
    // The link is chosen from its drop-down list, on the line of key O.
    auto* link = dlg->Item<CListaEdit>(CDatoshijoDlg::kLink);
    link->setFocus();
    link->ToggleList();
    for (int r = 0; link->List() && r < link->List()->count(); ++r)
      if (link->ItemText(r) == QStringLiteral("O")) link->List()->setCurrentRow(r);
    QTest::keyClick(link->List(), Qt::Key_Return);
    // Takes the keyboard off the link, so that the box is left with its new key before OK is
    // clicked.
    dlg->GetDlgItem(CDatoshijoDlg::kNif)->setFocus();
    QTest::mouseClick(dynamic_cast<QWidget*>(dlg->GetDlgItem(ui::IDOK)), Qt::LeftButton);
  });
  name->setFocus();
  QTest::keyClick(name, Qt::Key_F7);
  Settle();
  // Also fails when F7 opened no dialog, since then nothing was copied.
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), QStringLiteral("100R002"));
  const std::uint8_t* e = DescendantAt(w->Work(), 0);
  EXPECT_EQ(D::FullName.str(e), "GARCIA LOPEZ, ANA");
  // Born on 1 March 2000, the descendant is 3 at the end of 2003.
  EXPECT_EQ(D::Age.get(e), 3);
  EXPECT_EQ(D::Link.get(e), 'O');
  EXPECT_TRUE(d.GetDlgItem(CDescendientes::IdAt(2, 1))->isEnabled());  // the next row opens
  // The name cell shows a whole given name beside its button, not its last letters.
  EXPECT_GE(name->width(), name->fontMetrics().horizontalAdvance(QStringLiteral("MARIA JOSEFA")) + 22);
  // Delete in the name field removes the descendant.
  name->setFocus();
  QTest::keyClick(name, Qt::Key_Delete);
  Settle();
  // A name that starts with a zero byte marks the entry as empty.
  EXPECT_EQ(D::FullName.raw(DescendantAt(w->Work(), 0))[0], 0);
}

TEST_F(FamilyWizard, TheSexMarksOfAMarriedCoupleAreOpposite) {
  auto w = Make(true);
  TypeInto(w->PersonalPage(), CDatosFam1::kMarried, QStringLiteral("X"));
  w->SetActivePage(CDatosFam::kAdditionalPage);
  Settle();
  CDatosFam2& a = w->AdditionalPage();
  // Members are numbered from 2 in the marks and worker fields: 2 is the declarant, 3 the spouse,
  // and 4 and 5 the child members.
  TypeInto(a, CDatosFam2::MarkId(FW::kFemale, 2), QStringLiteral("X"));
  const std::uint8_t* b = w->Work().data();
  EXPECT_EQ(work::Mark(FW::kFemale, 2).get(b), 1);
  EXPECT_EQ(work::Mark(FW::kMale, 2).get(b), 0);
  // One X settles four marks: the declarant's own pair, and the spouse's pair the other way round.
  EXPECT_EQ(work::Mark(FW::kMale, 3).get(b), 1);
  EXPECT_EQ(work::Mark(FW::kFemale, 3).get(b), 0);
  // No child members: their fields are disabled.
  EXPECT_FALSE(a.GetDlgItem(CDatosFam2::MarkId(FW::kMale, 4))->isEnabled());
  EXPECT_FALSE(a.GetDlgItem(CDatosFam2::WorkerId(5))->isEnabled());
}

TEST_F(FamilyWizard, TheJointRegionFillsTheEmptyRegionsOfTheMembers) {
  auto w = Make(true);
  TypeInto(w->PersonalPage(), CDatosFam1::kMarried, QStringLiteral("X"));
  w->SetActivePage(CDatosFam::kRegionPage);
  Settle();
  std::uint8_t* p = Personal(w->Work());
  // Index 0 is the joint region, 1 the declarant, 2 the spouse and 3 the first child member. The
  // values go straight into the working data, so the page has to be told through
  // OnEditValueChanged.
  P::RegionCode(0).set(p, "12");
  P::RegionName(0).set(p, "MADRID");
  w->RegionPage().OnEditValueChanged(CComauto::kNameIds[0]);
  // Not while the joint box is being filled: once it is settled on.
  EXPECT_TRUE(P::RegionCode(1).isAbsent(p));
  // Copies the joint region to members who have none. The child member stays empty because this
  // family has no child in the unit.
  w->RegionPage().SettleJointRegion();
  EXPECT_EQ(P::RegionCode(1).raw(p), "12");
  EXPECT_EQ(P::RegionCode(2).raw(p), "12");
  EXPECT_TRUE(P::RegionCode(3).isAbsent(p));
  // The declarant cannot live in region 99.
  P::RegionCode(1).set(p, "99");
  w->RegionPage().OnEditValueChanged(CComauto::kNameIds[1]);
  EXPECT_EQ(messages.Codes().back(), QStringLiteral("100I004"));
  EXPECT_TRUE(P::RegionCode(1).isAbsent(p));
}

TEST_F(FamilyWizard, TheDateOfDeathOfTheLastDayIsRefused) {
  auto w = Make(true, false);  // an individual declaration: the date of death can be typed
  CDatosFam1& p = w->PersonalPage();
  TypeInto(p, CDatosFam1::kDeclBirth, QStringLiteral("15061950"));
  EXPECT_TRUE(p.GetDlgItem(CDatosFam1::kDeath)->isEnabled());
  // The last day of 2003 is refused and so is the day of birth itself, each with its own code. The
  // day before the last is accepted, which the empty code stands for.
  const std::pair<const char*, const char*> cases[] = {{"31122003", "WIN005"}, {"15061950", "100R040"}, {"30122003", ""}};
  for (auto [date, code] : cases) {
    qxtest::ScriptedMessages script;
    p.GetDlgItem(CDatosFam1::kDeclNif)->setFocus();  // a refused date keeps the focus; come back to it
    TypeInto(p, CDatosFam1::kDeath, QString::fromLatin1(date));
    // The date is checked when its box is left, so the keyboard has to move before anything is
    // looked at.
    p.GetDlgItem(CDatosFam1::kDeclNif)->setFocus();
    Settle();
    const std::uint8_t* per = Personal(w->Work());
    if (*code) {
      EXPECT_EQ(script.Codes(), std::vector<QString>{QString::fromLatin1(code)}) << date;
      // A refused date does not stay in the data; it is emptied along with the message.
      EXPECT_TRUE(P::DeclarantDeath.isAbsent(per)) << date;
    } else {
      EXPECT_TRUE(script.shown.empty()) << date;
      EXPECT_EQ(P::DeclarantDeath.raw(per), date);
    }
    // Empties the field in the data, so that the next date does not meet the one just accepted.
    P::DeclarantDeath.clear(Personal(w->Work()), '\0');
  }
}

TEST_F(FamilyWizard, AscendantRowsOpenAsTheyFillAndRefuseTheirFaults) {
  auto w = Make(true, false);
  w->SetActivePage(CDatosFam::kAscendantsPage);
  Settle();
  CAscendientes& a = w->AscendantsPage();
  // The numbers of the page's own controls: the NIF boxes of rows 1 and 2, and the cohabitation
  // and link boxes of row 1.
  constexpr int kNif1 = 1427, kNif2 = 1430, kCohabitation1 = 1474, kLink1 = 1467;
  EXPECT_TRUE(a.GetDlgItem(kNif1)->isEnabled());
  EXPECT_FALSE(a.GetDlgItem(kNif2)->isEnabled());
  TypeInto(a, kNif1, QStringLiteral("11111111H"));
  a.GetDlgItem(kCohabitation1)->setFocus();
  Settle();
  EXPECT_TRUE(a.GetDlgItem(kNif2)->isEnabled()) << "typing in row 1 opens row 2";
  qxtest::ScriptedMessages script;
  TypeInto(a, kCohabitation1, QStringLiteral("1"));
  a.GetDlgItem(kNif1)->setFocus();
  Settle();
  EXPECT_EQ(script.Codes(), std::vector<QString>{QStringLiteral("100R083")});
  // The refused value goes back to 0. The text of the box is printed on failure, to show whether
  // box and data disagree.
  EXPECT_EQ(A::Cohabitation.get(AscendantAt(w->Work(), 0)), 0.0) << qPrintable(a.Item<QLineEdit>(kCohabitation1)->text());
  // An ascendant of the spouse while the declarant is single.
  A::Link.set(AscendantAt(w->Work(), 0), 'C');
  // The link was changed in the data, not typed, so the box is entered and left to make its check
  // run. The refused link becomes a blank.
  a.GetDlgItem(kLink1)->setFocus();
  Settle();
  a.GetDlgItem(kNif1)->setFocus();
  Settle();
  EXPECT_EQ(script.Codes().back(), QStringLiteral("100R133"));
  EXPECT_EQ(A::Link.get(AscendantAt(w->Work(), 0)), ' ');
}

TEST_F(FamilyWizard, OneRowBearsH1AndAnotherH2) {
  // Three descendants of a joint declaration with minor children.
  for (int i = 0; i < 3; ++i) {
    // No wizard exists yet, so the entry is found by hand in the block: the start of the
    // descendants in the family record plus i entries of D::kSize bytes.
    std::uint8_t* e = f100::record(block.data(), f100::Family) + FW::Descendants.off + D::kSize * i;
    D::FullName.set(e, "GARCIA, ANA", '\0');
    D::GivenName.set(e, "ANA");
  }
  P::MinorChildren.set(f100::record(block.data(), f100::Personal), 1);
  auto w = Make(true);
  w->SetActivePage(CDatosFam::kDescendantsPage);
  Settle();
  CDescendientes& d = w->DescendantsPage();
  EXPECT_TRUE(d.GetDlgItem(CDescendientes::IdAt(0, 2))->isEnabled());
  EXPECT_FALSE(d.GetDlgItem(CDescendientes::IdAt(0, 3))->isEnabled()) << "the empty fourth row has no marks";
  TypeInto(d, CDescendientes::IdAt(0, 0), QStringLiteral("X"));
  TypeInto(d, CDescendientes::IdAt(0, 2), QStringLiteral("X"));
  // FindChildEntry takes the child, 1 or 2, and answers the entry that bears its mark, from 0, or
  // -1 if there is none. H1 was typed in row 0 and then in row 2, so 2 is the answer and row 0 has
  // lost it.
  EXPECT_EQ(FindChildEntry(w->Work(), 1), 2) << "H1 moves to the row marked last";
  // Row 2 already bears H1. Typing H2 there replaces it, which leaves no row with H1.
  TypeInto(d, CDescendientes::IdAt(1, 2), QStringLiteral("X"));
  EXPECT_EQ(FindChildEntry(w->Work(), 2), 2);
  EXPECT_EQ(FindChildEntry(w->Work(), 1), -1) << "no row bears both";
  // Delete in a mark clears the mark only.
  Key(d, CDescendientes::IdAt(1, 2), Qt::Key_Delete);
  EXPECT_EQ(FindChildEntry(w->Work(), 2), -1);
  // The name still begins with the G of GARCIA, so the entry itself was kept.
  EXPECT_EQ(D::FullName.raw(DescendantAt(w->Work(), 2))[0], 'G');
}

TEST_F(FamilyWizard, ClearingTheDeclarantsManMarkMakesAWoman) {
  auto w = Make(true, false);
  w->SetActivePage(CDatosFam::kAdditionalPage);
  Settle();
  CDatosFam2& a = w->AdditionalPage();
  TypeInto(a, CDatosFam2::MarkId(FW::kMale, 2), QStringLiteral("X"));
  // Delete cannot leave the declarant without a sex: taking the X from one mark puts it on the
  // other.
  Key(a, CDatosFam2::MarkId(FW::kMale, 2), Qt::Key_Delete);
  EXPECT_EQ(work::Mark(FW::kFemale, 2).get(w->Work().data()), 1);
  EXPECT_EQ(work::Mark(FW::kMale, 2).get(w->Work().data()), 0);
  EXPECT_FALSE(a.GetDlgItem(CDatosFam2::MarkId(FW::kMale, 3))->isEnabled()) << "an individual declaration";
}

TEST_F(FamilyWizard, CancelInSheetModeLeavesTheDeclarationAlone) {
  // A full copy to compare with. What is typed goes to the wizard's working data, and Cancel must
  // drop that without a byte reaching the block.
  const std::vector<std::uint8_t> before = block;
  auto w = Make(false);
  TypeInto(w->PersonalPage(), CDatosFam1::kDeclNif, QStringLiteral("12345678Z"));
  Click(*w, CAsistente::kIdCancel);
  EXPECT_EQ(w->result(), CAsistente::kIdCancel);
  EXPECT_EQ(block, before);
}

class FamilyWizardPictures : public FamilyWizard, public ::testing::WithParamInterface<char> {};

TEST_P(FamilyWizardPictures, EveryPageIsLaidOut) {
  // Set before the wizard is made, so that its pages are laid out with the texts of the language
  // under test.
  platform::SetLanguage(GetParam());
  auto w = Make(true);
  // When the variable is unset the value is empty: no picture is saved, but the checks still run.
  const QByteArray dir = qgetenv("QX_RENDER_DIR");
  // In the order of the pages, since the page index picks the name for the failure texts and the
  // picture files. A page added to the wizard needs a name here.
  const char* names[] = {"personal", "descendants", "ascendants", "additional", "region"};
  for (int i = 0; i < w->GetPageCount(); ++i) {
    w->SetActivePage(i);
    Settle();
    EXPECT_EQ(w->GetActiveIndex(), i);
    // Guards against a page that opens without its controls, which would pass the label check
    // below for want of labels.
    EXPECT_GT(w->GetActivePage()->findChildren<QWidget*>().size(), 4);
    // A wrapped note shows all its lines: the page gives it the height its width needs.
    for (QLabel* l : w->GetActivePage()->findChildren<QLabel*>()) {
      if (l->isVisible() && l->wordWrap()) {
        EXPECT_GE(l->height(), l->heightForWidth(l->width())) << names[i] << ": " << l->text().toStdString();
      }
    }
    if (!dir.isEmpty()) {
      QDir().mkpath(QString::fromLocal8Bit(dir));
      w->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/family_%1_%2.png").arg(QLatin1String(names[i])).arg(QChar(GetParam())));
    }
  }
  CComprobacionDatosFamiliaresDlg confirm(nullptr, w->Work(), w->Joint());
  // The controls must exist before GetDlgItem can find one of them.
  confirm.EnsureCreated();
  confirm.show();
  Settle();
  // The working data has no non-resident mark, so this line stays hidden.
  EXPECT_FALSE(confirm.GetDlgItem(CComprobacionDatosFamiliaresDlg::kNonResident)->isVisible());
  if (!dir.isEmpty())
    confirm.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/family_confirmation_%1.png").arg(QChar(GetParam())));
  platform::SetLanguage('e');
}

INSTANTIATE_TEST_SUITE_P(Languages, FamilyWizardPictures, ::testing::Values('e', 'c'));

}  // namespace

namespace {

// A single declarant living in community 17 who typed regional deductions there.
void ValencianDeclarant(std::vector<std::uint8_t>& block) {
  std::uint8_t* p = f100::record(block.data(), f100::Personal);
  P::Nif(0).set(p, "12345678Z");
  P::DeclarantBirth.set(p, "15061970");
  P::RegionCode(1).set(p, "17");
  P::RegionName(1).set(p, "COMUNIDAD VALENCIANA");
  f100::record(block.data(), f100::Family)[FW::Marks.off + FW::kMale + 1] = 1;
  f100::record(block.data(), f100::SectionP)[6272 + 100] = 1;  // an input of community 17
}

TEST_F(FamilyWizard, MovingAwayFromACommunityWithTypedDeductionsAsksFirst) {
  ValencianDeclarant(block);
  // Cancel comes first, so that the second wizard is still built from a block that no accepted OK
  // has gone through.
  for (int answer : {ui::IDCANCEL, ui::IDOK}) {
    auto w = Make(false, false);
    // The move is made in the working data only. The block still says community 17, and the
    // difference between the two is what OK asks about.
    P::RegionCode(1).set(Personal(w->Work()), "12");
    P::RegionName(1).set(Personal(w->Work()), "MADRID");
    qxtest::ScriptedMessages script({answer});
    Click(*w, CAsistente::kIdOk);
    EXPECT_EQ(script.Codes(), std::vector<QString>{QStringLiteral("WIN960")});
    EXPECT_EQ(w->isVisible(), answer == ui::IDCANCEL);
    if (answer == ui::IDCANCEL) {
      // After Cancel the sheet turns to the page where the region can be put right.
      EXPECT_EQ(w->GetActiveIndex(), CDatosFam::kRegionPage);
    }
  }
  // Staying in the community asks nothing.
  auto w = Make(false, false);
  qxtest::ScriptedMessages script;
  Click(*w, CAsistente::kIdOk);
  EXPECT_TRUE(script.shown.empty());
  EXPECT_FALSE(w->isVisible());
}

// OK on a sheet whose data draws an advice, answered with Corregir: the page of the field the
// advice names shows with the keyboard in that field, and what is typed there replaces its value.
TEST_F(FamilyWizard, CorregirOnAnAdviceOfOkLandsInTheFieldItNamesOnItsPage) {
  const struct {
    const char* name;
    // Puts the fault of the case into a declaration that is otherwise the one of
    // ValencianDeclarant.
    std::function<void(std::uint8_t* personal, std::uint8_t* ascendant)> apply;
    const char* code;
    int page, field;
    const char* mend;  // typed where the keyboard lands; null: nothing
    // Looks in the working data for what was typed; left empty when nothing is typed.
    std::function<bool(const Block&)> mended;
  } cases[] = {
      {"a disabled worker without a disability key",
       [](std::uint8_t* p, std::uint8_t*) { P::WorkerKey(0).set(p, '2'); }, "100P056", CDatosFam::kAdditionalPage,
       CDatosFam2::WorkerId(2), nullptr, {}},
      {"working at 73 without prolonging",
       [](std::uint8_t* p, std::uint8_t*) {
         // Born on 15 June 1930, the declarant has turned 73 by the end of 2003.
         P::DeclarantBirth.set(p, "15061930");
         P::Disability(0).set(p, '1');
         P::WorkerKey(0).set(p, '1');
       },
       "100P015", CDatosFam::kAdditionalPage, CDatosFam2::MarkId(FW::kProlonged, 2), "X",
       [](const Block& b) { return work::Mark(FW::kProlonged, 2).get(b.data()) == 1; }},
      {"an ascendant born ten years before the declarant",
       [](std::uint8_t*, std::uint8_t* a) {
         A::Name.set(a, "LOPEZ PEREZ JUAN");
         // The declarant was born in 1970, ten years later. The date typed afterwards, in 1930,
         // makes the gap forty years and the advice goes away.
         A::BirthDate.set(a, "01011960");
         A::Link.set(a, 'D');
         A::Disability.set(a, '3');
       },
       "100P038", CDatosFam::kAscendantsPage, CAscendientes::IdAt(2, 0), "01011930",
       [](const Block& b) { return A::BirthDate.raw(AscendantAt(b, 0)) == "01011930"; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts each case from zero, since the case before it wrote its own fault into the same
    // block.
    block.assign(f100::kBlockSize, 0);
    ValencianDeclarant(block);
    c.apply(f100::record(block.data(), f100::Personal),
            f100::record(block.data(), f100::Family) + FW::Ascendants.off);
    auto w = Make(false, false);
    qxtest::ScriptedMessages script({kAnsCorregir});
    Click(*w, CAsistente::kIdOk);
    ASSERT_EQ(script.Codes(), std::vector<QString>{QString::fromLatin1(c.code)});
    ASSERT_TRUE(w->isVisible());
    EXPECT_EQ(w->GetActiveIndex(), c.page);
    // Delivers what is still queued, so that the keyboard has reached its place before it is
    // looked at.
    qxtest::DeliverQueued();
    EXPECT_EQ(ui::ControlId(QApplication::focusWidget()), c.field) << "where the keyboard is";
    if (!c.mend) continue;
    // Types wherever the keyboard is, with no control named. With the focus in the wrong box, the
    // text would not arrive in the field that is checked at the end.
    EXPECT_TRUE(qxtest::TypeAtFocus(QString::fromLatin1(c.mend)));
    Click(*w, CAsistente::kIdOk);
    // The recorder is still the first one, so a count of 1 means the second OK asked nothing.
    EXPECT_EQ(script.shown.size(), 1u) << "asked again";
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(c.mended(w->Work())) << "what was typed";
  }
}

}  // namespace

namespace {

TEST_F(FamilyWizard, FinishAsksForConfirmationAndCancelReturnsToTheFirstPage) {
  ValencianDeclarant(block);
  for (int answer : {ui::IDCANCEL, ui::IDOK}) {
    confirmAnswer = answer;
    confirmations = 0;
    // Starts on the last page, the one where Finish is shown.
    auto w = Make(true, false, CDatosFam::kRegionPage);
    qxtest::ScriptedMessages script;
    Click(*w, CAsistente::kIdWizFinish);
    EXPECT_EQ(script.Codes(), std::vector<QString>{QStringLiteral("100I001")}) << "community 17";
    // The notice about the community does not stop Finish: the confirmation still follows, once
    // per click.
    EXPECT_EQ(confirmations, 1);
    EXPECT_EQ(w->isVisible(), answer == ui::IDCANCEL);
    if (answer == ui::IDCANCEL) {
      EXPECT_EQ(w->GetActiveIndex(), CDatosFam::kPersonalPage);
    } else {
      EXPECT_EQ(w->result(), CAsistente::kIdWizFinish);
    }
  }
}

// Child 1 is named first and child 2 after it, each after an empty line, wherever they stand in
// the descendants list; an entry names one child at most.
TEST_F(FamilyWizard, TheConfirmationNamesTheChildMembers) {
  struct Marked {
    int entry;
    const char* given;
    bool h1, h2;
  };
  // With child 1 alone, the empty line before child 2 is still there but no name follows. In the
  // last case ANA bears both marks and counts as child 1 only; EVA also bears H1 but comes later
  // in the list and is passed over, so LUIS is child 2.
  const struct {
    std::vector<Marked> marked;
    const char* names;  // after string 349; none: string 355
  } cases[] = {
      {{}, nullptr},
      {{{3, "ANA", true, false}}, "\n\nPEREZ RUIZ, ANA\n\n"},
      {{{0, "LUIS", false, true}, {2, "ANA", true, false}}, "\n\nPEREZ RUIZ, ANA\n\nPEREZ RUIZ, LUIS"},
      {{{0, "ANA", true, true}, {1, "EVA", true, false}, {4, "LUIS", false, true}},
       "\n\nPEREZ RUIZ, ANA\n\nPEREZ RUIZ, LUIS"},
  };
  for (const auto& c : cases) {
    Block work{};
    // Marked as married, because a single declarant gets the text of an individual capture instead
    // of the one about children.
    P::CivilStatus.set(Personal(work), 1);
    for (const Marked& m : c.marked) {
      std::uint8_t* e = DescendantAt(work, m.entry);
      D::GivenName.set(e, m.given);
      D::Surname1.set(e, "PEREZ");
      D::Surname2.set(e, "RUIZ");
      D::H1.set(e, m.h1 ? 1 : 0);
      D::H2.set(e, m.h2 ? 1 : 0);
    }
    CComprobacionDatosFamiliaresDlg confirm(nullptr, work, true);
    confirm.EnsureCreated();
    confirm.show();
    Settle();
    auto* text = qobject_cast<QLabel*>(confirm.GetDlgItem(CComprobacionDatosFamiliaresDlg::kText));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isVisible());
    const QString expected = c.names ? platform::LoadString(349) + QString::fromUtf8(c.names) : platform::LoadString(355);
    // Compared as standard strings, so that a failure prints the text legibly, line breaks
    // included.
    EXPECT_EQ(text->text().toStdString(), expected.toStdString());
    confirm.hide();
  }
}

// The spouse who neither resides nor pays the tax is said so in the confirmation, and makes the
// capture an individual one.
TEST_F(FamilyWizard, TheConfirmationSaysTheSpouseIsANonResidentNonTaxpayer) {
  Block work{};
  P::CivilStatus.set(Personal(work), 1);
  // The local block has the same name as the scope work, but a name before :: is not looked up
  // among variables, so this still finds the field.
  work::NonResident.set(work.data(), 1);
  // Joint is true here, so it is the spouse's mark alone that turns the text into the individual
  // one.
  CComprobacionDatosFamiliaresDlg confirm(nullptr, work, true);
  confirm.EnsureCreated();
  confirm.show();
  Settle();
  auto* line = qobject_cast<QLabel*>(confirm.GetDlgItem(CComprobacionDatosFamiliaresDlg::kNonResident));
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->isVisible());
  EXPECT_EQ(line->text().toStdString(), "· Cónyuge no residente que no es contribuyente del IRPF");
  EXPECT_EQ(qobject_cast<QLabel*>(confirm.GetDlgItem(CComprobacionDatosFamiliaresDlg::kText))->text(),
            platform::LoadString(348));
  confirm.hide();
}
}  // namespace

namespace {

TEST_F(FamilyWizard, TheDescendantDialogRefusesKeysOnLeavingThem) {
  Block work{};
  P::CivilStatus.set(Personal(work), 1);
  CDatoshijoDlg dlg(nullptr, Personal(work), false, true, {});
  dlg.EnsureCreated();
  ASSERT_TRUE(qxtest::ShowActive(&dlg));
  struct Case {
    int id;
    const char* keys;
    const char* code;
  };
  // The first date is the day after 2003 ends, the second the last day of 2003, and the third lies
  // in 2002, before that year began.
  const Case cases[] = {
      {CDatoshijoDlg::kBirth, "01012004", "100R004"},
      {CDatoshijoDlg::kDeath, "31122003", "WIN005"},
      {CDatoshijoDlg::kDeath, "10052002", "100R030"},
      {CDatoshijoDlg::kSituation, "3", "100R013"},  // a married declarant; last: its list takes the focus
  };
  for (const Case& c : cases) {
    qxtest::ScriptedMessages script;
    // Starts from the given name, so that the field under test is really entered and, further
    // down, really left.
    dlg.GetDlgItem(CDatoshijoDlg::kGiven)->setFocus();
    dlg.GetDlgItem(c.id)->setFocus();
    // Item answers null when the control is not a list, and the keys are then typed as text.
    if (auto* list = dlg.Item<CListaEdit>(c.id)) {  // a key is chosen from its drop-down list
      list->ToggleList();
      ASSERT_NE(list->List(), nullptr);
      for (int r = 0; r < list->List()->count(); ++r)
        if (list->ItemText(r) == QString::fromLatin1(c.keys)) list->List()->setCurrentRow(r);
      QTest::keyClick(list->List(), Qt::Key_Return);
    } else {
      qxtest::Type(dlg.GetDlgItem(c.id), QString::fromLatin1(c.keys));
    }
    dlg.GetDlgItem(CDatoshijoDlg::kGiven)->setFocus();
    Settle();
    EXPECT_EQ(script.Codes(), std::vector<QString>{QString::fromLatin1(c.code)}) << c.keys;
  }
  // None of the refused values may remain: the situation is back to a blank and both dates are
  // empty.
  const std::uint8_t* e = dlg.Entry().data();
  EXPECT_EQ(D::Situation.get(e), ' ');
  EXPECT_TRUE(D::BirthDate.isAbsent(e));
  EXPECT_TRUE(D::DeathDate.isAbsent(e));
  dlg.hide();
}

// A descendant's advice of OK answered with Corregir puts the keyboard in the field that makes the
// advice true, where what is typed replaces it and OK takes it: a date of birth ten years after the
// declarant's; in a joint return whose minor children form no unit, a minor's date of birth, an
// incapacitated one's situation (not the empty situation of a minor).
TEST_F(FamilyWizard, CorregirOnADescendantsAdviceLandsInTheFieldThatMakesItTrue) {
  const struct {
    const char* name;
    bool joint;
    const char* birth;
    char situation, disability;
    const char* code;
    int field;
    const char* mend;  // typed where the keyboard lands; null: nothing
  } cases[] = {
      {"born ten years after the declarant", false, "01031980", ' ', ' ', "100P006", CDatoshijoDlg::kBirth, "01031995"},
      {"a minor outside the unit", true, "01031995", ' ', ' ', "100P005", CDatoshijoDlg::kBirth, "01031980"},
      {"an incapacitated one outside the unit", true, "01031960", '2', '3', "100P005", CDatoshijoDlg::kSituation, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Block work{};
    // Ten years lie between 1970 and the 1980 birth of the first case. The 1995 typed later makes
    // it 25.
    P::BirthYear(0).set(Personal(work), "1970");
    if (c.joint) {
      // An earlier year for the joint cases, so that a descendant born in 1960 is twenty years
      // younger than the declarant and the advice about ten years stays out of the way.
      P::BirthYear(0).set(Personal(work), "1940");
      P::CivilStatus.set(Personal(work), 1);
    }
    CDatoshijoDlg dlg(nullptr, Personal(work), c.joint, true, {});
    // Filled before EnsureCreated, so that the controls are made with the entry's data already
    // there.
    std::uint8_t* e = dlg.Entry().data();
    D::GivenName.set(e, "ANA");
    D::Surname1.set(e, "GARCIA");
    D::BirthDate.set(e, c.birth);
    D::Link.set(e, 'D');
    D::Situation.set(e, static_cast<std::uint8_t>(c.situation));
    D::Disability.set(e, static_cast<std::uint8_t>(c.disability));
    dlg.EnsureCreated();
    ASSERT_TRUE(qxtest::ShowActive(&dlg));
    dlg.GetDlgItem(CDatoshijoDlg::kGiven)->setFocus();
    Settle();
    qxtest::ScriptedMessages script({kAnsCorregir});
    QTest::mouseClick(dynamic_cast<QWidget*>(dlg.GetDlgItem(ui::IDOK)), Qt::LeftButton);
    Settle();
    ASSERT_EQ(script.Codes(), std::vector<QString>{QString::fromLatin1(c.code)});
    ASSERT_TRUE(dlg.isVisible());
    qxtest::DeliverQueued();
    EXPECT_EQ(ui::ControlId(QApplication::focusWidget()), c.field) << "where the keyboard is";
    if (!c.mend) {
      // Corregir left the dialog open, so a case with nothing to type closes it as cancelled.
      static_cast<QDialog&>(dlg).reject();
      continue;
    }
    EXPECT_TRUE(qxtest::TypeAtFocus(QString::fromLatin1(c.mend)));
    QTest::mouseClick(dynamic_cast<QWidget*>(dlg.GetDlgItem(ui::IDOK)), Qt::LeftButton);
    Settle();
    // Still the single code of the first OK: the mended date drew no further advice.
    EXPECT_EQ(script.Codes(), std::vector<QString>{QString::fromLatin1(c.code)}) << "advised again";
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(D::BirthDate.raw(dlg.Entry().data()), c.mend);
  }
}

// A descendant with income above the limit is refused with 100R016 whole, in every language and
// in both kinds of return: an individual one says the descendant files a return of its own, a
// joint one names the exception of the members of the family unit.
TEST_F(FamilyWizard, TheDescendantWithIncomeIsRefusedWithAWholeMessage) {
  for (const bool joint : {false, true})
    for (const char language : {'e', 'c', 'g', 'v'}) {
      SCOPED_TRACE(std::string(joint ? "joint " : "individual ") + language);
      platform::SetLanguage(language);
      Block work{};
      // Married, so that the joint return has a family unit to speak of.
      P::CivilStatus.set(Personal(work), 1);
      CDatoshijoDlg dlg(nullptr, Personal(work), joint, true, {});
      dlg.EnsureCreated();
      ASSERT_TRUE(qxtest::ShowActive(&dlg));
      auto type = [&](int id, const char* text) {
        dlg.GetDlgItem(id)->setFocus();
        qxtest::Type(dlg.GetDlgItem(id), QString::fromLatin1(text));
      };
      type(CDatoshijoDlg::kGiven, "ANA");
      type(CDatoshijoDlg::kSurname1, "GARCIA");
      // An adult in 2003, so that the age alone raises none of the messages about minors.
      type(CDatoshijoDlg::kBirth, "01031980");
      auto* link = dlg.Item<CListaEdit>(CDatoshijoDlg::kLink);
      ASSERT_NE(link, nullptr);
      link->setFocus();
      link->ToggleList();
      ASSERT_NE(link->List(), nullptr);
      for (int r = 0; r < link->List()->count(); ++r)
        if (link->ItemText(r) == QStringLiteral("O")) link->List()->setCurrentRow(r);
      QTest::keyClick(link->List(), Qt::Key_Return);
      type(CDatoshijoDlg::kIncome, "X");
      // Declared after the typing, so that it holds only what OK shows.
      qxtest::ScriptedMessages script;
      QTest::mouseClick(dynamic_cast<QWidget*>(dlg.GetDlgItem(ui::IDOK)), Qt::LeftButton);
      Settle();
      ASSERT_EQ(script.Codes(), std::vector<QString>{QStringLiteral("100R016")});
      const QString text = script.shown[0].text;
      // A percent sign left in the text would be a place in the message that was not filled in.
      EXPECT_FALSE(text.contains(u'%')) << text.toStdString();
      const QString ending = platform::LoadString(joint ? 192 : 99920);
      // With an empty ending the next check would only look for a blank at the end of the message.
      EXPECT_FALSE(ending.isEmpty());
      EXPECT_TRUE(text.endsWith(QStringLiteral(" ") + ending)) << text.toStdString();
      if (language == 'e' && !joint) {
        // Checks the Spanish words themselves, because comparing with the string table would not
        // notice a wrong entry there.
        EXPECT_TRUE(text.endsWith(QStringLiteral("presentan declaración propia"))) << text.toStdString();
      }
      EXPECT_TRUE(dlg.isVisible()) << "refused";
      dlg.hide();
    }
  platform::SetLanguage('e');
}

}  // namespace

namespace {

using namespace famwiz;

// The summary's line about the household reads as the form prints it: an individual capture, no
// minor child with income, or the minors with income named.
TEST(FamilySummaryText, TheHouseholdLineReadsAsTheForm) {
  // This test does not use the fixture, so it chooses its language itself.
  platform::SetLanguage('e');
  Block work{};
  // The text is worked out from the data alone: the dialog is a temporary that is not shown. Joint
  // is true, but a zeroed block means single, and that is enough for an individual capture.
  EXPECT_EQ(CComprobacionDatosFamiliaresDlg(nullptr, work, true).MembersText(),
            QStringLiteral("Captura de datos individual. Únicamente podrán reflejar los datos del declarante y el "
                           "programa sólo generará su declaración individual. "));
  P::CivilStatus.set(Personal(work), 1);
  EXPECT_EQ(CComprobacionDatosFamiliaresDlg(nullptr, work, true).MembersText(),
            QStringLiteral("No hay hijos menores de edad (*) perceptores de rentas."));
  // One H1 mark is enough to change the line. Only its beginning is compared, as the names of the
  // children come after it.
  D::H1.set(DescendantAt(work, 0), 1);
  EXPECT_TRUE(CComprobacionDatosFamiliaresDlg(nullptr, work, true)
                  .MembersText()
                  .startsWith(QStringLiteral("Hijos menores de edad perceptores de rentas(*):")));
}

}  // namespace
