/*
 * Shows two of the six stored activity records at a time and keeps the rows, the stored record and
 * the calculated figures in step. A cell map ties the row boxes to bytes of their record;
 * BindLinks hands boxes the cells their dialogs work on, and EnableRows opens what the activity's
 * key allows. The edit hooks commit a changed row before they calculate and reload the rows after
 * it, so that the rows show the new results. The row table supplies the record side: when a record
 * may be dropped, what a reset clears and how unanswered questions are marked.
 */
#include "forms/pages/ord005.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "blocks/field.h"
#include "blocks/form100.h"
#include "blocks/form100_e5.h"
#include "forms/pages/activity_openers.h"
#include "forms/view/page_view.h"
#include "tallyvex.h"

namespace forms {

namespace {

namespace e5 = f100::sec_e5;

// Where product group g (1-13) keeps its index text: its two figures and the next group's income
// and products follow.
constexpr int IndexTextAt(int g) { return static_cast<int>(e5::groupIndexText(0, g).off); }

constexpr int kOrd005RecordCell = 76;  // the whole record

// An entry is a first cell, a number of cells and the record offset where they start. Five single
// cells, the first group's pair, twelve groups of four and six closing entries make 24, the
// array's 11 + 13. CellOf, BindLinks and EnableRows use these cell numbers as literals, so a
// renumbering here must be repeated there.
constexpr auto kOrd005Cells = [] {
  std::array<RowCellRange, 11 + e5::kGroups> c{};
  std::size_t n = 0;
  // The row's own cells: key, activity, holder, description, the yes/no answers, the first group.
  constexpr std::size_t kRowFields[] = {e5::Type.off, e5::Activity.off, e5::Holder.off, e5::Description.off,
                                        e5::OthersMeans.off};
  for (std::size_t cell = 0; cell < std::size(kRowFields); ++cell)
    c[n++] = {static_cast<int>(cell), 1, static_cast<int>(kRowFields[cell])};
  c[n++] = {5, 2, static_cast<int>(e5::kGroupTable[0].off)};
  // With g counted from 0, a group takes cells 3 + 4g to 6 + 4g: the second has 7 to 10 and the
  // thirteenth 51 to 54, which is why the next entry starts at 55.
  for (int g = 1; g < e5::kGroups; ++g) c[n++] = {3 + 4 * g, 4, IndexTextAt(g)};
  c[n++] = {55, 5, IndexTextAt(e5::kGroups)};
  c[n++] = {60, 1, static_cast<int>(e5::Deductions2Total.off)};
  c[n++] = {61, 1, 0};
  c[n++] = {62, 5, static_cast<int>(e5::PreviousNet.off)};
  c[n++] = {67, 9, static_cast<int>(e5::SmallYieldIndex.off)};
  c[n++] = {kOrd005RecordCell, 1, 0};
  return c;
}();

// Activities have their own records: a spouse's view shows no common record.
const RowTableModel kOrd005Model{"ORD005", ORD005::kTableId, f100::SectionE5.offset, static_cast<int>(e5::kRowSize),
                           e5::kRows, ORD005::kVisibleRows, kOrd005Cells, {}, false, false, 1, {}};

// The yes/no answers of an empty record are unanswered.
constexpr blocks::U8 kAnswers[] = {e5::OthersMeans, e5::BoughtFeed, e5::Organic, e5::FirstInstallation,
                                   e5::LongForestry};
constexpr std::uint8_t kUnanswered = 0xFF;
// The totals an activity's reset clears.
constexpr blocks::F64 kOrd005Totals[] = {e5::ProductsNet,     e5::Deductions1Total, e5::Deductions2Total, e5::PreviousNet,
                                   e5::MeansIndex,      e5::StaffCostIndex,   e5::RentedLandIndex,  e5::SmallYieldIndex,
                                   e5::NetAfterIndices, e5::FirstReduction,   e5::InstallationReduction,
                                   e5::ReducedNet,      e5::SecondReduction};
constexpr int kOrd005AnswerOk = 1, kOrd005AnswerCorrect = 8;

void ClearTotals(std::uint8_t* rec) {
  for (const blocks::F64 total : kOrd005Totals) total.set(rec, 0.0);
  std::memset(rec + e5::FeedIndexText.off, 0, e5::FeedIndexText.width);
  blocks::U8{e5::Description.off}.set(rec, 0);  // the text reads as empty
}

// Every product group's figures (all but its income total, index text and net total) and the
// categories of both sets of deductions.
void ClearActivityFigures(std::uint8_t* rec) {
  constexpr std::size_t kFiguresAt = e5::kIncomeTotal + blocks::F64::width;
  for (const e5::Group& g : e5::kGroupTable) std::memset(rec + g.off + kFiguresAt, 0, g.shape->indexText - kFiguresAt);
  // The length is measured on the first set and reused for the second, so both sets must keep the
  // same layout.
  for (const blocks::F64 first : {e5::Deductions1P, e5::Deductions2P})
    std::memset(rec + first.off, 0, e5::Deductions1T.off + blocks::F64::width - e5::Deductions1P.off);
}

void MarkUnanswered(std::uint8_t* rec) {
  for (const blocks::U8 answer : kAnswers) rec[answer.off] = kUnanswered;
}

}  // namespace

// ---------------------------------------------------------------- the row table

CRowTableORD005::CRowTableORD005(std::span<const std::uint8_t> block) : CActivityRowTable(kOrd005Model, block) {}

// The answer comes from the key of the record after this one, so the last record, with none after
// it, answers false. A key byte of 0 or above 127 counts as no key.
bool CRowTableORD005::RowCountsAsFilled(int working) const {
  if (working + 1 >= Capacity()) return false;
  const std::uint8_t c = e5::Type.get(Working(working + 1));
  return c >= 1 && c <= 127;
}

void CRowTableORD005::ClearStoredTotals(std::uint8_t* rec) { ClearTotals(rec); }

// Sets neither the key nor the holder, so the reset record still belongs to its activity.
// ClearTotals also empties the description.
void CRowTableORD005::ClearActivity(std::uint8_t* rec) {
  e5::StaffCost.set(rec, 0.0);
  MarkUnanswered(rec);
  e5::Withholdings.set(rec, 0.0);
  e5::InstalmentPayments.set(rec, 0.0);
  ClearActivityFigures(rec);
  ClearTotals(rec);
}

// Only a record whose key starts with a zero byte or a blank is dropped, so callers commit a
// cleared key before they send the delete.
void CRowTableORD005::Delete(int i) {
  const std::uint8_t c = e5::Type.get(Working(i));
  if (c != 0 && c != ' ') return;
  DeleteRecord(i);
  // A zero byte is not the unanswered mark, so records without a holder get their marks again from
  // the deleted place on, each committed in turn.
  for (int k = i; k < Capacity(); ++k)
    if (e5::Holder.get(Working(k)) == 0) {
      MarkUnanswered(Working(k));
      CommitRow(k);
    }
}

// ---------------------------------------------------------------- the list

constexpr int kOrd005Cleared[] = {ORD005::kTotals, ORD005::kNetYields, ORD005::kSheetBox};
constexpr ActivitySection kOrd005Section{
    ORD005::kCode, ORD005::kFirstRowBox, ORD005::kBoxesPerRow,
    {.sheetBox = ORD005::kSheetBox, .titleBox = ORD005::kSheetTitle,
     .titleText = kActivityContinuationTitle, .cleared = kOrd005Cleared, .continued = {}, .mark = "#####",
     .markValidation = "S1*5.0          ", .markFilingPrefix = "010X"},
    f100::SectionE5, e5::kRowSize, e5::kRows, e5::Activity.off, kOrd005RecordCell, ORD005::kHolderBox,
    ORD005::kKeyBox, ORD005::CellOf, 40, Calculos100E5};

constexpr CActivityRowsRules::Controls kOrd005Controls = CActivityRowsRules::ControlsOf(kOrd005Section);

ORD005::ORD005() : CActivityRowsRules(kOrd005Section, kOrd005Controls) {}

// Boxes 4 to 39 go in threes over groups of four cells, the fourth being the link cell that no box
// shows. Box 8 gives 7 + 4 * 1 + 1 = 12; box 39 gives 7 + 4 * 11 + 2 = 53. A box outside the map
// gives -1.
int ORD005::CellOf(int box) {
  if (box == kHolderBox) return 2;
  if (box == kKeyBox) return 0;
  if (box == kDescriptionBox) return 3;
  if (box == 3) return 5;
  if (box >= 4 && box < 40) return 7 + 4 * ((box - 4) / 3) + (box - 4) % 3;
  if (box >= 40 && box <= 44) return 55 + box - 40;
  if (box == 45) return 60;
  if (box >= 46 && box <= 50) return 62 + box - 46;
  // Boxes 51 to 53 do not follow cell order: they show cells 69, 67 and 68.
  if (box == 51) return 69;
  if (box == 52) return 67;
  if (box == 53) return 68;
  if (box >= 54 && box <= 59) return 70 + box - 54;
  return -1;
}

// The three key bytes are copied into a zeroed buffer of four because atoi needs a terminator. A
// missing cell or a key without leading digits gives 0, which the callers treat as no activity.
int ORD005::KeyValue(int row) const {
  const std::uint8_t* key = Cell(row, 0);
  if (!key) return 0;
  char text[4] = {};
  std::memcpy(text, key, 3);
  return std::atoi(text);
}

std::unique_ptr<CActivityRowTable> ORD005::MakeTable() { return std::make_unique<CRowTableORD005>(Block()); }

// Links carry the record number, not the screen row, so they have to be rebuilt when a row shows
// another record. They live in links_ because the boxes are given their addresses.
void ORD005::BindLinks(int row) {
  const int number = table_->FirstVisible() + row;
  auto& links = links_[static_cast<std::size_t>(row)];
  links = {};
  auto link = [&](int box, int cell, int kind) {
    links[static_cast<std::size_t>(kind)] = {CellRef(row, cell), number, kind};
    Boxes().LinkBox(PositionOf(row, box), &links[static_cast<std::size_t>(kind)]);
  };
  link(3, 6, 1);
  // Kinds 2 to 13: g = 0 ties box 6 to cell 10 as kind 2, g = 11 ties box 39 to cell 54 as kind
  // 13. Kind 1, the first group, has its own spacing and is linked above; slot 0 stays empty.
  for (int g = 0; g < 12; ++g) link(6 + 3 * g, 10 + 4 * g, g + 2);
  Boxes().LinkBox(PositionOf(row, kHolderBox), ui::RecordBytes{CellRef(row, 4)});
  const std::uint8_t* key = Cell(row, 0);
  // Only the key's first character counts. With other keys both boxes get an empty reference,
  // which also replaces the link of a former key.
  const bool deductions = key && (*key == '1' || *key == '3' || *key == '7');
  for (int box : {kDeductions1Box, kDeductions2Box})
    Boxes().LinkBox(PositionOf(row, box), ui::RecordBytes{deductions ? CellRef(row, 61) : doc::FieldRef{}});
}

void ORD005::EnableRows(int from) {
  if (!table_) return;
  for (int r = std::max(from, 0); r < kVisibleRows; ++r) {
    const int b = PositionOf(r, 0);
    const int code = KeyValue(r);
    const std::uint8_t* key = Cell(r, 0);
    const char c = key ? static_cast<char>(*key) : '\0';
    const std::uint8_t own = table_->GetRowOwnerInput(table_->FirstVisible() + r);
    const bool open = r == 0 || (table_->GetRowOwnerInput(0) != 0 && KeyValue(0) > 0) || code > 0;
    OpenActivityBox(r, open);
    const std::uint8_t* holder = Cell(r, 2);
    SetReadOnly(b + kHolderBox, !open || code <= 0);
    SetReadOnly(b + kDescriptionBox, !(open && code > 0 && holder && *holder != 0));
    // Every third box is closed first, so groups opened for a former key do not stay open. This
    // includes box 45, the second deductions box, which is decided again below.
    for (int k = 1; k <= 17; ++k) SetReadOnly(b + 3 * k, true);
    const bool valued = own != 0 && code > 0;
    if (valued && c >= '1' && c <= '9') {
      // The product groups each key takes (0 ends a list).
      static constexpr int kKinds[9][12] = {
          {1, 3, 4, 6, 7, 8, 9, 10, 12, 13}, {2, 5, 13}, {1, 4, 7, 9, 12}, {12, 13}, {11, 13}, {11, 13},
          {1, 3, 4, 6, 7, 8, 9, 10, 12},     {2, 5},     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12},
      };
      // Key 2 lists groups 2, 5 and 13 and so opens boxes 6, 15 and 39. The zeros that pad the
      // shorter lists must be skipped, since 3 * 0 would unlock the holder box.
      for (int n : kKinds[c - '1'])
        if (n != 0) SetReadOnly(b + 3 * n, false);
    }
    SetReadOnly(b + kDeductions2Box, !valued || c == '2' || c == '6' || c == '8');
    // Key 9 closes this box but leaves the second deductions box open; keys 2, 6 and 8 close both.
    SetReadOnly(b + kDeductions1Box, !valued || c == '2' || c == '6' || c == '8' || c == '9');
    SetReadOnly(b + kFirstReductionBox, !valued);
    SetReadOnly(b + kSecondReductionBox, !valued);
  }
}

int ORD005::OpenInformation(int row) {
  // The dialog works on a copy of the declaration; what it changed is stored as one change on OK
  // and shown in the row.
  const AgrarianInformationOpener& open = AgrarianInformation();
  doc::DeclarationModel* model = Model();
  if (!open || !model || model->Block().empty()) return 0;
  doc::WorkingCopy copy("agrarian information", model->Block());
  // Any answer but OK leaves before the model is touched, so a cancelled dialog changes nothing
  // stored.
  if (open(Page().DialogParent(), copy.Edit().data(), table_->FirstVisible() + row) != kOrd005AnswerOk) return 0;
  model->Edit([&copy](std::span<std::uint8_t> block) { std::copy(copy.Bytes().begin(), copy.Bytes().end(), block.begin()); });
  // The row still holds the bytes from before the dialog and must be reloaded; a later commit
  // would otherwise write them over the new ones.
  table_->OnCellChange(row, CRowTableORD005::kReload, 0);
  return 1;
}

// ---------------------------------------------------------------- the page's edits

bool ORD005::RowButtonsMade(CRowTableButtons* buttons) {
  if (!CActivityRowsRules::RowButtonsMade(buttons)) return false;
  buttons->onPress = [this](int, int direction) { ScrollRows(direction); };
  return true;
}

// Reloads both visible rows, the given one first. The argument must be 0 or 1, as the other row is
// found as 1 - first.
void ORD005::Reload(int first) {
  Event(first, CRowTableORD005::kReload);
  Event(1 - first, CRowTableORD005::kReload);
}

void ORD005::Settle(int row) {
  Calculate();
  Reload(row);
  Page().UpdateRowButtons();
}

// The reset for the new holder comes before the information dialog, so that the dialog's answers
// are not cleared again. The commit precedes Settle because the calculation needs the new holder
// stored.
void ORD005::HolderStep(int row) {
  Event(row, kHolderChanged);
  if (Event(row, kInformation) != 0) Event(row, CRowTableORD005::kCommit);
  Event(row, CRowTableORD005::kCommit);
  Settle(row);
}

// Off the rows BoxOf answers -1, which no rule below takes.
std::optional<int> ORD005::OnBoxEdited(int position) {
  const int row = RowOf(position), box = BoxOf(position);
  const std::uint8_t* rec = Record(row);
  // Both amounts are read before the commit and the recalculation, and the warning is judged on
  // these values. Without a record they are 0 and no warning is raised.
  const double net = rec ? e5::ReducedNet.get(rec) : 0.0, reduction = rec ? e5::SecondReduction.get(rec) : 0.0;
  bool warn = false;
  switch (box) {
    case kHolderBox:
    case kKeyBox:
      Event(row, CRowTableORD005::kCommit);
      Page().UpdateRowButtons();
      break;
    case kDeductions1Box:
    case kDeductions2Box:
    case kFirstReductionBox: Event(row, CRowTableORD005::kCommit); break;
    // The reduction may reach 40% of the net yield plus 0.5 for rounding: with a net of 1000,
    // 400.5 passes and 401 warns.
    case kReducedNetBox: warn = net > 0 && reduction > 0.4 * net + 0.5; break;
    case kSecondReductionBox:
      Event(row, CRowTableORD005::kCommit);
      Reload(row);
      // Here the net yield need not be positive, so any reduction of 0.5 or more on a zero or
      // negative net warns, if it is above the limit.
      warn = reduction > 0 && reduction > 0.4 * net + 0.5;
      break;
    default: break;
  }
  Calculate();
  Reload(0);
  // The question comes after storing and recalculating, so answering 8 returns 0 but takes nothing
  // back.
  if (warn && Page().Ask("100P029", MessageIcon::Information) == kOrd005AnswerCorrect) return 0;
  return 1;
}

std::optional<int> ORD005::OnBoxSubDialogValue(int position) {
  const int row = RowOf(position), box = BoxOf(position);
  if (row == 0 && box == kHolderBox) {
    HolderStep(0);
  } else if (box == kKeyBox) {
    Event(row, CRowTableORD005::kCommit);
    Event(row, CRowTableORD005::kDelete);
    Page().UpdateRowButtons();
  } else if (row == 1 && box == kHolderBox) {
    Event(1, CRowTableORD005::kCommit);
    Page().UpdateRowButtons();
  }
  // Both rows are committed whichever box the dialog belonged to, so the calculation finds them
  // stored.
  Event(0, CRowTableORD005::kCommit);
  Event(1, CRowTableORD005::kCommit);
  Calculate();
  Reload(0);
  return 1;
}

std::optional<int> ORD005::OnBoxValueChanged(int position) {
  const int row = RowOf(position), box = BoxOf(position);
  if (box == kHolderBox) {
    HolderStep(row);
  } else if (box == kKeyBox) {
    Event(row, CRowTableORD005::kCommit);
    Settle(row);
  } else {
    if (box == kDescriptionBox) Event(row, CRowTableORD005::kCommit);
    // Leaves without calculating, since a description changes no figure.
    return 0;
  }
  Calculate();
  return 1;
}

std::optional<int> ORD005::OnBoxValueCleared(int position) {
  const int row = RowOf(position), box = BoxOf(position);
  if (box == kKeyBox) {
    // The commit puts the blank key in the record; Delete refuses a record that still has one.
    Event(row, CRowTableORD005::kCommit);
    Event(row, CRowTableORD005::kDelete);
    Settle(row);
  } else if (box == kDescriptionBox) {
    Event(row, CRowTableORD005::kCommit);
  }
  Calculate();
  return 1;
}

void ORD005::InformationTaken(int row) {
  // The section goes first because the declaration's calculation builds on its results.
  CalculateSection();
  Calculate();
  Reload(row);
}

void ORD005::ScrollRows(int direction) {
  // An edit that cannot be committed stops the scroll, so the typed value is not lost with its
  // row.
  if (!Page().CommitEdit()) return;
  Calculate();
  Event(direction, -1);
  const doc::DeclarationRef declaration = Declaration();
  const int shown = declaration.ShownMember();
  if (shown <= doc::kFamilyUnit || (shown == doc::kDeclarant && !declaration.FamilyUnitCopy())) Reload(0);
  Page().UpdateRowButtons();
  if (Page().Editing()) {
    // The second row's description, or its key while the description is closed.
    const int description = PositionOf(1, kDescriptionBox);
    const CBoxField* target = Position(description);
    // PositionOf counts boxes from 1 and GoToBox from 0, hence the - 1.
    Page().GoToBox((target && target->SoloLectur == 0 ? description : PositionOf(1, kKeyBox)) - 1);
  }
}

}  // namespace forms
