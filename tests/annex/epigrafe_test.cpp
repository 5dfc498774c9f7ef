// The activity heading dialog, opened by the selection edit of a page box: search by number, the
// drop-down list of the kind's family, the code handed back by variant, the member view.
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "support/test_bytes.h"
#include "annex/epigrafe_dlg.h"
#include "annex_fixture.h"
#include "support/member_view.h"
#include "ui/box_field.h"
#include "ui/lista_edit.h"
#include "ui/sel_str_edit.h"

namespace {

// Runs the activity heading dialog end to end, from a page box's bytes to the window and back.
// HeadingBox puts a five-byte code and a one-byte kind under a box and opens the dialog through
// its selection edit. The callback given to WhenModal has to be in place before OpenSelection,
// because it acts on the window while that call is still running. Controls are checked inside the
// callback, the box's bytes after the call returns. The dialog shows a heading without its dot
// (8612), while the box holds it dotted (861.2).
class Epigrafe : public annextest::AnnexTest {};

// A page box with its heading code and activity kind, and the selection edit over it.
struct HeadingBox {
  // The box of a page in the window `over`.
  HeadingBox(const char* descriptor, const char* name, std::string code, char kind, QWidget* over) : kind(kind) {
    // Copies at most five characters; a shorter code leaves zeros behind it, since codeBytes is
    // zeroed before the constructor body runs.
    std::memcpy(codeBytes, code.data(), std::min<std::size_t>(code.size(), 5));
    box.NombreVent = descriptor;
    box.Identifica = name;
    box.StrValidac = "A5";
    box.ApplyFormatSpec();
    // The link joins the code, which the dialog fills, with the kind that goes with it. The box is
    // given a pointer to this member, so a HeadingBox has to stay where it was built.
    link = {qxtest::Handed(codeTarget, 0, 5), qxtest::Handed(kindTarget, 0, 1)};
    box.HandOver(&link);
    edit = std::make_unique<CSelStrEdit>(&box, &annextest::LocalDatabase::Get());
    // The window becomes the edit's Qt parent while the unique_ptr still owns it, so the
    // HeadingBox must go before the window. The tests get this by declaring the view first.
    edit->setParent(over);
  }
  // The box's code without its padding.
  std::string Code() const {
    // A code that fills all five bytes has no terminator among them, so the length is capped at 5.
    // Trailing blanks then go: "861  " reads as "861".
    std::string c(codeBytes, strnlen(codeBytes, 5));
    while (!c.empty() && c.back() == ' ') c.pop_back();
    return c;
  }
  char codeBytes[6] = {};
  char kind;
  // Spans five of the six bytes, so the last one stays zero whatever is written through the
  // target. It must be declared after codeBytes, which it points into.
  qxtest::TestBytes codeTarget{std::span(reinterpret_cast<std::uint8_t*>(codeBytes), 5)};
  qxtest::TestBytes kindTarget{std::span(reinterpret_cast<std::uint8_t*>(&kind), 1)};
  CBoxField box;
  ui::LookupLink link;
  std::unique_ptr<CSelStrEdit> edit;
};

// Focuses the control before typing, as a user would; `id` must name a control of the dialog.
void TypeKeys(QWidget* dlg, int id, const QString& keys) {
  QWidget* e = ui::FindControl(dlg, id);
  e->setFocus();
  QTest::keyClicks(e, keys);
}

TEST_F(Epigrafe, SearchAndOkHandTheDottedCodeBackByVariant) {
  struct Case {
    const char* what;
    const char* descriptor;
    const char* name;
    const char* code;
    char kind;
    const char* typed;        // into the search edit
    const char* searchShows;  // the search edit after typing
    bool searchEnabled;
    const char* codeShown;    // 337 after the search
    const char* message;      // the search's message, or ""
    bool ok;
    const char* codeAfter;
    char kindAfter;
    const char* title;
  };
  // The kind alone does not settle the list: '5' gives PROFESIONALES under IDD_EPIGRAFE*1 and the
  // business headings under IDD_EPIGRAFE*3. A search that finds nothing leaves the shown code as
  // it was, so the last row still shows 641 after looking for 8611.
  const Case cases[] = {
      {"letters are dropped", "IDD_EPIGRAFE*1", "IAE1", "", '1', "86a1", "861", true, "", "100R139", true, "", '1',
       "EMPRESARIALES Y GANADERÍA INDEPENDIENTE"},
      {"only letters: nothing to search", "IDD_EPIGRAFE*1", "IAE1", "", '1', "abc", "", false, "", "", false, "", '1',
       "EMPRESARIALES Y GANADERÍA INDEPENDIENTE"},
      {"variant 1 gets five characters", "IDD_EPIGRAFE*1", "IAE1", "", '2', "861.1", "861.1", true, "8611", "", true,
       "861.1", '2', "EMPRESARIALES Y GANADERÍA INDEPENDIENTE"},
      {"variant 2 gets three", "IDD_EPIGRAFE*2", "IAE2", "", '3', "8611", "8611", true, "8611", "", true, "861", '3',
       "EMPRESARIALES Y GANADERÍA INDEPENDIENTE"},
      {"another family's list", "IDD_EPIGRAFE*1", "IAE1", "", '5', "861.1", "861.1", true, "", "100R139", true, "",
       '5', "PROFESIONALES"},
      {"IAE5 with kind 5 lists the business headings", "IDD_EPIGRAFE*3", "iae5", "", '5', "722", "722", true, "722", "",
       true, "722", '5', "EMPRESARIALES Y GANADERÍA INDEPENDIENTE"},
      {"Cancel hands nothing back", "IDD_EPIGRAFE*1", "IAE1", "641", '4', "8611", "8611", true, "641", "100R139",
       false, "641", '4', "ARTISTAS Y DEPORTISTAS"},
  };
  qxtest::MemberView view(1, {1, 1, 0, 0, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeadingBox hb(c.descriptor, c.name, c.code, c.kind, view.Host());
    messages.shown.clear();
    // Without this flag a dialog that never opened would skip the checks in the callback, and they
    // would seem to pass.
    bool ran = false;
    qxtest::WhenModal([&](QWidget* m) {
      ran = true;
      // The cast is to a reference, so a window of another class throws instead of going on with a
      // null pointer.
      auto& d = dynamic_cast<CEpigrafeDlg&>(*m);
      EXPECT_EQ(d.windowTitle(), QStringLiteral("EPÍGRAFES"));
      EXPECT_EQ(d.Item<QLabel>(CEpigrafeDlg::kTitle)->text(), QString::fromUtf8(c.title));
      // Disabled at the start in every row, even the one whose box already holds 641: the button
      // depends on the search text, not on the code.
      EXPECT_FALSE(d.GetDlgItem(CEpigrafeDlg::kSearchButton)->isEnabled());
      TypeKeys(&d, CEpigrafeDlg::kSearch, QString::fromLatin1(c.typed));
      EXPECT_EQ(d.Item<QLineEdit>(CEpigrafeDlg::kSearch)->text(), QString::fromLatin1(c.searchShows));
      EXPECT_EQ(d.GetDlgItem(CEpigrafeDlg::kSearchButton)->isEnabled(), c.searchEnabled);
      // Qt ignores click() on a disabled button, so the search is only pressed where it is
      // expected to run.
      if (c.searchEnabled) d.Item<QAbstractButton>(CEpigrafeDlg::kSearchButton)->click();
      EXPECT_EQ(d.Edit(CEpigrafeDlg::kCode)->text().trimmed(), QString::fromLatin1(c.codeShown));
      d.Item<QAbstractButton>(c.ok ? ui::IDOK : ui::IDCANCEL)->click();
    });
    // OpenSelection answers 1 for OK and 2 for Cancel.
    EXPECT_EQ(hb.edit->OpenSelection(0), c.ok ? 1 : 2);
    EXPECT_TRUE(ran);
    EXPECT_EQ(hb.Code(), c.codeAfter);
    EXPECT_EQ(hb.kind, c.kindAfter);
    if (*c.message) {
      // Stops the test here if the count is wrong, so that shown[0] is never read from an empty
      // list.
      ASSERT_EQ(messages.shown.size(), 1u);
      EXPECT_EQ(messages.shown[0].code, QString::fromLatin1(c.message));
    } else {
      EXPECT_TRUE(messages.shown.empty());
    }
  }
}

TEST_F(Epigrafe, TheBoxCodeShowsItsDescriptionAndDeleteInTheListEmptiesBoth) {
  qxtest::MemberView view(1, {1, 1, 0, 0, 0});
  HeadingBox hb("IDD_EPIGRAFE*1", "IAE1", "861.2", '1', view.Host());
  qxtest::WhenModal([&](QWidget* m) {
    auto& d = dynamic_cast<CEpigrafeDlg&>(*m);
    EXPECT_EQ(d.Edit(CEpigrafeDlg::kCode)->text().trimmed(), QStringLiteral("8612"));
    EXPECT_TRUE(d.Edit(CEpigrafeDlg::kList)->text().startsWith(QStringLiteral("ALQUILER DE LOCALES")));
    QWidget* list = d.GetDlgItem(CEpigrafeDlg::kList);
    list->setFocus();
    // Delete goes to the list edit alone, yet the code edit must empty as well: the two always
    // show the same heading.
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(d.Edit(CEpigrafeDlg::kCode)->text().trimmed(), QString());
    EXPECT_EQ(d.Edit(CEpigrafeDlg::kList)->text().trimmed(), QString());
    d.Item<QAbstractButton>(ui::IDOK)->click();
  });
  EXPECT_EQ(hb.edit->OpenSelection(0), 1);
  // OK with both edits empty is accepted and wipes the 861.2 the box came with.
  EXPECT_EQ(hb.Code(), "");
}

TEST_F(Epigrafe, AHeadingChosenFromTheListShowsItsCodeAndGoesBackDotted) {
  qxtest::MemberView view(1, {1, 1, 0, 0, 0});
  HeadingBox hb("IDD_EPIGRAFE*1", "IAE1", "", '1', view.Host());
  qxtest::WhenModal([&](QWidget* m) {
    auto& d = dynamic_cast<CEpigrafeDlg&>(*m);
    auto* e = d.Item<CListaEdit>(CEpigrafeDlg::kList);
    QTest::mouseClick(e->Button(), Qt::LeftButton);
    ASSERT_TRUE(e->ListOpen());
    EXPECT_GT(e->List()->count(), 20) << "the business headings";
    // The prefix has to reach the V, because ALQUILER DE LOCALES is the same up to that letter.
    QTest::keyClicks(e->List(), QStringLiteral("ALQUILER DE V"));
    QTest::keyClick(e->List(), Qt::Key_Return);
    EXPECT_EQ(e->text().trimmed(), QStringLiteral("ALQUILER DE VIVIENDAS"));
    // Choosing from the list fills the code edit without a search; OK then puts the dot in, so
    // 8611 goes back as 861.1.
    EXPECT_EQ(d.Edit(CEpigrafeDlg::kCode)->text().trimmed(), QStringLiteral("8611"));
    d.Item<QAbstractButton>(ui::IDOK)->click();
  });
  EXPECT_EQ(hb.edit->OpenSelection(0), 1);
  EXPECT_EQ(hb.Code(), "861.1");
}

TEST_F(Epigrafe, AMemberViewWarnsAndLeavesEveryEditDisabled) {
  qxtest::MemberView view(3, {1, 1, 1, 0, 0});
  HeadingBox hb("IDD_EPIGRAFE*1", "IAE1", "641", '1', view.Host());
  qxtest::WhenModal([&](QWidget* m) {
    auto& d = dynamic_cast<CEpigrafeDlg&>(*m);
    for (int id : {CEpigrafeDlg::kCode, CEpigrafeDlg::kList, CEpigrafeDlg::kSearch})
      EXPECT_FALSE(d.GetDlgItem(id)->isEnabled()) << id;
    // OK is pressed on purpose: even an accepted dialog must leave 641 in the box under this view.
    d.Item<QAbstractButton>(ui::IDOK)->click();
  });
  hb.edit->OpenSelection(0);
  EXPECT_EQ(messages.Codes().front(), QStringLiteral("100R025"));
  EXPECT_EQ(hb.Code(), "641");
}

}  // namespace
