#include "forms/pages/activity_rows.h"

#include <algorithm>
#include <string>

#include "platform/icons.h"
#include "ui/declaration_of.h"

namespace forms {

// ---------------------------------------------------------------- the row table

int CActivityRowTable::OnCellChange(int row, int event, int flag) {
  const int i = first_ + row;
  if (row < 0 || i >= Capacity() || block_.empty()) return 0;
  switch (event) {
    case kCommit: Commit(i); break;
    case kDelete: Delete(i); break;
    case kReload: ShowRecord(i, i); break;
    case kReset: ResetActivityData(i, flag == 1); break;
    default: break;
  }
  return 0;
}

void CActivityRowTable::Store(int index, std::span<const std::uint8_t> record) {
  const std::size_t at = model_.area + static_cast<std::size_t>(index) * Size();
  if (doc::DeclarationModel* model = declaration_.Model()) {
    NoteStored(index, record);
    model->Store(at, record);
  }
}

void CActivityRowTable::ResetActivityData(int working, bool ask) {
  if (working < 0 || working >= Capacity() || block_.empty()) return;
  if (!ask) {
    std::vector<std::uint8_t> stored(Stored(working), Stored(working) + Size());
    ClearStoredTotals(stored.data());
    Store(working, stored);
    ShowRecord(working, working);
  } else if ((question ? question("100P001") : 1) != 1) {
    ShowRecord(working, working);
  } else {
    ClearActivity(Working(working));
  }
}

// ---------------------------------------------------------------- the rules

CActivityRowsRules::CActivityRowsRules(const ActivitySection& section, const Controls& controls)
    : CPageRules(section.pageCode,
                 {.sheets = &section.sheets, .rowButtons = controls.buttons, .iconButtons = controls.information}),
      section_(section) {}

void CActivityRowsRules::SetReadOnly(int position, bool readOnly) {
  if (CBoxField* box = Position(position)) box->SoloLectur = readOnly || !box->IsBound() ? 1 : 0;
}

void CActivityRowsRules::OpenActivityBox(int row, bool open) {
  const int position = section_.PositionOf(row, section_.activityBox);
  if (row == 1) SetReadOnly(position, !open);
  else if (CBoxField* box = Position(position)) box->SoloLectur = box->loadedReadOnly || !box->IsBound() ? 1 : 0;
}

std::optional<int> CActivityRowsRules::ContinuationSheets() const {
  return Boxes().ContinuationSheetsOf(section_.area.offset, section_.rowSize, section_.rows, kVisibleRows,
                                      CommonRows::None, section_.activityAt);
}

void CActivityRowsRules::CountSheets() const { Boxes().continuationSheets = *ContinuationSheets(); }

void CActivityRowsRules::CalculateSection() {
  doc::DeclarationModel* model = Model();
  if (!model || model->Block().size() < section_.area.offset + section_.area.size) return;
  const auto from = model->Block().begin() + static_cast<std::ptrdiff_t>(section_.area.offset);
  std::vector<std::uint8_t> section(from, from + static_cast<std::ptrdiff_t>(section_.area.size));
  section_.calculate(section.data());
  model->Store(section_.area.offset, section);
}

void CActivityRowsRules::RowsTurned(int sheets) {
  if (table_)
    for (int k = 0; k < sheets; ++k) table_->PageDown();
  BindRows();
}

void CActivityRowsRules::Bound(int /*rebind*/) {
  table_ = MakeTable();
  if (table_) {
    table_->SetDeclaration(Declaration(), Boxes().ShowsDeclaration());
    table_->question = [this](std::string_view code) { return Page().Ask(code, MessageIcon::Information); };
  }
  Rebind();
}

void CActivityRowsRules::BindRow(int row) {
  for (int j = 0; j < section_.boxesPerRow; ++j)
    if (CBoxField* box = Position(section_.PositionOf(row, j))) {
      box->Bind(table_ ? table_->CellRef(row, section_.cellOf(j)) : doc::FieldRef{});
      box->option = nullptr;
    }
  if (!table_) return;
  // The activity is chosen in its selection dialog, which is handed the whole working record.
  if (CBoxField* box = Position(section_.PositionOf(row, section_.activityBox))) {
    box->decimals = -1;
    box->HandOver(ui::RecordBytes{RecordRef(row)});
  }
  BindLinks(row);
}

void CActivityRowsRules::Releasing() {
  table_.reset();
  BindRows();  // without the table the row boxes point at nothing
}

void CActivityRowsRules::DeclarationFollowed(bool /*rowsMoved*/) {
  // The page's own table: the list has none of its own.
  if (!table_ || !Boxes().ShowsDeclaration() || !table_->FollowStored()) return;
  Rebind();
  CountSheets();
}

void CActivityRowsRules::HolderModeApplied() {
  if (table_) {
    const int holder = Declaration().ShownMember();
    table_->SetOwnerFilterAndRefresh(static_cast<std::uint8_t>(holder >= 1 ? holder : 1));
  }
  Rebind();
}

std::optional<int> CActivityRowsRules::OnRowTableEvent(int /*table*/, int row, int event, int extra) {
  if (!table_ || row < 0 || row >= kVisibleRows) return 0;
  int result = 0;
  if (event == -2) {
    result = table_->CanScroll(row != 0 ? 1 : 0) ? 1 : 0;
  } else if (event < 0) {
    result = table_->Scroll(row != 0 ? 1 : 0);
    Rebind();
  } else {
    result = RowEvent(row, event, extra);
  }
  CountSheets();
  return result;
}

int CActivityRowsRules::RowEvent(int row, int event, int extra) {
  CActivityRowTable& table = *table_;
  const int i = table.FirstVisible() + row;
  const bool filtered = table.Filter() != 1 && Declaration().HouseholdHasSeveralHolders();
  switch (event) {
    case CActivityRowTable::kCommit:
    case CActivityRowTable::kReset:
      if (!filtered) table.OnCellChange(row, event, extra);
      if (event == CActivityRowTable::kCommit) Rebind();
      return 0;
    case CActivityRowTable::kDelete:
      if (!filtered) {
        table.OnCellChange(row, CActivityRowTable::kDelete, 1);
        table.OnCellChange(row, CActivityRowTable::kCommit, 0);
        table.OnCellChange(row, CActivityRowTable::kReload, 0);
      }
      Rebind();
      return 0;
    case CActivityRowTable::kReload:
      table.OnCellChange(row, event, 0);
      Rebind();
      return 0;
    case kHolderChanged:
      // Another holder for a stored record: its data goes (asked first).
      if (const std::uint8_t stored = table.GetRecordOwner(i);
          !filtered && stored != 0 && stored != table.GetRowOwnerInput(i)) {
        table.OnCellChange(row, CActivityRowTable::kReset, 1);
        table.OnCellChange(row, CActivityRowTable::kCommit, 1);
        EnableRows(row);
      }
      return 0;
    case kInformation:
      if (filtered || table.GetRowOwnerInput(i) == 0) return 0;
      // The row is stored first: a dialog closed without OK (or missing) keeps what was typed.
      table.OnCellChange(row, CActivityRowTable::kCommit, 0);
      OpenInformation(row);
      table.OnCellChange(row, CActivityRowTable::kReload, 0);
      Rebind();
      return 1;
    default: return 0;
  }
}

void CActivityRowsRules::ShowInformation(int row) {
  if (const doc::DeclarationRef d = Declaration(); d.ShownMember() != doc::kFamilyUnit && d.HouseholdHasSeveralHolders())
    Page().Ask("100R025", MessageIcon::Warning);
  // What an accepted dialog changed the page takes in; closed without OK, it changed nothing.
  if (Event(row, kInformation) != 1) return;
  InformationTaken(row);
  Page().UpdateRowButtons();
  Page().GoToBox(section_.PositionOf(row, section_.activityBox) - 1);
}

bool CActivityRowsRules::RowButtonsMade(CRowTableButtons* buttons) {
  if (buttons && !platform::ProgramIcon(platform::kIconInformation).isNull()) {
    buttons->onScrolled = [this](int, int direction, int position) { RowsScrolledBy(direction, position); };
    return true;
  }
  const std::string icon = std::to_string(platform::kIconInformation) + ".svg";
  Page().AskAbout("WIN025", MessageIcon::Warning, buttons ? std::string_view(icon) : CRowTableButtons::kPictures);
  return false;
}

void CActivityRowsRules::RowsScrolledBy(int direction, int position) {
  const int activity = section_.PositionOf(direction == 0 ? 1 : 0, section_.activityBox);
  if (const CBoxField* box = Position(activity); box && box->SoloLectur == 0) {
    Page().GoToBox(activity - 1);
    return;
  }
  // A locked activity leaves the editor where it is, unless the scroll locked that box too.
  if (const CBoxField* own = Position(position); own && own->SoloLectur == 0) return;
  Page().GoToBox(Page().FirstEditableBox());
}

std::optional<bool> CActivityRowsRules::OnNavigationKey(int key, Qt::KeyboardModifiers /*mods*/) {
  if (key != Qt::Key_F3 && key != Qt::Key_F4 && key != Qt::Key_F7) return std::nullopt;
  if (!Page().Editing()) return true;
  const int position = Page().EditedBox() + 1;
  if (key != Qt::Key_F7) {
    Page().PressRowKey(key);
    return std::nullopt;
  }
  const int row = position == section_.PositionOf(0, section_.holderBox)   ? 0
                  : position == section_.PositionOf(1, section_.holderBox) ? 1
                                                                           : -1;
  if (row < 0) return std::nullopt;
  ShowInformation(row);
  Calculate();
  return true;
}

}  // namespace forms
