/*
 * Edits the activities of section E4 in visible rows that are working copies of the stored
 * records. SectionStep carries the edits of amounts: it commits the row, calculates the section
 * and reloads the row, and the box hook ends with Calculate. The row table drops an activity's
 * figures when another activity takes its place. The information dialog works on a copy of one
 * part of the record, which ApplyActivityInformation takes over. CheckDuplicate refuses a second
 * record with the same holder and activity, and tells OnBoxValueChanged through rowEmptied_ when
 * the row was left empty.
 */
#include "forms/pages/ord004.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>
#include <vector>

#include "blocks/field.h"
#include "blocks/form100.h"
#include "blocks/form100_e4.h"
#include "blocks/form100_e5.h"
#include "tallyvex.h"
#include "ui/annex_dlg.h"
#include "ui/declaration_of.h"

namespace forms {

namespace {

namespace e4 = f100::sec_e4;
namespace mod = f100::sec_e4::module;

// Module cells follow the row's six own cells, so module 2 starts at cell 6 + 7 * 2 = 20.
constexpr int kModuleCells = 7;  // per module: kind, name, text, units, values, per unit, yield
// The cells of the whole record and of each module's first byte.
constexpr int kOrd004RecordCell = 70, kFirstModuleCell = 71;
// The part of a record the activity information dialog edits.
constexpr std::size_t kInfoOffset = e4::SeasonalDays.off, kInfoSize = e4::kModules - kInfoOffset;

// Ties cell numbers to record offsets at compile time. The array size counts six own cells, four
// ranges per module and five closing ranges; a range added below needs its place there, or the
// build fails.
constexpr auto kOrd004Cells = [] {
  std::array<RowCellRange, 6 + 4 * e4::kModuleCount + 5> c{};
  std::size_t n = 0;
  // The row's own cells: epigraph, activity, label, holder, the information part, the modules.
  constexpr std::size_t kRowFields[] = {e4::Epigraph.off, e4::Activity.off,     e4::Label.off,
                                        e4::Holder.off,   e4::SeasonalDays.off, e4::kModules};
  for (std::size_t cell = 0; cell < std::size(kRowFields); ++cell)
    c[n++] = {static_cast<int>(cell), 1, static_cast<int>(kRowFields[cell])};
  for (int k = 0; k < e4::kModuleCount; ++k) {
    const int b = static_cast<int>(e4::kModules + e4::kModuleSize * static_cast<std::size_t>(k));
    const int first = 6 + kModuleCells * k;
    // Four ranges cover the seven cells of a module, because its fields do not lie at one even
    // distance. For module 1, first is 13: cells 13 and 14 are adjacent bytes, 15 is the text, 16
    // and 17 start at the units, 18 and 19 at the amount per unit.
    c[n++] = {first, 2, b, 1};
    c[n++] = {first + 2, 1, b + static_cast<int>(mod::Description15.off)};
    c[n++] = {first + 3, 2, b + static_cast<int>(mod::Units.off)};
    c[n++] = {first + 5, 2, b + static_cast<int>(mod::AmountPerUnit.off)};
  }
  // The totals take cells 55 to 69, right after the last module's yield at 54 and right before the
  // record cell at 70.
  c[n++] = {55, 9, static_cast<int>(e4::PreviousNet.off)};
  c[n++] = {64, 1, static_cast<int>(e4::NetAfterIndices.off)};
  c[n++] = {65, 5, static_cast<int>(e4::Subtracted2.off)};
  c[n++] = {kOrd004RecordCell, 1, 0};
  c[n++] = {kFirstModuleCell, e4::kModuleCount, static_cast<int>(e4::kModules), static_cast<int>(e4::kModuleSize)};
  return c;
}();

// Activities have their own records: a spouse's view shows no common record.
const RowTableModel kOrd004Model{"ORD004", ORD004::kTableId, f100::SectionE4.offset, static_cast<int>(e4::kRowSize),
                           e4::kRows, ORD004::kVisibleRows, kOrd004Cells, {}, false, false, 1, {}};

// What a change of activity clears in a record: the module values, then the totals.
constexpr blocks::F64 kOrd004Totals[] = {e4::PreviousNet,     e4::StaffReduction,     e4::FurtherReduction,
                                   e4::ReducedNet,      e4::ActivityIndex,      e4::SmallBusinessIndex,
                                   e4::SeasonalIndex,   e4::ExcessIndex,        e4::NewActivityIndex,
                                   e4::NetAfterIndices, e4::Subtracted1,        e4::Subtracted2,
                                   e4::Added,           e4::NetBeforeLastReduction, e4::LastReduction,
                                   e4::ActivityNet};
constexpr blocks::F64 kAmount{0};
constexpr std::size_t kRecords = e4::kRows;
constexpr int kOrd004AnswerOk = 1, kOrd004AnswerContinue = 3, kOrd004AnswerCorrect = 8;

template <typename Byte>
Byte* Module(Byte* rec, int k) {
  return rec + e4::kModules + e4::kModuleSize * static_cast<std::size_t>(k);
}

// A module of the staff (its units are people): its hours count as the activity's staff.
bool StaffModule(const std::uint8_t* module) {
  const std::uint8_t kind = mod::Kind.get(module);
  return kind == 1 || kind == 15 || kind == 16;
}

// The module's units, figures and yield.
void ClearModule(std::uint8_t* module) {
  mod::Units.set(module, 0.0);
  mod::Yield.set(module, 0.0);
  // The clearing stops just before the amount per unit, so a cleared module keeps its rate and can
  // be valued again.
  std::memset(module + mod::Hours1.off, 0, mod::AmountPerUnit.off - mod::Hours1.off);
}

void ClearModuleValues(std::uint8_t* rec) {
  for (int k = 0; k < e4::kModuleCount; ++k) ClearModule(Module(rec, k));
  for (const blocks::F64 total : kOrd004Totals) total.set(rec, 0.0);
}

bool AlphaNumeric(std::uint8_t c) { return c < 0x80 && std::isalnum(c) != 0; }

// Characters 2 to `width` of a text hold a letter or digit.
bool Filled(const std::uint8_t* text, std::size_t width) {
  if (!text) return false;
  // The first character is skipped: "A12" counts as filled, a lone "A" followed by blanks does
  // not.
  for (std::size_t i = 1; i < width; ++i)
    if (AlphaNumeric(text[i])) return true;
  return false;
}

bool Dashes(const std::uint8_t* text) { return text && std::memcmp(text, "---", 3) == 0; }

bool TextEmpty(const std::uint8_t* text) { return !text || text[0] == 0 || text[0] == ' '; }

// The activity information dialog of an activity and the name it goes by.
struct InformationDialog {
  const char* className;
  const char* name;
};
InformationDialog InformationDialogOf(int activity) {
  switch (activity) {
    case 143: return {"CInformacionRelativaActividadDlg229", "IDD_INFACTIVIDAD229"};
    case 173: case 175: case 178: return {"CInformacionRelativaActividadDlg224", "IDD_INFACTIVIDAD224"};
    case 174: return {"CInformacionRelativaActividadDlg226", "IDD_INFACTIVIDAD226"};
    case 227: return {"CInformacionRelativaActividadDlg81", "IDD_INFACTIVIDAD81"};
    default: return {"CInformacionRelativaActividadDlg221", "IDD_INFACTIVIDAD221"};
  }
}

// The instalments shared by a holder's activities in objective estimation: where each record of
// that holder keeps them, E4 before E5, record by record.
std::vector<std::size_t> HolderInstalments(std::span<const std::uint8_t> block, std::uint8_t holder) {
  std::vector<std::size_t> at;
  if (block.size() < f100::SectionE5.offset + f100::SectionE5.size) return at;
  for (std::size_t i = 0; i < kRecords; ++i) {
    const blocks::RecordDef r4{"", f100::SectionE4.offset + e4::kRowSize * i, e4::kRowSize};
    if (block[r4.offset] == holder) at.push_back(r4.offset + e4::InstalmentPayments.off);
    const blocks::RecordDef r5{"", f100::SectionE5.offset + f100::sec_e5::kRowSize * i, f100::sec_e5::kRowSize};
    if (block[r5.offset] == holder) at.push_back(r5.offset + f100::sec_e5::InstalmentPayments.off);
  }
  return at;
}

}  // namespace

// ---------------------------------------------------------------- the row table

CRowTableORD004::CRowTableORD004(std::span<const std::uint8_t> block) : CActivityRowTable(kOrd004Model, block) {}

bool CRowTableORD004::RowCountsAsFilled(int working) const {
  return working + 1 < Capacity() && Filled(Working(working + 1) + e4::Epigraph.off, e4::Epigraph.width);
}

void CRowTableORD004::AfterFilter() {
  for (int i = 0; i < Capacity(); ++i)
    if (e4::Holder.get(Working(i)) != 0 && e4::Activity.get(Working(i)) > 0) e4::Holder.set(Working(i), 2);
}

// Unlike ClearActivity this does not wipe the information part, and the loop relies on that: it
// reads SeasonalDays from there for PreviousUnits of each module.
void CRowTableORD004::ClearStoredTotals(std::uint8_t* rec) {
  ClearModuleValues(rec);
  for (int k = 0; k < e4::kModuleCount; ++k)
    mod::PreviousUnits.set(Module(rec, k), e4::SeasonalDays.get(rec));
}

void CRowTableORD004::ClearActivity(std::uint8_t* rec) {
  ClearModuleValues(rec);
  e4::Changed.set(rec, 0);
  std::memset(rec + kInfoOffset, 0, kInfoSize);
  e4::HeavyVehicle.set(rec, 0xFF);
}

// The stored record still has the old activity here, which is how a change is noticed: stored 143
// and working 173 resets the row's data and drops its holder before the row is stored. A stored 0
// means no earlier activity, so the typed data stays.
void CRowTableORD004::Commit(int i) {
  const std::int32_t stored = e4::Activity.get(Stored(i));
  if (stored != 0 && e4::Activity.get(Working(i)) != stored) {
    ResetActivityData(i, true);
    e4::Holder.set(Working(i), 0);
  }
  CommitRow(i);
}

// An empty epigraph removes the record; an activity that differs from the stored one only resets
// the data; otherwise nothing happens. Right after a commit the two activities agree, so only the
// first case is left.
void CRowTableORD004::Delete(int i) {
  if (TextEmpty(Working(i) + e4::Epigraph.off)) {
    DeleteRecord(i);
  } else if (e4::Activity.get(Working(i)) != e4::Activity.get(Stored(i))) {
    ResetActivityData(i, true);
  }
}

// ---------------------------------------------------------------- the list

constexpr int kOrd004Cleared[] = {ORD004::kNetYields, ORD004::kSheetBox};
constexpr ActivitySection kOrd004Section{
    ORD004::kCode, ORD004::kFirstRowBox, ORD004::kBoxesPerRow,
    {.sheetBox = ORD004::kSheetBox, .titleBox = ORD004::kSheetTitle,
     .titleText = kActivityContinuationTitle, .cleared = kOrd004Cleared, .continued = {}, .mark = "# "},
    f100::SectionE4, e4::kRowSize, e4::kRows, e4::Activity.off, kOrd004RecordCell, ORD004::kHolderBox,
    ORD004::kCodeBox, ORD004::CellOf, 80, Calculos100E4};

constexpr CActivityRowsRules::Controls kOrd004Controls = CActivityRowsRules::ControlsOf(kOrd004Section);

ORD004::ORD004() : CActivityRowsRules(kOrd004Section, kOrd004Controls) {}

int ORD004::CellOf(int box) {
  constexpr int kModuleBoxCells[] = {7, 9, 12};  // text, units, yield of module 0
  if (box == kCodeBox) return 0;
  if (box == kLabelBox) return 2;
  if (box == kHolderBox) return 3;
  // Boxes 3 to 20 come in threes, one group per module. Box 10 gives (10 - 3) % 3 = 1, the units,
  // and 7 / 3 = 2, module 2: cell 9 + 14 = 23.
  if (box >= kFirstModuleBox && box < 21) return kModuleBoxCells[(box - 3) % 3] + kModuleCells * ((box - 3) / 3);
  // The seventh module stands apart: boxes 21, 22 and 23 show cells 49, 51 and 54, its second,
  // fourth and last.
  if (box == 21) return 49;
  if (box == 22) return 51;
  if (box >= 23 && box <= 37) return 54 + box - 23;
  if (box == kReducedNetBox) return 69;
  return -1;
}

std::unique_ptr<CActivityRowTable> ORD004::MakeTable() { return std::make_unique<CRowTableORD004>(Block()); }

// The boxes get pointers into links_, so the entries must outlive the call. They hold the record
// number, first visible plus row, and need binding again once the rows move.
void ORD004::BindLinks(int row) {
  const int number = table_->FirstVisible() + row;
  auto& links = links_[static_cast<std::size_t>(row)];
  for (int k = 0; k < kBlocks; ++k) {
    links[static_cast<std::size_t>(k)] = {CellRef(row, kFirstModuleCell + k), number, 0};
    Boxes().LinkBox(PositionOf(row, UnitsBox(k)), &links[static_cast<std::size_t>(k)]);
  }
}

// Sets the locks from row `from` down; a negative value starts at the first row. The holder opens
// after the activity and the amounts after both, so that no figure is typed for a record without
// an owner.
void ORD004::EnableRows(int from) {
  if (!table_) return;
  const std::uint8_t* first = Cell(0, 0);
  const bool firstFilled = Filled(first, e4::Epigraph.width);
  const bool firstHolder = table_->GetRowOwnerInput(table_->FirstVisible()) != 0;
  for (int r = std::max(from, 0); r < kVisibleRows; ++r) {
    const int b = PositionOf(r, 0);
    const std::uint8_t* code = Cell(r, 0);
    const bool filled = Filled(code, e4::Epigraph.width), dashes = Dashes(code);
    SetReadOnly(b + kLabelBox, true);
    SetReadOnly(b + kHolderBox, !(filled || dashes));
    // An empty row opens for a new activity when the first visible row has both activity and
    // holder, or when this row or the first one carries dashes. A row already filled stays open.
    OpenActivityBox(r, (firstHolder && firstFilled) || filled || dashes || Dashes(first));
    const bool open = (filled || dashes) && table_->GetRowOwnerInput(table_->FirstVisible() + r) != 0;
    for (int k = 0; k < kBlocks; ++k) {
      const std::uint8_t* block = Cell(r, kFirstModuleCell + k);
      // Units open only for a module with a description; a blank one keeps its box locked even in
      // an open row.
      const bool described = block && Filled(block + mod::Description15.off, mod::Description15.width);
      SetReadOnly(b + UnitsBox(k), !(open && described));
    }
    for (int box : {kFurtherReductionBox, kExtraordinaryBox, kOtherReceiptsBox, kIrregularReductionBox})
      SetReadOnly(b + box, !open);
  }
}

// Returns true when the row may stay, which includes the cases where there is nothing to test
// against. On false the row's activity has already been cleared, and a caller has to read the row
// anew.
bool ORD004::CheckDuplicate(int row) {
  const std::span<const std::uint8_t> block = Block();
  if (!table_ || block.size() < f100::SectionE4.offset + f100::SectionE4.size) return true;
  const std::size_t i = static_cast<std::size_t>(table_->FirstVisible() + row);
  std::uint8_t* working = Record(row);
  if (!working) return true;
  // The row's holder and activity take part in the test as typed.
  const auto key = [&](std::size_t r) {
    const std::uint8_t* rec = r == i ? working : blocks::at(RecordIn(block, f100::SectionE4), e4::kRowSize * r);
    return std::pair{e4::Holder.get(rec), e4::Activity.get(rec)};
  };
  bool duplicate = false;
  // Pairs of {0, 0} are empty records and may repeat; holder 1 with activity 143 found twice is a
  // clash.
  for (std::size_t a = 0; a < kRecords; ++a)
    for (std::size_t b = a + 1; b < kRecords; ++b)
      duplicate = duplicate || (key(a) == key(b) && key(a) != std::pair<std::uint8_t, std::int32_t>{0, 0});
  if (!duplicate) return true;
  Page().Ask("100R035", MessageIcon::Stop);
  // The activity goes: its code and identifier are cleared, the row emptied or deleted.
  std::memset(working + e4::Epigraph.off, 0, e4::Epigraph.width);
  e4::Activity.set(working, 0);
  // The epigraph is blank by now, which makes the delete event take the branch that removes the
  // record.
  Event(row, CRowTableORD004::kDelete);
  // Fetched again, since the deletion may have changed what the row shows. OnBoxValueChanged uses
  // the flag to decide whether to send the user back to the activity box.
  const std::uint8_t* now = Record(row);
  rowEmptied_ = !now || now[0] == 0;
  return false;
}

void ORD004::CheckStaffConsistency(int row) {
  const std::uint8_t* rec = Record(row);
  if (!rec) return;
  auto hours = [rec](int k) { return mod::Hours1.get(Module(rec, k)) + mod::Hours2.get(Module(rec, k)); };
  // Module 0 counts whatever its kind, module 1 only as a staff module. A maximum of 2 with no
  // hours, or hours with a maximum of 0, brings the warning; the record itself is left as it is.
  const double staff = hours(0) + (StaffModule(Module(rec, 1)) ? hours(1) : 0.0);
  const double maximum = e4::MaxEmployees.get(rec);
  if ((maximum > 0 && staff == 0) || (maximum == 0 && staff > 0)) Page().Ask("100R090", MessageIcon::Warning);
}

// Tells OpenInformation how to go on: 1 when the data is taken, 0 when the activity was a
// duplicate or the row has no record, 2 when the dialog is to open again. `info` must hold
// kInfoSize bytes.
int ORD004::ApplyActivityInformation(int row, const std::uint8_t* info) {
  std::uint8_t* rec = Record(row);
  if (!rec) return 0;
  std::uint8_t old[kInfoSize];
  std::memcpy(old, rec + kInfoOffset, kInfoSize);
  std::memcpy(rec + kInfoOffset, info, kInfoSize);
  if (!CheckDuplicate(row)) return 0;
  const double oldStart = blocks::F64{kInfoOffset}.get(old), newStart = e4::SeasonalDays.get(rec);
  const std::uint8_t oldIncreased = old[e4::StaffIncreased.off - kInfoOffset];
  if (newStart == oldStart) {
    // Acts only when the mark is newly set. The answer to correct puts the earlier value back;
    // another answer keeps the mark and clears the staff modules, whose hours are then gone.
    if (rec[e4::StaffIncreased.off] == 1 && oldIncreased != 1) {
      if (Page().Ask("100P028", MessageIcon::Information) == kOrd004AnswerCorrect) {
        rec[e4::StaffIncreased.off] = oldIncreased;
      } else {
        for (int k = 0; k < e4::kModuleCount; ++k)
          if (StaffModule(Module(rec, k))) ClearModule(Module(rec, k));
      }
    }
  } else if (e4::ActivityNet.get(rec) != 0.0) {
    if (Page().Ask("100P027", MessageIcon::Information) == kOrd004AnswerContinue) {
      Rows()->OnCellChange(row, CRowTableORD004::kCommit, 1);
      Rows()->OnCellChange(row, CRowTableORD004::kReset, 0);
      Rows()->OnCellChange(row, CRowTableORD004::kReload, 0);
    } else {
      e4::SeasonalDays.set(rec, oldStart);
      return 2;
    }
  }
  CheckStaffConsistency(row);
  return 1;
}

int ORD004::OpenInformation(int row) {
  std::uint8_t* rec = Record(row);
  const std::span<const std::uint8_t> block = Block();
  if (!rec || block.empty()) return 0;
  const InformationDialog which = InformationDialogOf(e4::Activity.get(rec));
  ui::AnnexArgs args;
  const doc::DeclarationRef declaration = Declaration();
  args.holderMode = declaration.ShownMember();
  args.declaration = declaration;
  args.extra = table_->FirstVisible() + row;
  for (;;) {
    std::unique_ptr<ui::IAnnexDialog> dlg = ui::CreateAnnexDialog(which.className, args);
    if (!dlg || dlg->AnnexBlock().size() < kInfoSize) {
      Page().AskAbout("WIN1102", MessageIcon::Warning, which.name);
      return 0;
    }
    // Opened over no window, it is handed the page's declaration (the member shown, the household).
    ui::AttachDeclaration(dlg->Dialog(), declaration.Model(), declaration.IsForm100());
    std::uint8_t* copy = dlg->AnnexBlock().data();
    // The dialog edits its own copy, so leaving it without OK changes nothing in the row.
    std::memcpy(copy, rec + kInfoOffset, kInfoSize);
    const std::vector<std::size_t> shared = HolderInstalments(block, e4::Holder.get(rec));
    // The first record found for the holder supplies the instalments, in place of the row's own
    // value: a new activity opens with the amount already given for the others.
    blocks::F64{e4::InstalmentPayments.off - kInfoOffset}.set(copy, shared.empty() ? 0.0 : blocks::F64{shared[0]}.get(block.data()));
    const int result = dlg->Dialog().DoModal();
    if (result != kOrd004AnswerOk) return result;
    const double instalments = blocks::F64{e4::InstalmentPayments.off - kInfoOffset}.get(copy);
    const int applied = ApplyActivityInformation(row, copy);
    if (applied == 2) continue;  // the start changed on a valued activity: the dialog again
    if (applied == 0) return 0;
    // The commit comes first because HolderInstalments looks the holder up in the stored block:
    // this row has to be there to receive the amount too. Store writes past the working row, hence
    // the reload that follows.
    Rows()->OnCellChange(row, CRowTableORD004::kCommit, 0);
    std::uint8_t amount[blocks::F64::width];
    kAmount.set(amount, instalments);
    if (doc::DeclarationModel* model = declaration.Model())
      for (std::size_t at : HolderInstalments(block, e4::Holder.get(rec))) model->Store(at, amount);
    Rows()->OnCellChange(row, CRowTableORD004::kReload, 0);
    CalculateSection();
    return kOrd004AnswerOk;
  }
}

// ---------------------------------------------------------------- the page's edits

void ORD004::SectionStep(int row) {
  // The calculation reads the declaration, so the row is stored first. The reload then brings the
  // results into the working row; without it the next commit would write the old figures over
  // them.
  Event(row, CRowTableORD004::kCommit);
  CalculateSection();
  Event(row, CRowTableORD004::kReload);
}

// Off the rows BoxOf answers -1, which no rule below takes.
std::optional<int> ORD004::OnBoxEdited(int position) {
  const int row = RowOf(position), box = BoxOf(position);
  bool warn = false;
  switch (box) {
    case kCodeBox:
    case kHolderBox:
      Event(row, CRowTableORD004::kCommit);
      Page().UpdateRowButtons();
      break;
    case kFurtherReductionBox:
    case kExtraordinaryBox:
    case kOtherReceiptsBox: SectionStep(row); break;
    case kNetBeforeBox: Event(row, CRowTableORD004::kCommit); break;
    case kIrregularReductionBox: {
      SectionStep(row);
      const std::uint8_t* rec = Record(row);
      const double reduction = rec ? e4::LastReduction.get(rec) : 0.0;
      warn = reduction > 0 && reduction > (rec ? e4::Added.get(rec) : 0.0) * 0.4 + 0.5;
      break;
    }
    default:
      // Units typed straight into a module (the modules valued in their own dialogs are not typed
      // here).
      if (IsUnitsBox(box)) SectionStep(row);
      break;
  }
  Calculate();
  if (warn && Page().Ask("100P029", MessageIcon::Information) == kOrd004AnswerCorrect) return 0;
  return 1;
}

std::optional<int> ORD004::OnBoxSubDialogValue(int position) {
  const int row = RowOf(position), box = BoxOf(position);
  int result = 0;
  if (box == kCodeBox) {
    // A chosen activity: refused when the holder already has it.
    if (CheckDuplicate(row)) SectionStep(row);
    Page().UpdateRowButtons();
    result = 1;
  } else if (IsUnitsBox(box)) {
    SectionStep(row);
    // The staff: the first module's units, and the second's when it is a staff module too.
    const std::uint8_t* rec = Record(row);
    if (box == UnitsBox(0) || (box == UnitsBox(1) && rec && StaffModule(Module(rec, 1)))) CheckStaffConsistency(row);
    result = 1;
  }
  Calculate();
  return result;
}

std::optional<int> ORD004::OnBoxValueChanged(int position) {
  const int row = RowOf(position), box = BoxOf(position);
  if (box == kCodeBox) {
    // The commit resets the data of a changed activity; the delete event then removes the record
    // if the code was emptied and otherwise does nothing.
    Event(row, CRowTableORD004::kCommit);
    Event(row, CRowTableORD004::kDelete);
    Calculate();
    Event(row, CRowTableORD004::kReload);
    Page().UpdateRowButtons();
  } else if (box == kHolderBox) {
    Event(row, kHolderChanged);
    if (CheckDuplicate(row)) {
      if (Event(row, kInformation) == 1) Event(row, CRowTableORD004::kCommit);
    } else if (rowEmptied_) {
      // Set by the CheckDuplicate call just above. With the row empty the user goes back to its
      // activity box; a row that still shows a holder after the deletion leaves the user where he
      // is.
      rowEmptied_ = false;
      Page().GoToBox(PositionOf(row, kCodeBox) - 1);
    }
    SectionStep(row);
    Page().UpdateRowButtons();
  } else if (IsUnitsBox(box)) {
    SectionStep(row);
  }
  Calculate();
  return 1;
}

std::optional<int> ORD004::OnBoxValueCleared(int position) {
  const int row = RowOf(position), box = BoxOf(position);
  if (box == kCodeBox || box == kHolderBox) {
    Event(row, CRowTableORD004::kCommit);
    // With an empty code the record is deleted; with only the holder emptied, the event finds the
    // same activity on both sides after the commit and leaves the record.
    Event(row, CRowTableORD004::kDelete);
    Page().UpdateRowButtons();
  }
  Calculate();
  return 1;
}

void ORD004::InformationTaken(int row) {
  Calculate();
  // Reloaded after Calculate, so that the row shows the new results.
  Event(row, CRowTableORD004::kReload);
}

}  // namespace forms
