// Dialog and page bases built from tables: member-view rules, row matrices, kill-focus checks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <cstring>
#include <memory>

#include "blocks/field.h"
#include "data/doc/field_ref.h"
#include "platform/icons.h"
#include "support/ui_helpers.h"
#include "support/wait.h"
#include "ui/double_edit.h"
#include "ui/gestor.h"
#include "ui/text_edits.h"

using ui::Ctl;

namespace {

// ---------------------------------------------------------------- single block

constexpr ui::ControlDef kSingle[] = {
    {.id = 10, .kind = Ctl::GroupBox, .text = "Datos", .row = 0, .col = 0, .colSpan = 2},
    {.kind = Ctl::Static, .text = "Nombre", .row = 0, .col = 0, .group = 10},
    {.id = 1001, .kind = Ctl::Alfa, .row = 0, .col = 1, .group = 10, .width = 20},
    {.kind = Ctl::Static, .text = "Importe", .row = 1, .col = 0, .group = 10},
    {.id = 1002, .kind = Ctl::Money, .row = 1, .col = 1, .group = 10, .width = 11, .decimals = 2},
    {.id = 1, .kind = Ctl::Ok, .text = "&Aceptar", .row = 1, .col = 0},
    {.id = 2, .kind = Ctl::Cancel, .text = "&Cancelar", .row = 1, .col = 1},
    {.id = 372, .kind = Ctl::Help, .text = "Ay&uda", .row = 1, .col = 2},
};
// Controls with group 10 are placed inside that box on a grid of its own, so their rows and
// columns repeat those used outside it; the three buttons share row 1 with the dialog's grid.
constexpr ui::DialogTemplate kSingleDlg{.id = 9101, .caption = "Anexo", .controls = kSingle};

// A single-block annex dialog: its rule checks the amount when the user leaves it.
class AmountDlg : public CTemplateDlg {
 public:
  explicit AmountDlg(QWidget* parent = nullptr) : CTemplateDlg(kSingleDlg, parent) {}
  static constexpr blocks::Text kName{0, 20};
  static constexpr blocks::F64 kAmount{20};
  // The record is the 20 bytes of the name followed by the 8 of the amount, hence 28.
  doc::WorkingCopy fields{"amount dialog fields", 28};
  // Tests call this before EnsureCreated, so the name is already blank when the bound edit loads
  // it.
  void ClearName() { kName.clear(fields.Edit().data()); }
  double Amount() const { return kAmount.get(fields.Bytes().data()); }
  int checks = 0;

 protected:
  void OnInitDialog() override {
    CTemplateDlg::OnInitDialog();
    Edit(1001)->Bind(doc::Bind(fields, 0, kName));
    // Both edits are bound before the update below, since that update fills the controls from the
    // data they are bound to.
    Edit(1002)->Bind(doc::Bind(fields, 0, kAmount));
    UpdateChildControls(false);
  }
  // This overload hides the inherited one, so the call has to name the base class.
  void UpdateChildControls(bool save) { CTemplatePropPg::UpdateChildControls(this, save); }
  // Runs when the edit with this id loses the focus. The decision depends on where the focus went:
  // nowhere in the program, or to Cancel, means no check and 0. Leaving another control gives 1
  // without a check.
  int OnEditKillFocus(int id) override {
    QWidget* f = QApplication::focusWidget();
    if (!f || ui::ControlId(f) == ui::IDCANCEL) return 0;  // Cancel runs no check
    if (id != 1002) return 1;
    ++checks;
    // Amount() reads the record and not the edit, so the typed text has to be stored first;
    // otherwise the previous amount would be judged.
    Edit(1002)->StoreToData();
    if (Amount() > 1000) {
      ui::ShowFinding(Edit(1002), "WIN070", platform::kIconExclamation);
    }
    return 1;
  }
};

// Controls looked up by id follow what happened to the window after it was built: a control
// replaced under the same id, one moved out of the window, an id given to another control.
TEST(TemplateDlg, ControlsByIdFollowTheWindowAfterItWasBuilt) {
  AmountDlg dlg;
  dlg.EnsureCreated();
  EXPECT_EQ(dlg.GetDlgItem(1001), ui::FindControl(&dlg, 1001));
  EXPECT_TRUE(dlg.Item<CEditEx>(1001));
  for (int id : {0, 4242}) EXPECT_EQ(dlg.GetDlgItem(id), nullptr) << id;

  // The group box is remembered first, because the control that leads to it is deleted on the next
  // line.
  QWidget* group = dlg.GetDlgItem(1001)->parentWidget();
  // After this a remembered pointer would dangle, so the lookup must notice that the control has
  // gone.
  delete dlg.GetDlgItem(1001);
  auto* replacement = new QLineEdit(group);
  ui::SetControlId(replacement, 1001);
  EXPECT_EQ(dlg.GetDlgItem(1001), replacement);

  // Taking the control out of its parent leaves nobody to delete it; the smart pointer takes that
  // over.
  std::unique_ptr<QWidget> moved(dlg.GetDlgItem(1002));
  moved->setParent(nullptr);
  EXPECT_EQ(dlg.GetDlgItem(1002), nullptr);

  // Giving the same widget a new id must both free the old id and make it answer to the new one.
  ui::SetControlId(replacement, 1003);
  EXPECT_EQ(dlg.GetDlgItem(1001), nullptr);
  EXPECT_EQ(dlg.GetDlgItem(1003), replacement);
}

TEST(TemplateDlg, BuildsTheTableWithIdsButtonsAndEditLook) {
  AmountDlg dlg;
  dlg.ClearName();
  dlg.EnsureCreated();
  EXPECT_EQ(dlg.windowTitle(), "Anexo");
  EXPECT_TRUE(dlg.Item<CAlfaEdit>(1001));
  EXPECT_TRUE(dlg.Item<CMoneda>(1002));
  EXPECT_EQ(dlg.Item<CMoneda>(1002)->parentWidget(), dlg.GetDlgItem(10));  // inside its group box
  for (int id : {1, 2, 372}) {
    auto* b = dlg.Item<COwnerDrawButton>(id);
    ASSERT_TRUE(b) << id;
    EXPECT_TRUE(b->HasIcon() && b->IsFlat()) << id;
  }
  EXPECT_EQ(dlg.Edit(1002)->font().pixelSize(), 13);
  EXPECT_EQ(dlg.Edit(1002)->palette().color(QPalette::Disabled, QPalette::Base), QColor(255, 255, 192));
}

TEST(TemplateDlg, MemberViewMakesEditsReadOnlyAndOkEndsWithCancel) {
  // In the household array the second place is the declarant and the third the spouse. One
  // member's view of a joint household cannot be edited, but a declarant alone can edit, as can
  // the family-unit view.
  struct Case {
    int shown;
    std::array<int, 5> household;
    bool readOnly;
    int okResult;
  } cases[] = {
      {ui::kDeclarant, {1, 1, 1, 0, 0}, true, ui::IDCANCEL},   // declarant, household with spouse
      {ui::kFamilyUnit, {1, 1, 1, 0, 0}, false, ui::IDOK},     // family-unit view
      {ui::kDeclarant, {0, 1, 0, 0, 0}, false, ui::IDOK},      // declarant alone
  };
  for (const Case& c : cases) {
    qxtest::MemberView view(c.shown, c.household);
    AmountDlg dlg(view.Host());
    dlg.ClearName();
    // Set before the window is created, because the edits are checked right after creation with no
    // refresh in between.
    dlg.shownMember = c.shown;
    dlg.EnsureCreated();
    EXPECT_EQ(!dlg.Edit(1002)->isEnabled(), c.readOnly);
    EXPECT_EQ(dlg.Edit(1002)->isReadOnly(), c.readOnly);
    dlg.OnOK();
    // In a read-only view OK ends as Cancel, so a caller that stores on IDOK has nothing to store.
    EXPECT_EQ(dlg.result(), c.okResult);
  }
}

// A click on OK as the dialog appears, before the window system hands it the keyboard: the
// application's focus is still in the window under it, on a box whose control id is the Cancel
// button's (a page's box 2). OK ends the dialog with OK; Return while the dialog's own Cancel has
// the keyboard still cancels.
TEST(TemplateDlg, OkClickedBeforeTheDialogHasTheKeyboardIsOk) {
  QWidget under;
  auto* box = new QLineEdit(&under);
  // This box carries the same number as the dialog's Cancel button. A check by id alone would take
  // it for Cancel, although it belongs to another window.
  ui::SetControlId(box, ui::IDCANCEL);
  under.show();
  AmountDlg early;
  early.EnsureCreated();
  early.show();
  qxtest::DeliverQueued();
  // The window system's keyboard still where it was.
  QApplication::setActiveWindow(&under);
  box->setFocus();
  qxtest::DeliverQueued();
  // Without the focus on this box the click below would prove nothing.
  ASSERT_EQ(QApplication::focusWidget(), box);
  // The event goes straight to the button, whichever window is active.
  QTest::mouseClick(early.GetDlgItem(ui::IDOK), Qt::LeftButton);
  EXPECT_EQ(early.result(), ui::IDOK) << "OK clicked while box 2 of the window under it had the keyboard";

  AmountDlg onCancel;
  onCancel.EnsureCreated();
  onCancel.show();
  QApplication::setActiveWindow(&onCancel);
  QWidget* cancel = onCancel.GetDlgItem(ui::IDCANCEL);
  cancel->setFocus();
  qxtest::DeliverQueued();
  ASSERT_EQ(QApplication::focusWidget(), cancel);
  // Here the focused Cancel does belong to the dialog, so Return has to mean Cancel.
  QTest::keyClick(cancel, Qt::Key_Return);
  EXPECT_EQ(onCancel.result(), ui::IDCANCEL) << "Return on the dialog's Cancel";
}

TEST(TemplateDlg, HolderLegends) {
  // The legend depends on the mode and on who is in the household: mode 0 gives 35 with {1, 1, 1,
  // 1, 0} but 40 with {1, 1, 0, 1, 1}. Mode 7 has no legend and gives 0.
  struct Case {
    int mode;
    std::array<int, 5> household;
    int legend;
  } cases[] = {{4, {1, 1, 1, 1, 1}, 46}, {3, {0, 1, 0, 0, 0}, 42}, {0, {1, 1, 1, 1, 0}, 35},
               {0, {1, 1, 0, 1, 1}, 40}, {2, {1, 1, 1, 0, 0}, 43}, {7, {1, 1, 1, 0, 0}, 0}};
  for (const Case& c : cases) {
    qxtest::MemberView view(ui::kFamilyUnit, c.household);
    EXPECT_EQ(ui::HolderLegendId(c.mode, true, view.Declaration()), c.legend) << c.mode;
  }
  qxtest::MemberView view(ui::kFamilyUnit, {1, 1, 1, 1, 1});
  EXPECT_EQ(ui::HolderLegend(4, true, view.Declaration()), QString::fromUtf8("(D)eclarante (C)ónyuge Hijo(1) Hijo(2)"));
}

TEST(TemplateDlg, DialogsShareOneBrushWhileAnyLives) {
  {
    // Both dialogs live in this inner block, so the check after it runs once the last one is
    // destroyed. A third dialog then has to bring the brush back.
    AmountDlg a;
    a.EnsureCreated();
    EXPECT_TRUE(CTemplateDlg::SharedBrushExists());
    AmountDlg b;
    b.EnsureCreated();
    EXPECT_EQ(CTemplateDlg::LiveCount(), 2);
  }
  EXPECT_FALSE(CTemplateDlg::SharedBrushExists());
  AmountDlg c;
  c.EnsureCreated();
  EXPECT_TRUE(CTemplateDlg::SharedBrushExists());
}

TEST(TemplateDlg, KillFocusCheckShowsItsMessageOnceAndCancelSkipsIt) {
  // The message source is program-wide, so it is set for this test and removed at its end.
  ui::SetMessageSource(qxtest::AuthoredMessages());
  // The script answers the message with "Corregir" instead of waiting for a user.
  qxtest::ScriptedMessages script({kAnsCorregir});
  int nested = 0;
  script.onShow = [&](const ShownMessage&) {
    // While the message is up, another focus change must not show a second message.
    if (ui::ShowMessage(nullptr, "WIN070", platform::kIconHand) == kAnsNone) ++nested;
  };
  AmountDlg dlg;
  dlg.ClearName();
  ASSERT_TRUE(qxtest::ShowActive(&dlg));
  auto* money = dlg.Edit(1002);
  money->setFocus();
  qxtest::Type(money, "5000");
  // Tab moves the focus away, which runs OnEditKillFocus: 5000 is stored, exceeds 1000 and raises
  // WIN070. Putting the focus back must not start a second check.
  QTest::keyClick(money, Qt::Key_Tab);
  EXPECT_EQ(dlg.checks, 1);
  EXPECT_EQ(script.Codes(), std::vector<QString>{"WIN070"});
  EXPECT_EQ(nested, 1);
  EXPECT_EQ(QApplication::focusWidget(), money);  // "Corregir" put the focus back
  // Moving to Cancel runs no check.
  dlg.GetDlgItem(ui::IDCANCEL)->setFocus();
  // The amount is still 5000, so a check would have failed again; the unchanged count shows that
  // none ran.
  EXPECT_EQ(dlg.checks, 1);
  EXPECT_EQ(script.shown.size(), 1u);
  ui::SetMessageSource(nullptr);
}

// ---------------------------------------------------------------- row matrix

constexpr ui::ControlDef kRows[] = {
    {.id = 1294, .kind = Ctl::Legend, .row = 0, .col = 0, .colSpan = 2},
    {.id = 1100, .kind = Ctl::ANum, .row = 1, .col = 0, .width = 1},
    {.id = 1101, .kind = Ctl::ANum, .row = 2, .col = 0, .width = 1},
    {.id = 1102, .kind = Ctl::ANum, .row = 3, .col = 0, .width = 1},
    {.id = 1200, .kind = Ctl::Money, .row = 1, .col = 1, .width = 11, .decimals = 2},
    {.id = 1201, .kind = Ctl::Money, .row = 2, .col = 1, .width = 11, .decimals = 2},
    {.id = 1202, .kind = Ctl::Money, .row = 3, .col = 1, .width = 11, .decimals = 2},
    {.id = 1, .kind = Ctl::Ok, .text = "&Aceptar", .row = 4, .col = 0},
    {.id = 2, .kind = Ctl::Cancel, .text = "&Cancelar", .row = 4, .col = 1},
};
// Three rows of a holder and an amount under a legend line. Within a column the ids follow the
// rows, 1100 to 1102 and 1200 to 1202.
constexpr ui::DialogTemplate kRowsDlg{.id = 9102, .caption = "Donativos", .controls = kRows};

// Rows of a holder byte and an amount, as the row annexes hold them.
constexpr blocks::U8 kHolder{0};
constexpr blocks::F64 kRowAmount{1};
// One byte of holder plus eight of amount, packed without padding; row 2 therefore starts at byte
// 18.
constexpr std::size_t kRowSize = 9;

class DonationsDlg : public CGestorDlg {
 public:
  // The ids are listed column by column, so an id's place is column * 3 + row: 1202 is at place 5,
  // which is column 1, row 2.
  explicit DonationsDlg(QWidget* parent = nullptr) : CGestorDlg(kRowsDlg, parent) { SetMatrix(3, 2, {1100, 1101, 1102, 1200, 1201, 1202}); }
  doc::WorkingCopy rows{"donation rows", 3 * kRowSize};
  // Writers go through Edit(), while Holder and Amount read through Bytes(). None of them checks
  // r, which must be 0 to 2.
  std::uint8_t* Row(int r) { return rows.Edit().data() + static_cast<std::size_t>(r) * kRowSize; }
  std::uint8_t Holder(int r) const { return kHolder.get(rows.Bytes().data() + static_cast<std::size_t>(r) * kRowSize); }
  double Amount(int r) const { return kRowAmount.get(rows.Bytes().data() + static_cast<std::size_t>(r) * kRowSize); }
  void SetRow(int r, std::uint8_t holder, double amount) {
    kHolder.set(Row(r), holder);
    kRowAmount.set(Row(r), amount);
  }
  // Records the moves, so a test can check which rows travelled and not just the final contents.
  std::vector<std::string> log;

  // The order matters. The holder mode is applied to the rows and the amounts are bound; the gaps
  // are then closed in a read-only view, and the controls are loaded last so that they show the
  // final rows.
  void OnInitDialog() override {
    CGestorDlg::OnInitDialog();
    ApplyHolderMode();
    for (int r = 0; r < 3; ++r) Edit(GetControlId(1, r))->Bind(doc::Bind(rows, static_cast<std::size_t>(r) * kRowSize, kRowAmount));
    RefreshEnabledRows();
    // A member's view blanks the rows of others, which leaves gaps. An editable dialog keeps its
    // rows where they are on opening, as ClearingAHolderCompactsTheRows relies on.
    if (!IsEditable()) CompactRows();
    CTemplatePropPg::UpdateChildControls(this, false);
  }
  // The base class knows nothing of the record layout; this and the hooks below are how it reads,
  // clears and moves rows.
  int GetRowOwner(int row) const override { return Holder(row); }
  // Empties what is shown, while ClearRowData empties the record; the two are separate steps.
  void ClearRowControls(int row) override { Edit(GetControlId(1, row))->clear(); }
  void ClearRowData(int row) override { SetRow(row, 0, 0); }
  // The destination comes first, although the log prints source then destination. The source row
  // is left as it was, so clearing it is up to the caller.
  void MoveRow(int to, int from) override {
    log.push_back("move " + std::to_string(from) + "->" + std::to_string(to));
    SetRow(to, Holder(from), Amount(from));
  }
  // A common row is the member's half; the member's own rows are shown as the declarant's.
  void HandleCommonRow(int row) override { kRowAmount.set(Row(row), Amount(row) * 0.5); }
  void HandleOwnRow(int row) override { kHolder.set(Row(row), 2); }
};

TEST(GestorDlg, SpouseViewKeepsOwnRowsHalvesCommonOnesAndCompacts) {
  qxtest::MemberView view(ui::kSpouse, {1, 1, 1, 0, 0});
  DonationsDlg dlg(view.Host());
  dlg.SetRow(0, 2, 100);  // declarant's: blanked
  dlg.SetRow(1, 1, 300);  // common: halved
  dlg.SetRow(2, 3, 50);   // spouse's
  dlg.shownMember = ui::kSpouse;
  dlg.EnsureCreated();
  EXPECT_FALSE(dlg.IsEditable());
  // Row 0 is blanked, so the common row moves up to 0 with 300 * 0.5 = 150 and the spouse's own
  // row to 1 with its full 50. Both now carry holder 2, and row 2 is left empty.
  EXPECT_EQ(dlg.Holder(0), 2);
  EXPECT_DOUBLE_EQ(dlg.Amount(0), 150.0);
  EXPECT_DOUBLE_EQ(dlg.Amount(1), 50.0);
  EXPECT_EQ(dlg.Holder(2), 0);
  EXPECT_FALSE(dlg.Edit(1200)->isEnabled());
  dlg.OnOK();
  EXPECT_EQ(dlg.result(), ui::IDCANCEL);
}

TEST(GestorDlg, ClearingAHolderCompactsTheRows) {
  qxtest::MemberView view(ui::kFamilyUnit, {1, 1, 1, 0, 0});
  DonationsDlg dlg(view.Host());
  dlg.SetRow(0, 2, 10);
  // Row 1 is left empty on purpose, to see how compacting deals with a gap.
  dlg.SetRow(2, 3, 30);
  dlg.EnsureCreated();
  EXPECT_TRUE(dlg.IsEditable());
  EXPECT_FALSE(dlg.Edit(1201)->isEnabled());
  // Writes the record directly and then sends the notification below, in place of a real holder
  // editor.
  kHolder.set(dlg.Row(0), 0);  // the holder editor cleared row 0 and stored it
  // Drops anything logged while the dialog opened, so the log holds the moves of this command
  // alone.
  dlg.log.clear();
  EXPECT_EQ(dlg.OnCommand(1100, ui::kNotifyValueStored), 1);
  // Row 2 goes straight to row 0 in a single move, without stopping at the empty row 1.
  EXPECT_EQ(dlg.log, std::vector<std::string>{"move 2->0"});
  EXPECT_EQ(dlg.Holder(0), 3);
  EXPECT_DOUBLE_EQ(dlg.Amount(0), 30.0);
  EXPECT_EQ(dlg.Holder(2), 0);
  EXPECT_EQ(dlg.Edit(1200)->text(), "30,00");  // display format outside editing
  EXPECT_TRUE(dlg.Edit(1200)->isEnabled());
  EXPECT_FALSE(dlg.Edit(1202)->isEnabled());
  // 0 says that the command was not handled, against 1 for the holder cell above.
  EXPECT_EQ(dlg.OnCommand(4242, ui::kNotifyValueStored), 0);  // outside the matrix
}

TEST(GestorDlg, HolderColumnShowsTheLegendAndIdsMapToCells) {
  qxtest::MemberView view(ui::kFamilyUnit, {1, 1, 1, 0, 0});
  DonationsDlg dlg(view.Host());
  dlg.holderMode = 0;
  dlg.EnsureCreated();
  // The legend appears when a cell of the holder column gets the focus, which is simulated here by
  // its notification.
  dlg.OnCommand(1101, ui::kEnSetFocus);
  EXPECT_EQ(dlg.Item<QLabel>(1294)->text(), QString::fromUtf8("C(o)mún (D)eclarante (C)ónyuge"));
  EXPECT_EQ(dlg.GetRowOfControl(1202), 2);
  EXPECT_EQ(dlg.GetColumnOfControl(1202), 1);
  // The column comes first. There are two columns, so column 2 lies outside and gives 0, while an
  // unknown id gives row -1.
  EXPECT_EQ(dlg.GetControlId(2, 0), 0);
  EXPECT_EQ(dlg.GetRowOfControl(77), -1);
}

TEST(GestorDlg, HasAlnumBefore) {
  EXPECT_FALSE(HasAlnumBefore(nullptr, 3));
  EXPECT_FALSE(HasAlnumBefore("", 3));
  EXPECT_FALSE(HasAlnumBefore("A  ", 3));  // position 0 is not examined
  // The limit is exclusive: with 3, positions 1 and 2 are examined, and the digit stands at 2.
  EXPECT_TRUE(HasAlnumBefore("  1", 3));
}

// ---------------------------------------------------------------- property page

constexpr ui::ControlDef kPageRows[] = {
    {.id = 1300, .kind = Ctl::Alfa, .row = 0, .col = 0, .width = 10},
    {.id = 1301, .kind = Ctl::Alfa, .row = 1, .col = 0, .width = 10},
    {.id = 1302, .kind = Ctl::Alfa, .row = 2, .col = 0, .width = 10},
    {.id = 1303, .kind = Ctl::Alfa, .row = 3, .col = 0, .width = 10},
    {.id = 1304, .kind = Ctl::Alfa, .row = 4, .col = 0, .width = 10},
    {.id = 1400, .kind = Ctl::Date, .row = 0, .col = 1, .width = 8},
    {.id = 1401, .kind = Ctl::Date, .row = 1, .col = 1, .width = 8},
    {.id = 1402, .kind = Ctl::Date, .row = 2, .col = 1, .width = 8},
    {.id = 1403, .kind = Ctl::Date, .row = 3, .col = 1, .width = 8},
    {.id = 1404, .kind = Ctl::Date, .row = 4, .col = 1, .width = 8},
};
// Five rows of a name and a date, with ids that follow the rows within each column as in the
// donations table.
constexpr ui::DialogTemplate kChildrenPage{.id = 9103, .caption = "Hijos", .controls = kPageRows};

class ChildrenPage : public CRowMatrixPage {
 public:
  ChildrenPage(QWidget* sheet) : CRowMatrixPage(kChildrenPage, sheet) {
    // Listed by columns again: 1403 is at place 8, and with five rows that is column 1, row 3.
    SetMatrix(5, 2, {1300, 1301, 1302, 1303, 1304, 1400, 1401, 1402, 1403, 1404});
  }
  void OnInitDialog() override {
    CRowMatrixPage::OnInitDialog();
    // An empty date still shows its two slashes. They must not make the row count as filled, or
    // more than the first row would be enabled at the start.
    for (int r = 0; r < 5; ++r) Edit(GetControlId(1, r))->setText("  /  /    ");
    // Comes after the dates are set, because the rows are judged by what their controls hold.
    RefreshEnabledRows();
  }
};

TEST(RowMatrixPage, RowsOpenOneAfterTheOtherAsTheyAreFilled) {
  qxtest::MemberView view(ui::kFamilyUnit, {1, 1, 0, 1, 0});
  QWidget sheet;
  // Created on the heap with the sheet as its parent, which destroys it.
  auto* page = new ChildrenPage(&sheet);
  page->EnsureCreated();
  ASSERT_TRUE(qxtest::ShowActive(&sheet));
  EXPECT_TRUE(page->Edit(1300)->isEnabled());
  EXPECT_FALSE(page->Edit(1301)->isEnabled());
  EXPECT_EQ(page->LastEnabledRow(), 0);
  page->Edit(1300)->setFocus();
  qxtest::Type(page->Edit(1300), "ana");
  QTest::keyClick(page->Edit(1300), Qt::Key_Tab);  // to the row's date
  // The first Tab has moved the focus to the date, so the second is sent to whatever has it now.
  // Leaving the row with a name and an empty date is enough to open the next one.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_TRUE(page->Edit(1301)->isEnabled());
  // Filling one row opens just the one after it; row 2 waits until row 1 is filled.
  EXPECT_FALSE(page->Edit(1302)->isEnabled());
  EXPECT_EQ(page->LastEnabledRow(), 1);
}

}  // namespace
