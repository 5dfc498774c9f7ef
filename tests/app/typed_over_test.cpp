// What is typed over a value the user finds in a field: a dialog that reopens with the keyboard in
// a field holding a figure, whichever road opened it; an amount whose point is neither a thousands
// point nor a decimal comma; a filled date typed over from where a click put the caret; a figure
// typed into a holder dialog before its holder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "annex/autonom3ct_dlg.h"
#include "blocks/form100.h"
#include "blocks/form100_g3.h"
#include "blocks/form100_g4.h"
#include "blocks/form714.h"
#include "blocks/form714_sections.h"
#include "forms/page_positions.h"
#include "forms/view/form_views.h"
#include "support/focus_typist.h"
#include "support/modal_driver.h"
#include "support/model_access.h"
#include "support/wait.h"
#include "typed_steps.h"
#include "ui/date_edit.h"
#include "ui/launcher_edit.h"
#include "ui/message_dlg.h"
#include "ui/titular_edit.h"

namespace apptest::typedover {
namespace {

using namespace apptest::typed;
using T = qxtest::FocusTypist;
using Wizard = famwiz::CDatosFam;

// The text the message `code` shows.
QString MessageText(const char* code) { return CMessageDlg::Compose(QString::fromLatin1(code), 0).text; }

// Where `after` holds `value` as an amount where `before` did not.
std::optional<std::size_t> StoredAt(std::span<const std::uint8_t> before, std::span<const std::uint8_t> after, double value) {
  std::uint8_t bytes[sizeof value];
  std::memcpy(bytes, &value, sizeof value);
  for (std::size_t i = 0; i + sizeof value <= after.size() && i + sizeof value <= before.size(); ++i)
    if (std::memcmp(after.data() + i, bytes, sizeof value) == 0 && std::memcmp(before.data() + i, bytes, sizeof value) != 0)
      return i;
  return std::nullopt;
}

class TypedOver : public TypedReturnTest {
 protected:
  std::vector<std::uint8_t> Bytes() {
    return {Current()->Document().Block().begin(), Current()->Document().Block().end()};
  }
};

// Page 7's first item, its holder, description and kind given: its transfer value typed into the
// dialog the box opens, then the dialog reopened by F7 and by the box's "..." button and another
// figure typed at once each time. Each figure replaces the one the dialog opened on.
TEST_F(TypedOver, AFigureTypedIntoAReopenedDialogReplacesTheOneItHeld) {
  namespace at = forms::boxes::ORD007;
  OpenSingleMan();
  GoToPage(7);
  TypeInBox(at::TRTIT1, QStringLiteral("D"));
  TypeInBox(at::TRDES1, QStringLiteral("ELEMENTO"));
  ClickBox(at::TRCLA1);
  {
    qxtest::ModalDriver kind;
    kind.Expect<QDialog>("the kind", [&](QDialog& d) {
      QWidget* choice = Control(d, 24601);
      qxtest::HandClick(choice, QPoint(6, choice->height() / 2));
      Press(d, OkCaption());
    });
    ASSERT_TRUE(qxtest::TypeAtFocus({T::Key{Qt::Key_F7, Qt::NoModifier, QString()}}));
    ASSERT_TRUE(qxtest::DriveUntilDone(kind));
  }
  struct Step {
    const char* road;
    bool byButton;
    const char* typed;
    double stored;
  } const steps[] = {
      {"opened empty by F7", false, "5000", 5000.0},
      {"reopened by F7", false, "300", 300.0},
      {"reopened by the box's button", true, "4000", 4000.0},
      {"reopened by F7 after the button", false, "25", 25.0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.road);
    ClickBox(at::TRVT1);
    QString found;
    qxtest::ModalDriver drive;
    drive.Expect<QDialog>("the transfer value", [&](QDialog& d) {
      EXPECT_TRUE(qxtest::WaitActive(&d));
      if (auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget())) found = e->text();
      EXPECT_TRUE(qxtest::TypeAtFocus(QString::fromLatin1(s.typed)));
      Press(d, OkCaption());
    });
    if (s.byButton) {
      auto* launcher = dynamic_cast<CDialogLauncherEdit*>(Page()->Editor());
      ASSERT_TRUE(launcher && launcher->Button() && launcher->Button()->isVisible()) << "the box's button";
      qxtest::HandClick(launcher->Button());
    } else {
      ASSERT_TRUE(qxtest::TypeAtFocus({T::Key{Qt::Key_F7, Qt::NoModifier, QString()}}));
    }
    ASSERT_TRUE(qxtest::DriveUntilDone(drive));
    ASSERT_TRUE(Settle([this] { return Page() && !QApplication::activeModalWidget(); }));
    const std::uint8_t* item = f100::record(Current()->Document().Block().data(), f100::SectionG3);
    EXPECT_EQ(f100::sec_g3::TransferAmount.get(item), s.stored)
        << "the dialog opened on \"" << found.toStdString() << "\", \"" << s.typed << "\" was typed, and the item stored "
        << f100::sec_g3::TransferAmount.get(item);
  }
}

// An amount typed with a point followed by four digits or more: the point groups no thousands
// and is no decimal comma. The figure is refused (the editor's message), and the box keeps what it
// held.
TEST_F(TypedOver, AnAmountWhosePointIsNeitherThousandsNorDecimalsIsRefused) {
  OpenNew(QStringLiteral("GARCIA LOPEZ, MARIA"), true);
  GoToPage(2);
  ASSERT_EQ(Page()->GetPageCode(), 302);
  constexpr int kDescription = 119;
  namespace sec = f714::sections;
  const auto stored = [this] {
    return sec::B.table.amount(0).get(f714::record(Current()->Document().Block().data(), sec::B.record));
  };
  ClickBox(kDescription);
  ASSERT_TRUE(qxtest::TypeAtFocus(QStringLiteral("\t500\t")));
  ASSERT_EQ(stored(), 500.0);
  for (const char* typed : {"1.2345", "12.3456", "1.234.5678"}) {
    SCOPED_TRACE(typed);
    ClickBox(kDescription);
    ASSERT_TRUE(qxtest::TypeAtFocus(QStringLiteral("\t")));
    QString said;
    qxtest::ModalDriver drive;
    drive.Expect<CMessageDlg>("the refusal", [&said](CMessageDlg& m) {
      said = m.Text();
      Press(m, OkCaption());
    });
    qxtest::FocusTypist keys(QString::fromLatin1(typed));
    EXPECT_TRUE(qxtest::DriveUntilDone(drive, keys)) << "no message for \"" << typed << "\"";
    EXPECT_TRUE(keys.Finish());
    ASSERT_TRUE(Settle([this] { return Page() && !QApplication::activeModalWidget(); }));
    ASSERT_TRUE(qxtest::TypeAtFocus(QStringLiteral("\t")));
    EXPECT_EQ(said.toStdString(), MessageText("WIN070").toStdString()) << "the refusal said";
    EXPECT_EQ(stored(), 500.0) << "\"" << typed << "\" typed over 500 left the amount at " << stored();
  }
}

// Page 8's first item with both dates: a click that puts the caret on the acquisition date's year,
// a whole date typed, Tab. Either the digits are taken from the place clicked, or the user is told
// why; the date the item had is never emptied.
TEST_F(TypedOver, AFilledDateTypedOverFromAClickOnItsYearKeepsADate) {
  namespace B = forms::boxes::ORD008;
  namespace item = f100::sec_g4::item;
  OpenSingleMan();
  GoToPage(8);
  const auto itemBytes = [this] {
    return f100::record(Current()->Document().Block().data(), f100::SectionG4) + f100::sec_g4::itemOffset(0);
  };
  ClickBox(B::EPTIT1);
  ASSERT_TRUE(qxtest::TypeAtFocus(QStringLiteral("D\tPISO\t")));
  {
    qxtest::ModalDriver drive;
    drive.Expect<QDialog>("the kind", [](QDialog& d) {
      auto* three = qobject_cast<QAbstractButton*>(ui::FindControl(&d, 24601));
      EXPECT_TRUE(qxtest::WaitActive(&d));
      EXPECT_TRUE(three && qxtest::WaitUntil([three] { return three->isChecked(); }, qxtest::OnlyQueued));
      Press(d, OkCaption());
    });
    qxtest::FocusTypist keys(QStringLiteral("3"));
    ASSERT_TRUE(qxtest::DriveUntilDone(drive, keys));
  }
  ASSERT_TRUE(Settle([this] { return Page() && Page()->EditedBox() == B::EPCLA1 - 1 && !QApplication::activeModalWidget(); }));
  ASSERT_TRUE(qxtest::TypeAtFocus(QStringLiteral("\t01062003\t01011990\t")));
  ASSERT_EQ(item::AcquisitionDate.raw(itemBytes()), "01011990");

  struct Case {
    const char* typed;
    const char* stored;
  } const cases[] = {
      {"01021991", "01021991"},  // a whole date
      {"1992", "01021992"},      // the year alone
      {"31021990", nullptr},     // no day of the year: told, the date kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::string had(item::AcquisitionDate.raw(itemBytes()));
    ClickBox(B::EPFAD1);
    auto* date = dynamic_cast<CDateEdit*>(Page()->Editor());
    ASSERT_NE(date, nullptr);
    // The first place of the year, as the mouse finds it.
    int x = 0;
    while (x < date->width() && date->cursorPositionAt(QPoint(x, date->height() / 2)) < 6) ++x;
    qxtest::HandClick(date, QPoint(x + 1, date->height() / 2));
    ASSERT_EQ(date->cursorPosition(), 6) << "the caret on the year";
    // A message may come, or none: each one that comes is read and answered.
    QString said;
    QTimer answer;
    answer.setInterval(1);
    QObject::connect(&answer, &QTimer::timeout, [&said] {
      auto* m = dynamic_cast<CMessageDlg*>(QApplication::activeModalWidget());
      if (!m || !m->isVisible()) return;
      said += m->Text();
      Press(*m, OkCaption());
    });
    answer.start();
    ASSERT_TRUE(qxtest::TypeAtFocus(QString::fromLatin1(c.typed) + QStringLiteral("\t")));
    ASSERT_TRUE(Settle([this] { return Page() && !QApplication::activeModalWidget(); }));
    const std::string now(item::AcquisitionDate.raw(itemBytes()));
    const bool whole = std::all_of(now.begin(), now.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
    EXPECT_TRUE(whole) << "the date " << had << " was emptied (the message said \"" << said.toStdString() << "\")";
    if (!c.stored || now != c.stored) {
      EXPECT_EQ(now, had) << "\"" << c.typed << "\" typed on the year stored " << now;
      EXPECT_FALSE(said.isEmpty()) << "\"" << c.typed << "\" typed on the year was not taken, and nothing said why";
    } else {
      EXPECT_TRUE(said.isEmpty()) << "the date taken, and yet: " << said.toStdString();
    }
  }
}

// The aid amount of the regional deduction for certain aid (CNT1) typed in its own dialog before
// its holder, and OK: the dialog says that the amount has no holder and stays on the holder; the
// holder given, OK stores the amount.
TEST_F(TypedOver, AnAidAmountTypedInItsDialogBeforeItsHolderIsAskedFor) {
  OpenSingleMan();
  std::uint8_t* block = testfix::RawBlock(Current()->Document()).data();
  for (int m = 1; m <= 5; ++m) {
    f100::personal::communityCode(m).set(f100::record(block, f100::Personal), "06");
    f100::family::CommunityCodeCopy(m - 1).set(f100::record(block, f100::Family), "06");
  }
  testfix::AnnounceAll(Current()->Document().Model());
  Current()->Recalculate();
  GoToPage(15);
  const std::vector<std::uint8_t> before = Bytes();
  ClickBox(forms::boxes::ORD015::CNT1);
  QString said;
  bool stayed = false, onHolder = false, acted = false;
  qxtest::ModalDriver drive;
  drive.Expect<CAutonom3CtDlg>("the aid", [&](CAutonom3CtDlg& d) {
    const auto done = qScopeGuard([&] { acted = true; });
    Front(d);
    qxtest::HandClick(Control(d, CAutonom3CtDlg::kAmount));
    EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("7351")));
    Press(d, OkCaption());
    qxtest::DeliverQueued();
    stayed = d.isVisible();
    if (!stayed) return;
    auto* holder = qobject_cast<CTitularEdit*>(d.focusWidget());
    onHolder = holder && ui::ControlId(holder) == CAutonom3CtDlg::kHolder;
    EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("D\t")));
    Press(d, OkCaption());
  });
  drive.Expect<CMessageDlg>("the holder asked for", [&said](CMessageDlg& m) {
    said = m.Text();
    Press(m, OkCaption());
  });
  ASSERT_TRUE(qxtest::TypeAtFocus({T::Key{Qt::Key_F7, Qt::NoModifier, QString()}}));
  // Once the dialog is done with, the message can no longer come.
  EXPECT_TRUE(drive.RunUntilDone([&] { return acted; }, [] { return std::string("OK closed the dialog"); }));
  ASSERT_TRUE(Settle([this] { return Page() && !QApplication::activeModalWidget(); }));
  EXPECT_TRUE(stayed) << "OK closed the dialog with 7351 typed and no holder";
  EXPECT_EQ(said.toStdString(), MessageText("WIN1110").toStdString()) << "OK before the holder said";
  EXPECT_TRUE(onHolder) << "OK left the keyboard elsewhere than on the holder";
  EXPECT_TRUE(StoredAt(before, Bytes(), 7351.0)) << "the amount typed, its holder given, was not stored";
}

}  // namespace
}  // namespace apptest::typedover
