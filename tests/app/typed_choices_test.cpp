// Choices a user makes with the keys and the mouse in the windows of the assembled program: a value
// that a dialog fills in as the focus arrives is replaced by what is typed; a line clicked in a
// drop-down list is taken and closes the list, so that the next click reaches what it aims at; a
// community typed into the family wizard by its code or its name reaches the members once settled.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "annex/cambiodomicilio_dlg.h"
#include "annex/divid6_dlg.h"
#include "annex/ceutamel_dlg.h"
#include "annex/deportistas_dlg.h"
#include "annex/housing_accounts_dlg.h"
#include "annex/iglesias_dlg.h"
#include "annex/plpengen_dlg.h"
#include "annex/imasd_dlg.h"
#include "annex/impurentas_dlg.h"
#include "annex/inmobiliario_dlg.h"
#include "annex/rdto_trabajo_dlg.h"
#include "app/main_frame.h"
#include "blocks/form100.h"
#include "blocks/form100_a.h"
#include "blocks/form100_d.h"
#include "blocks/form100_j.h"
#include "blocks/form100_o.h"
#include "data/doc/declaration_ref.h"
#include "forms/page_positions.h"
#include "platform/sound.h"
#include "platform/strings.h"
#include "support/dialog_at_show.h"
#include "ui/controls/calculator_dlg.h"
#include "support/focus_typist.h"
#include "support/modal_driver.h"
#include "support/wait.h"
#include "support/window_manager.h"
#include "support/model_access.h"
#include "support/ui_helpers.h"
#include "typed_steps.h"
#include "ui/box_field.h"
#include "ui/companion_button.h"
#include "ui/dialog_template.h"
#include "ui/edit_ex.h"
#include "ui/edit_host.h"
#include "ui/launcher_edit.h"
#include "ui/lista_edit.h"
#include "ui/sel_str_edit.h"
#include "ui/titular_edit.h"
#include "ui/typed_opening.h"
#include "wizards/datos_fam.h"
#include "wizards/family_data.h"
#include "wizards/vivienda.h"

namespace {

using namespace apptest::typed;
using Wizard = famwiz::CDatosFam;
using T = qxtest::FocusTypist;
namespace FW = f100::family_wizard;
namespace P = f100::wizard_personal;

// A left click as the window system delivers it: into the window under the pointer, or, while a
// list is open over the windows, into the list, which holds the pointer.
void ClickOnScreen(QWidget* w, QPoint at = {}) {
  ASSERT_NE(w, nullptr);
  if (at.isNull()) at = w->rect().center();
  if (!QApplication::activePopupWidget()) qxtest::ClickGivesKeyboard(w);
  qxtest::HandClick(w, at);
  QCoreApplication::processEvents();
}
// The line of the open list of `box` that begins with `text`, clicked on screen.
void ClickLine(CListaEdit& box, const QString& text) {
  QListWidget* list = box.List();
  ASSERT_TRUE(list && list->isVisible()) << "the list is open";
  QListWidgetItem* line = nullptr;
  for (int r = 0; r < list->count() && !line; ++r)
    if (list->item(r)->text().startsWith(text)) line = list->item(r);
  ASSERT_NE(line, nullptr) << text.toStdString();
  list->scrollToItem(line);
  qxtest::HandClick(list->viewport(), list->visualItemRect(line).center());
  QCoreApplication::processEvents();
}
// The drop button of the lookup box `id`, clicked on screen: its list opens.
CListaEdit* OpenListByMouse(QWidget& w, int id) {
  auto* box = dynamic_cast<CListaEdit*>(Control(w, id));
  EXPECT_NE(box, nullptr) << id;
  if (!box) return nullptr;
  EXPECT_TRUE(box->Button() && box->Button()->isVisible()) << id;
  if (!box->Button()) return nullptr;
  ClickOnScreen(box->Button());
  EXPECT_TRUE(Settle([box] { return box->ListOpen() && box->List()->isVisible(); })) << "list of " << id;
  return box;
}

// `act` on the next window of type `W` once it is the active modal window (the windows under it
// stay modal meanwhile); true when it came and `act` returned, within a bound.
template <class W>
bool WhenModalOf(const std::function<void(W&)>& act) {
  bool done = false;
  QTimer poll;
  poll.setInterval(1);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* w = dynamic_cast<W*>(QApplication::activeModalWidget());
    if (!w || !w->isVisible() || QApplication::activeWindow() != w) return;
    poll.stop();
    act(*w);
    done = true;
  });
  poll.start();
  return Settle([&] { return done; });
}

class TypedChoices : public TypedReturnTest {
 protected:
  // A new return of a single man, or of a married couple filing jointly: the NIFs and dates of
  // birth typed, the declarant's sex clicked; `then` goes on in the wizard.
  void OpenSingleMan() { OpenFamily(false, [](Wizard&) {}); }
  void OpenCouple(const Fill& then) { OpenFamily(true, then); }

 private:
  void OpenFamily(bool married, const Fill& then) {
    TypedReturnTest::OpenNew(QStringLiteral("GARCIA LOPEZ, MARIA"), false, [married, then](Wizard& w) {
      using P1 = famwiz::CDatosFam1;
      CTemplatePropPg& p = w.PersonalPage();
      if (married) ClickMark(p, P1::kMarried);
      std::vector<std::pair<int, const char*>> typed{{P1::kDeclNif, "12345678Z"}, {P1::kDeclBirth, "15061970"}};
      if (married) typed.insert(typed.end(), {{P1::kSpouseNif, "87654321X"}, {P1::kSpouseBirth, "02021972"}});
      for (auto [id, keys] : typed) {
        QWidget* c = Control(p, id);
        qxtest::ClickGivesKeyboard(c);
        qxtest::HandClick(c, qxtest::TextEnd(c));
        EXPECT_TRUE(qxtest::TypeAtFocus(QString::fromLatin1(keys) + QStringLiteral("\t")));
      }
      w.SetActivePage(Wizard::kAdditionalPage);
      QCoreApplication::processEvents();
      ClickMark(w.AdditionalPage(), famwiz::CDatosFam2::MarkId(FW::kMale, 2));
      then(w);
    });
  }
};

// The share of ownership, set to 100 by the dialog when the row's holder is given, is replaced by
// the figures typed after the holder is left, whether it is left with Tab or Enter. A holder's
// letter typed into the page's box of figures that opens the dialog chooses no holder: the letter
// is no figure, and no row's holder is the box's own field.
TEST_F(TypedChoices, TheShareTypedAfterTheHolderReplacesTheShareTheDialogSet) {
  OpenSingleMan();
  struct Case {
    const char* road;
    bool intoPageBox;  // the keys typed into box 56 of the page, which opens the dialog
    const char* keys;
  } const cases[] = {
      {"the holder typed in the dialog, Tab", false, "D\t50\t"},
      {"the holder typed in the dialog, Enter", false, "D\r50\t"},
      {"the holder's letter typed into the page's box", true, "D"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.road);
    GoToPage(2);
    ClickBox(56);
    QString share, holders;
    std::optional<qxtest::FocusTypist> keys;
    qxtest::ModalDriver drive;
    drive.Expect<CImpurentasDlg>("imputed income", [&](CImpurentasDlg& d) {
      auto* field = qobject_cast<QLineEdit*>(d.GetDlgItem(CImpurentasDlg::kCells[CImpurentasDlg::kShare][0]));
      ASSERT_NE(field, nullptr);
      if (!c.intoPageBox) {
        QWidget* holder = Control(d, CImpurentasDlg::kCells[CImpurentasDlg::kHolder][0]);
        EXPECT_TRUE(qxtest::ClickGivesKeyboard(holder));
        qxtest::HandClick(holder);
        EXPECT_TRUE(qxtest::TypeAtFocus(QString::fromLatin1(c.keys)));
      } else {
        EXPECT_TRUE(qxtest::WaitKeysLanded([&] { return keys && keys->Done(); }, &d));
      }
      QCoreApplication::processEvents();
      share = field->text();
      for (int row = 0; row < 6; ++row)
        if (auto* h = qobject_cast<QLineEdit*>(d.GetDlgItem(CImpurentasDlg::kCells[CImpurentasDlg::kHolder][row])))
          holders += h->text().trimmed();
      Press(d, Plain(platform::LoadString(ui::kStrCancelButton)));
    });
    if (c.intoPageBox) {
      keys.emplace(QString::fromLatin1(c.keys));
      ASSERT_TRUE(qxtest::DriveUntilDone(drive, *keys));
      EXPECT_TRUE(keys->Done());
      EXPECT_EQ(holders.toStdString(), "") << "a letter typed into a box of figures chose a holder";
      EXPECT_EQ(share.trimmed().toStdString(), "");
    } else {
      QTest::keyClick(Page()->Editor(), Qt::Key_F7);
      ASSERT_TRUE(qxtest::DriveUntilDone(drive));
      EXPECT_DOUBLE_EQ(share.remove(u'.').replace(u',', u'.').toDouble(), 50.0) << share.toStdString();
    }
  }
}

// A line clicked in a drop-down list is taken: the list closes and the field is told, so the next
// click reaches the button it aims at. The descendant's "Vinculación" and then Aceptar keep the
// child; an ascendant's "Vinculación" and then Siguiente move the wizard on.
TEST_F(TypedChoices, AClickedLineClosesItsListAndTheNextClickReachesItsButton) {
  std::string childLink, ascendantLink;
  int pageAfterNext = -1;
  bool childDialogGone = false, listClosedInDialog = false, listClosedOnPage = false;
  OpenCouple([&](Wizard& w) {
    // The child's dialog, opened by a letter typed into the first row's name.
    w.SetActivePage(Wizard::kDescendantsPage);
    QCoreApplication::processEvents();
    auto* name = w.DescendantsPage().Item<CSelStrEdit>(famwiz::CDescendientes::IdAt(2, 0));
    ASSERT_TRUE(name && name->isEnabled());
    QPointer<QWidget> child;
    ClickOnScreen(name);
    qxtest::FocusTypist keys(QStringLiteral("A"));
    ASSERT_TRUE(WhenModalOf<famwiz::CDatoshijoDlg>([&](famwiz::CDatoshijoDlg& d) {
      child = &d;
      using CH = famwiz::CDatoshijoDlg;
      EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("NA\tRUIZ\t")));
      QWidget* birth = Control(d, CH::kBirth);
      qxtest::HandClick(birth, qxtest::TextEnd(birth));
      EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("01012000\t")));
      CListaEdit* link = OpenListByMouse(d, CH::kLink);
      ASSERT_NE(link, nullptr);
      ClickLine(*link, QStringLiteral("DESCENDIENTE DEL DECLARANTE"));
      listClosedInDialog = !link->ListOpen();
      ClickOnScreen(qxtest::ButtonNamed(d, OkCaption()));
    })) << "the child's dialog opens on the letter typed";
    childDialogGone = Settle([&] { return !child || !child->isVisible(); });
    childLink = std::string(1, static_cast<char>(f100::descendant_entry::Link.get(famwiz::DescendantAt(w.Work(), 0))));

    // The first ascendant's link, then Siguiente.
    w.SetActivePage(Wizard::kAscendantsPage);
    QCoreApplication::processEvents();
    constexpr int kFirstAscendantsLink = 1467;
    CListaEdit* link = OpenListByMouse(w.AscendantsPage(), kFirstAscendantsLink);
    ASSERT_NE(link, nullptr);
    ClickLine(*link, QStringLiteral("ASCENDIENTE DEL DECLARANTE"));
    listClosedOnPage = !link->ListOpen();
    ascendantLink = std::string(1, static_cast<char>(f100::ascendant_entry::Link.get(famwiz::AscendantAt(w.Work(), 0))));
    ClickOnScreen(qxtest::ButtonNamed(w, QStringLiteral("Siguiente")));
    pageAfterNext = w.GetActiveIndex();
    // The first ascendant given only by the link: the row is let go before the wizard ends.
    w.SetActivePage(Wizard::kAscendantsPage);
    QCoreApplication::processEvents();
    auto* again = dynamic_cast<CListaEdit*>(Control(w.AscendantsPage(), kFirstAscendantsLink));
    ASSERT_NE(again, nullptr);
    ClickOnScreen(again);
    EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral(" \t")));
  });
  EXPECT_TRUE(listClosedInDialog) << "the clicked line closes the child's list";
  EXPECT_TRUE(childDialogGone) << "Aceptar, clicked after the line, closes the child's dialog";
  EXPECT_EQ(childLink, "D");
  EXPECT_TRUE(listClosedOnPage) << "the clicked line closes the ascendant's list";
  EXPECT_EQ(ascendantLink, "D");
  EXPECT_EQ(pageAfterNext, Wizard::kAdditionalPage) << "Siguiente, clicked after the line, moves the wizard on";
}

// The region page's boxes: the community's name and its code as shown, per box (0 the joint
// declaration, 1 the declarant, 2 the spouse).
struct Shown {
  std::string name, code;
  bool operator==(const Shown&) const = default;
};
Shown ShownRegion(famwiz::CComauto& page, int k) {
  auto text = [&page](int id) {
    auto* e = qobject_cast<QLineEdit*>(page.GetDlgItem(id));
    return e ? e->text().trimmed().toStdString() : std::string("?");
  };
  return {text(famwiz::CComauto::kNameIds[k]), text(famwiz::CComauto::kCodeIds[k])};
}
const Shown kNone{"", ""};
const Shown kCatalonia{"CATALUÑA", "09"};
const Shown kCanaries{"CANARIAS", "05"};
const Shown kMadrid{"MADRID", "12"};
const Shown kMurcia{"REGIÓN DE MURCIA", "13"};
const Shown kBalears{"ILLES BALEARS", "04"};
// The name shown beside the code it goes with: the communities the steps pass over.
bool Agree(const Shown& s) {
  for (const Shown& c : {kNone, kCatalonia, kCanaries, kMadrid, kMurcia, kBalears, Shown{"ANDALUCÍA", "01"}})
    if (s == c) return true;
  return false;
}

// The community of residence typed into the family wizard's boxes, by its code or by its name,
// each key at the keyboard's focus: the joint declaration's community reaches the members' empty
// boxes once the user leaves its box, and only what was settled on (no community found by the
// first letters on the way); typed into a member's box it sets that box only; chosen with the
// mouse the same. Name and code shown agree at every step (a beginning several communities share
// is shown as typed beside the code held), and each member's code reaches the declaration, where
// that member's regional rates follow it.
TEST_F(TypedChoices, ACommunityTypedByCodeOrNameReachesTheMembersOnceSettled) {
  using R = famwiz::CComauto;
  std::vector<std::string> faults;
  OpenCouple([&](Wizard& w) {
    w.SetActivePage(Wizard::kRegionPage);
    QCoreApplication::processEvents();
    R& page = w.RegionPage();
    for (int k : {0, 1, 2}) ASSERT_TRUE(Control(page, R::kNameIds[k])) << "box " << k;
    auto boxes = [&page] { return std::vector<Shown>{ShownRegion(page, 0), ShownRegion(page, 1), ShownRegion(page, 2)}; };
    // The box `k` clicked and `keys` typed at the focus.
    auto typeInto = [&page](int k, const QString& keys) {
      QWidget* box = Control(page, R::kNameIds[k]);
      ClickOnScreen(box);
      EXPECT_TRUE(qxtest::TypeAtFocus(keys));
      QCoreApplication::processEvents();
    };
    auto clearAll = [&] {
      for (int k : {0, 1, 2}) typeInto(k, QStringLiteral(" 	"));
    };
    auto expect = [&](const std::string& step, const std::vector<Shown>& want) {
      const std::vector<Shown> got = boxes();
      for (std::size_t k = 0; k < want.size(); ++k)
        if (!(got[k] == want[k]))
          faults.push_back(step + ": box " + std::to_string(k) + " shows " + got[k].name + " " + got[k].code +
                           ", not " + want[k].name + " " + want[k].code);
    };

    struct Case {
      const char* step;
      std::vector<Shown> before;  // the members' boxes, typed first (joint left empty)
      int box;                    // typed into
      const char* keys;
      std::vector<Shown> after;
    };
    const std::vector<Case> cases = {
        {"\"09\" into the joint box", {kNone, kNone}, 0, "09\t", {kCatalonia, kCatalonia, kCatalonia}},
        {"\"CAT\" into the joint box", {kNone, kNone}, 0, "CAT\t", {kCatalonia, kCatalonia, kCatalonia}},
        {"\"CATALUÑA\" into the joint box", {kNone, kNone}, 0, "CATALUÑA\t", {kCatalonia, kCatalonia, kCatalonia}},
        {"\"CAT\" into the joint box, the members filled", {kMadrid, kNone}, 0, "CAT\t", {kCatalonia, kMadrid, kCatalonia}},
        {"\"CAT\" into the spouse's box holding CANARIAS", {kMadrid, kCanaries}, 2, "CAT\t", {kNone, kMadrid, kCatalonia}},
        {"\"09\" into the declarant's box", {kNone, kNone}, 1, "09\t", {kNone, kCatalonia, kNone}},
        // The names people use, a word of one community's name, name it.
        {"\"MURCIA\" into the joint box", {kNone, kNone}, 0, "MURCIA\t", {kMurcia, kMurcia, kMurcia}},
        {"\"BALEARES\" into the declarant's box holding MADRID", {kMadrid, kNone}, 1, "BALEARES\t", {kNone, kBalears, kNone}},
        // A name no community has, or a beginning two share, names none: the boxes keep what they
        // held, the keyboard its box.
        {"\"ZZ\" into the joint box", {kNone, kNone}, 0, "ZZ\t", {kNone, kNone, kNone}},
        {"\"CASTILLA\" into the declarant's box holding MADRID", {kMadrid, kNone}, 1, "CASTILLA\t", {kNone, kMadrid, kNone}},
    };
    for (const Case& c : cases) {
      clearAll();
      expect(std::string(c.step) + ", cleared", {kNone, kNone, kNone});
      for (int k : {1, 2})
        if (!(c.before[static_cast<std::size_t>(k - 1)] == kNone))
          typeInto(k, QString::fromStdString(c.before[static_cast<std::size_t>(k - 1)].code) + QStringLiteral("\t"));
      // Each key at the focus, the boxes looked at after each: name and code agree all along, and
      // the other boxes keep what they held until the typed box is left.
      QWidget* box = Control(page, R::kNameIds[c.box]);
      ClickOnScreen(box);
      const std::vector<Shown> held = boxes();
      const QString keys = QString::fromUtf8(c.keys);
      for (int i = 0; i < keys.size(); ++i) {
        ASSERT_TRUE(qxtest::TypeAtFocus(QString(keys[i])));
        QCoreApplication::processEvents();
        const std::vector<Shown> now = boxes();
        if (keys[i] == u'\t') continue;
        const std::string at = std::string(c.step) + " after \"" + keys.left(i + 1).toStdString() + "\"";
        // A beginning several communities share is shown as typed, beside the code held before.
        const Shown& typedBox = now[static_cast<std::size_t>(c.box)];
        const bool shownAsTyped = QString::fromStdString(typedBox.name) == keys.left(i + 1) &&
                                  typedBox.code == held[static_cast<std::size_t>(c.box)].code;
        if (!Agree(typedBox) && !shownAsTyped)
          faults.push_back(at + ": the box shows " + now[static_cast<std::size_t>(c.box)].name + " " +
                           now[static_cast<std::size_t>(c.box)].code);
        for (int k : {0, 1, 2}) {
          if (k != c.box && !(now[static_cast<std::size_t>(k)] == held[static_cast<std::size_t>(k)]))
            faults.push_back(at + ": box " + std::to_string(k) + " changed to " + now[static_cast<std::size_t>(k)].name);
        }
      }
      // The list a letter opened closes with Tab and keeps its line; the box is left with Tab.
      if (QApplication::focusWidget() == box) {
        ASSERT_TRUE(qxtest::TypeAtFocus(QStringLiteral("\t")));
      }
      expect(c.step, c.after);
    }

    // With the mouse: the spouse's community from its list, then the joint one, left by a click
    // into the declarant's box.
    clearAll();
    CListaEdit* spouse = OpenListByMouse(page, R::kNameIds[2]);
    ASSERT_NE(spouse, nullptr);
    ClickLine(*spouse, QStringLiteral("CANARIAS"));
    EXPECT_FALSE(spouse->ListOpen());
    expect("CANARIAS clicked in the spouse's list", {kNone, kNone, kCanaries});
    CListaEdit* joint = OpenListByMouse(page, R::kNameIds[0]);
    ASSERT_NE(joint, nullptr);
    ClickLine(*joint, QStringLiteral("MADRID"));
    expect("MADRID clicked in the joint list", {kMadrid, kNone, kCanaries});
    ClickOnScreen(Control(page, R::kNameIds[1]));
    expect("the joint box left", {kMadrid, kMadrid, kCanaries});
  });
  for (const std::string& f : faults) ADD_FAILURE() << f;
  // The wizard ends with the joint box on MADRID (chosen by the fixture) and each member's code
  // reaches the declaration.
  ASSERT_NE(Current(), nullptr);
  const std::uint8_t* personal = f100::record(Current()->Document().Block().data(), f100::Personal);
  EXPECT_EQ(std::string(P::RegionCode(0).raw(personal)), "12");
  EXPECT_EQ(std::string(P::RegionCode(1).raw(personal)), "12");
  EXPECT_EQ(std::string(P::RegionCode(2).raw(personal)), "05");
}

// Keys that come in one pass, as from a fast typist, an input method or a harness: each key is
// queued for the widget that has the focus before any of them is handled.
void KeysInOnePass(const QString& typed) {
  QWidget* to = T::KeyboardFocus();
  ASSERT_NE(to, nullptr);
  for (const T::Key& k : T::KeysOf(typed)) {
    QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyPress, k.key, k.modifiers, k.text));
    QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyRelease, k.key, k.modifiers, k.text));
  }
}

// "X" and Tab handled in one pass on a box that opens a dialog by a key: the key opens the dialog
// while the Tab has already moved the page on to the next box. OK in the dialog keeps what it holds
// and the page goes on working on the box the Tab reached: page 1's church box (the "X" lands in
// the declarant's mark) and page 6's attributed activity income of a row with its holder.
TEST_F(TypedChoices, AKeyAndTabInOnePassOnABoxThatOpensADialogKeepTheDialogAndThePage) {
  OpenSingleMan();
  struct Case {
    const char* what;
    int page, box;
    const char* dialog;
  } const cases[] = {
      {"the church box", 1, forms::boxes::ORD001::IGLESIA, "CIglesiasDlg"},
      {"an attributed activity's income", 6, forms::boxes::ORD006::F1IAE1, "CTipoactividadDlg"},
  };
  // The first attributed-income row has its holder.
  f100::record(testfix::RawBlock(Current()->Document()).data(), f100::SectionF1)[0] = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GoToPage(c.page);
    ClickBox(c.box);
    bool opened = false;
    int editedMeanwhile = -1;
    qxtest::ModalDriver drive;
    drive.Expect(
        c.dialog, [&c](QWidget& w) { return std::string(w.metaObject()->className()) == c.dialog; },
        [&](QWidget& w) {
          opened = true;
          editedMeanwhile = Page()->EditedBox();
          // The "X" in the church dialog's first mark, the declarant's.
          if (auto* d = dynamic_cast<CIglesiasDlg*>(&w)) {
            auto* declarant = qobject_cast<QLineEdit*>(d->GetDlgItem(CIglesiasDlg::kMarks[1]));
            EXPECT_TRUE(Settle([declarant] { return declarant && declarant->text().trimmed() == QStringLiteral("X"); }));
          }
          Press(w, OkCaption());
        });
    KeysInOnePass(QStringLiteral("X\t"));
    ASSERT_TRUE(qxtest::DriveUntilDone(drive));
    EXPECT_TRUE(opened);
    EXPECT_NE(editedMeanwhile, c.box - 1) << "the Tab was handled before the dialog opened";
    ASSERT_TRUE(Settle([this] { return !QApplication::activeModalWidget() && Page()->Editor(); }));
    // The window manager gives the keyboard back to the main window.
    EXPECT_TRUE(Settle([this] {
      T::KeyboardToWindowLeft();
      return QApplication::focusWidget() == Page()->Editor();
    })) << "the keys go to the box the Tab reached";
    // The page still takes keys: Shift+Tab goes back.
    const int after = Page()->EditedBox();
    EXPECT_TRUE(qxtest::TypeAtFocus({T::Backtab()}));
    EXPECT_TRUE(Settle([&] { return Page()->EditedBox() != after; }));
  }
  const std::uint8_t* family = f100::record(Current()->Document().Block().data(), f100::Family);
  EXPECT_EQ(f100::family::ChurchTaxBox(doc::kDeclarant).get(family), 1);
}

// The digits a field shows, without the thousands points and a zero decimal part; the fields of
// `window`, its pages shown or not, that hold a part of `figure`: where the keys of a figure went.
QString Digits(QString text) {
  text.remove(u'.').remove(u' ');
  if (text.endsWith(QStringLiteral(",00"))) text.chop(3);
  return text;
}
std::string FieldsTaking(QWidget& window, const QString& figure) {
  std::string out;
  for (QLineEdit* e : window.findChildren<QLineEdit*>()) {
    const QString digits = Digits(e->text());
    if (digits.isEmpty() || !figure.contains(digits)) continue;
    out += "control " + std::to_string(ui::ControlId(e)) + " holds \"" + e->text().toStdString() + "\"; ";
  }
  return out;
}

// Whether a field of `dialog` holds `figure` (a field of fewer digits, a count: as many of its first).
bool HoldsFigure(QWidget& dialog, const QString& figure) {
  for (QLineEdit* e : dialog.findChildren<QLineEdit*>()) {
    if (!e->isVisible()) continue;
    const QString t = QString(e->text()).remove(u'.').remove(u' ');
    auto* field = qobject_cast<CEditEx*>(e);
    const int digits =
        field && field->IsNumeric() && field->Box() && field->Box()->width > 0 ? field->Box()->width : static_cast<int>(figure.size());
    const QString typed = figure.left(digits);
    if (t == typed || t.startsWith(typed + u',')) return true;
  }
  return false;
}

// A figure and a Tab, or a Return, reaching a launcher box in one pass of the event loop open the
// box's dialog with the figure in it, whether the loop runs the deletion of the box's editor (the
// Tab or the Return moved the page on) before the opening or after it. Cancel leaves the return as
// it was and the page goes on from the box the key reached. The first launcher box of pages 1 to
// 16 that a single man's return lets the user enter and that takes a figure (a box its dialog
// works out from counts takes it nowhere), and the last.
TEST_F(TypedChoices, AFigureAndTabOrReturnInOnePassOnALauncherBoxOpenItsDialogInEitherOrder) {
  using qxtest::Deletions;
  OpenSingleMan();
  int pages = 0, boxes = 0;
  for (int number = 1; number <= 16; ++number) {
    GoToPage(number);
    forms::CFormView* page = Page();
    ASSERT_NE(page, nullptr);
    // The first and the last launcher box of the page that the user can enter.
    const auto enterable = [&](int i) {
      const CBoxField* box = page->GetBox(i);
      const char kind = box->TypeLetter();
      if (box->NombreVent.empty() || !box->option || box->SoloLectur || box->PintarEn == 2 || (kind != 'F' && kind != 'R'))
        return false;
      ClickBox(i + 1);
      // A box whose figure no field of its dialog takes refuses it before any dialog opens.
      auto* launcher = dynamic_cast<CDialogLauncherEdit*>(page->Editor());
      return page->EditedBox() == i && launcher && launcher->IsNumeric() &&
             launcher->Figures() == CDialogLauncherEdit::FigurePlace::Field;
    };
    std::vector<int> positions;
    for (int i = 0; i < page->GetBoxCount() && positions.empty(); ++i)
      if (enterable(i)) positions.push_back(i + 1);
    for (int i = page->GetBoxCount() - 1; i >= 0 && !positions.empty() && i + 1 > positions.front(); --i)
      if (enterable(i)) {
        positions.push_back(i + 1);
        break;
      }
    if (!positions.empty()) ++pages;
    for (const int position : positions) {
      ++boxes;
      const int width = page->GetBox(position - 1)->width;
      const QString figure = QStringLiteral("7351").left(width > 0 ? width : 4);
      for (const Deletions order : {Deletions::First, Deletions::Last})
        for (const char* then : {"\t", "\r"}) {
          SCOPED_TRACE(testing::Message() << "page " << number << " box " << position << " "
                                          << page->GetBox(position - 1)->NombreVent << (*then == '\t' ? ", Tab" : ", Return")
                                          << (order == Deletions::First ? ", deletions first" : ", deletions last"));
          ClickBox(position);
          const std::vector<std::uint8_t> before(Current()->Document().Block().begin(), Current()->Document().Block().end());
          const QPointer<CEditEx> opener = Page()->Editor();
          testing::AssertionResult held = testing::AssertionFailure() << "no dialog";
          qxtest::ModalDriver drive;
          drive.Expect(
              "the box's dialog", [](QWidget& w) { return qobject_cast<QDialog*>(&w) != nullptr; },
              [&](QWidget& w) {
                // Once the dialog has the keyboard and what is queued is delivered, the figure is
                // where it goes.
                held = qxtest::WaitUntil([&] { return HoldsFigure(w, figure); }, [&] { return w.isActiveWindow(); },
                                         [&] { return "the fields holding a part of it: " + FieldsTaking(w, figure); });
                // A box that names no field of its dialog: the figure goes to none, no part of it.
                if (!held && FieldsTaking(w, figure).empty()) held = testing::AssertionSuccess();
                Press(w, Plain(platform::LoadString(ui::kStrCancelButton)));
              });
          {
            qxtest::OnePassKeys keys(figure + QString::fromLatin1(then), order);
            ASSERT_TRUE(keys.Delivered());
            // The dialog can no longer come once no opening waits on the box's editor.
            EXPECT_TRUE(drive.RunUntilDone([&] { return !opener || !ui::OpeningPending(opener); },
                                           [&] { return std::string("the box's editor ") + (opener ? "waits for nothing" : "went"); }))
                << "the figure opened nothing";
          }
          EXPECT_TRUE(held) << "a field of the dialog holds a part of the figure";
          ASSERT_TRUE(Settle([this] { return !QApplication::activeModalWidget() && Page() && Page()->Editor(); }));
          EXPECT_TRUE(std::equal(before.begin(), before.end(), Current()->Document().Block().begin(),
                                 Current()->Document().Block().end()))
              << "Cancel left the return as it was";
          // The page goes on: the keys reach its editor, and Shift+Tab moves back.
          EXPECT_TRUE(Settle([this] {
            T::KeyboardToWindowLeft();
            return QApplication::focusWidget() == Page()->Editor();
          }));
          const int after = Page()->EditedBox();
          EXPECT_NE(after, position - 1) << "the key that came with the figure moved the page on";
          EXPECT_TRUE(qxtest::TypeAtFocus({T::Backtab()}));
          EXPECT_TRUE(Settle([&] { return Page()->EditedBox() != after; }));
        }
    }
  }
  EXPECT_GE(pages, 8) << "pages with a launcher box entered";
  EXPECT_GE(boxes, 12) << "launcher boxes typed into";
}

// A figure's first key on a launcher box and a click on the next page's button handled in one pass
// of the event loop: the page changes, and the box's dialog opens neither over the page left nor
// over the next, whether the loop runs the page left's deletion before the waiting opening or
// after it. The return is left as it was.
TEST_F(TypedChoices, AKeyAndAPageChangeInOnePassOpenNoDialogOfThePageLeft) {
  using qxtest::Deletions;
  OpenSingleMan();
  for (const Deletions order : {Deletions::First, Deletions::Last}) {
    SCOPED_TRACE(order == Deletions::First ? "deletions first" : "deletions last");
    GoToPage(2);
    ClickBox(3);
    const std::vector<std::uint8_t> before(Current()->Document().Block().begin(), Current()->Document().Block().end());
    const QPointer<CEditEx> opener = Page()->Editor();
    ASSERT_TRUE(opener && opener->OpensDialogOnTyping());
    std::string opened;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
      auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!modal || !modal->isVisible()) return;
      opened = modal->metaObject()->className();
      modal->reject();
    });
    watch.start();
    {
      // Held from here, with Deletions::Last: the page left goes once the opening had its turn.
      qxtest::OnePassKeys held(QString(), order);
      QTest::sendKeyEvent(QTest::Press, opener, Qt::Key_7, QStringLiteral("7"), Qt::NoModifier);
      QTest::sendKeyEvent(QTest::Release, opener, Qt::Key_7, QStringLiteral("7"), Qt::NoModifier);
      ASSERT_TRUE(apptest::TriggerCommand(*program->MainFrame(), app::ID_NEXT_PAGE));
      if (order == Deletions::First) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      EXPECT_TRUE(qxtest::WaitUntil([&] { return !opener || !ui::OpeningPending(opener); }));
      qxtest::DeliverQueued();
    }
    qxtest::DeliverQueued();
    watch.stop();
    EXPECT_EQ(opened, "") << "a dialog opened after the page was left";
    ASSERT_NE(Page(), nullptr);
    EXPECT_EQ(Page()->GetPageCode(), 203);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), Current()->Document().Block().begin(),
                           Current()->Document().Block().end()))
        << "the return changed";
  }
}

// A couple's housing sheet, its first column the common home's and its second the spouse's: the
// accounts dialog opened by the second column's "..." opens with the keyboard in the spouse's row,
// where a figure typed at once belongs, not in the common row's.
TEST_F(TypedChoices, TheHousingAccountsOpenOnTheRowOfTheColumnTheyWereOpenedFrom) {
  OpenCouple([](Wizard&) {});
  GoToPage(14);
  ClickBox(forms::boxes::ORD014::VCTAE);
  std::string focused;
  qxtest::ModalDriver drive;
  drive.Expect<CVivienda>("the housing sheet", [&](CVivienda& sheet) {
    CInverVivi& page = sheet.InvestmentPage();
    ASSERT_TRUE(Settle([&] { return sheet.GetActivePage() == &page; }));
    for (auto [column, keys] : {std::pair{0, "O\t"}, std::pair{1, "C\t"}}) {
      QWidget* holder = Control(page, CInverVivi::kHolders[column]);
      ASSERT_NE(holder, nullptr);
      qxtest::ClickGivesKeyboard(holder);
      qxtest::HandClick(holder);
      EXPECT_TRUE(qxtest::TypeAtFocus(QString::fromLatin1(keys)));
    }
    auto* accounts = dynamic_cast<CDialogLauncherEdit*>(page.GetDlgItem(CInverVivi::kAccounts[1]));
    ASSERT_TRUE(accounts && accounts->Button() && accounts->Button()->isVisible());
    qxtest::HandClick(accounts->Button());
    qxtest::HandClick(sheet.FrameButton(CVivienda::kIdCancel));
  });
  drive.Expect<CCuenviviDlg>("the housing accounts", [&](CCuenviviDlg& d) {
    qxtest::DeliverQueued();
    QWidget* f = d.focusWidget();
    focused = f ? std::to_string(ui::ControlId(f)) : std::string("nothing");
    Press(d, Plain(platform::LoadString(ui::kStrCancelButton)));
  });
  ASSERT_TRUE(qxtest::TypeAtFocus({T::Key{Qt::Key_F7, Qt::NoModifier, QString()}}));
  ASSERT_TRUE(drive.RunUntilDone([] { return true; }, [] { return std::string("the sheet is gone"); }));
  EXPECT_EQ(focused, std::to_string(CCuenviviDlg::kAmounts[1])) << "the spouse's account's amount";
}

// A figure typed into the housing-account box of page 14 is the account's amount. The housing sheet
// shows it in its account field, which opens a dialog of its own: the figure goes on to that field
// once its row has a holder (chosen in the sheet, the accounts dialog takes it from there), as if
// typed there, and the accounts dialog opens with it in the account's amount. With the account's
// code and opening date typed, OK in both windows writes it into the declaration.
TEST_F(TypedChoices, AFigureTypedIntoTheHousingAccountBoxIsTheAccountsAmount) {
  OpenSingleMan();
  GoToPage(14);
  ClickBox(forms::boxes::ORD014::VCTAE);
  const std::string before = Page()->GetBox(forms::boxes::ORD014::VCTAE - 1)->displayText.toStdString();
  QString inAccounts, inSheet;
  bool sheetLeft = false;
  const auto digits = [](const QLineEdit* e) { return e ? QString(e->text()).remove(u'.').remove(u' ') : QString(); };
  qxtest::FocusTypist keys(QStringLiteral("7351"));
  qxtest::ModalDriver drive;
  drive.Expect<CVivienda>("the housing sheet", [&](CVivienda& sheet) {
    // The figure is typed whole before the holder.
    ASSERT_TRUE(qxtest::WaitKeysLanded([&] { return keys.Done(); }, &sheet));
    CInverVivi& page = sheet.InvestmentPage();
    ASSERT_TRUE(Settle([&] { return sheet.GetActivePage() == &page; }));
    auto* account = qobject_cast<QLineEdit*>(page.GetDlgItem(CInverVivi::kAccounts[0]));
    ASSERT_NE(account, nullptr);
    // The row of the account has no holder yet: it is chosen, and the account's dialog opens.
    QWidget* holder = Control(page, CInverVivi::kHolders[0]);
    qxtest::ClickGivesKeyboard(holder);
    qxtest::HandClick(holder);
    EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("D\t")));
    // The accounts dialog the figure goes on to comes and goes meanwhile: once the sheet is the
    // window on top again with nothing queued, the account holds what it will hold.
    EXPECT_TRUE(qxtest::WaitUntil([&] { return digits(account) == QStringLiteral("7351,00"); },
                                  [&] { return QApplication::activeModalWidget() == &sheet; },
                                  [&] { return "the sheet's fields holding a part of it: " + FieldsTaking(sheet, QStringLiteral("7351")); }));
    inSheet = account->text();
    sheetLeft = true;
    qxtest::HandClick(sheet.FrameButton(CVivienda::kIdOk));
  });
  drive.Expect<CCuenviviDlg>("the housing accounts", [&](CCuenviviDlg& d) {
    auto* amount = qobject_cast<QLineEdit*>(d.GetDlgItem(CCuenviviDlg::kAmounts[0]));
    ASSERT_NE(amount, nullptr);
    EXPECT_TRUE(Settle([&] { return digits(amount).startsWith(QStringLiteral("7351")); }));
    inAccounts = amount->text();
    for (auto [id, keys] : std::vector<std::pair<int, const char*>>{{CCuenviviDlg::kDates[0], "01062003"},
                                                                    {CCuenviviDlg::kEntities[0], "2100"},
                                                                    {CCuenviviDlg::kOffices[0], "0418"},
                                                                    {CCuenviviDlg::kControls[0], "45"},
                                                                    {CCuenviviDlg::kNumbers[0], "0200051332"}}) {
      QWidget* c = Control(d, id);
      qxtest::ClickGivesKeyboard(c);
      qxtest::HandClick(c, QPoint(4, c->height() / 2));
      EXPECT_TRUE(qxtest::TypeAtFocus(QString::fromLatin1(keys)));
    }
    Press(d, OkCaption());
  });
  // The accounts dialog opens from the sheet: with the sheet gone, it can no longer come.
  ASSERT_TRUE(drive.RunUntilDone([&] { return sheetLeft; }, [] { return std::string("the sheet is gone"); }));
  EXPECT_EQ(inAccounts.toStdString(), "7351") << "the accounts dialog's amount, as typed";
  EXPECT_EQ(QString(inSheet).remove(u'.').toStdString(), "7351,00") << "the sheet's account";
  const std::uint8_t* o = f100::record(Current()->Document().Block().data(), f100::SectionO);
  EXPECT_DOUBLE_EQ(f100::sec_o::HousingAccountAmount(0).get(o), 7351.0);
  // The box shows what the calculation makes of the account.
  EXPECT_NE(Page()->GetBox(forms::boxes::ORD014::VCTAE - 1)->displayText.toStdString(), before) << "the box typed into";
}

// A key typed into the church box of the declarant's page of a couple marks the declarant, not the
// family unit; the spouse, who had answered that no assignment is wanted, keeps that answer.
TEST_F(TypedChoices, AKeyInTheChurchBoxOfTheDeclarantsPageMarksTheDeclarant) {
  namespace fam = f100::family;
  OpenCouple([](Wizard&) {});
  ASSERT_NE(Current(), nullptr);
  // Both spouses answered "no assignment" when a print asked them.
  std::uint8_t* family = f100::record(testfix::RawBlock(Current()->Document()).data(), f100::Family);
  for (int m : {doc::kDeclarant, doc::kSpouse}) fam::NoAssignment(m).set(family, 1);
  ASSERT_TRUE(apptest::TriggerCommand(*program->MainFrame(), app::ID_MEMBER_DECLARANT));
  ASSERT_EQ(Current()->Document().Declaration().ShownMember(), doc::kDeclarant);
  ClickBox(forms::boxes::ORD001::IGLESIA);
  int focused = 0;
  // Typed once the event loop runs, from the driver's wait below.
  qxtest::FocusTypist keys(QStringLiteral("x"));
  qxtest::ModalDriver drive;
  drive.Expect<CIglesiasDlg>("church", [&](CIglesiasDlg& d) {
    auto* declarant = qobject_cast<QLineEdit*>(d.GetDlgItem(CIglesiasDlg::kMarks[1]));
    ASSERT_NE(declarant, nullptr);
    EXPECT_TRUE(qxtest::WaitOnKeys(&d, [declarant] { return !declarant->text().trimmed().isEmpty(); }, &keys))
        << "the declarant's mark taking the key";
    focused = QApplication::focusWidget() ? ui::ControlId(QApplication::focusWidget()) : 0;
    Press(d, OkCaption());
  });
  ASSERT_TRUE(qxtest::DriveUntilDone(drive, keys));
  EXPECT_EQ(focused, CIglesiasDlg::kMarks[1]) << "the dialog starts on the declarant's mark";
  family = f100::record(testfix::RawBlock(Current()->Document()).data(), f100::Family);
  EXPECT_EQ(fam::ChurchTaxBox(doc::kDeclarant).get(family), 1);
  EXPECT_EQ(fam::ChurchTaxBox(doc::kFamilyUnit).get(family), 0);
  EXPECT_EQ(fam::NoAssignment(doc::kDeclarant).get(family), 0) << "the declarant is asked again";
  EXPECT_EQ(fam::NoAssignment(doc::kSpouse).get(family), 1) << "the spouse keeps the answer";
}

// Page 2's work income, given in its dialog, shows with its thousands point in the box being
// edited, as the box shows it once left; closing the declaration takes the box's hint off the
// status bar.
TEST_F(TypedChoices, TheWorkIncomeBoxShowsItsThousandsPointAndItsHintGoesWithTheDeclaration) {
  OpenSingleMan();
  GoToPage(2);
  ClickBox(3);
  const QString hint = QString::fromStdString(Page()->GetBox(2)->prompt);
  ASSERT_FALSE(hint.isEmpty());
  EXPECT_EQ(program->MainFrame()->PromptShown(), hint);
  // Typed once the event loop runs, from the driver's wait below.
  qxtest::FocusTypist keys(QStringLiteral("30000"));
  qxtest::ModalDriver drive;
  drive.Expect<CRdtoTrabajoDlg>("work income", [&](CRdtoTrabajoDlg& d) {
    auto* amount = qobject_cast<QLineEdit*>(ui::FindControl(&d, CRdtoTrabajoDlg::CellId(1, 0)));
    ASSERT_NE(amount, nullptr);
    EXPECT_TRUE(qxtest::WaitOnKeys(&d, [amount] { return QString(amount->text()).remove(u'.').trimmed() == QStringLiteral("30000"); }, &keys))
        << "the figure in the first amount";
    qxtest::HandClick(Control(d, CRdtoTrabajoDlg::CellId(0, 0)));
    EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("D\t")));
    EXPECT_TRUE(qxtest::WaitOnKeys(&d, [amount] { return amount->isEnabled() && !amount->text().trimmed().isEmpty(); }))
        << "the amount once its holder is chosen";
    Press(d, OkCaption());
  });
  ASSERT_TRUE(qxtest::DriveUntilDone(drive, keys));
  ASSERT_TRUE(Settle([this] { return !QApplication::activeModalWidget() && Page()->Editor(); }));
  ASSERT_EQ(Page()->EditedBox(), 2);
  EXPECT_EQ(Page()->Editor()->text().trimmed(), QStringLiteral("30.000"));

  ASSERT_TRUE(apptest::TriggerCommand(*program->MainFrame(), app::ID_FILE_SAVE));
  ASSERT_TRUE(apptest::TriggerCommand(*program->MainFrame(), app::ID_FILE_CLOSE));
  ASSERT_TRUE(Settle([this] { return Current() == nullptr; }));
  EXPECT_NE(program->MainFrame()->PromptShown(), hint) << "the box's hint outlived its declaration";
  EXPECT_FALSE(program->MainFrame()->PromptShown().isEmpty()) << "the idle prompt";
}

// The first window of the dialog kind to show, as it shows: `act` runs once, before the dialog
// can have the keyboard.
class AsADialogShows : public QObject {
 public:
  explicit AsADialogShows(std::function<void()> act) : act_(std::move(act)) { qApp->installEventFilter(this); }
  ~AsADialogShows() override { qApp->removeEventFilter(this); }
  AsADialogShows(const AsADialogShows&) = delete;
  AsADialogShows& operator=(const AsADialogShows&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (act_ && event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow() &&
        qobject_cast<QDialog*>(watched))
      std::exchange(act_, nullptr)();
    return false;
  }

 private:
  std::function<void()> act_;
};

// The work income's amount of page 2's box 3, typed on the keyboard: the first key opens the
// dialog; what a person types on while it opens, the window system sends to the window that has
// the keyboard then, the page's, which the dialog blocks once it shows. Every key lands in the
// dialog's amount, in the order typed: pressed as the dialog shows (a dialog that takes a while to
// open), and, on the X server, typed at a person's pace on a loaded machine, over again.
TEST_F(TypedChoices, KeysTypedWhileTheDialogOpensLandInItInOrder) {
  OpenSingleMan();
  GoToPage(2);
  ClickBox(3);
  const auto typed = [this](const std::function<void()>& type, const std::function<bool()>& keysIn) {
    QString held;
    qxtest::ModalDriver drive;
    drive.Expect<CRdtoTrabajoDlg>("work income", [&](CRdtoTrabajoDlg& d) {
      auto* amount = qobject_cast<QLineEdit*>(ui::FindControl(&d, CRdtoTrabajoDlg::CellId(1, 0)));
      ASSERT_NE(amount, nullptr);
      // Every key is in once the hand is done and the amount holds the figure. Once the hand is
      // done, the amount's window has the keyboard and every event the server sent has been
      // handled (the keys the program sent itself again included), no key is still on its way:
      // what it holds then is the verdict.
      EXPECT_TRUE(qxtest::WaitUntil([&] { return keysIn() && Digits(amount->text()) == QStringLiteral("12000"); },
                                    [&] { return qxtest::KeysLanded(keysIn, &d); },
                                    [&] { return "the amount held \"" + amount->text().toStdString() + "\"; " + qxtest::KeyboardSeen(); }));
      held = Digits(amount->text());
      Press(d, Plain(platform::LoadString(ui::kStrCancelButton)));
    });
    // The keyboard in the page's window, on the box.
    EXPECT_TRUE(Settle([this] { return qxtest::KeyboardIn(Page()->window()) && QApplication::focusWidget() == Page()->Editor(); }));
    type();
    EXPECT_TRUE(drive.RunUntilDone([&] { return keysIn() && qxtest::ServerEventsHandled(); }, [] { return qxtest::KeyboardSeen(); }));
    EXPECT_TRUE(Settle([this] { return !QApplication::activeModalWidget() && Page()->EditedBox() == 2; }));
    return held.toStdString();
  };
  {
    SCOPED_TRACE("the rest pressed as the dialog shows");
    std::optional<AsADialogShows> rest;
    bool pressed = false;
    const std::string held = typed(
        [&] {
          rest.emplace([&pressed] {
            for (Qt::Key k : {Qt::Key_2, Qt::Key_0, Qt::Key_0, Qt::Key_0})
              EXPECT_TRUE(qxtest::PressOnKeyboard(k)) << "a key reached no window";
            pressed = true;
          });
          ASSERT_TRUE(qxtest::PressOnKeyboard(Qt::Key_1));
        },
        [&] { return pressed; });
    EXPECT_EQ(held, "12000") << "1, then 2, 0, 0, 0 pressed as the dialog showed: the amount held \"" << held << "\"";
  }
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
  const qxtest::BusyCore busy;
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE(testing::Message() << "at a person's pace on a loaded machine, run " << run + 1);
    std::optional<qxtest::PacedKeyboard> keys;
    const std::string held = typed([&] { keys.emplace(QStringLiteral("12000"), 120); }, [&] { return keys && keys->Done(); });
    EXPECT_EQ(held, "12000") << "12000 typed 120 ms a key: the amount held \"" << held << "\"";
  }
}

// The calculator opened on page 2's work income, a box that opens its dialog, by F5 and by the
// menu: "Copiar resultado" is offered, clicked or pressed from the keyboard, and the result goes
// where a figure typed into the box goes: the dialog opens holding it in the first row's amount,
// which takes it once the row's holder is typed. Cancel there keeps nothing; OK stores it.
TEST_F(TypedChoices, TheCalculatorsResultOnABoxThatOpensADialogGoesWhereATypedFigureGoes) {
  OpenSingleMan();
  GoToPage(2);
  struct Road {
    const char* what;
    const char* keys;
    bool byMenu;
    const char* held;
    bool ok;
    const char* shown;
  } roads[] = {{"F5, the button clicked, the dialog cancelled", "1000+234,5=", false, "1234,50", false, ""},
               {"the menu, the button's key, the dialog accepted", "2000+1=", true, "2001,00", true, "2.001"}};
  for (const Road& road : roads) {
    SCOPED_TRACE(road.what);
    ClickBox(3);
    qxtest::ModalDriver drive;
    drive.Expect<CCalculadoraDlg>("the calculator", [&road](CCalculadoraDlg& c) {
      EXPECT_TRUE(qxtest::TypeAtFocus(QString::fromLatin1(road.keys)));
      QAbstractButton* copy = c.Button(CCalculadoraDlg::IDC_COPY_RESULT);
      ASSERT_TRUE(copy && copy->isVisible() && copy->isEnabled()) << "the box's dialog takes the result";
      if (road.byMenu) EXPECT_TRUE(qxtest::TypeAtFocus({T::Key{Qt::Key_C, Qt::AltModifier, QString()}}));
      else qxtest::HandClick(copy);
    });
    QString held;
    drive.Expect<CRdtoTrabajoDlg>("the work income", [&](CRdtoTrabajoDlg& d) {
      auto* amount = qobject_cast<QLineEdit*>(ui::FindControl(&d, CRdtoTrabajoDlg::CellId(1, 0)));
      ASSERT_NE(amount, nullptr);
      Settle([amount] { return !amount->text().trimmed().isEmpty(); });
      held = QString(amount->text()).remove(u'.').trimmed();
      if (!road.ok) return Press(d, Plain(platform::LoadString(ui::kStrCancelButton)));
      EXPECT_TRUE(qxtest::ClickGivesKeyboard(Control(d, CRdtoTrabajoDlg::CellId(0, 0))));
      qxtest::HandClick(Control(d, CRdtoTrabajoDlg::CellId(0, 0)));
      EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("D\t")));
      Press(d, OkCaption());
    });
    if (road.byMenu) ASSERT_TRUE(apptest::TriggerCommand(*program->MainFrame(), app::ID_CALCULATOR));
    else ASSERT_TRUE(qxtest::TypeAtFocus({T::Key{Qt::Key_F5, Qt::NoModifier, QString()}}));
    EXPECT_TRUE(drive.RunUntilDone([] { return true; }, [] { return std::string("the calculator's road ended"); }));
    EXPECT_EQ(held.toStdString(), road.held) << "the dialog's amount held the result";
    ASSERT_TRUE(Settle([this] { return !QApplication::activeModalWidget() && Page()->Editor(); }));
    EXPECT_EQ(Page()->GetBox(2)->displayText.trimmed().toStdString(), road.shown) << "the box shows what OK stored";
  }
}

// A figure typed into a box whose own field the box's dialog keeps locked, in a household where
// it is: the housing sheet's amount without outside financing while the row has a financed one
// (and the reverse), and the promoter's contributions of the year, which the declaration carries
// from the work income. The figure goes to no field, nor does any key of it that comes after the
// first, the keyboard is left in no field, and OK leaves the record as the household had it.
TEST_F(TypedChoices, AFigureForAFieldItsDialogKeepsLockedGoesToNoField) {
  namespace ord014 = forms::boxes::ORD014;
  namespace J = f100::sec_j;
  OpenSingleMan();
  const auto home = [](double financed, double unfinanced) {
    return [financed, unfinanced](std::uint8_t* block) {
      std::uint8_t* inv = block + housing::kInvestmentAt;
      housing::inv::Holder(0).set(inv, 2);
      housing::inv::FinancedWithin(0).set(inv, financed);
      housing::inv::Unfinanced(0).set(inv, unfinanced);
      // Its acquisition data, which the sheet's OK asks for.
      housing::inv::InfoHolder(0).set(inv, 2);
      housing::inv::InfoDate(0).set(inv, "15032001");
      housing::inv::InfoLoan(0).set(inv, "HIP-2001-0042");
    };
  };
  std::vector<std::size_t> homeAmounts;
  for (int r = 0; r < housing::inv::kRows; ++r)
    for (const blocks::F64 f : {housing::inv::FinancedWithin(r), housing::inv::FinancedAfter(r), housing::inv::Unfinanced(r),
                                housing::inv::Construction(r), housing::inv::AccountAmount(r)})
      homeAmounts.push_back(f.off);
  struct Case {
    const char* what;
    int page, box;
    std::function<void(std::uint8_t*)> household;
    // The record and its amounts, which OK leaves as they were.
    std::size_t recordAt;
    std::vector<std::size_t> amounts;
  } const cases[] = {
      {"box 21 after a financed home", 14, ord014::VSFE, home(5000.0, 0.0), housing::kInvestmentAt, homeAmounts},
      {"box 15 after a home without financing", 14, ord014::VFPE, home(0.0, 5000.0), housing::kInvestmentAt, homeAmounts},
      {"the promoter's contributions of the year", 10, forms::boxes::ORD010::PPAPC1,
       [](std::uint8_t* block) { J::pension::Holder.set(block + f100::SectionJ.offset + J::pensionRow(0), 2); },
       f100::SectionJ.offset + J::pensionRow(0), {J::pension::PromoterExcessIn.off, J::pension::PromoterYearIn.off}},
  };
  const QString figure = QStringLiteral("7351");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.household(testfix::RawBlock(Current()->Document()).data());
    testfix::AnnounceAll(Current()->Document().Model());
    Current()->Document().Calculate(1);
    GoToPage(c.page);
    ClickBox(c.box);
    // The record's amounts.
    const auto record = [&] {
      const std::uint8_t* at = Current()->Document().Block().data() + c.recordAt;
      std::vector<double> amounts;
      for (std::size_t k : c.amounts) amounts.push_back(blocks::F64{k}.get(at));
      return amounts;
    };
    const std::vector<double> before = record();
    const QString shown = Page()->GetBox(c.box - 1)->displayText;
    std::string taken;
    qxtest::FocusTypist keys(figure);
    qxtest::ModalDriver drive;
    drive.Expect("the box's dialog", [](QWidget& w) { return qobject_cast<QDialog*>(&w) != nullptr; }, [&](QWidget& w) {
      EXPECT_TRUE(qxtest::WaitKeysLanded([&] { return keys.Done(); }, &w));
      taken = FieldsTaking(w, figure);
      // The keyboard is in no field: on a holder it started on, the user's next key and the rest
      // of the figure could not be told apart.
      QWidget* focus = QApplication::focusWidget();
      EXPECT_FALSE(focus && focus->window() == &w && qobject_cast<QLineEdit*>(focus))
          << "the keyboard is in control " << ui::ControlId(focus);
      // The sheet's OK is its frame's.
      if (auto* sheet = dynamic_cast<CVivienda*>(&w)) qxtest::HandClick(sheet->FrameButton(CVivienda::kIdOk));
      else Press(w, OkCaption());
    });
    EXPECT_TRUE(qxtest::DriveUntilDone(drive, keys));
    EXPECT_EQ(taken, "") << "the figure went to a field";
    const std::vector<double> after = record();
    for (std::size_t k = 0; k < after.size(); ++k)
      EXPECT_EQ(after[k], before[k]) << "the record's amount at +" << c.amounts[k] << " after OK";
    ASSERT_TRUE(Settle([this] { return !QApplication::activeModalWidget() && Page(); }));
    EXPECT_EQ(Page()->GetBox(c.box - 1)->displayText, shown);
  }
}

// A figure typed into the box of the Ceuta and Melilla income, in a household that owes tax, waits
// in the first row's general income for the row's holder, and then passes the rules a figure typed
// there passes: the joint amount becomes the rows' sum, and the box shows the deduction, whether
// the figure came alone or with a Tab.
TEST_F(TypedChoices, AFigureHeldForItsRowsHolderPassesTheRulesOfAFigureTypedThere) {
  namespace o = f100::sec_o;
  OpenCouple([](Wizard&) {});
  std::uint8_t* block = testfix::RawBlock(Current()->Document()).data();
  f100::sec_a::Holder.set(f100::record(block, f100::SectionA), 2);
  f100::sec_a::MoneyPay.set(f100::record(block, f100::SectionA), 30000.0);
  testfix::AnnounceAll(Current()->Document().Model());
  Current()->Document().Calculate(1);
  GoToPage(14);
  const std::vector<std::uint8_t> household(Current()->Document().Block().begin(), Current()->Document().Block().end());
  for (const char* keysTyped : {"7351", "7351\t"}) {
    SCOPED_TRACE(*(keysTyped + 4) == '\t' ? "with a Tab" : "alone");
    Current()->Document().Model().Replace(household);
    Current()->Document().Calculate(1);
    ClickBox(forms::boxes::ORD014::CEMDED);
    QString joint;
    qxtest::FocusTypist keys(QString::fromLatin1(keysTyped));
    qxtest::ModalDriver drive;
    drive.Expect<CCeutamelDlg>("the Ceuta and Melilla income", [&](CCeutamelDlg& d) {
      EXPECT_TRUE(qxtest::WaitKeysLanded([&] { return keys.Done(); }, &d));
      QWidget* holder = Control(d, CCeutamelDlg::kHolders[0]);
      qxtest::ClickGivesKeyboard(holder);
      qxtest::HandClick(holder);
      EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("D\t")));
      auto* general = qobject_cast<QLineEdit*>(d.GetDlgItem(CCeutamelDlg::kGeneral[0]));
      ASSERT_NE(general, nullptr);
      EXPECT_TRUE(qxtest::WaitUntil([&] { return general->isEnabled() && Digits(general->text()) == QStringLiteral("7351"); },
                                    [&] { return QApplication::activeModalWidget() == &d; },
                                    [&] { return "the row's general income reads \"" + general->text().toStdString() + "\""; }));
      // The general income left, as a person leaves it for the joint amount: the rows' sum.
      QWidget* jointField = Control(d, CCeutamelDlg::kJointGeneral);
      qxtest::HandClick(jointField);
      qxtest::DeliverQueued();
      joint = qobject_cast<QLineEdit*>(jointField)->text();
      Press(d, OkCaption());
    });
    EXPECT_TRUE(qxtest::DriveUntilDone(drive, keys));
    EXPECT_EQ(Digits(joint).toStdString(), "7351") << "the joint amount in the dialog";
    const std::uint8_t* sectionO = f100::record(Current()->Document().Block().data(), f100::SectionO);
    EXPECT_DOUBLE_EQ(o::CeutaJointGeneral.get(sectionO), 7351.0) << "the joint amount stored";
    ASSERT_TRUE(Settle([this] { return !QApplication::activeModalWidget() && Page(); }));
    EXPECT_FALSE(Page()->GetBox(forms::boxes::ORD014::CEMDED - 1)->displayText.trimmed().isEmpty()) << "the deduction";
  }
}

// ---------------------------------------------------------------- what a box typed into keeps

// The OK or Cancel button of a dialog, or of a sheet's frame.
QAbstractButton* EndButton(QWidget& w, bool ok) {
  if (auto* sheet = dynamic_cast<CAsistente*>(&w)) return sheet->FrameButton(ok ? CAsistente::kIdOk : CAsistente::kIdCancel);
  return qobject_cast<QAbstractButton*>(ui::FindControl(&w, ok ? ui::IDOK : ui::IDCANCEL));
}

// Where `after` holds `value` as an amount where `before` did not.
std::optional<std::size_t> StoredAt(std::span<const std::uint8_t> before, std::span<const std::uint8_t> after, double value) {
  std::uint8_t bytes[sizeof value];
  std::memcpy(bytes, &value, sizeof value);
  for (std::size_t k = 0; k + sizeof value <= after.size(); ++k)
    if (std::memcmp(after.data() + k, bytes, sizeof value) == 0 && std::memcmp(before.data() + k, bytes, sizeof value) != 0)
      return k;
  return std::nullopt;
}

// A text typed key by key into a box that opens a dialog goes to that box's own field, and is
// never a figure: the first ascendant's NIF, typed into page 1's ascendants box in the couple's
// family view, is that ascendant's NIF in the family data and nothing else (no digit of it becomes
// the ascendant's cohabitation), and OK keeps it; the street's kind typed into its box is the
// address dialog's street kind (Cancel keeps the return as it was).
TEST_F(TypedChoices, ATextTypedIntoABoxIsThatBoxsOwnFieldAndNeverAFigure) {
  namespace A = f100::ascendant_entry;
  namespace ord001 = forms::boxes::ORD001;
  OpenCouple([](Wizard&) {});
  // The declarant's father, living with them, without his NIF yet.
  std::uint8_t* family = f100::record(testfix::RawBlock(Current()->Document()).data(), f100::Family);
  std::uint8_t* father = family + FW::Ascendants.off;
  A::Name.set(father, "GARCIA PEREZ JUAN", '\0');
  A::Year.set(father, "1930");
  A::BirthDate.set(father, "01011930");
  A::Age.set(father, 73);
  A::Disability.set(father, '3');
  A::Link.set(father, 'D');
  testfix::AnnounceAll(Current()->Document().Model());
  Current()->Document().Calculate(1);
  GoToPage(1);
  constexpr int kFirstAscendantsNif = 1427;
  struct Case {
    const char* what;
    int box;
    const char* text;
    int field;  // the dialog's control that is the box's own
    // Where OK keeps the text in the family data; none: the dialog is cancelled.
    std::optional<std::size_t> kept;
  } const cases[] = {
      {"the first ascendant's NIF", ord001::ASC1NIF, "11111111H", kFirstAscendantsNif, FW::Ascendants.off + A::Nif.off},
      {"the declarant's street kind", ord001::CALLED, "CL", CCambiodomicilioDlg::kStreetType, std::nullopt},
  };
  qxtest::DialogAtShow shown;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::uint8_t> before(Current()->Document().Block().begin(), Current()->Document().Block().end());
    ClickBox(c.box);
    const QString text = QString::fromLatin1(c.text);
    std::string taken;
    QString own;
    qxtest::FocusTypist keys(text);
    qxtest::ModalDriver drive;
    drive.Expect("the box's dialog", [](QWidget& w) { return qobject_cast<QDialog*>(&w) != nullptr; }, [&](QWidget& w) {
      EXPECT_TRUE(qxtest::WaitKeysLanded([&] { return keys.Done(); }, &w));
      // Every other field holding a part of the text that it did not hold when the dialog came.
      for (QLineEdit* e : w.findChildren<QLineEdit*>()) {
        const QString t = e->text().trimmed();
        if (ui::ControlId(e) == c.field) own = t;
        else if (!t.isEmpty() && text.contains(t) && e->text() != shown.TextOf(e))
          taken += "control " + std::to_string(ui::ControlId(e)) + " holds \"" + t.toStdString() + "\"; ";
      }
      qxtest::HandClick(EndButton(w, c.kept.has_value()));
      qxtest::DeliverQueued();
      if (w.isVisible()) {
        ADD_FAILURE() << "OK left the dialog open";
        qxtest::HandClick(EndButton(w, false));
      }
    });
    EXPECT_TRUE(qxtest::DriveUntilDone(drive, keys));
    EXPECT_EQ(own, text) << "the box's own field, control " << c.field;
    EXPECT_EQ(taken, "") << "the text \"" << c.text << "\" typed into box " << c.box;
    ASSERT_TRUE(Settle([this] { return !QApplication::activeModalWidget() && Page(); }));
    const std::uint8_t* now = f100::record(Current()->Document().Block().data(), f100::Family);
    if (c.kept) {
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(now + *c.kept), 9), c.text) << "the family data's field";
      EXPECT_EQ(A::Cohabitation.get(now + FW::Ascendants.off), 0.0) << "the first ascendant's cohabitation";
      Page()->GetBox(c.box - 1)->UpdateText();
      EXPECT_EQ(Page()->GetBox(c.box - 1)->displayText.trimmed(), text) << "box " << c.box << " shows it";
    } else {
      EXPECT_TRUE(std::equal(before.begin(), before.end(), Current()->Document().Block().begin())) << "Cancel kept the return";
    }
  }
}

// A figure typed into a box whose own field waits for its row's holder, and OK pressed before that
// holder is chosen, or after another row's: the dialog says that a row has amounts without a holder
// (WIN1110) and stays on the holder, and Cancel leaves the return as it was. No figure is stored in
// a row without its holder, nor kept in a field the dialog keeps disabled.
TEST_F(TypedChoices, OKBeforeTheHolderOfATypedFigureAsksForTheHolderAndStoresNothing) {
  namespace ord002 = forms::boxes::ORD002;
  OpenSingleMan();
  struct Case {
    int page, box;
    // A holder the user chooses first, of another row than the figure's (0: none).
    int otherHolder = 0;
    // The community the household lives in, for a box of its page of regional deductions.
    const char* community = nullptr;
    // The dialog keeps the amount open without a holder (and would drop it on OK).
    bool open = false;
  } const cases[] = {
      {2, ord002::IINGRESOS},  {2, ord002::ISUBARR},  {2, ord002::IINTERES},
      {2, ord002::IAMORT},     {2, ord002::ICOMPENS}, {2, ord002::IOTROS},
      {8, forms::boxes::ORD008::REINV1},              {8, forms::boxes::ORD008::REINV5},
      {10, forms::boxes::ORD010::JDEPORT},
      {14, forms::boxes::ORD014::VFPE},  {14, forms::boxes::ORD014::VFRE},
      {14, forms::boxes::ORD014::VSFE},  {14, forms::boxes::ORD014::VCONE},
      {15, forms::boxes::ORD015::CNT1, 0, "06", true},
  };
  const QString figure = QStringLiteral("7351");
  qxtest::DialogAtShow shown;
  int page = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "page " << c.page << " box " << c.box << (c.otherHolder ? ", another row's holder chosen" : ""));
    if (c.community) {
      std::uint8_t* block = testfix::RawBlock(Current()->Document()).data();
      for (int m = 1; m <= 5; ++m) {
        f100::personal::communityCode(m).set(f100::record(block, f100::Personal), c.community);
        f100::family::CommunityCodeCopy(m - 1).set(f100::record(block, f100::Family), c.community);
      }
      testfix::AnnounceAll(Current()->Document().Model());
      Current()->Recalculate();
      page = 0;
    }
    if (page != c.page) GoToPage(page = c.page);
    const std::vector<std::uint8_t> before(Current()->Document().Block().begin(), Current()->Document().Block().end());
    ClickBox(c.box);
    std::string held;
    QString asked;
    bool stayed = false, onHolder = false, acted = false;
    qxtest::FocusTypist keys(figure);
    qxtest::ModalDriver drive;
    drive.Expect("the box's dialog", [](QWidget& w) { return qobject_cast<QDialog*>(&w) != nullptr; }, [&](QWidget& w) {
      EXPECT_TRUE(qxtest::WaitKeysLanded([&] { return keys.Done(); }, &w));
      for (QLineEdit* e : w.findChildren<QLineEdit*>())
        if (Digits(e->text()) == figure)
          held = "control " + std::to_string(ui::ControlId(e)) + (shown.Enabled(e) ? " (open" : " (disabled") + " when the dialog showed)";
      if (c.otherHolder) {
        QWidget* other = Control(w, c.otherHolder);
        qxtest::ClickGivesKeyboard(other);
        qxtest::HandClick(other);
        EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("D\t")));
      }
      qxtest::HandClick(EndButton(w, true));
      qxtest::DeliverQueued();
      stayed = w.isVisible();
      if (stayed) {
        auto* holder = qobject_cast<CTitularEdit*>(w.focusWidget());
        onHolder = holder && holder->text().trimmed().isEmpty();
        qxtest::HandClick(EndButton(w, false));
      }
      acted = true;
    });
    // OK says that a row has amounts without a holder.
    drive.Expect<CMessageDlg>("the holder asked for", [&asked](CMessageDlg& m) {
      for (QLabel* l : m.findChildren<QLabel*>())
        if (l->isVisible()) asked += l->text();
      Press(m, OkCaption());
    });
    // The message can no longer come once the dialog is done with.
    EXPECT_TRUE(drive.RunUntilDone([&] { return acted; }, [&] { return "the figure in " + held; }));
    ASSERT_TRUE(Settle([this] { return !QApplication::activeModalWidget() && Page(); }));
    EXPECT_NE(held.find(c.open ? "open" : "disabled"), std::string::npos) << "the figure waits for its holder: " << held;
    const std::optional<std::size_t> at = StoredAt(before, Current()->Document().Block(), figure.toDouble());
    EXPECT_FALSE(at) << held << " held the figure, and OK stored it at " << at.value_or(0) << " without its holder";
    EXPECT_TRUE(stayed) << "OK closed the dialog with the figure in " << held;
    EXPECT_TRUE(asked.contains(QStringLiteral("titular"))) << "OK said: " << asked.toStdString();
    EXPECT_TRUE(onHolder) << "OK left the focus elsewhere than on the row's holder";
    EXPECT_TRUE(std::equal(before.begin(), before.end(), Current()->Document().Block().begin())) << "Cancel kept the return";
  }
}

// A figure typed into the box of the joint return's transparency deduction, then a row's holder
// chosen while the rows hold nothing, and OK: the joint deduction typed is kept.
TEST_F(TypedChoices, AFigureTypedBeforeAHolderIsKeptWhenTheHolderIsChosen) {
  OpenCouple([](Wizard&) {});
  GoToPage(12);
  const std::vector<std::uint8_t> before(Current()->Document().Block().begin(), Current()->Document().Block().end());
  ClickBox(forms::boxes::ORD012::DTRANSP);
  qxtest::FocusTypist keys(QStringLiteral("7351"));
  qxtest::ModalDriver drive;
  drive.Expect("the transparency deduction", [](QWidget& w) { return qobject_cast<QDialog*>(&w) != nullptr; }, [&](QWidget& w) {
    EXPECT_TRUE(qxtest::WaitKeysLanded([&] { return keys.Done(); }, &w));
    QWidget* holder = Control(w, 1394);
    qxtest::ClickGivesKeyboard(holder);
    qxtest::HandClick(holder);
    EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("D\t")));
    qxtest::HandClick(EndButton(w, true));
    qxtest::DeliverQueued();
    if (w.isVisible()) {
      ADD_FAILURE() << "OK left the dialog open";
      qxtest::HandClick(EndButton(w, false));
    }
  });
  EXPECT_TRUE(qxtest::DriveUntilDone(drive, keys));
  ASSERT_TRUE(Settle([this] { return !QApplication::activeModalWidget() && Page(); }));
  EXPECT_TRUE(StoredAt(before, Current()->Document().Block(), 7351.0)) << "the joint deduction typed is stored";
}


// A figure typed into a box of the real-estate income of a joint return, whose row has no holder
// yet, stays in its field through the holder's choice, whether the holder is reached with Tab or
// clicked, and through the row's type, which its field waits for next; OK stores it in that row
// with that holder and type, and the dialog reopened shows it and changes nothing. OK pressed while
// the figure still waits for the type says so, keeps the dialog open on the type and drops nothing.
TEST_F(TypedChoices, AFigureTypedBeforeItsHolderStaysThroughTheHoldersChoiceAndOKStoresIt) {
  namespace sd = f100::sec_d;
  namespace ord002 = forms::boxes::ORD002;
  using D = CInmobiliarioDlg;
  OpenCouple([](Wizard&) {});
  GoToPage(2);
  const std::vector<std::uint8_t> household(Current()->Document().Block().begin(), Current()->Document().Block().end());
  struct Case {
    int box;
    const int* column;  // the dialog's cells of the box's amount, a row's first
    blocks::F64 stored;
  } const cases[] = {
      {ord002::IINGRESOS, D::kIncome, sd::RentalIncome},   {ord002::ISUBARR, D::kSublease, sd::SubleaseShare},
      {ord002::IINTERES, D::kInterest, sd::Interest},      {ord002::IAMORT, D::kAmortisation, sd::Amortisation},
      {ord002::ICOMPENS, D::kCompensation, sd::FiscalCompensation}, {ord002::IOTROS, D::kOther, sd::OtherExpenses},
  };
  const QString figure = QStringLiteral("7351");
  for (const int pace : qxtest::Paces())
    for (const Case& c : cases)
      for (const bool clicked : {false, true})
        for (const bool okFirst : {false, true}) {
          SCOPED_TRACE(testing::Message() << "pace " << pace << ", box " << c.box << (clicked ? ", the holder clicked" : ", Tab to the holder")
                                          << (okFirst ? ", OK before the type" : ""));
          Current()->Document().Model().Replace(household);
          Current()->Document().Calculate(1);
          ClickBox(c.box);
          QString asked;
          {
            qxtest::FocusTypist keys(figure + (clicked ? QString() : QStringLiteral("\t")), pace, qxtest::PauseHere());
            qxtest::ModalDriver drive;
            drive.Expect<D>("the real-estate income", [&](D& d) {
              EXPECT_TRUE(qxtest::WaitKeysLanded([&] { return keys.Done(); }, &d));
              auto* field = qobject_cast<QLineEdit*>(d.GetDlgItem(c.column[0]));
              QWidget* holder = d.GetDlgItem(D::kHolders[0]);
              QWidget* type = d.GetDlgItem(D::kTypes[0]);
              ASSERT_TRUE(field && holder && type);
              const auto shows = [&] { return Digits(field->text()) == figure; };
              EXPECT_TRUE(shows()) << "the figure typed, in its field: \"" << field->text().toStdString() << "\"";
              if (clicked) {
                qxtest::ClickGivesKeyboard(holder);
                qxtest::HandClick(holder);
              }
              EXPECT_EQ(QApplication::focusWidget(), holder) << "the keyboard on the row's holder";
              EXPECT_TRUE(qxtest::TypeAtPace(QStringLiteral("D"), pace));
              EXPECT_TRUE(shows()) << "the holder chosen, the field reads \"" << field->text().toStdString() << "\"";
              EXPECT_TRUE(qxtest::TypeAtPace(QStringLiteral("\t"), pace));
              EXPECT_EQ(QApplication::focusWidget(), type) << "Tab from the holder goes to the row's type";
              EXPECT_TRUE(shows()) << "the holder left, the field reads \"" << field->text().toStdString() << "\"";
              if (okFirst) {
                qxtest::HandClick(EndButton(d, true));
                qxtest::DeliverQueued();
                EXPECT_TRUE(d.isVisible()) << "OK closed the dialog with the figure waiting for the type";
                if (!d.isVisible()) return;
                EXPECT_EQ(QApplication::focusWidget(), type) << "OK put the keyboard on the row's type";
                EXPECT_TRUE(shows()) << "after OK, the field reads \"" << field->text().toStdString() << "\"";
                if (QApplication::focusWidget() != type) {
                  qxtest::ClickGivesKeyboard(type);
                  qxtest::HandClick(type);
                }
              }
              EXPECT_TRUE(qxtest::TypeAtPace(QStringLiteral("1\t"), pace));
              EXPECT_TRUE(qxtest::WaitUntil([&] { return field->isEnabled() && shows(); }, [&] { return QApplication::activeModalWidget() == &d; },
                                            [&] { return "the type chosen, the field reads \"" + field->text().toStdString() + "\""; }));
              qxtest::HandClick(EndButton(d, true));
              qxtest::DeliverQueued();
              if (d.isVisible()) {
                ADD_FAILURE() << "OK left the dialog open";
                qxtest::HandClick(EndButton(d, false));
              }
            });
            if (okFirst)
              drive.Expect<CMessageDlg>("the type asked for", [&asked](CMessageDlg& m) {
                for (QLabel* l : m.findChildren<QLabel*>())
                  if (l->isVisible()) asked += l->text();
                Press(m, OkCaption());
              });
            EXPECT_TRUE(qxtest::DriveUntilDone(drive, keys)) << drive.Next();
          }
          ASSERT_TRUE(Settle([this] { return !QApplication::activeModalWidget() && Page(); }));
          if (okFirst) {
            EXPECT_TRUE(asked.contains(QStringLiteral("tipo de rendimiento"))) << "OK said: " << asked.toStdString();
          }
          const std::vector<std::uint8_t> stored(Current()->Document().Block().begin(), Current()->Document().Block().end());
          const std::uint8_t* row = f100::record(stored.data(), f100::SectionD);
          EXPECT_EQ(sd::Holder.get(row), 2) << "the row's holder stored";
          EXPECT_EQ(sd::YieldType.get(row), '1') << "the row's type stored";
          EXPECT_DOUBLE_EQ(c.stored.get(row), 7351.0) << "the figure typed, stored in its row";
          // Reopened, the dialog shows the figure in its row, and OK changes nothing.
          ClickBox(c.box);
          QString reopened;
          qxtest::ModalDriver again;
          again.Expect<D>("the real-estate income reopened", [&](D& d) {
            if (auto* field = qobject_cast<QLineEdit*>(d.GetDlgItem(c.column[0]))) reopened = field->text();
            qxtest::HandClick(EndButton(d, true));
          });
          QTest::keyClick(Page()->Editor(), Qt::Key_F7);
          EXPECT_TRUE(qxtest::DriveUntilDone(again)) << again.Next();
          ASSERT_TRUE(Settle([this] { return !QApplication::activeModalWidget() && Page(); }));
          EXPECT_EQ(Digits(reopened), figure) << "reopened, the field reads \"" << reopened.toStdString() << "\"";
          EXPECT_TRUE(std::equal(stored.begin(), stored.end(), Current()->Document().Block().begin(), Current()->Document().Block().end()))
              << "OK on the dialog reopened changed the return";
        }
}

// Reasons are said only for keys the user pressed. A figure typed into a box of page 2 before its
// row's holder, the holder then chosen (reached by Tab or clicked) and left, goes back into its
// field as the user typed it: nothing is beeped or said of characters the user never typed (the
// thousands point and decimals the field showed it with). Alt+Down on a box that opens a dialog
// opens it and says nothing either. At every pace.
TEST_F(TypedChoices, NoReasonIsSaidForAKeyTheUserDidNotPress) {
  namespace ord002 = forms::boxes::ORD002;
  OpenCouple([](Wizard&) {});
  GoToPage(2);
  const std::vector<std::uint8_t> household(Current()->Document().Block().begin(), Current()->Document().Block().end());
  const QString figure = QStringLiteral("7351");
  const auto prompt = [this] { return program->MainFrame()->PromptShown(); };
  for (const int pace : qxtest::Paces())
    for (const int box : {ord002::MINTERES, ord002::MREDUCDT, ord002::ISUBARR, ord002::IAMORT})
      for (const bool clicked : {false, true}) {
        SCOPED_TRACE(testing::Message() << "pace " << pace << ", box " << box << (clicked ? ", the holder clicked" : ", Tab to the holder"));
        Current()->Document().Model().Replace(household);
        Current()->Document().Calculate(1);
        ClickBox(box);
        program->MainFrame()->ShowPrompt(QString());
        int beeps = platform::BeepCount();
        QString said;
        bool putBack = false;
        qxtest::FocusTypist keys(figure, pace, qxtest::PauseHere());
        qxtest::ModalDriver drive;
        drive.Expect("the box's dialog", [](QWidget& w) { return qobject_cast<QDialog*>(&w) != nullptr; }, [&](QWidget& d) {
          EXPECT_TRUE(qxtest::WaitKeysLanded([&] { return keys.Done(); }, &d));
          auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
          ASSERT_NE(field, nullptr) << "the keyboard in the figure's field";
          EXPECT_EQ(Digits(field->text()), figure);
          QWidget* holder = ui::HolderAwaitedByTypedFigure(field);
          ASSERT_NE(holder, nullptr) << "the figure waits for its row's holder";
          if (clicked) {
            qxtest::ClickGivesKeyboard(holder);
            qxtest::HandClick(holder);
          } else {
            EXPECT_TRUE(qxtest::TypeAtPace(QStringLiteral("\t"), pace));
          }
          EXPECT_EQ(QApplication::focusWidget(), holder) << "the keyboard on the row's holder";
          EXPECT_TRUE(qxtest::TypeAtPace(QStringLiteral("C\t"), pace));
          // A row that waits for its type besides its holder.
          if (QWidget* type = ui::AwaitedChoice(field); type && QApplication::focusWidget() == type) {
            EXPECT_TRUE(qxtest::TypeAtPace(QStringLiteral("1\t"), pace));
          }
          putBack = qxtest::WaitUntil([&] { return field->isEnabled() && Digits(field->text()) == figure; },
                                      [&] { return QApplication::activeModalWidget() == &d; });
          said = prompt();
          beeps = platform::BeepCount() - beeps;
          Press(d, Plain(platform::LoadString(ui::kStrCancelButton)));
        });
        EXPECT_TRUE(qxtest::DriveUntilDone(drive, keys)) << drive.Next();
        ASSERT_TRUE(Settle([this] { return !QApplication::activeModalWidget() && Page(); }));
        EXPECT_TRUE(putBack) << "the figure back in its field once its row's holder is chosen";
        EXPECT_EQ(beeps, 0) << "beeps; the status bar says \"" << said.toStdString() << "\"";
        EXPECT_FALSE(said.contains(QStringLiteral("no se ha anotado"))) << "the status bar says \"" << said.toStdString() << "\"";
      }
  // Alt+Down on a box that opens a dialog.
  for (const int pace : qxtest::Paces()) {
    SCOPED_TRACE(testing::Message() << "pace " << pace << ", Alt+Down on box " << ord002::ISUBARR);
    Current()->Document().Model().Replace(household);
    Current()->Document().Calculate(1);
    ClickBox(ord002::ISUBARR);
    program->MainFrame()->ShowPrompt(QString());
    int beeps = platform::BeepCount();
    QString said;
    bool opened = false;
    qxtest::FocusTypist keys({T::Plain(Qt::Key_Down, Qt::AltModifier)}, pace, qxtest::PauseHere());
    qxtest::ModalDriver drive;
    drive.Expect("the box's dialog", [](QWidget& w) { return qobject_cast<QDialog*>(&w) != nullptr; }, [&](QWidget& d) {
      EXPECT_TRUE(qxtest::WaitKeysLanded([&] { return keys.Done(); }, &d));
      opened = true;
      said = prompt();
      beeps = platform::BeepCount() - beeps;
      Press(d, Plain(platform::LoadString(ui::kStrCancelButton)));
    });
    EXPECT_TRUE(qxtest::DriveUntilDone(drive, keys)) << drive.Next();
    ASSERT_TRUE(Settle([this] { return !QApplication::activeModalWidget() && Page(); }));
    EXPECT_TRUE(opened) << "Alt+Down opened the box's dialog";
    EXPECT_EQ(beeps, 0) << "beeps; the status bar says \"" << said.toStdString() << "\"";
    EXPECT_FALSE(said.contains(QStringLiteral("no se ha anotado"))) << "the status bar says \"" << said.toStdString() << "\"";
    EXPECT_TRUE(std::equal(household.begin(), household.end(), Current()->Document().Block().begin())) << "Cancel kept the return";
  }
}

// Moving in the open list of a row's holder passes over other holders and over the line that clears
// the row: Escape then, or a name typed there that no holder has or that begins two (its message
// answered with Return), leaves every field of the dialog as it was before the list opened, and
// OK stores what it stores when the list was never opened; Return stores the line highlighted as
// typing its letter does. The dividends dialog, a row filled for the declarant; the sportspeople's,
// whose second row, the spouse's, is freed (its holder and amount emptied) once it is given the
// first row's holder: a holder passed over is not heard.
TEST_F(TypedChoices, AHoldersListLeftWithEscapeOrARefusedNameLeavesTheDialogAndTheReturnAsTheyWere) {
  OpenCouple([](Wizard&) {});
  const std::vector<std::uint8_t> household(Current()->Document().Block().begin(), Current()->Document().Block().end());
  // Every edit of the dialog: its text as it looks (a holder emptied shows a blank or nothing) and
  // whether it takes input.
  const auto fieldsOf = [](QWidget& d) {
    std::string out;
    for (QLineEdit* e : d.findChildren<QLineEdit*>())
      out += std::to_string(ui::ControlId(e)) + (e->isEnabled() ? "=" : "#") + e->text().trimmed().toStdString() + "|";
    return out;
  };
  using K = qxtest::FocusTypist::Key;
  struct Case {
    const char* road;
    std::vector<K> list;  // the keys in the open list, after Alt+Down
    std::vector<K> typed;  // the keys that store the same typed into the holder, when the list stores a line
    bool refused = false;  // the keys end in a name refused, whose message is answered with Return
  };
  struct Typing {
    int control;  // clicked, as a person puts the keyboard there
    const char* keys;
  };
  struct Dialog {
    const char* name;
    int page, box;
    std::vector<Typing> filled;  // the rows as they are before the list opens
    int holder;  // whose list is opened
    std::vector<Case> cases;
  } const dialogs[] = {
      {"the dividends", 2, forms::boxes::ORD002::MDIVIDEN, {{1303, "D\t1000\t1400\t150\t\t400\t"}}, 1303,
       {
           {"Down, Escape", {T::Plain(Qt::Key_Down), T::Plain(Qt::Key_Escape)}, {}},
           {"End, Escape", {T::Plain(Qt::Key_End), T::Plain(Qt::Key_Escape)}, {}},
           {"Up, Escape", {T::Plain(Qt::Key_Up), T::Plain(Qt::Key_Escape)}, {}},
           {"Home, Escape", {T::Plain(Qt::Key_Home), T::Plain(Qt::Key_Escape)}, {}},
           {"Home, Down, Escape", {T::Plain(Qt::Key_Home), T::Plain(Qt::Key_Down), T::Plain(Qt::Key_Escape)}, {}},
           {"Page Up, Page Down, Escape", {T::Plain(Qt::Key_PageUp), T::Plain(Qt::Key_PageDown), T::Plain(Qt::Key_Escape)}, {}},
           {"Home, \"9\"", {T::Plain(Qt::Key_Home), T::KeysOf(QStringLiteral("9"))[0]}, {}, true},
           {"Down, Down, \"Z\"", {T::Plain(Qt::Key_Down), T::Plain(Qt::Key_Down), T::KeysOf(QStringLiteral("Z"))[0]}, {}, true},
           {"Down, \"CO\", Tab", {T::Plain(Qt::Key_Down), T::KeysOf(QStringLiteral("CO"))[0], T::KeysOf(QStringLiteral("CO"))[1],
                                   T::Plain(Qt::Key_Tab)}, {}, true},
           {"Down, Return", {T::Plain(Qt::Key_Down), T::Plain(Qt::Key_Return)}, T::KeysOf(QStringLiteral("C"))},
           {"Up, Return", {T::Plain(Qt::Key_Up), T::Plain(Qt::Key_Return)}, T::KeysOf(QStringLiteral("O"))},
           {"Home, Return", {T::Plain(Qt::Key_Home), T::Plain(Qt::Key_Return)}, {T::Plain(Qt::Key_Delete)}},
           {"Home, End, Return", {T::Plain(Qt::Key_Home), T::Plain(Qt::Key_End), T::Plain(Qt::Key_Return)}, T::KeysOf(QStringLiteral("C"))},
       }},
      // Row 1 the declarant's, row 2 the spouse's: the list of row 2 passes over the declarant.
      {"the sportspeople's", 10, forms::boxes::ORD010::JDEPORT,
       {{CDeportistasDlg::kHolder1, "D\t"}, {CDeportistasDlg::kOwn1, "1.000,50\t"}, {CDeportistasDlg::kHolder2, "C\t"},
        {CDeportistasDlg::kOwn2, "250,25\t"}},
       CDeportistasDlg::kHolder2,
       {
           {"Up, Escape", {T::Plain(Qt::Key_Up), T::Plain(Qt::Key_Escape)}, {}},
           {"Up, Down, Escape", {T::Plain(Qt::Key_Up), T::Plain(Qt::Key_Down), T::Plain(Qt::Key_Escape)}, {}},
           {"Up, Up, Escape", {T::Plain(Qt::Key_Up), T::Plain(Qt::Key_Up), T::Plain(Qt::Key_Escape)}, {}},
           {"Page Up, End, Escape", {T::Plain(Qt::Key_PageUp), T::Plain(Qt::Key_End), T::Plain(Qt::Key_Escape)}, {}},
           {"Up, \"Z\"", {T::Plain(Qt::Key_Up), T::KeysOf(QStringLiteral("Z"))[0]}, {}, true},
           {"Up, Down, Return", {T::Plain(Qt::Key_Up), T::Plain(Qt::Key_Down), T::Plain(Qt::Key_Return)}, {}},
           {"Up, Return", {T::Plain(Qt::Key_Up), T::Plain(Qt::Key_Return)}, T::KeysOf(QStringLiteral("D"))},
       }},
  };
  // The rows filled, then `inHolder` done in the holder; the dialog's fields before and after, and
  // the return once OK is pressed.
  struct Outcome {
    std::string before, after;
    std::vector<std::uint8_t> stored;
  };
  for (const Dialog& dialog : dialogs) {
    SCOPED_TRACE(dialog.name);
    GoToPage(dialog.page);
    const auto run = [&](const std::function<void(QWidget& holder)>& inHolder, bool refused = false) {
      Outcome o;
      Current()->Document().Model().Replace(household);
      Current()->Document().Calculate(1);
      ClickBox(dialog.box);
      qxtest::ModalDriver drive;
      drive.Expect(dialog.name, [](QWidget& w) { return qobject_cast<ui::CAnnexRowsDlg*>(&w) != nullptr; }, [&](QWidget& d) {
        for (const Typing& t : dialog.filled) {
          QWidget* field = ui::FindControl(&d, t.control);
          ASSERT_NE(field, nullptr) << "control " << t.control;
          qxtest::ClickGivesKeyboard(field);
          qxtest::HandClick(field);
          EXPECT_TRUE(qxtest::TypeAtFocus(QString::fromLatin1(t.keys)));
        }
        o.before = fieldsOf(d);
        auto* holder = qobject_cast<CTitularEdit*>(ui::FindControl(&d, dialog.holder));
        ASSERT_NE(holder, nullptr);
        qxtest::ClickGivesKeyboard(holder);
        qxtest::HandClick(holder);
        inHolder(*holder);
        QCoreApplication::processEvents();
        o.after = fieldsOf(d);
        qxtest::HandClick(EndButton(d, true));
        qxtest::DeliverQueued();
        if (d.isVisible()) {
          ADD_FAILURE() << "OK left the dialog open";
          qxtest::HandClick(EndButton(d, false));
        }
      });
      if (refused)
        drive.Expect<CMessageDlg>("the name refused", [](CMessageDlg&) {
          EXPECT_TRUE(qxtest::TypeAtFocus({T::Plain(Qt::Key_Return)}));
        });
      QTest::keyClick(Page()->Editor(), Qt::Key_F7);
      EXPECT_TRUE(qxtest::DriveUntilDone(drive)) << drive.Next();
      EXPECT_TRUE(Settle([this] { return !QApplication::activeModalWidget() && Page(); }));
      o.stored.assign(Current()->Document().Block().begin(), Current()->Document().Block().end());
      return o;
    };
    const Outcome unopened = run([](QWidget&) {});
    for (const Case& c : dialog.cases) {
      SCOPED_TRACE(c.road);
      bool opened = false;
      const Outcome listed = run([&](QWidget& holder) {
        EXPECT_TRUE(qxtest::TypeAtFocus({T::Plain(Qt::Key_Down, Qt::AltModifier)}));
        opened = static_cast<CListaEdit&>(holder).ListOpen();
        EXPECT_TRUE(qxtest::TypeAtFocus(c.list));
      }, c.refused);
      EXPECT_TRUE(opened) << "Alt+Down opened the holder's list";
      const Outcome expected = !c.typed.empty() ? run([&](QWidget&) { EXPECT_TRUE(qxtest::TypeAtFocus(c.typed)); })
                                                : unopened;
      if (c.typed.empty()) {
        EXPECT_EQ(listed.after, listed.before) << "the dialog's fields after the list was left";
      }
      EXPECT_EQ(listed.after, expected.after) << "the dialog's fields";
      const std::vector<std::size_t> changed = [&] {
        std::vector<std::size_t> at;
        for (std::size_t k = 0; k < std::min(listed.stored.size(), expected.stored.size()); ++k)
          if (listed.stored[k] != expected.stored[k]) at.push_back(k);
        return at;
      }();
      EXPECT_TRUE(changed.empty() && listed.stored.size() == expected.stored.size())
          << changed.size() << " bytes of the return differ from " << (changed.empty() ? 0 : changed.front());
    }
  }
}

}  // namespace
