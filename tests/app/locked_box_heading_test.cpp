// Page 3's activity kind and heading typed as the user types them, and a click on a box that takes
// no input: what is typed afterwards goes into no box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "annex/epigrafe_dlg.h"
#include "app/declaration_document.h"
#include "blocks/form100.h"
#include "blocks/form100_e1.h"
#include "forms/view/form_views.h"
#include "journey_fixture.h"
#include "support/focus_typist.h"
#include "support/modal_driver.h"
#include "support/wait.h"
#include "support/window_manager.h"
#include "typed_steps.h"
#include "ui/lista_edit.h"
#include "ui/message_dlg.h"
#include "ui/owner_draw_button.h"

namespace {

using namespace apptest::typed;

class LockedAndHeading : public TypedReturnTest {
 protected:
  std::vector<std::uint8_t> Stored() {
    const auto& b = Current()->Document().Block();
    return {b.begin(), b.end()};
  }
  const std::uint8_t* FirstActivity() {
    return f100::record(Current()->Document().Block().data(), f100::SectionE1);
  }
  std::string StoredHeading() {
    const std::uint8_t* r = FirstActivity();
    std::string s(reinterpret_cast<const char*>(r + 4), 5);
    s.erase(std::find(s.begin(), s.end(), '\0'), s.end());
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  // The kind typed over the one the first activity's box holds, then Tab.
  void ReplaceKind(const char* kind) {
    ClickBox(5);
    ASSERT_TRUE(qxtest::TypeAtFocus({qxtest::FocusTypist::Plain(Qt::Key_End), qxtest::FocusTypist::Plain(Qt::Key_Backspace)}));
    ASSERT_TRUE(qxtest::TypeAtFocus(QString::fromLatin1(kind) + QStringLiteral("\t")));
    QCoreApplication::processEvents();
  }
  // Page 3's first activity: the declarant's, of kind `kind`, normal modality.
  void FirstActivityOfKind(const QString& kind) {
    GoToPage(3);
    ASSERT_EQ(Page()->GetPageCode(), 203);
    TypeInBox(4, QStringLiteral("D"));
    TypeInBox(5, kind);
    TypeInBox(6, QStringLiteral("X"));
    ASSERT_EQ(FirstActivity()[1], static_cast<std::uint8_t>(kind.at(0).toLatin1()));
    ASSERT_EQ(f100::sec_e1::NormalModality.get(FirstActivity()), 1);
  }
};

// A kind of activity that names no family of headings is refused with a message that gives the
// keys; nothing of it is filed.
TEST_F(LockedAndHeading, Page3RefusesAKindOfActivityOutsideItsKeys) {
  OpenSingleMan();
  GoToPage(3);
  TypeInBox(4, QStringLiteral("D"));
  ClickBox(5);
  for (const char* kind : {"0", "7", "9"}) {
    SCOPED_TRACE(kind);
    QString said;
    qxtest::ModalDriver drive;
    drive.Expect<CMessageDlg>("the kind refused", [&said](CMessageDlg& m) {
      for (QLabel* l : m.findChildren<QLabel*>()) said += l->text() + u'|';
      Press(m, OkCaption());
    });
    // The editor stays on the kind with the refused key in it: the user takes it out first.
    ASSERT_TRUE(qxtest::TypeAtFocus({qxtest::FocusTypist::Plain(Qt::Key_End), qxtest::FocusTypist::Plain(Qt::Key_Backspace)}));
    qxtest::FocusTypist keys(QString::fromLatin1(kind) + QStringLiteral("\t"));
    EXPECT_TRUE(drive.RunUntilDone());
    EXPECT_TRUE(keys.Done());
    EXPECT_TRUE(said.contains(QStringLiteral("5, actividades profesionales"))) << said.toStdString();
    EXPECT_TRUE(FirstActivity()[1] == 0 || FirstActivity()[1] == ' ') << "kind filed: " << int(FirstActivity()[1]);
    EXPECT_EQ(Page()->EditedBox(), 4) << "the editor stays on the kind";
  }
  ASSERT_TRUE(qxtest::TypeAtFocus({qxtest::FocusTypist::Plain(Qt::Key_End), qxtest::FocusTypist::Plain(Qt::Key_Backspace)}));
  ASSERT_TRUE(qxtest::TypeAtFocus(QStringLiteral("5\t")));
  QCoreApplication::processEvents();
  EXPECT_EQ(FirstActivity()[1], '5') << "a kind of the keys is filed";
}

// The heading box keeps only a heading of the list of the activity's kind: what is typed into the
// box, or into the dialog's code field, and is not a heading of that list is refused at OK and
// the dialog stays open; Cancel leaves the declaration as it was.
TEST_F(LockedAndHeading, Page3KeepsOnlyAHeadingOfTheKindsList) {
  OpenSingleMan();
  struct Case {
    const char* kind;
    const char* typedInBox;   // typed into the page box, which opens the dialog
    const char* typedInCode;  // then typed into the dialog's code field, or nothing
    const char* stored;       // the heading filed after OK; nullptr: refused, then Cancel
  } const cases[] = {
      {"3", "PEREZ", "", nullptr},
      {"3", "7351", "", nullptr},
      {"3", "X1234567L", "", nullptr},
      {"3", "7", "731", nullptr},  // a lawyer's heading under a business kind
      {"5", "7", "731", "731"},    // the same heading under the professional kind
  };
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.typedInBox + " " + c.typedInCode);
    if (first) FirstActivityOfKind(QString::fromLatin1(c.kind));
    else {
      // The kind typed over the one the box holds.
      ClickBox(5);
      ASSERT_TRUE(qxtest::TypeAtFocus({qxtest::FocusTypist::Plain(Qt::Key_End), qxtest::FocusTypist::Plain(Qt::Key_Backspace)}));
      ASSERT_TRUE(qxtest::TypeAtFocus(QString::fromLatin1(c.kind) + QStringLiteral("\t")));
      QCoreApplication::processEvents();
    }
    first = false;
    ASSERT_EQ(FirstActivity()[1], static_cast<std::uint8_t>(c.kind[0]));
    const std::string headingBefore = StoredHeading();
    const std::vector<std::uint8_t> before = Stored();
    ClickBox(8);
    bool refused = false;
    qxtest::ModalDriver drive;
    drive.Expect<CEpigrafeDlg>("the heading dialog", [&c, &refused](CEpigrafeDlg& d) {
      auto* code = qobject_cast<QLineEdit*>(d.GetDlgItem(CEpigrafeDlg::kCode));
      ASSERT_NE(code, nullptr);
      // What was typed into the box is in the code field, or the user types it there.
      const char* own = *c.typedInCode ? c.typedInCode : code->text().trimmed().isEmpty() ? c.typedInBox : "";
      if (*own) {
        QTest::mouseClick(code, Qt::LeftButton);
        QTest::keyClick(code, Qt::Key_Delete);
        while (!code->text().isEmpty()) QTest::keyClick(code, Qt::Key_Backspace);
        EXPECT_TRUE(qxtest::TypeAtFocus(QString::fromLatin1(own)));
      }
      Press(d, OkCaption());
      if (d.isVisible()) {
        refused = true;
        Press(d, QStringLiteral("Cancelar"));
      }
    });
    if (!c.stored)
      drive.Expect<CMessageDlg>("not a heading of the kind's list", [](CMessageDlg& m) { Press(m, OkCaption()); });
    qxtest::FocusTypist keys(QString::fromLatin1(c.typedInBox));
    EXPECT_TRUE(drive.RunUntilDone()) << "waiting for " << drive.Next();
    QCoreApplication::processEvents();
    if (c.stored) {
      EXPECT_FALSE(refused);
      EXPECT_EQ(StoredHeading(), c.stored);
    } else {
      EXPECT_TRUE(refused) << "OK took a code that is not in the list";
      EXPECT_EQ(StoredHeading(), headingBefore);
      EXPECT_TRUE(Stored() == before) << "a cancelled dialog leaves the declaration as it was";
    }
  }
}

// The heading dialog of a business activity, whose list holds about a thousand headings, opens
// centred over the main window as every dialog a box opens: the list drops down below its box and
// within the screen. Its "Buscar" shows the search icon, as the index's does.
TEST_F(LockedAndHeading, Page3HeadingDialogOpensOverTheMainWindowWithItsSearchIcon) {
  OpenSingleMan();
  FirstActivityOfKind(QStringLiteral("1"));
  ClickBox(8);
  qxtest::ModalDriver drive;
  const QWidget& main = *program->MainFrame();
  drive.Expect<CEpigrafeDlg>("the heading dialog", [&main](CEpigrafeDlg& d) {
    const QRect area = d.screen()->availableGeometry();
    // Where a window manager put its frame, once it has.
    const auto over = [&] {
      const QRect frame = d.frameGeometry(), owner = main.frameGeometry();
      return std::abs(frame.center().x() - owner.center().x()) <= 1 &&
             std::abs(frame.center().y() - owner.center().y()) <= 1 && area.contains(frame);
    };
    const auto seen = [&] {
      const QRect f = d.frameGeometry();
      return "the frame at " + std::to_string(f.left()) + "," + std::to_string(f.top()) + " " + std::to_string(f.width()) +
             "x" + std::to_string(f.height()) + " on " + std::to_string(area.width()) + "x" + std::to_string(area.height());
    };
    EXPECT_TRUE(qxtest::WaitUntil(over, [] { return qxtest::ScreenSettled(); }, seen))
        << "not centred over the main window";
    auto* search = dynamic_cast<COwnerDrawButton*>(d.GetDlgItem(CEpigrafeDlg::kSearchButton));
    ASSERT_NE(search, nullptr);
    EXPECT_TRUE(search->HasIcon()) << "Buscar has no icon";
    auto* list = d.Item<CListaEdit>(CEpigrafeDlg::kList);
    ASSERT_NE(list, nullptr);
    qxtest::MouseClick(list->Button());
    ASSERT_TRUE(list->ListOpen());
    EXPECT_GT(list->List()->count(), 500) << "the business headings";
    const QWidget* popup = list->List()->window();
    const QRect dropped = popup->frameGeometry();
    EXPECT_GE(dropped.top(), list->mapToGlobal(QPoint(0, list->height())).y() - 1) << "the list opens above its box";
    EXPECT_TRUE(area.contains(dropped)) << "the list reaches past the screen";
    QTest::keyClick(list->List(), Qt::Key_Escape);
    Press(d, QStringLiteral("Cancelar"));
  });
  qxtest::FocusTypist keys(QStringLiteral("7"));
  EXPECT_TRUE(drive.RunUntilDone()) << "waiting for " << drive.Next();
}

// A heading chosen under one kind, then another kind typed over it: no heading of another kind's
// list stays filed under the new kind. The same kind typed again keeps the heading.
TEST_F(LockedAndHeading, Page3AKindTypedOverTheHeadingsKindLeavesNoHeadingOfAnotherList) {
  OpenSingleMan();
  struct Case {
    const char* typedKind;
    const char* stored;  // the heading filed afterwards
  } const cases[] = {{"3", ""}, {"4", ""}, {"1", ""}, {"5", "731"}};
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typedKind);
    if (first) FirstActivityOfKind(QStringLiteral("5"));
    else ReplaceKind("5");
    first = false;
    ASSERT_EQ(FirstActivity()[1], '5');
    // The lawyer's heading chosen in the dialog the box opens on a typed figure.
    ClickBox(8);
    qxtest::ModalDriver drive;
    drive.Expect<CEpigrafeDlg>("the heading dialog", [](CEpigrafeDlg& d) {
      auto* code = qobject_cast<QLineEdit*>(d.GetDlgItem(CEpigrafeDlg::kCode));
      ASSERT_NE(code, nullptr);
      QTest::mouseClick(code, Qt::LeftButton);
      QTest::keyClick(code, Qt::Key_End);
      while (!code->text().isEmpty()) QTest::keyClick(code, Qt::Key_Backspace);
      EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("731")));
      Press(d, OkCaption());
    });
    qxtest::FocusTypist keys(QStringLiteral("7"));
    ASSERT_TRUE(drive.RunUntilDone()) << "waiting for " << drive.Next();
    QCoreApplication::processEvents();
    ASSERT_EQ(StoredHeading(), "731");

    ReplaceKind(c.typedKind);
    EXPECT_EQ(FirstActivity()[1], static_cast<std::uint8_t>(c.typedKind[0]));
    EXPECT_EQ(StoredHeading(), c.stored);
  }
}

// Page 11: the editor on box 03 (a box that opens its dialog on a typed figure); a click on box
// 17, which takes no input, then 9000 and Tab. The figure goes into no box and opens no dialog.
TEST_F(LockedAndHeading, KeysTypedAfterAClickOnALockedBoxGoIntoNoBox) {
  OpenSingleMan();
  GoToPage(11);
  ASSERT_EQ(Page()->GetPageCode(), 211);
  ClickBox(3);
  const std::vector<std::uint8_t> before = Stored();
  forms::CFormView* page = Page();
  CBoxField* locked = page->GetBox(16);
  ASSERT_NE(locked->SoloLectur, 0) << "box 17 takes no input";
  const QRect area = locked->Area();
  QTest::mouseClick(page->viewport(), Qt::LeftButton, {}, QPoint(area.left() + 6, area.center().y()) - page->ScrollPosition());
  QCoreApplication::processEvents();
  qxtest::ModalDriver drive;  // no window is expected: one that opens fails the test
  qxtest::FocusTypist keys(QStringLiteral("9000\t"));
  EXPECT_TRUE(Settle([&] { return keys.Done(); }));
  QCoreApplication::processEvents();
  EXPECT_TRUE(drive.Unexpected().empty());
  EXPECT_TRUE(Stored() == before) << "the figure went into a box";
  EXPECT_NE(page->Editor(), nullptr) << "Tab went on to a box that takes input";
}

}  // namespace
