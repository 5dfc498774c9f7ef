/*
 * Runs five lists of rows: entities, transparency, international, image rights and funds. Tables
 * hold working copies of the stored records, and LinkRows ties the visible rows' boxes to them and
 * locks what their state does not allow. The edit hooks find the table, row and column of a box,
 * commit the row, remove it where that applies and then recalculate; warnings are asked last. The
 * partners' dialog of a transparency row writes into the working row only, so its callers must
 * commit afterwards.
 */
#include "forms/pages/ord006.h"

#include <cstring>

#include "blocks/field.h"
#include "blocks/form100.h"
#include "blocks/form100_f1.h"
#include "blocks/form100_f2.h"
#include "forms/page_positions.h"
#include "ui/annex_dlg.h"

namespace forms {

namespace {

namespace ord006_box = boxes::ORD006;
namespace f2 = f100::sec_f2::row;
// The cells the boxes of a row show, box by box.
constexpr int kEntityCells[] = {0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18};
// The position in the list is the column and the value its cell. Cells 19 and 22 are left out
// because no box shows them; LinkRows hands them to dialogs instead.
constexpr int kTransparencyCells[] = {10, 11, 12, 13, 14, 15, 16, 17, 18, 20, 21, 23};  // then two of the member's
constexpr int kInternationalCells[] = {20, 21, 22, 23};
constexpr int kImageCells[] = {10, 11, 12, 13};
constexpr RowSpan kOrd006Rows[] = {
    {ORD006::kEntities, ord006_box::F1TIT1, ord006_box::F1TIT2 - ord006_box::F1TIT1, 3, "ORD006A", kEntityCells},
    {ORD006::kTransparency, ord006_box::F2TIT1, ord006_box::F2TIT2 - ord006_box::F2TIT1, 3, "ORD006B", kTransparencyCells},
    {ORD006::kInternational, ord006_box::TFTIT1, ord006_box::TFTIT2 - ord006_box::TFTIT1, 3, "ORD006C", kInternationalCells},
    {ORD006::kImage, ord006_box::DITIT1, 4, 1, "ORD006D", kImageCells},
    {ORD006::kFunds, ord006_box::IITIT1, ord006_box::IITIT2 - ord006_box::IITIT1, 3, "ORD006E"}};
// The number of boxes from one transparency row to the next, used to reach the same box in rows 1
// and 2.
constexpr int kImputedRow = ord006_box::F2TIT2 - ord006_box::F2TIT1;
constexpr std::initializer_list<int> kAllTables = {ORD006::kEntities, ORD006::kTransparency,
                                                   ORD006::kInternational, ORD006::kImage,
                                                   ORD006::kFunds};

// The lists' next rows go on continuation sheets, without the totals and the single image row.
constexpr int kOrd006Continued[] = {ORD006::kEntities, ORD006::kTransparency, ORD006::kInternational,
                              ORD006::kFunds};
constexpr int kOrd006Cleared[] = {ord006_box::F1RCM,  ord006_box::F1RCI,  ord006_box::F1RAE,  ord006_box::F1GPC,  ord006_box::F1PPC, ord006_box::F1GPL,
                            ord006_box::F1PPL,  ord006_box::F1RET,  ord006_box::F2BAS,  ord006_box::F2DED,  ord006_box::F2RET, ord006_box::F3TOT,
                            ord006_box::DITIT1, ord006_box::DINIF1, ord006_box::DINOM1, ord006_box::DIIMP1, ord006_box::F5TOT};
constexpr SheetLayout kOrd006Sheets{ord006_box::HOJA, ord006_box::HOJACOMP, 97002, kOrd006Cleared, kOrd006Continued};

// The cell of a transparency row whose bytes the other imputations' annex edits; it opens with its
// own copy of the row's qualifier.
constexpr int kImputationsCell = 22;
// Columns of a transparency row: its type, year, imputed base and other imputations.
constexpr int kTypeColumn = ord006_box::F2TIP1 - ord006_box::F2TIT1, kYearColumn = ord006_box::F2EJE1 - ord006_box::F2TIT1,
              kBaseColumn = ord006_box::F2BAS1 - ord006_box::F2TIT1, kOtherColumn = ord006_box::F2OIM1 - ord006_box::F2TIT1;

// The row buttons at the right end of the scrolled lists' bands.
constexpr CRowTableButtons::Pair kOrd006Buttons[] = {BandButtons(kOrd006Rows[0], 156), BandButtons(kOrd006Rows[1], 440),
                                               BandButtons(kOrd006Rows[2], 706), BandButtons(kOrd006Rows[4], 908)};
// The partners' button of each transparency row, right of its type's box.
constexpr int kPartnersTip = 97003;
constexpr int kPartnersIcon = 227;
constexpr PageIconButton kPartners[] = {{ord006_box::F2TIP1, kPartnersIcon, kPartnersTip},
                                        {ord006_box::F2TIP1 + kImputedRow, kPartnersIcon, kPartnersTip},
                                        {ord006_box::F2TIP1 + 2 * kImputedRow, kPartnersIcon, kPartnersTip}};

}  // namespace

ORD006::ORD006()
    : CLinkedRowsRules(kCode, {.rowAreas = RowAreasOf<kOrd006Rows>(),
                               .sheets = &kOrd006Sheets,
                               .commonRows = CommonRows::Everyone,
                               .rowButtons = kOrd006Buttons,
                               .iconButtons = kPartners}) {}

// Reads the cell as a floating-point amount, so it must be asked only for cells that hold one. An
// unknown table, an absent table and a missing cell all give 0.0, which callers cannot tell from a
// stored zero.
double ORD006::GetTableValue(int table, int row, int cell) const {
  if (table < kEntities || table > kFunds) return 0.0;
  CScrollRowTable* t = Table(table);
  const std::uint8_t* p = t ? t->GetCell(row, cell) : nullptr;
  return p ? blocks::F64{0}.get(p) : 0.0;
}

// LinkRows binds these six boxes directly to bytes inside the working rows, so they have to be
// unbound before those bytes go away.
void ORD006::Releasing() {
  // The member's share boxes show the working rows going now.
  for (int r = 0; r < 3; ++r)
    for (int p : {ord006_box::F2IT11, ord006_box::F2IT21})
      if (CBoxField* box = Position(p + kImputedRow * r)) box->Unbind();
}

namespace {
// An entity's row opens once the row above has a holder; its results stay read-only, and the
// activity's boxes for the holder in common.
constexpr RowLock kEntityLocks[] = {
    {0, 0, [](const RowState& r, int) { return r.PreviousEmpty(); }},
    {1, 16, [](const RowState& r, int j) {
       return !r.Held() || j == 5 || j == 8 || j == 11 || (r.Holder() == 1 && (j == 9 || j == 10));
     }},
};
// A transparency row opens with its type; the base's amounts with the base.
constexpr RowLock kTransparencyLocks[] = {
    {0, 3, [](const RowState& r, int) { return r.PreviousEmpty(); }},
    {4, 11, [](const RowState& r, int j) {
       // A row with a holder and a type but a zero base keeps 4, 10 and 11 open, so the base
       // itself can still be typed.
       return !r.Held() || !r.Has(12) || (j >= 5 && j <= 9 && r.Amount(14) == 0.0);
     }},
};
// The image rights' boxes open with their holder.
constexpr RowLock kImageLocks[] = {{0, ord006_box::DIIMP1 - ord006_box::DINIF1, [](const RowState& r, int) { return !r.Held(); }}};
}  // namespace

// Ties every visible row to the record it shows now. The links are set before the locks, and a
// table that does not exist is passed over.
void ORD006::LinkRows() {
  if (CScrollRowTable* t = Table(kEntities))
    for (int r = 0; r < 3; ++r) {
      const int b = RowStart(kOrd006Rows, kEntities, r);
      const std::uint8_t holder = RowHolderByte(*t, r);
      Boxes().LinkBox(b + ord006_box::F1ICM1 - ord006_box::F1TIT1, ui::RecordBytes{t->CellRef(r, 4)});
      // The link carries the record number, not the screen row: with record 2 at the top, row 1
      // hands over 3.
      HandLink(activityLinks_[static_cast<std::size_t>(r)],
               {.block = HandedCell(*t, r, 11, 24), .value = t->FirstVisible() + r, .holder = holder},
               {b + ord006_box::F1IAE1 - ord006_box::F1TIT1});
      ApplyLocks(kEntityLocks, {*t, r}, b);
    }
  if (CScrollRowTable* t = Table(kTransparency))
    for (int r = 0; r < 3; ++r) {
      const int b = RowStart(kOrd006Rows, kTransparency, r);
      Boxes().LinkBox(b + ord006_box::F2DIV1 - ord006_box::F2TIT1, ui::RecordBytes{t->CellRef(r, 19)});
      // The record of the row, for both of its boxes: asking the page for the focused row would give
      // record 0 to the second box (cell 23) and recompute the dialog's block in another row.
      HandLink(imputationLinks_[static_cast<std::size_t>(r)],
               {.block = HandedCell(*t, r, kImputationsCell, 88), .item1 = t->CellRef(r, 12), .item2 = t->CellRef(r, 14),
                .value = t->FirstVisible() + r},
               {b + kOtherColumn, b + ord006_box::F2TOI1 - ord006_box::F2TIT1});
      // The holder's share, read-only: the family unit's columns or the member's.
      const doc::FieldRef rec = t->CellRef(r, 505);
      const bool unit = Declaration().ShownMember() == doc::kFamilyUnit;
      const blocks::F64 shares[] = {unit ? f2::UnitDeduction : f2::HolderDeduction,
                                    unit ? f2::UnitCarried : f2::HolderCarried};
      // The two shares follow the order of their boxes, deduction first and carried amount second.
      // A row without a record gets an empty reference, so its boxes do not keep pointing at
      // another row's bytes.
      for (int k = 0; k < 2; ++k)
        if (CBoxField* box = Position(b + ord006_box::F2IT11 - ord006_box::F2TIT1 + k)) {
          box->Bind(rec ? doc::BindBytes(*rec.target, rec.offset + shares[k].off, shares[k].width) : doc::FieldRef{});
          // Set here because the transparency locks end at 11 and do not reach these two boxes.
          box->SoloLectur = 1;
        }
      ApplyLocks(kTransparencyLocks, {*t, r}, b);
    }
  if (CScrollRowTable* t = Table(kInternational))
    for (int r = 0; r < 3; ++r) ChainRow(*t, RowStart(kOrd006Rows, kInternational, r), r, 3);
  if (CScrollRowTable* t = Table(kImage)) {
    Boxes().LinkBox(ord006_box::DIIMP1, ui::RecordBytes{t->CellRef(0, 502)});
    ApplyLocks(kImageLocks, {*t, 0}, ord006_box::DINIF1);
  }
  if (CScrollRowTable* t = Table(kFunds))
    for (int r = 0; r < 3; ++r) ChainRow(*t, RowStart(kOrd006Rows, kFunds, r), r, 2);
}

// Takes only the base-edited event of the transparency list and leaves all others to the base
// class.
int ORD006::RowEvent(CScrollRowTable& t, int table, int row, int event, int extra) {
  if (table != kTransparency || event != kBaseEdited) return CLinkedRowsRules::RowEvent(t, table, row, event, extra);
  // No imputed base: the amounts that hang on it go.
  std::uint8_t* rec = t.GetCell(row, 505);
  // Only a base of exactly zero clears the amounts; a negative one, which type 4 admits, keeps
  // them.
  if (rec && GetTableValue(table, row, 14) == 0.0) {
    // Clears from the base up to, but not including, SecondAmountCopy. The span relies on the
    // order of the fields in the record, so a field moved between these two is cleared as well.
    std::memset(rec + f2::ImputedBase.off, 0, f2::SecondAmountCopy.off - f2::ImputedBase.off);
    TableEvent(table, row, EventCode(t, RowEventKind::kCommit));
  }
  return 0;
}

// ---------------------------------------------------------------- the view's hooks

int ORD006::GetFocusedTableRow() const {
  // The edited box counts from 0 and positions from 1, hence the + 1. Any box other than the other
  // imputations' column gives 0, which is also the number of the first record, so 0 does not prove
  // that a row has the focus.
  CScrollRowTable* t = Table(kTransparency);
  const RowBox b = LocateRowBox(kOrd006Rows, Page().Editing() ? Page().EditedBox() + 1 : 0);
  if (!t || b.table != kTransparency || b.column != kOtherColumn) return 0;
  return t->FirstVisible() + b.row;
}

// After a scroll the editor goes to the last of the three visible rows.
void ORD006::RowsScrolled(int table, int /*position*/) { Page().GoToBox(RowStart(kOrd006Rows, table, 2) - 1); }

std::optional<bool> ORD006::OnNavigationKey(int key, Qt::KeyboardModifiers /*mods*/) {
  if (!Page().Editing()) return true;
  if (key == Qt::Key_F3 || key == Qt::Key_F4) {
    // The key's row action is done here, yet the answer stays open, unlike F7 below, which is
    // reported as handled.
    Page().PressRowKey(key);
    return std::nullopt;
  }
  const RowBox b = LocateRowBox(kOrd006Rows, Page().EditedBox() + 1);
  if (key != Qt::Key_F7 || b.table != kTransparency || b.column != kTypeColumn) return std::nullopt;
  // F7 on a type is its row's partners' button.
  const RuleRun run(Model());
  // The command may change the row, so the declaration is calculated next and the open editor
  // reloaded last to show the result.
  TransparencyCommand(b.row);
  Page().Calculate(1);
  Page().ReloadEditor();
  return true;
}

// Gives this record the instalment payments already stored for the same holder in another record.
// The record meets itself in the loop, but its amount equals its own and nothing is set. It works
// on stored records, so the row must be committed before the call.
void ORD006::SyncHolderAmount(std::uint8_t holder, int record) {
  namespace f1 = f100::sec_f1;
  const auto row = [this](int n) {
    return StoredRecord(Model(), f100::SectionF1.offset + f1::kRowSize * static_cast<std::size_t>(n), f1::kRowSize);
  };
  // The record number is checked before it is turned into an offset, which would otherwise fall
  // outside the section.
  if (record < 0 || record >= f1::kRows) return;
  const StoredRecord mine = row(record);
  if (!mine) return;
  const blocks::F64 payments = f1::InstalmentPayments;
  for (int n = 0; n < f1::kRows; ++n) {
    const std::uint8_t* other = row(n).Bytes();
    if (other[0] == holder && payments.get(other) != payments.get(mine.Bytes()))
      mine.Set(payments, payments.get(other));
  }
}

// Returns 1 only when the dialog was accepted. The new values are then in the working row alone,
// and the caller has to commit them. A row without a holder gives 0 and opens nothing.
int ORD006::ShowTransparency(int row) {
  CScrollRowTable* t = Table(kTransparency);
  std::uint8_t* rec = t ? t->GetCell(row, 505) : nullptr;
  if (!rec || rec[0] == 0) return 0;
  ui::AnnexArgs args;
  args.parent = Page().DialogParent();
  args.declaration = Declaration();
  std::unique_ptr<ui::IAnnexDialog> dlg = ui::CreateAnnexDialog("CTransparenciaFiscalDlg", args);
  if (!dlg || dlg->AnnexBlock().empty()) {
    Page().AskAbout("WIN1102", MessageIcon::Warning, "CTransparenciaFiscalDlg");
    return 0;
  }
  // The dialog starts from the row's present qualifier, which is also kept for the comparison
  // after OK.
  dlg->AnnexBlock()[0] = rec[f2::Qualifier.off];
  if (dlg->Dialog().DoModal() != ui::IDOK) return 0;
  const std::uint8_t before = rec[f2::Qualifier.off], now = dlg->AnnexBlock()[0];
  // The qualifier is kept twice, in its own field and as the first byte of the imputations cell;
  // both must change together or the other imputations' annex would work with the old one.
  rec[f2::Qualifier.off] = now;
  *t->GetCell(row, kImputationsCell) = now;
  // A new qualifier matters to amounts already entered: a change to 1 clears the two limit
  // figures, and the message is shown for any change. With no second amount there is nothing to
  // adjust.
  if (now != before && f2::SecondAmountCopy.get(rec) != 0.0) {
    if (now == 1)
      for (const blocks::F64& f : {f2::Threshold, f2::CarriedWhenLimited}) f.set(rec, 0.0);
    Page().Ask("100I008", MessageIcon::Information);
  }
  return 1;
}

void ORD006::TransparencyCommand(int row) {
  const CBoxField* type = Position(ord006_box::F2TIP1 + kImputedRow * row);
  CScrollRowTable* t = Table(kTransparency);
  if (!type || type->SoloLectur || !t) return;
  const std::uint8_t* code = t->GetCell(row, 12);
  // Types 1 and 4 have no partners' dialog, which leaves the types 2 and 3 that OnBoxValueChanged
  // opens by itself.
  if (!code || Unset(code) || *code == '1' || *code == '4') return;
  if (ShowTransparency(row) == 1) Commit(kTransparency, row);
  Page().GoToBox(ord006_box::F2NIF1 + kImputedRow * row);
}

std::optional<int> ORD006::OnBoxEdited(int position) {
  if (!Model()) return EndEdit(position, 1);
  // The withheld amounts of an entity row against their incomes: pairs of columns and the warning.
  struct Pair {
    int x, y;
    const char* code;
  };
  // x and y are cells, not columns. Columns 3 and 4 show cells 3 and 5, columns 6 and 7 cells 7
  // and 8, columns 9 and 10 cells 10 and 12, because cells 4 and 11 have no column.
  static constexpr Pair kPairs[] = {{3, 5, "100P035"}, {7, 8, "100P036"}, {10, 12, "100P037"}};
  bool due[3] = {false, false, false};
  auto check = [&](int r, int pair) {
    const double x = GetTableValue(kEntities, r, kPairs[pair].x);
    const double y = GetTableValue(kEntities, r, kPairs[pair].y);
    // Warns when the withheld amount passes 40% of the income plus 0.5, or when the signs differ.
    // With an income of 1000, 400 passes and 401 warns; 5 withheld on an income of -10 warns, and
    // so does -5 on 10.
    due[pair] = (y > 0 && (y > 0.4 * x + 0.5 || x < 0)) || (y < 0 && x > 0);
  };
  const RowBox b = LocateRowBox(kOrd006Rows, position);
  const int r = b.row, j = b.column;
  if (b.table == kEntities) {
    // The typed value is committed before the checks, which read the row from the stored record or
    // the table.
    Commit(b.table, r);
    const StoredRecord entity = StoredRow(b.table, r);
    if (j == 1 && entity && !Unset(entity.Bytes() + 1)) {
      IPageHost* host = Page().Host();
      const bool ok = !host || CheckField(*host, kEntityNifCheck, entity.Offset() + 1, 9) != 0;
      const char* nif = reinterpret_cast<const char*>(entity.Bytes() + 1);
      // A refused number is replaced by a blank in the editor, and the second commit stores what
      // the editor now holds. The length is capped at 9 because a full field has no terminator.
      Page().SetEditorText(position, ok ? std::string(nif, strnlen(nif, 9)) : std::string(" "));
      Commit(b.table, r);
    }
    if (j == 3 || j == 4) check(r, 0);
    if (j == 6 || j == 7) check(r, 1);
    if (j == 9 || j == 10) check(r, 2);
    // Column 0, the holder, is left out; its removal belongs to the changed and cleared hooks.
    if (j != 0) Remove(b.table, r);
  } else if (b.table == kTransparency) {
    if (j == kTypeColumn || j == kYearColumn) {
      // These two columns share the work of a changed value, which commits and calculates by
      // itself, so the rest of this method is skipped.
      OnBoxValueChanged(position);
      return EndEdit(position, 1);
    }
    Commit(b.table, r);
    if (j == 1 && KeepEntityNif(Page(), position, StoredRow(b.table, r), 1)) Commit(b.table, r);
    Remove(b.table, r);
    // Sent after the commit: RowEvent then looks at the new base and clears the dependent amounts
    // if it is zero.
    if (j == kBaseColumn) Boxes().OnRowTableEvent(b.table, r, kBaseEdited, 0);
  } else if (b && j != 0 && !(b.table == kImage && j == 3)) {
    // The three lists: a row's description or amount.
    Commit(b.table, r);
    Remove(b.table, r);
  }
  Recalculated(kAllTables);
  // The questions wait until everything is stored and recalculated. Answering 8 returns 0 at once,
  // without undoing the edit.
  for (int k = 0; k < 3; ++k)
    if (due[k] && Page().Ask(kPairs[k].code, MessageIcon::Information) == 8) return 0;
  return 1;
}

std::optional<int> ORD006::OnBoxValueCleared(int position) {
  const RowBox b = LocateRowBox(kOrd006Rows, position);
  const bool transparency = b.table == kTransparency;
  // A holder or an imputation type goes on consent; a transparency row's year is committed as it is.
  const bool holder = b && b.column == 0, type = transparency && b.column == kTypeColumn;
  // Consent is asked before anything is touched, so any answer but 1 leaves the row as it was.
  if ((holder || type) && Page().Ask("100I007", MessageIcon::Information) != 1) return 0;
  if (holder) Remove(b.table, b.row);
  else if (type) Send(b.table, b.row, RowEventKind::kClear);
  else if (transparency && b.column == kYearColumn) Commit(b.table, b.row);
  return 1;
}

std::optional<int> ORD006::OnBoxValueChanged(int position) {
  const RowBox b = LocateRowBox(kOrd006Rows, position);
  const int r = b.row;
  if (b && b.column == 0) {
    Commit(b.table, r);
    Remove(b.table, r);
    if (b.table == kEntities) {
      CScrollRowTable* t = Table(b.table);
      // Passes the record number, since the method looks through stored records and not screen
      // rows.
      SyncHolderAmount(RowHolderByte(*t, r), t->FirstVisible() + r);
    }
    if (b.table != kImage) Page().UpdateRowButtons();
  } else if (b.table == kTransparency && b.column == kTypeColumn) {
    Commit(b.table, r);
    const std::uint8_t c = CellByte(Table(b.table), r, 12);
    // A type-4 imputation may be negative.
    if (CBoxField* amount = Position(RowStart(kOrd006Rows, b.table, r) + kBaseColumn)) amount->AdmitNega = c == '4' ? 1 : 0;
    // These types need the partners' data, so the dialog opens at once. The commit follows even if
    // it was cancelled, as the type itself has to stay stored.
    if (c == '2' || c == '3') {
      ShowTransparency(r);
      Commit(b.table, r);
    }
    Page().UpdateRowButtons();
  } else if ((b.table == kTransparency && b.column == kYearColumn) || (b.table == kInternational && b.column == 2)) {
    Commit(b.table, r);
  } else {
    // Other boxes leave here without a calculation; their values are handled in OnBoxEdited.
    return 0;
  }
  Page().Calculate(1);
  return 1;
}

std::optional<int> ORD006::OnBoxSubDialogValue(int position) {
  if (!Model()) return 0;
  const RowBox b = LocateRowBox(kOrd006Rows, position);
  // The boxes whose annexes write into their row.
  const bool annex = (b.table == kEntities && (b.column == 3 || b.column == 9)) ||
                     (b.table == kTransparency && (b.column == 8 || b.column == 10 || b.column == 11)) ||
                     (b.table == kImage && b.column == 3);
  // An annex has written into the working row, so the row is committed before the recalculation.
  // For other boxes only the recalculation runs.
  if (annex) Commit(b.table, b.row);
  Recalculated(kAllTables);
  return 0;
}

}  // namespace forms
