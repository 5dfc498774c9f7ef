// The annex kernel driven with real keys and clicks: lookup lists read through the catalogue, the
// holder selector's modes, the launcher's copy-in / copy-back-on-OK, a row dialog in a member view,
// and every entry of the launch table.
#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

#include <cstring>
#include <ostream>

#include "support/test_bytes.h"
#include "annex/rtonetatrentas_dlg.h"
#include "annex_fixture.h"
#include "ui/annex_dlg.h"
#include "ui/box_edit.h"
#include "ui/launch_table.h"
#include "ui/launcher_edit.h"
#include "ui/typed_opening.h"
#include "ui/lista_edit.h"
#include "platform/cp1252.h"
#include "ui/titular_edit.h"
#include "support/wait.h"

namespace {

using ui::Ctl;
using annextest::AnnexTest;

// A test block: community name and code, municipality name, code and province, country, holder,
// amount (the annex of the launcher), a mark and a radio code.
namespace tb {
// Each Text gives an offset and a width, so fields must not overlap: CommunityCode at 30 starts
// where the 30 bytes of CommunityName end. The last field, Note, ends at 120, inside the 128
// bytes.
inline constexpr std::size_t kSize = 128;
inline constexpr blocks::Text CommunityName{0, 30};
inline constexpr blocks::Text CommunityCode{30, 2};
inline constexpr blocks::Text TownName{32, 40};
inline constexpr blocks::Text TownCode{72, 3};
inline constexpr blocks::Text Province{75, 2};
inline constexpr blocks::Text Country{80, 3};
inline constexpr blocks::U8 Holder{84};
inline constexpr blocks::F64 Amount{88};
inline constexpr blocks::U8 Mark{96};
inline constexpr blocks::U8 Choice{97};
inline constexpr blocks::Text Note{100, 20};
}  // namespace tb

// The two group box ids are also used as `.group` values by the radio buttons, so they must match
// in both places.
enum : int { kCommunity = 101, kTown = 102, kCountry = 103, kHolder = 104, kLauncher = 105, kMark = 106,
             kRadioA = 107, kRadioB = 108, kNote = 109, kCombo = 110, kBoxA = 120, kBoxB = 121 };

// Each control with a `.field` reads and writes that place in the dialog's block; kCombo has none,
// so only its notifications can be observed. For a launcher `.table` holds no table but the
// dialog's name and, after a semicolon, its caption. Both radio buttons share one field and one
// radioGroup and differ in `.code`, the byte stored for the one chosen.
constexpr ui::ControlDef kControls[] = {
    {.id = kCommunity, .kind = Ctl::Lista, .row = 0, .col = 0, .width = 30, .field = tb::CommunityName,
     .table = "COMAUTOE.TAB"},
    {.id = kTown, .kind = Ctl::Lista, .row = 1, .col = 0, .width = 40, .field = tb::TownName, .table = "MUNICIPE.TAB"},
    {.id = kCountry, .kind = Ctl::Lista, .row = 2, .col = 0, .width = 3, .field = tb::Country, .table = "PAISES_E.TAB"},
    {.id = kHolder, .kind = Ctl::Titular, .row = 3, .col = 0, .field = tb::Holder, .options = ui::kOptMemberEditable},
    {.id = kLauncher, .kind = Ctl::Launcher, .row = 4, .col = 0, .width = 8, .decimals = 2, .field = tb::Amount,
     .table = "IDD_RTONETATRENTAS;RENDIMIENTO ATRIBUIDO"},
    {.id = kMark, .kind = Ctl::Box, .row = 5, .col = 0, .field = tb::Mark},
    {.id = kBoxA, .kind = Ctl::GroupBox, .row = 6, .col = 0},
    {.id = kBoxB, .kind = Ctl::GroupBox, .row = 7, .col = 0},
    {.id = kRadioA, .kind = Ctl::Radio, .text = "A", .row = 0, .col = 0, .group = kBoxA, .field = tb::Choice,
     .radioGroup = 1, .code = 'A'},
    {.id = kRadioB, .kind = Ctl::Radio, .text = "B", .row = 0, .col = 0, .group = kBoxB, .field = tb::Choice,
     .radioGroup = 1, .code = 'B'},
    {.id = kNote, .kind = Ctl::MultiLine, .row = 9, .col = 0, .width = 20, .field = tb::Note},
    {.id = kCombo, .kind = Ctl::Combo, .row = 10, .col = 0, .width = 10},
    {.id = ui::IDOK, .kind = Ctl::Ok, .text = "OK", .row = 8, .col = 0},
    {.id = ui::IDCANCEL, .kind = Ctl::Cancel, .text = "Cancel", .row = 8, .col = 1},
};
constexpr ui::DialogTemplate kTemplate{.id = 9900, .caption = "Kernel", .controls = kControls};

// The annex in the declaration that the launcher stands for.
struct LaunchedAnnex {
  // Must stay declared before `target`, which is built from it: members are initialised in the
  // order of their declaration.
  std::array<std::uint8_t, 24> annex{};
  qxtest::TestBytes target{annex};
};

// Runs the real annex dialog on kTemplate and keeps a log of every command the controls send, so
// that a test can check what the host was told as well as what was stored.
class KernelDlg : public ui::CAnnexDlg {
 public:
  KernelDlg(int holderMode, LaunchedAnnex* annex, QWidget* over)
      : CAnnexDlg(kTemplate, tb::kSize, {over, holderMode, 0}), annex_(annex) {}
  // Binds the lookups to places in the dialog's own block. Choosing a line writes the name through
  // the control's `.field` and the code through the link's `target`. The town's link also has a
  // filter source, the province's two bytes, so what its list offers depends on another field of
  // the same block.
  void OnInitAnnex() override {
    community_ = {.target = doc::Bind(block_, 0, tb::CommunityCode)};
    town_ = {.target = doc::Bind(block_, 0, tb::TownCode), .filterSource = doc::Bind(block_, 0, tb::Province)};
    Edit(kCommunity)->HandOver(&community_);
    Edit(kTown)->HandOver(&town_);
    // With no annex the launcher is left without a record; otherwise it gets the 24 bytes that its
    // dialog copies from and, on OK, back to.
    if (annex_) Edit(kLauncher)->HandOver(ui::RecordBytes{doc::BindBytes(annex_->target, 0, annex_->annex.size())});
  }
  // Logs the command before the base class acts on it and returns the base's answer, so the
  // logging does not change how the dialog behaves.
  int OnCommand(int id, int code) override {
    notes.emplace_back(id, code);
    return CAnnexDlg::OnCommand(id, code);
  }
  // Searches everything logged since the dialog was made, and the log is not emptied between
  // steps. A check that something was not sent therefore has to come before the step that sends
  // it.
  bool Got(int id, int code) const { return std::find(notes.begin(), notes.end(), std::pair{id, code}) != notes.end(); }
  std::vector<std::pair<int, int>> notes;

 private:
  // Points into the fixture and is not owned; the fixture's declaration has to outlive the dialog.
  LaunchedAnnex* annex_;
  ui::LookupLink community_, town_;
};

// Holds the declaration and the one dialog under test. `dlg` is declared after `declaration`,
// because the dialog keeps a pointer into it and must be destroyed first.
class Kernel : public AnnexTest {
 protected:
  // Over `over`: a window with the test's member view, or none. A window that goes first takes its
  // dialog with it.
  void Open(int holderMode = 0, QWidget* over = nullptr) {
    dlg = std::make_unique<KernelDlg>(holderMode, &declaration, over);
    // Qt emits `destroyed` before it deletes a widget's children, so the pointer is given up in
    // time and the dialog is not deleted twice. With `dlg.get()` as the context object the
    // connection ends by itself when the dialog goes first.
    if (over) QObject::connect(over, &QObject::destroyed, dlg.get(), [this] { (void)dlg.release(); });
    dlg->EnsureCreated();
    ASSERT_TRUE(qxtest::ShowActive(dlg.get()));
  }
  CListaEdit* Lookup(int id) { return dlg->Item<CListaEdit>(id); }
  // Trimmed, so that a code shorter than its field compares plainly: "FR" in the three bytes of
  // Country reads as "FR".
  std::string Field(blocks::Text t) { return std::string(t.trimmed(dlg->Data())); }
  // Counts the rows straight from the database, as an independent figure to hold against the
  // length of a list. A table that does not open counts as 0, the same as an empty one.
  int CountRows(const char* table, const db::Filter& f) {
    db::CAdoRecordset rs;
    int n = 0;
    if (rs.Open(table, &annextest::LocalDatabase::Get(), f))
      for (bool more = true; more && !rs.IsEOF(); more = rs.MoveNext()) ++n;
    return n;
  }
  void TearDown() override {
    // The dialog goes before the base fixture takes down what it set up.
    dlg.reset();
    AnnexTest::TearDown();
  }
  LaunchedAnnex declaration;
  std::unique_ptr<KernelDlg> dlg;
};

// One choice has to reach two places: the name goes to the control's own field and the code "11"
// to the field bound in OnInitAnnex.
TEST_F(Kernel, CommunityChosenFromTheListWritesItsCodeAndShowsItsName) {
  Open();
  CListaEdit* e = Lookup(kCommunity);
  ASSERT_NE(e->Button(), nullptr) << "the drop button sits at the edit's right edge";
  EXPECT_EQ(e->Button()->geometry().right(), e->geometry().right());
  QTest::mouseClick(e->Button(), Qt::LeftButton);
  ASSERT_TRUE(e->ListOpen());
  QListWidget* list = e->List();
  EXPECT_EQ(list->count(), CountRows("COMAUTOE", {}));
  EXPECT_EQ(list->item(0)->text(), QStringLiteral("ANDALUCÍA"));
  // Letters typed in the open list move to the line that begins with them, here GALICIA; Return
  // then takes that line and closes the list.
  QTest::keyClicks(list, QStringLiteral("GAL"));
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_FALSE(e->ListOpen());
  EXPECT_EQ(e->text(), QStringLiteral("GALICIA"));
  EXPECT_EQ(Field(tb::CommunityCode), "11");
  EXPECT_EQ(Field(tb::CommunityName), "GALICIA");
  EXPECT_TRUE(dlg->Got(kCommunity, ui::kNotifyValueStored));
}

TEST_F(Kernel, MunicipalitiesAreFilteredByTheProvinceAndTheChosenCodeIsWritten) {
  Open();
  // Written straight into the block after the link was bound, so the list can only be right if it
  // reads the province when it opens and not when the dialog was made.
  tb::Province.set(dlg->Data(), "28");
  CListaEdit* e = Lookup(kTown);
  QTest::mouseClick(e->Button(), Qt::LeftButton);
  ASSERT_TRUE(e->ListOpen());
  const int madrid = CountRows("MUNICIPE", db::Filter::Eq("PROVINCIA", "28"));
  // Guards the comparison that follows: if the table could not be read, both counts might be 0 and
  // still agree.
  EXPECT_GT(madrid, 150);
  EXPECT_EQ(e->List()->count(), madrid) << "only the province's municipalities";
  QTest::keyClicks(e->List(), QStringLiteral("MADRID"));
  QTest::keyClick(e->List(), Qt::Key_Return);
  EXPECT_EQ(e->text(), QStringLiteral("MADRID"));
  // The code is three characters with its leading zero and does not include the province's 28.
  EXPECT_EQ(Field(tb::TownCode), "079");

  // Without the province the list is refused.
  tb::Province.set(dlg->Data(), "  ");
  QTest::mouseClick(e->Button(), Qt::LeftButton);
  EXPECT_FALSE(e->ListOpen());
  EXPECT_EQ(messages.Codes().back(), QStringLiteral("WIN063"));
}

// A country is named by its code, its name or a beginning only it has: "FRANCI" is FRANCIA (the
// field keeps its code), where "FRA" begins GUAYANA FRANCESA's word too. A community's one letter
// that names it ("G"), typed again, opens the list. "F" begins many countries: it is shown as typed
// and names none of them; leaving the field with it is refused and the field keeps FRANCIA.
TEST_F(Kernel, ABeginningOnlyOneRowHasNamesItAndTheSameLetterAgainOpensTheList) {
  Open();
  CListaEdit* e = Lookup(kCountry);
  // Each name begins anew with the keyboard back in the field.
  const auto anew = [e] {
    // Taking the focus away and giving it back ends the name being typed; without it the next
    // letter would be added to the last one.
    e->clearFocus();
    e->setFocus();
  };
  anew();
  QTest::keyClicks(e, QStringLiteral("FRANCI"));
  EXPECT_FALSE(e->ListOpen());
  EXPECT_EQ(Field(tb::Country), "FR") << "the key of FRANCIA";
  EXPECT_EQ(e->text(), QStringLiteral("FR"));
  // A community's one letter, typed again, opens the list.
  CListaEdit* community = Lookup(kCommunity);
  community->clearFocus();
  community->setFocus();
  QTest::keyClick(community, Qt::Key_G);
  EXPECT_EQ(Field(tb::CommunityCode), "11");
  EXPECT_FALSE(community->ListOpen());
  community->clearFocus();
  community->setFocus();
  // The first G stored code 11 and left the list closed. The field now holds that community, so
  // the same letter cannot name anything new and opens the list instead.
  QTest::keyClick(community, Qt::Key_G);
  EXPECT_TRUE(community->ListOpen()) << "the community held, typed again";
  community->CloseList();

  anew();
  // The count is taken before the key, so the checks can tell that F alone adds no message and
  // that leaving the field adds exactly one.
  const std::size_t said = messages.Codes().size();
  QTest::keyClick(e, Qt::Key_F);
  EXPECT_EQ(e->text(), QStringLiteral("F")) << "a beginning of several countries is shown as typed";
  EXPECT_EQ(Field(tb::Country), "FR") << "and names none of them";
  EXPECT_EQ(messages.Codes().size(), said) << "nothing is said while it may still name one";
  QTest::keyClick(e, Qt::Key_Tab);
  ASSERT_EQ(messages.Codes().size(), said + 1) << "leaving the field with it";
  EXPECT_EQ(messages.Codes().back(), QString::fromLatin1(ui::kNameOfSeveral));
  EXPECT_EQ(Field(tb::Country), "FR");
  // After the refusal the text goes back from the typed F to the value still stored, so the screen
  // and the block agree again.
  EXPECT_EQ(e->text(), QStringLiteral("FR"));

  // A blank clears the value and tells the host.
  anew();
  QTest::keyClick(e, Qt::Key_Space);
  EXPECT_EQ(Field(tb::Country), "");
  EXPECT_TRUE(dlg->Got(kCountry, ui::kNotifyValueCleared));
  // The clipboard keys are refused.
  QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(e->text(), QString());
}

TEST_F(Kernel, TheLanguageLetterChoosesTheTableOfTheList) {
  // Set before the dialog is built. The template names PAISES_E.TAB whatever the language; the
  // letter c makes the list come from the Catalan table.
  platform::SetLanguage('c');
  Open();
  CListaEdit* e = Lookup(kCountry);
  QTest::mouseClick(e->Button(), Qt::LeftButton);
  ASSERT_TRUE(e->ListOpen());
  bool spain = false;
  // Looks through the whole list, so the check does not depend on where the name is sorted.
  for (int i = 0; i < e->List()->count(); ++i) spain = spain || e->List()->item(i)->text() == QStringLiteral("ESPANYA");
  EXPECT_TRUE(spain) << "the Catalan table PAISES_C";
  e->CloseList();
  // The letter is not part of the dialog, so it is put back to e, the one that the template's
  // table name carries, for the tests that run afterwards in the same process.
  platform::SetLanguage('e');
}

// One key press in one situation: the holder mode, the member whose view is open, and who is in
// the household. In `household` index 2 stands for the spouse, 3 for the first child and 4 for the
// second. A key that is refused leaves `stored` at 0 and the text blank.
struct HolderCase {
  int mode, shown;
  std::array<int, 5> household;
  Qt::Key key;
  int stored;       // the byte afterwards (0 unchanged from 0)
  const char* shownText;
};
// GoogleTest prints a parameter it has no printer for byte by byte, padding included.
void PrintTo(const HolderCase& c, std::ostream* os) {
  *os << "mode " << c.mode << ", member " << c.shown << ", key " << static_cast<int>(c.key);
}

class HolderModes : public Kernel, public ::testing::WithParamInterface<HolderCase> {};

TEST_P(HolderModes, TheModeAndTheHouseholdDecideWhichLettersAreTaken) {
  const HolderCase& c = GetParam();
  qxtest::MemberView view(c.shown, c.household);
  Open(c.mode, view.Host());
  CTitularEdit* e = dlg->Item<CTitularEdit>(kHolder);
  e->setFocus();
  QTest::keyClick(e, c.key);
  // The byte is 2 for the declarant, 3 for the spouse and 4 for the first child. The letter is
  // read from the side of the member shown: in view 3 the key D stores 3, because there the spouse
  // is the one called DECLARANTE.
  EXPECT_EQ(tb::Holder.get(dlg->Data()), c.stored);
  EXPECT_EQ(e->text().trimmed(), QString::fromUtf8(c.shownText));
}

using qxtest::kCouple;
// The first household has no spouse but a first child; the second has both. Neither has a second
// child, which is why the key 2 is refused in the cases below.
constexpr std::array<int, 5> kSingleWithChild{1, 1, 0, 1, 0}, kCoupleChild1{1, 1, 1, 1, 0};
// Both reasons for a refusal are covered. The mode decides in the couple's cases: C is taken in
// mode 2 and refused in mode 1. The household decides elsewhere: mode 4 takes 1 and refuses 2,
// since there is a first child and no second. In mode 0 without a spouse, O is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, HolderModes,
    ::testing::Values(HolderCase{2, 1, kCouple, Qt::Key_C, 3, "CÓNYUGE"}, HolderCase{2, 1, kCouple, Qt::Key_O, 0, ""},
                      HolderCase{2, 1, kCouple, Qt::Key_1, 0, ""},
                      HolderCase{0, 1, kSingleWithChild, Qt::Key_O, 0, ""},
                      HolderCase{0, 1, kSingleWithChild, Qt::Key_1, 4, "HIJO 1º"},
                      HolderCase{4, 1, kCoupleChild1, Qt::Key_1, 4, "HIJO 1º"},
                      HolderCase{4, 1, kCoupleChild1, Qt::Key_2, 0, ""},
                      HolderCase{1, 1, kCouple, Qt::Key_C, 0, ""},
                      HolderCase{0, 3, kCouple, Qt::Key_D, 3, "DECLARANTE"},
                      HolderCase{0, 3, kCouple, Qt::Key_C, 0, ""}));

TEST_F(Kernel, TheHolderListOffersOnlyTheHoldersOfTheHousehold) {
  qxtest::MemberView view(1, kSingleWithChild);
  Open(0, view.Host());
  CTitularEdit* e = dlg->Item<CTitularEdit>(kHolder);
  QTest::mouseClick(e->Button(), Qt::LeftButton);
  ASSERT_TRUE(e->ListOpen());
  QStringList lines;
  for (int i = 0; i < e->List()->count(); ++i) lines << e->List()->item(i)->text();
  // The line that clears comes first. The spouse is not offered because the household has none,
  // and the first child follows the declarant directly.
  EXPECT_EQ(lines, (QStringList{QStringLiteral("<BORRAR>"), QStringLiteral("DECLARANTE"), QStringLiteral("HIJO 1º")}));
  // One step down from <BORRAR> reaches DECLARANTE, so the byte stored is 2. The byte is the
  // holder's code and not the line's position, which is 1.
  QTest::keyClick(e->List(), Qt::Key_Down);
  QTest::keyClick(e->List(), Qt::Key_Return);
  EXPECT_EQ(tb::Holder.get(dlg->Data()), 2);
  // Delete asks the host, which allows it: the holder is cleared.
  QTest::keyClick(e, Qt::Key_Delete);
  EXPECT_EQ(tb::Holder.get(dlg->Data()), 0);
  EXPECT_TRUE(dlg->Got(kHolder, ui::kNotifyValueCleared));
}

TEST_F(Kernel, CheckMarkAndRadioGroupAcrossGroupBoxes) {
  Open();
  auto* mark = dlg->Item<CBoxEdit>(kMark);
  mark->setFocus();
  QTest::keyClick(mark, Qt::Key_X);
  EXPECT_EQ(tb::Mark.get(dlg->Data()), 1);
  QTest::keyClick(mark, Qt::Key_Space);
  EXPECT_EQ(tb::Mark.get(dlg->Data()), 0);
  // The mark accepts X and a blank. Any other letter, such as Q here, leaves the box showing one
  // blank, not an empty text.
  QTest::keyClick(mark, Qt::Key_Q);
  EXPECT_EQ(mark->text(), QStringLiteral(" "));
  // The two buttons sit in different group boxes but form one group stored as one code byte.
  auto* a = dlg->Item<QRadioButton>(kRadioA);
  auto* b = dlg->Item<QRadioButton>(kRadioB);
  // A click on the indicator (a radio button takes clicks on its indicator and its text only).
  QTest::mouseClick(a, Qt::LeftButton, {}, QPoint(6, a->height() / 2));
  QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
  // Qt by itself only unchecks buttons that share a parent. These two belong to different group
  // boxes, so it is the shared radioGroup that must uncheck A when B is clicked.
  EXPECT_TRUE(b->isChecked());
  EXPECT_FALSE(a->isChecked());
  // The choice is read after UpdateAll(true), which brings the block up to date with the controls;
  // the byte is then the `.code` of the checked button.
  dlg->UpdateAll(true);
  EXPECT_EQ(tb::Choice.get(dlg->Data()), 'B');
}

// Follows a text from the keys to the block: the letters are raised to capitals, the Return
// becomes a blank, and what goes beyond the field's 20 bytes is cut off.
TEST_F(Kernel, AMultiLineTextIsStoredUpperCaseWithinItsWidthAndTypingIsTold) {
  Open();
  QWidget* note = dlg->GetDlgItem(kNote);
  note->setFocus();
  QTest::keyClicks(note, QStringLiteral("calle mayor"));
  QTest::keyClick(note, Qt::Key_Return);
  qxtest::Type(note, QStringLiteral("nº 12 y algo mas"));
  // Moving the focus to another control ends the editing, and the field is read only after that.
  dlg->GetDlgItem(kCombo)->setFocus();
  // Read raw because the last of the 20 bytes is itself a blank, which trimming would lose: "CALLE
  // MAYOR " takes 12, "Nº 12 " another 6 and "Y " the last 2. The º counts as one byte in code
  // page 1252, so the result is turned into UTF-8 for the comparison.
  EXPECT_EQ(platform::Cp1252ToUtf8(std::string(tb::Note.raw(dlg->Data()))), "CALLE MAYOR Nº 12 Y ");
  EXPECT_TRUE(dlg->Got(kNote, ui::kEnChange));
  QTest::keyClicks(dlg->GetDlgItem(kCombo), QStringLiteral("28"));
  EXPECT_TRUE(dlg->Got(kCombo, ui::kEnChange)) << "the combo box's text changes are told as an edit's";
}

// ---------------------------------------------------------------- launcher

TEST_F(Kernel, TheLauncherOpensItsDialogOnACopyAndCopiesBackOnlyOnOk) {
  Open();
  auto* l = dlg->Item<CDialogLauncherEdit>(kLauncher);
  ASSERT_NE(l->Button(), nullptr);
  // Only the annex bytes of this copy are used, as the picture to compare with after Cancel.
  const LaunchedAnnex before = declaration;

  // Cancel after typing: the declaration's bytes stay as they were; the digit typed is not shown.
  QString caption;
  // The answer has to be set up before the key is sent: the dialog is modal, so the code that
  // opens it does not go on until it is closed.
  qxtest::WhenModal([&](QWidget* m) {
    caption = m->windowTitle();
    auto* dividends = ui::FindControl(m, 24706);
    dividends->setFocus();
    QTest::keyClicks(dividends, QStringLiteral("1000"));
    QTest::keyClick(ui::FindControl(m, 24707), Qt::Key_Tab);
    static_cast<QAbstractButton*>(ui::FindControl(m, ui::IDCANCEL))->click();
  });
  l->setFocus();
  qxtest::KeyOpens(l, Qt::Key_5);
  EXPECT_EQ(caption, QStringLiteral("RENDIMIENTO ATRIBUIDO"));
  EXPECT_EQ(declaration.annex, before.annex);
  EXPECT_FALSE(l->text().contains(u'5'));
  // Must be checked here, before the OK run below: the log is kept, and after that run the
  // notification is in it for good.
  EXPECT_FALSE(dlg->Got(kLauncher, ui::kNotifySubDialogValue));

  // OK: the dialog's block goes back and the host hears 0x402.
  qxtest::WhenModal([&](QWidget* m) {
    auto* dividends = ui::FindControl(m, 24706);
    dividends->setFocus();
    QTest::keyClicks(dividends, QStringLiteral("1000"));
    QTest::keyClick(dividends, Qt::Key_Tab);
    static_cast<QAbstractButton*>(ui::FindControl(m, ui::IDOK))->click();
  });
  // This time the dialog is opened with the button, so both ways in, a digit and a click, are
  // covered.
  QTest::mouseClick(l->Button(), Qt::LeftButton);
  EXPECT_EQ(annex::rtonetatrentas::DividendYield.get(declaration.annex.data()), 1000.0);
  EXPECT_TRUE(dlg->Got(kLauncher, ui::kNotifySubDialogValue));
  // Delete never clears the amount behind a launcher.
  QTest::keyClick(l, Qt::Key_Delete);
  EXPECT_EQ(annex::rtonetatrentas::DividendYield.get(declaration.annex.data()), 1000.0);
}

// The digit that opens the launcher's dialog and those typed on before it shows: the launcher names
// no field of a dialog of several amounts, so they land in the one amount the dialog names for a
// typed figure (the yield other than dividends) and in no other; no second dialog opens for them.
TEST_F(Kernel, KeysTypedToOpenTheLaunchersDialogLandInTheAmountTheDialogNamesForThem) {
  Open();
  auto* l = dlg->Item<CDialogLauncherEdit>(kLauncher);
  std::string held;
  int opened = 0;
  qxtest::WhenModal([&](QWidget* m) {
    ++opened;
    // The digits typed before the dialog showed reach it through the event queue. They have to be
    // delivered before its edits are read, or no control would hold them yet.
    QCoreApplication::processEvents();
    qxtest::DeliverQueued();
    for (QLineEdit* e : m->findChildren<QLineEdit*>())
      if (QString(e->text()).remove(u'.').contains(QStringLiteral("1234"))) held += std::to_string(ui::ControlId(e)) + " ";
    static_cast<QAbstractButton*>(ui::FindControl(m, ui::IDCANCEL))->click();
  });
  l->setFocus();
  QTest::keyClicks(l, QStringLiteral("1234"));
  // The four keys have been handled and the dialog is still not open. Opening it at the first key
  // would leave 2, 3 and 4 without a place to go.
  EXPECT_EQ(opened, 0) << "the dialog opens once the keys typed have come in";
  qxtest::WaitUntil([&] { return opened != 0; });
  // Whatever is still queued is delivered before the count is checked.
  qxtest::DeliverQueued();
  ASSERT_EQ(opened, 1);
  EXPECT_EQ(held, "24705 ") << "controls holding the keys typed";
}

// A descriptor reads as name, then *variant, then *holder mode, then ;title, with all but the name
// optional. "IDD_CUENVIVI*1*3" gives variant 1 and mode 3; "IDD_MATMESES*7" gives variant 7 and
// mode 0.
TEST(LauncherDescriptor, NamePartsGiveTheNameTheVariantAndTheHolderMode) {
  struct Case {
    const char* descriptor;
    bool boxForm;
    const char* name;
    int n, m;
    const char* title;
  };
  // The same bare name is given in both forms because the default differs: without a variant, a
  // launcher made from a box field has 0 and one made from a descriptor has -1.
  const Case cases[] = {{"IDD_CUENVIVI*1*3", false, "IDD_CUENVIVI", 1, 3, ""},
                        {"IDD_TIT2DAT1", true, "IDD_TIT2DAT1", 0, 0, ""},
                        {"IDD_TIT2DAT1", false, "IDD_TIT2DAT1", -1, 0, ""},
                        {"IDD_MATMESES*7", false, "IDD_MATMESES", 7, 0, ""},
                        {"IDD_VALADQ96;VALOR DE ADQUISICIÓN", false, "IDD_VALADQ96", -1, 0, "VALOR DE ADQUISICIÓN"}};
  for (const Case& c : cases) {
    std::unique_ptr<CDialogLauncherEdit> e;
    CBoxField box;
    if (c.boxForm) {
      box.NombreVent = c.descriptor;
      e = std::make_unique<CDialogLauncherEdit>(&box);
    } else {
      e = std::make_unique<CDialogLauncherEdit>(8, 2, c.descriptor);
    }
    EXPECT_EQ(e->DialogName(), c.name) << c.descriptor;
    EXPECT_EQ(e->VariantIndex(), c.n) << c.descriptor;
    EXPECT_EQ(e->HolderMode(), c.m) << c.descriptor;
    EXPECT_EQ(e->Title(), c.title) << c.descriptor;
  }
}

TEST_F(Kernel, UnknownNamesAndMissingAnnexesOpenNothingAndSaySo) {
  LaunchedAnnex annex;
  // The name differs from a known one only in its case, and an annex is handed over, so the name
  // alone is the reason for the refusal: names are matched exactly.
  CDialogLauncherEdit lowerCase(8, 2, "idd_rtonetatrentas");
  lowerCase.HandOver(ui::RecordBytes{doc::BindBytes(annex.target, 0, annex.annex.size())});
  EXPECT_EQ(lowerCase.Launch(), 1);
  EXPECT_EQ(messages.Codes().back(), QStringLiteral("WIN011"));
  // Now the name is right and nothing was handed over, which gives a different message. In both
  // cases Launch returns 1.
  CDialogLauncherEdit noAnnex(8, 2, "IDD_RTONETATRENTAS");
  EXPECT_EQ(noAnnex.Launch(), 1);
  EXPECT_EQ(messages.Codes().back(), QStringLiteral("WIN052"));
}

// Every name of the launch table resolves to its entry, and every entry either opens its dialog on
// a block of its size or says, in one message, that the dialog is not part of this program yet.
TEST_F(Kernel, EveryLaunchEntryResolvesByName) {
  // The number is fixed on purpose: adding or removing an entry means changing it here and in the
  // total at the end of this test.
  ASSERT_EQ(ui::LaunchTable().size(), 99u);
  // One block of zeros serves all the entries, so a byte written by one launch would also show in
  // the check at the end of its pass.
  std::vector<std::uint8_t> block(4096);
  // An amount, a byte, and the second item: an amount for most dialogs, a context of its own size
  // for some (the maternity months read 104 bytes from it).
  std::vector<std::uint8_t> items(8 + 1 + 256);
  qxtest::TestBytes blockBytes(block), itemBytes(items);
  const doc::FieldRef amount = doc::BindBytes(itemBytes, 0, 8), byte = doc::BindBytes(itemBytes, 8, 1);
  // The items are cut from one buffer: the amount at 0 to 7, the byte at 8 and the second item
  // from 9 on. The list is reused for every entry, and only item1 changes.
  ui::AnnexPointerList list{doc::BindBytes(blockBytes, 0, block.size()), amount, doc::BindBytes(itemBytes, 9, 256), 0, 2};
  int opened = 0, notBuilt = 0;
  for (const ui::LaunchEntry& e : ui::LaunchTable()) {
    SCOPED_TRACE(e.name);
    EXPECT_EQ(ui::FindDialogId(e.name), e.id);
    ASSERT_NE(ui::FindLaunchEntry(e.id), nullptr);
    EXPECT_STREQ(ui::FindLaunchEntry(e.id)->name, e.name);
    // The first item must have the width the entry expects, one byte or the eight of an amount, so
    // it is set anew on every pass.
    if (e.list == ui::LaunchList::Byte) list.item1 = byte;
    else list.item1 = amount;
    CDialogLauncherEdit l(8, 2, e.name);
    // An entry without a list is given the bare block; the others are given the list, whose first
    // part is that same block.
    if (e.list == ui::LaunchList::None) l.HandOver(ui::RecordBytes{doc::BindBytes(blockBytes, 0, block.size())});
    else l.HandOver(&list);
    const std::size_t shown = messages.shown.size();
    // A dialog is expected only if the entry names a class, that class is registered and the entry
    // is of the standard kind. The name is tested first because it may be null.
    const bool built = e.className && ui::IsAnnexClassRegistered(e.className) && e.kind == ui::LaunchKind::Standard;
    std::size_t blockSize = 0;
    if (built) {
      // Set up only where a dialog is expected to open; it notes the size of the dialog's block
      // and leaves with Cancel. A window that is not an annex dialog would leave the size at 0 and
      // fail the check below.
      qxtest::WhenModal([&](QWidget* m) {
        if (auto* d = dynamic_cast<ui::IAnnexDialog*>(m)) blockSize = d->AnnexBlock().size();
        static_cast<QAbstractButton*>(ui::FindControl(m, ui::IDCANCEL))->click();
      });
    }
    // The condition covers both tests before the `?`: 2 is expected for a dialog that opened and
    // for an entry that opens nothing by design, 1 for one that is not built.
    EXPECT_EQ(l.Launch(), e.kind == ui::LaunchKind::Nothing || built ? 2 : 1);
    if (built) {
      ++opened;
      EXPECT_EQ(blockSize, static_cast<std::size_t>(e.bytes));
      EXPECT_EQ(messages.shown.size(), shown);
    } else if (e.kind == ui::LaunchKind::Nothing) {
      EXPECT_EQ(messages.shown.size(), shown) << "opens nothing, silently";
    } else {
      ++notBuilt;
      // An ASSERT, because the next lines read the last message and need one to be there.
      ASSERT_EQ(messages.shown.size(), shown + 1);
      EXPECT_EQ(messages.shown.back().code, QStringLiteral("WIN1102"));
      EXPECT_TRUE(messages.shown.back().text.contains(QString::fromLatin1(e.name)));
    }
    EXPECT_TRUE(std::all_of(block.begin(), block.end(), [](std::uint8_t b) { return b == 0; }))
        << "Cancel and a dialog not built leave the block alone";
  }
  EXPECT_GE(opened, 2);
  // One less than the 99 entries: exactly one is of the kind that opens nothing, and it is counted
  // on neither side.
  EXPECT_EQ(opened + notBuilt, 98);
}

// ---------------------------------------------------------------- row dialogs

namespace rows {
// Three rows of 24 bytes. The offsets below count from the start of a row, so the Amount of the
// second row lies at 24 + 8 = 32 in the block.
inline constexpr std::size_t kSize = 72;
inline constexpr blocks::U8 Holder{0};
inline constexpr blocks::F64 Amount{8};
inline constexpr blocks::F64 Other{16};
// Listed column by column: the three holders, then the three amounts, then the three others. The
// number of ids must be rows times columns.
constexpr int kCells[] = {201, 202, 203, 211, 212, 213, 221, 222, 223};
constexpr ui::RowLayout kLayout{.rows = 3, .columns = 3, .first = 0, .stride = 24, .holder = 0, .cells = kCells};
// The three rows use the same field offsets on purpose; it is the layout's stride that tells one
// row's data from the next. The ids it makes have to agree with kCells.
#define QX_ROW(r)                                                                                           \
  {.id = 201 + (r), .kind = Ctl::Titular, .row = (r), .col = 0, .field = Holder},                          \
  {.id = 211 + (r), .kind = Ctl::Money, .row = (r), .col = 1, .width = 8, .decimals = 2, .field = Amount}, \
  {.id = 221 + (r), .kind = Ctl::Money, .row = (r), .col = 2, .width = 8, .decimals = 2, .field = Other}
constexpr ui::ControlDef kControls[] = {
    QX_ROW(0), QX_ROW(1), QX_ROW(2),
    {.id = ui::kHolderLegendId, .kind = Ctl::Legend, .row = 3, .col = 0, .colSpan = 3},
    {.id = ui::IDOK, .kind = Ctl::Ok, .text = "OK", .row = 4, .col = 0},
    {.id = ui::IDCANCEL, .kind = Ctl::Cancel, .text = "Cancel", .row = 4, .col = 1},
};
#undef QX_ROW
constexpr ui::DialogTemplate kTemplate{.id = 9901, .caption = "Rows", .controls = kControls};
}  // namespace rows

class RowsDlg : public ui::CAnnexRowsDlg {
 public:
  explicit RowsDlg(const ui::AnnexArgs& a) : CAnnexRowsDlg(rows::kTemplate, rows::kSize, rows::kLayout, a) {}
};

// Fills the rows in the order given and sets Other to a tenth of Amount. Rows not given stay zero,
// which means no holder. At most three may be passed, since the block has room for no more.
std::vector<std::uint8_t> RowBlock(std::initializer_list<std::pair<int, double>> rowsGiven) {
  std::vector<std::uint8_t> b(rows::kSize);
  int r = 0;
  for (auto [holder, amount] : rowsGiven) {
    rows::Holder.set(b.data() + 24 * r, static_cast<std::uint8_t>(holder));
    rows::Amount.set(b.data() + 24 * r, amount);
    rows::Other.set(b.data() + 24 * r, amount / 10);
    ++r;
  }
  return b;
}

TEST_F(Kernel, ARowDialogInTheSpousesViewShowsHerRowsAndHalfOfTheCommonOnes) {
  qxtest::MemberView view(3, kCouple);
  // Holder 1 is the common row, 2 the declarant's and 3 the spouse's. In view 3 the first shows
  // half of 100, the second is left out and the third moves up to the second line with its full
  // 30.
  const std::vector<std::uint8_t> declared = RowBlock({{1, 100.0}, {2, 50.0}, {3, 30.0}});
  RowsDlg d({view.Host(), 3, 0, view.Declaration()});
  // The block is filled before PrepareDialog and before the controls are made, so both work on the
  // declared rows.
  std::memcpy(d.AnnexBlock().data(), declared.data(), declared.size());
  // Used only for PrepareDialog and never launched, so its name does not have to be in the launch
  // table.
  CDialogLauncherEdit opener(8, 2, "IDD_X", view.Host());
  opener.PrepareDialog(d);
  EXPECT_EQ(messages.Codes().back(), QStringLiteral("100R025"));
  d.EnsureCreated();
  ASSERT_TRUE(qxtest::ShowActive(&d));
  auto text = [&](int id) { return d.Edit(id)->text(); };
  EXPECT_EQ(text(211), QStringLiteral("50,00")) << "the common row, halved";
  EXPECT_EQ(text(221), QStringLiteral("5,00"));
  EXPECT_EQ(text(212), QStringLiteral("30,00")) << "the declarant's row is not shown: hers moves up";
  EXPECT_EQ(text(213), QString());
  EXPECT_EQ(text(201).trimmed(), QStringLiteral("DECLARANTE"));
  EXPECT_FALSE(d.Edit(211)->isEnabled()) << "read-only in a member view";
  // OK ends with Cancel; the stored block keeps every row.
  static_cast<QAbstractButton*>(d.GetDlgItem(ui::IDOK))->click();
  EXPECT_EQ(d.result(), ui::IDCANCEL);
  // What was shown, halved and moved up, must not be stored: the common row is still 100 and the
  // declarant's row is still in its place.
  EXPECT_EQ(std::vector<std::uint8_t>(d.AnnexBlock().begin(), d.AnnexBlock().end()), declared);
}

TEST_F(Kernel, ARowWhoseHolderIsClearedLosesItsDataAndTheRowsBelowMoveUp) {
  qxtest::MemberView view(1, kCouple);
  RowsDlg d({view.Host(), 0, 0, view.Declaration()});
  // In order, the declarant's, the spouse's and the common row. Clearing the first leaves 20 and
  // 30, which move to the first and second lines, and the third becomes empty.
  const std::vector<std::uint8_t> declared = RowBlock({{2, 10.0}, {3, 20.0}, {1, 30.0}});
  std::memcpy(d.AnnexBlock().data(), declared.data(), declared.size());
  d.EnsureCreated();
  ASSERT_TRUE(qxtest::ShowActive(&d));
  auto* holder = d.Item<CTitularEdit>(201);
  holder->setFocus();
  QTest::keyClick(holder, Qt::Key_Delete);
  EXPECT_EQ(d.Edit(211)->text(), QStringLiteral("20,00"));
  EXPECT_EQ(d.Edit(212)->text(), QStringLiteral("30,00"));
  EXPECT_EQ(d.Edit(213)->text(), QString());
  EXPECT_FALSE(d.Edit(213)->isEnabled()) << "an empty row's data cells are disabled";
  static_cast<QAbstractButton*>(d.GetDlgItem(ui::IDOK))->click();
  EXPECT_EQ(d.result(), ui::IDOK);
  // The move happens in the block as well as on the screen: holder 3 is now in the first row, the
  // 30 in the second at byte 24, and the third at byte 48 has no holder.
  EXPECT_EQ(rows::Holder.get(d.AnnexBlock().data()), 3);
  EXPECT_EQ(rows::Amount.get(d.AnnexBlock().data() + 24), 30.0);
  EXPECT_EQ(rows::Holder.get(d.AnnexBlock().data() + 48), 0);
}

}  // namespace

namespace {

// A dialog of one field per member: the fields of members the household lacks are disabled.
namespace pm {
// The options tie a field to one member; 301 has none and so does not depend on the household. The
// four amounts take 8 bytes each, which makes the 32 given as the block's size below.
constexpr ui::ControlDef kControls[] = {
    {.id = 301, .kind = Ctl::Money, .row = 0, .col = 0, .width = 8, .decimals = 2, .field = blocks::F64{0}},
    {.id = 302, .kind = Ctl::Money, .row = 0, .col = 1, .width = 8, .decimals = 2, .field = blocks::F64{8},
     .options = ui::kOptSpouse},
    {.id = 303, .kind = Ctl::Money, .row = 0, .col = 2, .width = 8, .decimals = 2, .field = blocks::F64{16},
     .options = ui::kOptChild1},
    {.id = 304, .kind = Ctl::Money, .row = 0, .col = 3, .width = 8, .decimals = 2, .field = blocks::F64{24},
     .options = ui::kOptChild2},
};
constexpr ui::DialogTemplate kTemplate{.id = 9902, .caption = "Members", .controls = kControls};
}  // namespace pm

TEST_F(Kernel, FieldsOfMembersTheHouseholdLacksAreDisabled) {
  qxtest::MemberView view(1, kSingleWithChild);
  ui::CAnnexDlg d(pm::kTemplate, 32, {view.Host(), 0, 0, view.Declaration()});
  d.EnsureCreated();
  EXPECT_TRUE(d.GetDlgItem(301)->isEnabled());
  EXPECT_FALSE(d.GetDlgItem(302)->isEnabled()) << "no spouse";
  EXPECT_TRUE(d.GetDlgItem(303)->isEnabled());
  EXPECT_FALSE(d.GetDlgItem(304)->isEnabled()) << "no second child";
}

}  // namespace
