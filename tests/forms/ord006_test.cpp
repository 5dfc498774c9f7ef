// Page 6 of form 100: attributed and imputed income. The position -> field table, the links the
// row boxes hand their annexes, which boxes take input, the 40 % rule of the withheld amounts and
// the continuation sheets.
#include "support/handed.h"
#include "forms/pages/ord006.h"
#include "page_rows_fixture.h"
#include "support/ui_helpers.h"
#include "ui/annex_dlg.h"

namespace formstest {
namespace {

// Offsets into the form's block from which the record helpers and many of the expected addresses
// below are counted.
constexpr std::size_t kF1 = f100::SectionF1.offset, kF2 = f100::SectionF2.offset, kS = f100::Summary.offset;

// A lone OK button is enough, because the tests write the annex block themselves and close the
// dialog through done().
constexpr ui::ControlDef kMarkControls[] = {{.id = ui::IDOK, .kind = ui::Ctl::Ok, .textId = 61, .row = 0, .col = 0}};
constexpr ui::DialogTemplate kMarkTemplate{.id = 1844, .captionId = 0, .controls = kMarkControls};
// Stands in for the annexes' transparency dialog, which this test program does not link.
class MarkStandIn : public ui::CAnnexDlg {
 public:
  explicit MarkStandIn(const ui::AnnexArgs& a) : CAnnexDlg(kMarkTemplate, 1, a) {}
};

class Ord006 : public RowPageTest {
 protected:
  Ord006() : RowPageTest(206) {}
  // The casts are unchecked and view is dereferenced straight away, so call this only once Show()
  // has put this page up.
  forms::ORD006& Rules() {
    return static_cast<forms::ORD006&>(static_cast<forms::CPageRulesList*>(view->BoxList())->Rules());
  }
  // Records are 184 bytes apart, so Entity(3) starts at kF1 + 552. Six of them reach exactly kF1 +
  // 1104, the field box 55 is bound to; the index is not checked, so a larger one would land in
  // other fields.
  std::uint8_t* Entity(int i) { return At(kF1 + 184 * static_cast<std::size_t>(i)); }
  // Records are 216 bytes apart; six of them end at kF2 + 1296, where box 105 is bound. In the
  // tests below byte 0 is the holder, byte 10 the type and the double at +16 the imputed base.
  std::uint8_t* Imputation(int i) { return At(kF2 + 216 * static_cast<std::size_t>(i)); }
  const std::vector<std::string>& Codes() { return host->coded.codes; }
};

struct Ord006Field {
  int position;
  std::size_t offset;
};

TEST_F(Ord006, BindsEveryBoxToItsFieldOrRowCell) {
  forms::CFormView& page = Show();
  EXPECT_EQ(page.GetPageClassName(), "ORD006");
  ASSERT_EQ(page.GetBoxCount(), 137);
  // These boxes point at fixed fields rather than at table cells. Several sit right behind a
  // section's rows: box 120 at +192 follows six records of 32 bytes.
  for (const Ord006Field& f : {Ord006Field{55, kF1 + 1104}, Ord006Field{61, kF1 + 1344}, Ord006Field{62, kS + 8872}, Ord006Field{105, kF2 + 1296},
                         Ord006Field{106, kS + 8912}, Ord006Field{107, kS + 8952}, Ord006Field{120, f100::SectionF3.offset + 192},
                         Ord006Field{134, f100::SectionF5.offset + 192}, Ord006Field{136, f100::Family.offset + 105}})
    EXPECT_EQ(Data(f.position), At(f.offset)) << f.position;
  struct RowCell {
    int position, table, row, cell;
  };
  // Positions run row by row: table 167 has 17 boxes a row, so box 20 in row 0 becomes box 54 in
  // row 2. Cell numbers do not run in step with positions, because some cells serve as a box's
  // option instead of its data.
  for (const RowCell& c : {RowCell{4, 167, 0, 0}, RowCell{7, 167, 0, 3}, RowCell{8, 167, 0, 5}, RowCell{13, 167, 0, 10},
                           RowCell{14, 167, 0, 12}, RowCell{20, 167, 0, 18}, RowCell{54, 167, 2, 18},
                           RowCell{63, 168, 0, 10}, RowCell{65, 168, 0, 12}, RowCell{71, 168, 0, 18},
                           RowCell{72, 168, 0, 20}, RowCell{74, 168, 0, 23}, RowCell{108, 169, 0, 20},
                           RowCell{119, 169, 2, 23}, RowCell{121, 170, 0, 10}, RowCell{124, 170, 0, 13},
                           RowCell{125, 171, 0, 0}, RowCell{133, 171, 2, 2}})
    EXPECT_EQ(Data(c.position), Rules().Table(c.table)->GetCell(c.row, c.cell)) << c.position;
  forms::CScrollRowTable* entities = Rules().Table(167);
  forms::CScrollRowTable* imputations = Rules().Table(168);
  // Box 7 takes cell 3 as data and cell 4 as option, which is why box 8 goes on at cell 5. Box 71
  // does the same with cells 18 and 19.
  EXPECT_EQ(Option(7), entities->GetCell(0, 4));
  EXPECT_EQ(Option(71), imputations->GetCell(0, 19));
  EXPECT_EQ(Option(124), Rules().Table(170)->GetCell(0, 502));
  // Box 30 is the second row's counterpart of box 13 (13 + 17), so its link has to point into row
  // 1 and not row 0.
  const auto* activity = static_cast<const ui::AnnexPointerList*>(Option(30));
  ASSERT_NE(activity, nullptr);
  EXPECT_EQ(qxtest::At(activity->block), entities->GetCell(1, 11));
  EXPECT_EQ(activity->value, 1);
  EXPECT_EQ(activity->block.Width(), 24u);
  // With 14 boxes a row in table 168, boxes 87 and 88 are the second row's 73 and 74. They share
  // one link object, whose block and two items are cells of that same row.
  const auto* imputation = static_cast<const ui::AnnexPointerList*>(Option(87));
  ASSERT_NE(imputation, nullptr);
  EXPECT_EQ(Option(88), imputation);
  EXPECT_EQ(qxtest::At(imputation->block), imputations->GetCell(1, 22));
  EXPECT_EQ(qxtest::At(imputation->item1), imputations->GetCell(1, 12));
  EXPECT_EQ(qxtest::At(imputation->item2), imputations->GetCell(1, 14));
  EXPECT_EQ(imputation->block.Width(), 88u);
  EXPECT_EQ(Rules().GetTableValue(172, 0, 3), 0.0);
}

TEST_F(Ord006, TheHoldersShareFollowsTheMemberShown) {
  Imputation(0)[0] = 2;
  // The record keeps a pair of doubles for each of the two boxes, 8 bytes apart. Showing member 2
  // must move box 75 from +184 to +192 and box 76 from +200 to +208, and box 75 stays closed to
  // input for both members.
  for (int member : {1, 2}) {
    Show(member);
    const auto* rec = Rules().Table(168)->GetCell(0, 505);
    EXPECT_EQ(Data(75), rec + (member == 1 ? 184 : 192)) << member;
    EXPECT_EQ(Data(76), rec + (member == 1 ? 200 : 208)) << member;
    EXPECT_TRUE(ReadOnly(75));
  }
}

TEST_F(Ord006, BoxesOpenAsTheirRowsFillIn) {
  struct Case {
    std::uint8_t holder;
    bool common;
  };
  // Holder 1 closes boxes 13 and 14, while holder 2 leaves them open; the other boxes listed do
  // not depend on which holder it is.
  for (const Case& c : {Case{1, true}, Case{2, false}}) {
    Entity(0)[0] = c.holder;
    Show();
    for (int p : {5, 6, 7, 8, 10, 11, 16, 20}) EXPECT_FALSE(ReadOnly(p)) << p;
    for (int p : {9, 12, 15}) EXPECT_TRUE(ReadOnly(p)) << p;
    EXPECT_EQ(ReadOnly(13), c.common);
    EXPECT_EQ(ReadOnly(14), c.common);
    // Box 21 is the second row's holder box (4 + 17). It must be open for a new row to be started,
    // while the rest of that row waits for a holder.
    EXPECT_FALSE(ReadOnly(21));
    EXPECT_TRUE(ReadOnly(22)) << "an empty row";
  }
  // The row opens in stages: a holder alone leaves 67 to 74 closed, and type '2' opens 67, 73 and
  // 74. Boxes 68 to 72 stay closed as long as the base in box 67 is zero.
  Imputation(0)[0] = 2;
  Show();
  for (int p = 67; p <= 74; ++p) EXPECT_TRUE(ReadOnly(p)) << "no type: " << p;
  Imputation(0)[10] = '2';
  Show();
  EXPECT_FALSE(ReadOnly(67));
  for (int p = 68; p <= 72; ++p) EXPECT_TRUE(ReadOnly(p)) << "no amount: " << p;
  EXPECT_FALSE(ReadOnly(73));
  EXPECT_FALSE(ReadOnly(74));
}

TEST_F(Ord006, WithheldAmountsKeepTheirSignAndFortyPerCent) {
  struct Case {
    double x, y;
    bool warned;
  };
  // 40 % of 1000 is 400, yet 400.5 passes and 400.51 warns, so the rule leaves half a unit of
  // slack. Opposite signs warn in both directions, but a negative amount against zero does not.
  for (const Case& c : {Case{1000, 400.5, false}, Case{1000, 400.51, true}, Case{-100, 10, true}, Case{0, -5, false},
                        Case{100, -5, true}}) {
    // Empties the row so that amounts stored by the previous case cannot decide this one.
    std::memset(Entity(0), 0, 184);
    Entity(0)[0] = 2;
    Show();
    host->coded.codes.clear();
    host->coded.answer = 8;
    qxtest::StoreAmount(Box(7), c.x);
    qxtest::StoreAmount(Box(8), c.y);
    const int result = view->OnBoxEdited(8);
    EXPECT_EQ(Codes(), c.warned ? std::vector<std::string>{"100P035"} : std::vector<std::string>{}) << c.x << " " << c.y;
    EXPECT_EQ(result, c.warned ? 0 : 1) << "Corregir keeps the editor on the box";
    // The warning does not roll the amount back: a result of 0 holds the editor on the box, but
    // the record already has the new value.
    EXPECT_EQ(blocks::F64{kF1 + 56}.get(Block()), c.y) << "stored either way";
  }
}

TEST_F(Ord006, TypeFourTakesNegativeAmounts) {
  Imputation(0)[0] = 2;
  Show();
  // Storing the byte does not run the page's rules; OnBoxValueChanged does, and it sets AdmitNega
  // on the neighbouring amount box. Going back to type '1' must withdraw the permission again.
  qxtest::StoreByte(Box(65), '4');
  view->OnBoxValueChanged(65);
  EXPECT_EQ(view->GetBox(66)->AdmitNega, 1);
  EXPECT_EQ(Imputation(0)[10], '4');
  qxtest::StoreByte(Box(65), '1');
  view->OnBoxValueChanged(65);
  EXPECT_EQ(view->GetBox(66)->AdmitNega, 0);
}

TEST_F(Ord006, TheFocusedImputationRowFollowsTheScroll) {
  // Six filled rows give the three visible ones room to scroll, and type and base are set so that
  // the boxes of each row take input.
  for (int i = 0; i < 6; ++i) {
    Imputation(i)[0] = 2;
    Imputation(i)[10] = '2';
    blocks::F64{16}.set(Imputation(i), 100.0);
  }
  Show();
  Event(168, 0, -1);
  Event(168, 0, -1);
  // Without an editor the answer is 0, the same number as the first row, so 0 alone does not prove
  // that a row has the focus.
  EXPECT_EQ(Rules().GetFocusedTableRow(), 0) << "no editor";
  view->GoToBox(86);
  QApplication::processEvents();
  ASSERT_NE(view->Editor(), nullptr);
  EXPECT_EQ(view->Editor()->GetDlgCtrlID(), 87);
  // The row counts from the top of the table, not of the screen: two rows scrolled past plus
  // screen row 1, where box 87 lies, give 3.
  EXPECT_EQ(Rules().GetFocusedTableRow(), 3);
}

TEST_F(Ord006, EveryListRowFollowsItsHolderBox) {
  // Each call names a table's first holder box, the offset of its first record and the record
  // size.
  CheckRowFollowsItsHolder(4, kF1, 184);
  CheckRowFollowsItsHolder(63, kF2, 216);
  CheckRowFollowsItsHolder(108, f100::SectionF3.offset, 32);
  CheckRowFollowsItsHolder(121, f100::SectionF4.offset, 120, 1);
  CheckRowFollowsItsHolder(125, f100::SectionF5.offset, 32);
}

TEST_F(Ord006, ATransparencyRowStaysWhileItHasAHolder) {
  // No type yet: typing the entity's NIF keeps the row.
  Imputation(0)[0] = 2;
  Show();
  view->GoToBox(63);
  QApplication::processEvents();
  TypeText(64, "12345678Z", 9);  // a person's NIF
  // The refused NIF is blanked with spaces, not zeros, and the holder survives, so the row is not
  // taken for an empty one and dropped.
  EXPECT_EQ(Codes(), std::vector<std::string>{"WIN003"});
  EXPECT_EQ(Imputation(0)[0], 2);
  EXPECT_EQ(Imputation(0)[1], ' ');
  host->coded.codes.clear();
  TypeText(64, "A58818501", 9);
  EXPECT_TRUE(Codes().empty());
  EXPECT_EQ(std::string(reinterpret_cast<char*>(Imputation(0) + 1), 9), "A58818501");
  EXPECT_EQ(Imputation(0)[0], 2);
}

TEST_F(Ord006, AnEntityNifGoesThroughItsCheck) {
  // The host's answer decides: 1 keeps the typed NIF, 0 overwrites all nine characters with
  // spaces.
  for (int result : {1, 0}) {
    std::memset(Entity(0), 0, 184);
    Entity(0)[0] = 2;
    Show();
    view->GoToBox(4);
    QApplication::processEvents();
    host->checkResult = result;
    host->checkedWidth = 9;
    TypeText(5, "B12345678", 9);
    // Must stop the test when no check was made, since back() on an empty vector is undefined.
    ASSERT_FALSE(host->fieldChecks.empty());
    EXPECT_EQ(host->fieldChecks.back().first, forms::ORD006::kEntityNifCheck);
    EXPECT_EQ(host->checkedValues.back(), "B12345678");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(Entity(0) + 1), 9), result ? "B12345678" : "         ");
  }
}

TEST_F(Ord006, ANilImputedBaseTakesTheAmountsThatHangOnIt) {
  // A base of 0 zeroes the amounts at +24, +48 and +72 but leaves the one at +80 alone; a base of
  // 100 touches none of them.
  for (double base : {0.0, 100.0}) {
    std::memset(Imputation(0), 0, 216);
    Imputation(0)[0] = 2;
    Imputation(0)[10] = '2';
    blocks::F64{16}.set(Imputation(0), base);
    for (std::size_t off : {24u, 48u, 72u}) blocks::F64{off}.set(Imputation(0), 5.0);
    blocks::F64{80}.set(Imputation(0), 9.0);
    Show();
    view->OnBoxEdited(67);
    for (std::size_t off : {24u, 48u, 72u}) EXPECT_EQ(blocks::F64{off}.get(Imputation(0)), base == 0 ? 0.0 : 5.0) << off;
    EXPECT_EQ(blocks::F64{80}.get(Imputation(0)), 9.0);
  }
}

TEST_F(Ord006, FourEntityRowsMakeAContinuationSheet) {
  // Three rows fit on a sheet, so the fourth entity forces a second one. Its 'B' must then appear
  // in box 5, the first row's NIF box, after SelectSheet(2, 1).
  for (int i = 0; i < 4; ++i) Entity(i)[0] = 2;
  Entity(3)[1] = 'B';
  Show();
  forms::CPageBoxList& list = *view->BoxList();
  ASSERT_TRUE(list.SelectSheet(1, 1));
  EXPECT_EQ(list.continuationSheets, 1);
  // The number of continuation sheets is stored as a digit character, not as a number.
  EXPECT_EQ(Byte(3), '1');
  ASSERT_TRUE(list.SelectSheet(2, 1));
  EXPECT_EQ(Byte(5), 'B');
  // Boxes outside the scrolling rows, totals among them, lose their data on a continuation sheet,
  // so they are not printed twice.
  for (int p : {3, 55, 62, 105, 107, 120, 121, 124, 134}) EXPECT_EQ(Data(p), nullptr) << p;
  EXPECT_EQ(ShownText(137), "HOJA COMPLEMENTARIA");
  EXPECT_FALSE(list.SelectSheet(3, 1));
}

TEST_F(Ord006, ClearingAHolderAsksFirst) {
  Entity(0)[0] = 2;
  Show();
  host->coded.answer = 8;
  qxtest::StoreByte(Box(4), 0);
  EXPECT_EQ(view->OnBoxValueCleared(4), 0);
  EXPECT_EQ(Entity(0)[0], 2);
  host->coded.answer = 1;
  // Called again without another StoreByte: the handler itself empties the record once the answer
  // is 1, whereas answer 8 left holder 2 in place. Both calls ask, hence the code twice below.
  EXPECT_EQ(view->OnBoxValueCleared(4), 1);
  EXPECT_EQ(Entity(0)[0], 0);
  EXPECT_EQ(Codes(), (std::vector<std::string>{"100I007", "100I007"}));
  Entity(0)[0] = 2;
  Imputation(0)[0] = 3;
  Show();
  SaveImage("ORD006");
}

}  // namespace
}  // namespace formstest

namespace formstest {
namespace {

TEST_F(Ord006, TypesTwoAndThreeAskWhetherThePartnersCarryOnTheActivity) {
  // The test further down registers the same class name, and either may run first or alone, so
  // each registers it only when it is not there yet.
  if (!ui::IsAnnexClassRegistered("CTransparenciaFiscalDlg")) ui::RegisterAnnex<MarkStandIn>("CTransparenciaFiscalDlg");
  Imputation(0)[0] = 2;
  blocks::F64{80}.set(Imputation(0), 50.0);
  blocks::F64{112}.set(Imputation(0), 6.0);
  blocks::F64{120}.set(Imputation(0), 7.0);
  Show();
  int opened = 0;
  // Plays the user: sets the mark in the first byte of the annex block and accepts. It returns
  // nothing, as ASSERT_NE requires.
  auto markOnOk = [&](QWidget* m) {
    ++opened;
    auto* d = dynamic_cast<ui::IAnnexDialog*>(m);
    ASSERT_NE(d, nullptr);
    d->AnnexBlock()[0] = 1;
    d->Dialog().done(ui::IDOK);
  };
  qxtest::StoreByte(Box(65), '1');
  view->OnBoxValueChanged(65);
  Rules().TransparencyCommand(0);
  EXPECT_EQ(opened, 0) << "type 1 has no partners' mark";
  // Has to be armed before the type changes, because the modal dialog opens inside
  // OnBoxValueChanged and nothing after that call runs until it closes.
  qxtest::WhenModal(markOnOk);
  qxtest::StoreByte(Box(65), '2');
  view->OnBoxValueChanged(65);
  EXPECT_EQ(opened, 1);
  // One accepted mark shows up in two bytes of the record, +11 and +88, and the amounts at +112
  // and +120 are zeroed along with it.
  EXPECT_EQ(Imputation(0)[11], 1);
  EXPECT_EQ(Imputation(0)[88], 1);
  EXPECT_EQ(blocks::F64{112}.get(Imputation(0)), 0.0);
  EXPECT_EQ(blocks::F64{120}.get(Imputation(0)), 0.0);
  EXPECT_EQ(Codes(), std::vector<std::string>{"100I008"});
}

// The partners' mark chosen from a row's button lands in the declaration through its model: the
// declaration is modified by it.
TEST_F(Ord006, ThePartnersMarkFromARowsButtonModifiesTheDeclaration) {
  if (!ui::IsAnnexClassRegistered("CTransparenciaFiscalDlg")) ui::RegisterAnnex<MarkStandIn>("CTransparenciaFiscalDlg");
  Imputation(0)[0] = 2;
  Imputation(0)[10] = '2';
  Show();
  // Comes after the record is filled and the page shown, so that only the command below can
  // account for the modified state.
  document->Model().MarkSaved();
  qxtest::WhenModal([](QWidget* m) {
    auto* d = dynamic_cast<ui::IAnnexDialog*>(m);
    ASSERT_NE(d, nullptr);
    d->AnnexBlock()[0] = 1;
    d->Dialog().done(ui::IDOK);
  });
  Rules().TransparencyCommand(0);
  EXPECT_EQ(Imputation(0)[11], 1);
  EXPECT_TRUE(document->IsModified());
}

}  // namespace
}  // namespace formstest
