// The descendant's "other situations" as a widow meets them in the family data: the line she
// picks for her son says what the calculation then does with it, in every language, and the
// minimums on page 9 are what the line said.
#include "wiring_fixture.h"

#include <QListWidget>
#include <QTest>

#include <map>
#include <string>

#include "blocks/form100.h"
#include "forms/page_positions.h"
#include "forms/view/form_views.h"
#include "ui/lista_edit.h"
#include "ui/sel_str_edit.h"

namespace apptest::wiring {
namespace {

namespace ord009_at = forms::boxes::ORD009;

class DescendantSituation : public FamilyWiringTest {
 protected:
  // The lines of the son's "other situations" list by key, read in his dialog opened from his
  // row's name with F7; the key `pick` chosen from it (none when empty), then OK, or Cancel
  // when `cancel`.
  static std::map<QString, QString> SonsSituation(Wizard& w, const char* pick, bool cancel, bool newSon) {
    std::map<QString, QString> lines;
    Show(w, Wizard::kDescendantsPage);
    auto* name = w.DescendantsPage().Item<CSelStrEdit>(famwiz::CDescendientes::IdAt(2, 0));
    EXPECT_NE(name, nullptr);
    if (!name) return lines;
    bool opened = false;
    qxtest::WhenModal([&lines, &opened, pick, cancel, newSon](QWidget* modal) {
      auto* dlg = dynamic_cast<famwiz::CDatoshijoDlg*>(modal);
      ASSERT_NE(dlg, nullptr) << modal->metaObject()->className();
      opened = true;
      auto type = [dlg](int id, const char* keys) {
        dlg->GetDlgItem(id)->setFocus();
        qxtest::Type(dlg->GetDlgItem(id), QString::fromLatin1(keys));
      };
      if (newSon) {
        type(famwiz::CDatoshijoDlg::kGiven, "PEDRO");
        type(famwiz::CDatoshijoDlg::kSurname1, "GARCIA");
        type(famwiz::CDatoshijoDlg::kSurname2, "LOPEZ");
        type(famwiz::CDatoshijoDlg::kBirth, "10051995");
        Pick(dlg->GetDlgItem(famwiz::CDatoshijoDlg::kLink), "D");
      }
      auto* situation = dynamic_cast<CListaEdit*>(dlg->GetDlgItem(famwiz::CDatoshijoDlg::kSituation));
      ASSERT_NE(situation, nullptr);
      situation->setFocus();
      situation->ToggleList();
      ASSERT_NE(situation->List(), nullptr);
      for (int r = 0; r < situation->List()->count(); ++r)
        lines[situation->ItemText(r)] = situation->List()->item(r)->text();
      QTest::keyClick(situation->List(), Qt::Key_Escape);
      QCoreApplication::processEvents();
      if (*pick) Pick(situation, pick);
      QTest::mouseClick(dynamic_cast<QWidget*>(dlg->GetDlgItem(cancel ? ui::IDCANCEL : ui::IDOK)), Qt::LeftButton);
    });
    name->setFocus();
    qxtest::KeyOpens(name, Qt::Key_F7);
    EXPECT_TRUE(opened) << "F7 on the son's name opened no dialog";
    return lines;
  }
  // A widow with a minor son of her own, living in Madrid; his situation `pick`.
  static void Widow(Wizard& w, const char* pick, std::map<QString, QString>& lines) {
    using P1 = famwiz::CDatosFam1;
    CTemplatePropPg& p = w.PersonalPage();
    TypeOn(p, P1::kWidowed, "X");
    p.GetDlgItem(P1::kMinorYes)->setFocus();
    QTest::keyClick(p.GetDlgItem(P1::kMinorYes), Qt::Key_Space);
    TypeOn(p, P1::kDeclNif, "12345678Z");
    TypeOn(p, P1::kDeclBirth, "15061965");
    lines = SonsSituation(w, pick, false, true);
    Show(w, Wizard::kAdditionalPage);
    w.activateWindow();  // the son's dialog, now closed, had the focus
    QCoreApplication::processEvents();
    TypeOn(w.AdditionalPage(), famwiz::CDatosFam2::MarkId(FW::kFemale, 2), "X");
    Show(w, Wizard::kRegionPage);
    Pick(w.RegionPage().GetDlgItem(famwiz::CComauto::kNameIds[0]), "12");
  }
  // Box `position` of page 9 in the view of `member`.
  double Minimum(int member, int position) {
    Trigger(member);
    if (!Run({ShowPage(9, 209)})) return -1.0;
    CBoxField* box = Page()->GetBox(position - 1);
    box->UpdateText();
    QString t = box->displayText.trimmed();
    t.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    return t.toDouble();
  }
};

TEST_F(DescendantSituation, TheLineAWidowPicksForHerSonSaysWhatItDoesToHerMinimums) {
  // What the widow's return holds with no situation, and with key 3 picked from its line: the
  // joint return's personal minimum, its minimum for the son, and the son's minimum in her own
  // individual return.
  struct Case {
    const char* key;
    double jointPersonal, jointSon, ownSon;
  };
  const Case cases[] = {{"", 5550.0, 1400.0, 1400.0}, {"3", 3400.0, 1400.0, 700.0}};
  std::map<QString, QString> lines;
  script.push_back(Create(kIncome, false));
  script.push_back(CaptureAnswer(Capture::Joint));
  script.push_back(Family([&lines, &cases](Wizard& w) { Widow(w, cases[0].key, lines); }));
  Start();
  ASSERT_NE(Current(), nullptr) << "Finish opens the declaration";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("situation '") + c.key + "'");
    if (*c.key) {
      // Picked in the family data of the open declaration, from the line that reads as below.
      Trigger(ID_MEMBER_FAMILY);  // the view where the household's descendants are changed
      script.push_back(Family([&lines, &c](Wizard& w) { lines = SonsSituation(w, c.key, false, false); }));
      Trigger(ID_PERSONAL_DATA);
      ASSERT_TRUE(script.empty());
    }
    EXPECT_EQ(Minimum(ID_MEMBER_FAMILY, ord009_at::IMINPER), c.jointPersonal) << "the joint return's personal minimum";
    EXPECT_EQ(Minimum(ID_MEMBER_FAMILY, ord009_at::IMINDES), c.jointSon) << "the joint return's minimum for the son";
    EXPECT_EQ(Minimum(ID_MEMBER_DECLARANT, ord009_at::IMINDES), c.ownSon) << "her own return's minimum for the son";
  }

  // The line of each key in each language, as the list shows it where she picks it: key 3 names
  // the other parent the son also lives with and the two effects seen above; key 4 is 2 and 3 at
  // once.
  const struct {
    int command;
    const char* otherParent;
    const char* noSingleParentMinimum;
    const char* halfInHerOwn;
    const char* both;
  } said[] = {
      {ID_LANG_E, "CONVIVE TAMBIÉN CON EL OTRO PROGENITOR", "CONJUNTA: SIN MÍNIMO PERSONAL DE 5.550",
       "INDIVIDUAL: MITAD DEL MÍNIMO POR DESCENDIENTE", "SITUACIONES 2 Y 3 A LA VEZ"},
      {ID_LANG_C, "CONVIU TAMBÉ AMB L'ALTRE PROGENITOR", "CONJUNTA: SENSE MÍNIM PERSONAL DE 5.550",
       "INDIVIDUAL: MEITAT DEL MÍNIM PER DESCENDENT", "SITUACIONS 2 I 3 ALHORA"},
      {ID_LANG_G, "CONVIVE TAMÉN CO OUTRO PROXENITOR", "CONXUNTA: SEN MÍNIMO PERSOAL DE 5.550",
       "INDIVIDUAL: METADE DO MÍNIMO POR DESCENDENTE", "SITUACIÓNS 2 E 3 Á VEZ"},
      {ID_LANG_V, "CONVIU TAMBÉ AMB L'ALTRE PROGENITOR", "CONJUNTA: SENSE MÍNIM PERSONAL DE 5.550",
       "INDIVIDUAL: MITAT DEL MÍNIM PER DESCENDENT", "SITUACIONS 2 I 3 ALHORA"},
  };
  for (const auto& language : said) {
    SCOPED_TRACE(language.command);
    if (language.command != ID_LANG_E) {
      Trigger(language.command);
      Trigger(ID_MEMBER_FAMILY);
      script.push_back(Family([&lines](Wizard& w) { lines = SonsSituation(w, "", true, false); }, Wizard::kIdCancel));
      Trigger(ID_PERSONAL_DATA);
      ASSERT_TRUE(script.empty());
    }
    const QString three = lines[QStringLiteral("3")], four = lines[QStringLiteral("4")];
    for (const char* words : {language.otherParent, language.noSingleParentMinimum, language.halfInHerOwn})
      EXPECT_TRUE(three.contains(QString::fromUtf8(words))) << "key 3 reads \"" << three.toStdString() << "\", not \"" << words << "\"";
    EXPECT_TRUE(four.startsWith(QString::fromUtf8(language.both))) << "key 4 reads \"" << four.toStdString() << "\"";
    EXPECT_TRUE(four.contains(QString::fromUtf8(language.otherParent))) << "key 4 reads \"" << four.toStdString() << "\"";
  }
  Trigger(ID_LANG_E);
}

// A lawyer in Ourense filing on her own, married to a man who lives and files in Pamplona (code
// 99): their two children, born in 1992 and 1996, live with her only. The minimum for descendants
// is split only between parents who are taxpayers of this tax, so her return takes it whole (700 and
// 750, doubled), as it does for children of hers alone; the family unit's rule is not hers.
TEST_F(DescendantSituation, ChildrenOfASpouseOutsideTheCommonRegimeCountInFullInTheDeclarantsReturn) {
  script.push_back(Create(kIncome, false));
  script.push_back(CaptureAnswer(Capture::Joint));  // her own return is the declarant's view
  script.push_back(Family([](Wizard& w) {
    MarriedWithMinors(w, "15061965", "02021963");
    TypeChild(w, 0, "ANA", "01031992");  // of both ("O"), no other situation
    TypeChild(w, 1, "LUIS", "20091996");
    Show(w, Wizard::kAdditionalPage);
    w.activateWindow();  // the descendant dialog, now closed, had the focus
    QCoreApplication::processEvents();
    TypeOn(w.AdditionalPage(), famwiz::CDatosFam2::MarkId(FW::kFemale, 2), "X");
    TypeOn(w.AdditionalPage(), famwiz::CDatosFam2::MarkId(FW::kMale, 3), "X");
    Show(w, Wizard::kRegionPage);
    if (QWidget* joint = w.RegionPage().GetDlgItem(famwiz::CComauto::kNameIds[0]); joint && joint->isEnabled()) Pick(joint, "11");
    Pick(w.RegionPage().GetDlgItem(famwiz::CComauto::kNameIds[1]), "11");  // GALICIA
    Pick(w.RegionPage().GetDlgItem(famwiz::CComauto::kNameIds[2]), "99");
  }));
  Start();
  ASSERT_NE(Current(), nullptr) << "Finish opens the declaration";
  ASSERT_EQ(PW::RegionCode(2).raw(f100::record(Block(), f100::Personal)), "99");
  ASSERT_TRUE(Run({Salary(60000.0)}));

  // Her return: box 24 and the result (page 17's box 19).
  const auto result = [this] {
    Trigger(ID_MEMBER_DECLARANT);
    if (!Run({ShowPage(17, 217)})) return -1.0;
    CBoxField* box = Page()->GetBox(18);
    box->UpdateText();
    QString t = box->displayText.trimmed();
    t.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    return t.toDouble();
  };
  EXPECT_EQ(Minimum(ID_MEMBER_DECLARANT, ord009_at::IMINDES), 2900.0) << "not 1.450, a half each";
  const double outside = result();

  // The same children made hers alone in the family data (each one's dialog, F7 on its name): the
  // minimum and the result are the same.
  Trigger(ID_MEMBER_FAMILY);
  script.push_back(Family([](Wizard& w) {
    Show(w, Wizard::kDescendantsPage);
    for (int row : {0, 1}) {
      auto* name = w.DescendantsPage().Item<CSelStrEdit>(famwiz::CDescendientes::IdAt(2, row));
      ASSERT_NE(name, nullptr);
      qxtest::WhenModal([](QWidget* modal) {
        auto* dlg = dynamic_cast<famwiz::CDatoshijoDlg*>(modal);
        ASSERT_NE(dlg, nullptr);
        Pick(dlg->GetDlgItem(famwiz::CDatoshijoDlg::kLink), "D");
        QTest::mouseClick(dynamic_cast<QWidget*>(dlg->GetDlgItem(ui::IDOK)), Qt::LeftButton);
      });
      name->setFocus();
      qxtest::KeyOpens(name, Qt::Key_F7);
    }
    w.activateWindow();
    QCoreApplication::processEvents();
  }));
  Trigger(ID_PERSONAL_DATA);
  ASSERT_TRUE(script.empty());
  ASSERT_EQ(DE::Link.get(f100::record(Block(), f100::Family) + f100::family::kDescendants), 'D');
  EXPECT_EQ(Minimum(ID_MEMBER_DECLARANT, ord009_at::IMINDES), 2900.0);
  EXPECT_EQ(result(), outside) << "her result as with children of hers alone";
  EXPECT_GT(outside, 0.0);
}

}  // namespace
}  // namespace apptest::wiring
