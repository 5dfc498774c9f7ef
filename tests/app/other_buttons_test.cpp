// The mouse's right and middle buttons, clicked by the user's hand on every kind of mark of the
// assembled program: the capture-type question's, the family wizard's (step 1's civil status, step
// 4's geographical mobility), the child's dialog's, a page box's dialog's, a page's mark box. None
// marks it: the right one brings the field's menu, which Escape closes; the middle one pastes what
// is selected on the screen, here nothing. An open list takes no line from them. Once the windows
// are accepted and the declaration saved, its block is what it was, byte for byte; and the middle
// button still pastes into a text box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "annex/cambpdf_dlg.h"
#include "annex/tipo_captura_datos_dlg.h"
#include "app/main_frame.h"
#include "blocks/family_entries.h"
#include "blocks/form100.h"
#include "data/doc/document.h"
#include "data/doc/reference.h"
#include "forms/view/form_views.h"
#include "forms/view/page_view.h"
#include "support/modal_driver.h"
#include "support/wait.h"
#include "support/window_manager.h"
#include "page_clicks.h"
#include "typed_steps.h"
#include "ui/box_field.h"
#include "ui/edit_ex.h"
#include "ui/lista_edit.h"
#include "ui/message_dlg.h"
#include "ui/sel_str_edit.h"
#include "wizards/comprobacion_dlg.h"
#include "wizards/datos_fam.h"

namespace apptest::other_buttons {
namespace {

using namespace apptest::typed;
using Wizard = famwiz::CDatosFam;
using P1 = famwiz::CDatosFam1;
using P2 = famwiz::CDatosFam2;
using CH = famwiz::CDatoshijoDlg;
namespace FW = f100::family_wizard;

// Where a mark lies: the window the user meets it in.
enum class Where { Capture, Personal, Additional, Child, BoxDialog, Page };
struct Mark {
  const char* what;
  Where where;
  int id;  // the control; a page's box is found on the page
};
const Mark kMarks[] = {
    {"the capture type's special case", Where::Capture, CTipoCapturaDatosDlg::kMark},
    {"step 1's Casado/a", Where::Personal, P1::kMarried},
    {"step 4's Movilidad geográfica", Where::Additional, P2::MarkId(FW::kMobility, 2)},
    {"the child's income over 8.000 Euros", Where::Child, CH::kIncome},
    {"the declarant's Primera declaración fiscal in box 15's dialog", Where::BoxDialog, CCambpdfDlg::kFirstReturn[0]},
    {"a mark box of the page", Where::Page, 0},
};
const Qt::MouseButton kButtons[] = {Qt::RightButton, Qt::MiddleButton};

class OtherButtons : public TypedReturnTest {
 protected:
  // `click` given, the field's menu that comes closed with Escape, as the user closes it; whether
  // one came. The window under it has the keyboard back, as the window manager gives it.
  static bool MenuCame(QWidget& window, const std::function<testing::AssertionResult()>& click) {
    bool came = false;
    const auto escape = [&came] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu || !menu->isVisible()) return;
      came = true;
      QTest::keyClick(menu, Qt::Key_Escape);
    };
    // A menu that runs its own loop is closed from inside it; one only shown, once the click is in.
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, escape);
    poll.start();
    EXPECT_TRUE(click());
    poll.stop();
    escape();
    EXPECT_TRUE(qxtest::WaitUntil([] { return !qobject_cast<QMenu*>(QApplication::activePopupWidget()); }))
        << "the menu stayed open";
    qxtest::DeliverQueued();
    Front(window);
    EXPECT_TRUE(qxtest::ServerEventsHandled());
    return came;
  }
  // Nothing selected on the screen: the middle button's paste brings nothing.
  static void NothingSelected() {
    if (QApplication::clipboard()->supportsSelection()) QApplication::clipboard()->setText(QString(), QClipboard::Selection);
    qxtest::DeliverQueued();
  }
  // Each other button clicked on the mark `id` of `window`: it stays unmarked, and only the right
  // button brings a menu. A mark a click set is taken back (by `unmark`, else "N" typed into it),
  // so that the road goes on to the other marks.
  static void ClickOthers(QWidget& window, const Mark& mark, const std::function<void()>& unmark = {}) {
    for (const Qt::MouseButton button : kButtons) {
      SCOPED_TRACE(std::string(mark.what) + (button == Qt::RightButton ? ", the right button" : ", the middle button"));
      QWidget* box = Control(window, mark.id);
      ASSERT_NE(box, nullptr);
      ASSERT_FALSE(Marked(window, mark.id)) << "marked before the click";
      NothingSelected();
      Front(window);
      const bool menu = MenuCame(window, [&] { return qxtest::HandClicksTaken(box, {}, 1, button); });
      EXPECT_EQ(menu, button == Qt::RightButton) << "the field's menu";
      EXPECT_FALSE(Marked(window, mark.id)) << "marked by the click";
      if (!Marked(window, mark.id)) continue;
      if (unmark) unmark();
      else QTest::keyClick(box, Qt::Key_N);
      qxtest::DeliverQueued();
    }
  }
  static const Mark& MarkAt(Where where) {
    for (const Mark& m : kMarks)
      if (m.where == where) return m;
    return kMarks[0];
  }

  // The region's list opened with its button; another line clicked with each other button: the
  // list stays open and the field shows what it held; Escape closes the list.
  static void ClickOthersOnList(Wizard& w) {
    w.SetActivePage(Wizard::kRegionPage);
    QCoreApplication::processEvents();
    QWidget* joint = w.RegionPage().GetDlgItem(famwiz::CComauto::kNameIds[0]);
    const int id = famwiz::CComauto::kNameIds[joint && joint->isEnabled() ? 0 : 1];
    auto* box = dynamic_cast<CListaEdit*>(Control(w.RegionPage(), id));
    ASSERT_TRUE(box && box->Button());
    const QString held = box->text();
    Front(w);
    qxtest::HandClick(box->Button());
    ASSERT_TRUE(Settle([box] { return box->ListOpen() && box->List()->isVisible(); })) << "the region's list";
    QListWidget* list = box->List();
    const int line = list->currentRow() == 0 ? 1 : 0;
    for (const Qt::MouseButton button : kButtons) {
      SCOPED_TRACE(button == Qt::RightButton ? "the region's list, the right button" : "the region's list, the middle button");
      NothingSelected();
      list->scrollToItem(list->item(line));
      const QPoint at = list->visualItemRect(list->item(line)).center();
      EXPECT_FALSE(MenuCame(w, [&] { return qxtest::HandClicksTaken(list->viewport(), at, 1, button); }));
      EXPECT_TRUE(box->ListOpen()) << "the list closed";
      EXPECT_EQ(box->text().toStdString(), held.toStdString()) << "a line taken";
      if (!box->ListOpen()) break;
    }
    if (box->ListOpen()) QTest::keyClick(box->List(), Qt::Key_Escape);
    EXPECT_TRUE(Settle([box] { return !box->ListOpen(); }));
    EXPECT_EQ(box->text().toStdString(), held.toStdString());
  }

  // The first child of the household given in its dialog, opened by a letter typed into the first
  // row's name.
  static void GiveChild(Wizard& w) {
    w.SetActivePage(Wizard::kDescendantsPage);
    QCoreApplication::processEvents();
    auto* name = w.DescendantsPage().Item<CSelStrEdit>(famwiz::CDescendientes::IdAt(2, 0));
    ASSERT_TRUE(name && name->isEnabled());
    bool given = false;
    OnChild([&given](CH& d) {
      EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("ABLO\tGARCIA\tLOPEZ\t")));
      ClickAndType(d, CH::kBirth, QStringLiteral("01012000"));
      ChooseFromList(d, CH::kLink, QStringLiteral("DESCENDIENTE DEL DECLARANTE"), Qt::MatchContains);
      Press(d, OkCaption());
      given = true;
    });
    qxtest::ClickGivesKeyboard(name);
    qxtest::HandClick(name);
    EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("P")));
    ASSERT_TRUE(Settle([&] { return given && QApplication::activeModalWidget() == &w; }));
    qxtest::DeliverQueued();
  }
  // `act` on the next child's dialog once it is the active window, from inside its event loop.
  static void OnChild(const std::function<void(CH&)>& act) {
    auto* timer = new QTimer;
    timer->setInterval(1);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
      auto* d = dynamic_cast<CH*>(QApplication::activeModalWidget());
      if (!d || !d->isVisible() || QApplication::activeWindow() != d) return;
      timer->stop();
      timer->deleteLater();
      act(*d);
    });
    timer->start();
  }

  std::vector<std::uint8_t> Stored() {
    const auto& block = Current()->Document().Block();
    return std::vector<std::uint8_t>(block.begin(), block.end());
  }
  // Saved as the user saves: the block then is what the store keeps.
  // Unchanged, there is nothing to save (the command is disabled): the store holds the block.
  std::vector<std::uint8_t> Saved() {
    if (Current()->IsModified()) {
      EXPECT_TRUE(apptest::TriggerCommand(*program->MainFrame(), app::ID_FILE_SAVE));
    }
    qxtest::DeliverQueued();
    EXPECT_FALSE(Current()->IsModified()) << "not saved";
    return Stored();
  }
  // The references a save or the family data stamp read one fixed time, so that a block stamped
  // again is the same block.
  void FixedReferenceClock() {
    doc::ReferenceSettings settings = Current()->Document().References();
    settings.clock = [] { return doc::LocalTime{2004, 5, 3, 10, 0, 0}; };
    Current()->Document().SetReferenceSettings(std::move(settings));
  }
  // The bytes that differ, for a failure: "offset: before -> after".
  static std::string Changes(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after) {
    std::string out;
    for (std::size_t i = 0; i < before.size() && i < after.size(); ++i)
      if (before[i] != after[i])
        out += std::to_string(i) + ": " + std::to_string(before[i]) + " -> " + std::to_string(after[i]) + "; ";
    return out;
  }
  // A box of the page shown that is a plain mark (no dialog behind it) the user can mark.
  std::optional<int> PageMarkBox() {
    forms::CFormView* page = Page();
    for (int i = 0; page && i < page->GetBoxCount(); ++i) {
      const CBoxField* box = page->GetBox(i);
      if (box && box->TypeLetter() == 'B' && (box->NombreVent.empty() || !box->option) && box->SoloLectur == 0 &&
          box->PintarEn != 2 &&
          box->displayText.trimmed().isEmpty())
        return i;
    }
    return std::nullopt;
  }
};

TEST_F(OtherButtons, TheRightAndTheMiddleButtonMarkNothingAndTheBlockStaysAsItWas) {
  // The new declaration: the capture-type question, the family wizard of a single man with a child.
  bool captureAsked = false;
  Answering(
      [this] { StartProgram(); },
      [&](QWidget& m) {
        if (auto* capture = dynamic_cast<CTipoCapturaDatosDlg*>(&m)) {
          captureAsked = true;
          Front(*capture);
          ClickOthers(*capture, MarkAt(Where::Capture));
          EXPECT_FALSE(capture->Marked()) << "the special case the dialog hands";
          return Press(*capture, QStringLiteral("Continuar"));
        }
        Answer(m, QStringLiteral("GARCIA LOPEZ, PEDRO"), false, [](Wizard& w) {
          // Step 1's civil status, which the family data reopened keeps locked.
          ASSERT_TRUE(Marked(w.PersonalPage(), P1::kSingle));
          ClickOthers(w.PersonalPage(), MarkAt(Where::Personal), [&w] { ClickMark(w.PersonalPage(), P1::kSingle); });
          EXPECT_TRUE(Marked(w.PersonalPage(), P1::kSingle)) << "Soltero/a left";
          ClickAndType(w.PersonalPage(), P1::kDeclNif, QStringLiteral("12345678Z"));
          ClickAndType(w.PersonalPage(), P1::kDeclBirth, QStringLiteral("15061970"));
          GiveChild(w);
          w.SetActivePage(Wizard::kAdditionalPage);
          QCoreApplication::processEvents();
          ClickMark(w.AdditionalPage(), P2::MarkId(FW::kMale, 2));
        });
      },
      [this] { return Page() != nullptr; });
  ASSERT_TRUE(captureAsked);
  ASSERT_NE(Page(), nullptr);
  const std::uint8_t* block = Current()->Document().Block().data();
  EXPECT_EQ(f100::wizard_personal::CivilStatus.get(f100::record(block, f100::Personal)), 0) << "single";
  ASSERT_EQ(f100::descendant_entry::Link.get(f100::record(block, f100::Family) + FW::Descendants.off), 'D')
      << "the child given";
  FixedReferenceClock();
  const std::vector<std::uint8_t> before = Saved();

  // The family data reopened: step 4 and the child's dialog with the other buttons; the child's
  // dialog and the sheet accepted.
  bool accepted = false;
  Answering([this] { ASSERT_TRUE(apptest::TriggerCommand(*program->MainFrame(), app::ID_PERSONAL_DATA)); },
            [&](QWidget& m) {
              if (auto* w = dynamic_cast<Wizard*>(&m)) {
                Front(*w);
                w->SetActivePage(Wizard::kAdditionalPage);
                QCoreApplication::processEvents();
                ClickOthers(w->AdditionalPage(), MarkAt(Where::Additional));
                ClickOthersOnList(*w);
                w->SetActivePage(Wizard::kDescendantsPage);
                QCoreApplication::processEvents();
                QWidget* name = Control(w->DescendantsPage(), famwiz::CDescendientes::IdAt(2, 0));
                ASSERT_NE(name, nullptr);
                bool childSeen = false;
                OnChild([&childSeen](CH& d) {
                  ClickOthers(d, MarkAt(Where::Child));
                  childSeen = true;
                  Press(d, OkCaption());
                });
                qxtest::HandClick(name);
                QTest::keyClick(name, Qt::Key_F7);
                EXPECT_TRUE(Settle([&] { return childSeen && QApplication::activeModalWidget() == w; }))
                    << "F7 on the child's name opened its dialog: " << qxtest::KeyboardSeen();
                accepted = true;
                return Press(*w, OkCaption());
              }
              if (auto* msg = dynamic_cast<CMessageDlg*>(&m)) return Press(*msg, OkCaption());
              if (auto* check = dynamic_cast<famwiz::CComprobacionDatosFamiliaresDlg*>(&m)) return Press(*check, OkCaption());
              ADD_FAILURE() << "unexpected window " << m.metaObject()->className();
              if (auto* d = qobject_cast<QDialog*>(&m)) d->reject();
            },
            [&] { return accepted; });
  std::vector<std::uint8_t> after = Saved();
  EXPECT_EQ(after, before) << "the family data changed: " << Changes(before, after);

  // Page 1's box 15, its dialog opened with F7: its mark with the other buttons, Aceptar.
  GoToPage(1);
  ClickBox(15);
  {
    // A double click of the middle button on the box opens no dialog, as the primary button's does.
    NothingSelected();
    bool opened = false;
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&opened] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!d || !d->isVisible()) return;
      opened = true;
      d->reject();
    });
    poll.start();
    EXPECT_TRUE(qxtest::HandClicksTaken(Page()->Editor(), {}, 2, Qt::MiddleButton));
    poll.stop();
    qxtest::DeliverQueued();
    EXPECT_FALSE(opened) << "the middle button's double click opened box 15's dialog";
  }
  {
    qxtest::ModalDriver drive;
    drive.Expect<CCambpdfDlg>("box 15's dialog", [](CCambpdfDlg& d) {
      Front(d);
      ClickOthers(d, MarkAt(Where::BoxDialog));
      Press(d, OkCaption());
    });
    QTest::keyClick(Page()->Editor(), Qt::Key_F7);
    EXPECT_TRUE(qxtest::DriveUntilDone(drive)) << drive.Next();
  }
  after = Saved();
  EXPECT_EQ(after, before) << "box 15's dialog changed the declaration: " << Changes(before, after);

  // A mark box of a page: the right button's press takes the box (its menu acts on it), then once
  // more on the box's own editor, then the middle button there.
  forms::CFormView* page = nullptr;
  std::optional<int> box;
  for (int number = 1; number <= 3 && !box; ++number) {
    GoToPage(number);
    page = Page();
    box = PageMarkBox();
  }
  ASSERT_TRUE(page && box) << "no plain mark box on the first pages";
  for (const Qt::MouseButton button : {Qt::RightButton, Qt::RightButton, Qt::MiddleButton}) {
    SCOPED_TRACE(std::string(MarkAt(Where::Page).what) + " " + std::to_string(*box + 1) + ", button " +
                 std::to_string(button));
    NothingSelected();
    const bool menu =
        MenuCame(*page, [&] { return qxtest::ClickPageBox(*page, *box, std::nullopt, button); });
    EXPECT_EQ(menu, button == Qt::RightButton) << "the page's menu";
    EXPECT_EQ(page->EditedBox(), *box) << "the box taken";
    EXPECT_EQ(page->GetBox(*box)->displayText.trimmed().toStdString(), "") << "marked by the click";
  }
  after = Saved();
  EXPECT_EQ(after, before) << "the page changed: " << Changes(before, after);

  // The middle button still pastes what is selected on the screen into a text box, as typed.
  if (!QApplication::clipboard()->supportsSelection()) return;
  std::optional<int> text;
  for (int i = 0; i < page->GetBoxCount() && !text; ++i) {
    const CBoxField* b = page->GetBox(i);
    if (b && b->TypeLetter() == 'S' && b->NombreVent.empty() && b->SoloLectur == 0 && b->PintarEn != 2 &&
        b->width >= 6 && b->displayText.trimmed().isEmpty())
      text = i;
  }
  ASSERT_TRUE(text) << "no empty text box on the page";
  ASSERT_TRUE(qxtest::ClickPageBox(*page, *text));
  ASSERT_TRUE(Settle([&] { return page->EditedBox() == *text && page->Editor(); }));
  QApplication::clipboard()->setText(QStringLiteral("MAYOR"), QClipboard::Selection);
  qxtest::DeliverQueued();
  EXPECT_TRUE(qxtest::ClickPageBox(*page, *text, std::nullopt, Qt::MiddleButton));
  qxtest::DeliverQueued();
  EXPECT_EQ(page->Editor()->text().trimmed().toStdString(), "MAYOR") << "box " << *text + 1;
}

}  // namespace
}  // namespace apptest::other_buttons
