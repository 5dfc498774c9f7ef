#include "forms/pages/activity_rows.h"

#include <algorithm>

#include "platform/icons.h"
#include "platform/strings.h"
#include "ui/declaration_of.h"
#include "ui/edit_ex.h"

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
  if (doc::DeclarationModel* model = declaration_.Model()) model->Store(at, record);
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

// ---------------------------------------------------------------- the list

CActivityRowsList::CActivityRowsList(const ActivitySection& section, std::span<const std::uint8_t> block, int memberIndex)
    : CBindingTableList(section.pageCode, block, memberIndex), section_(section) {
  DeclareSheets(section.sheets);
}

void CActivityRowsList::SetReadOnly(int position, bool readOnly) {
  if (CBoxField* box = Position(position)) box->SoloLectur = readOnly || !box->IsBound() ? 1 : 0;
}

void CActivityRowsList::OpenActivityBox(int row, bool open) {
  const int position = section_.PositionOf(row, section_.activityBox);
  if (row == 1) SetReadOnly(position, !open);
  else if (CBoxField* box = Position(position)) box->SoloLectur = box->loadedReadOnly || !box->IsBound() ? 1 : 0;
}

int CActivityRowsList::CountContinuationSheets() const {
  return ContinuationSheetsOf(section_.area.offset, section_.rowSize, section_.rows, kVisibleRows, CommonRows::None,
                              section_.activityAt);
}

void CActivityRowsList::CalculateSection() {
  doc::DeclarationModel* model = Declaration().Model();
  if (!model || model->Block().size() < section_.area.offset + section_.area.size) return;
  const auto from = model->Block().begin() + static_cast<std::ptrdiff_t>(section_.area.offset);
  std::vector<std::uint8_t> section(from, from + static_cast<std::ptrdiff_t>(section_.area.size));
  section_.calculate(section.data());
  model->Store(section_.area.offset, section);
}

void CActivityRowsList::TurnRows(int sheets) {
  if (table_)
    for (int k = 0; k < sheets; ++k) table_->PageDown();
  BindRows();
}

void CActivityRowsList::BindPageData(int rebind) {
  if (rebind) ReleasePageData();
  CBindingTableList::BindPageData(0);
  table_ = MakeTable();
  if (table_) {
    table_->SetDeclaration(Declaration());
    table_->question = [this](std::string_view code) { return Ask(code, MessageIcon::Information); };
  }
  Rebind();
}

void CActivityRowsList::BindRow(int row) {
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

void CActivityRowsList::ReleasePageData() {
  table_.reset();
  BindRows();  // without the table the row boxes point at nothing
  CBindingTableList::ReleasePageData();
}

void CActivityRowsList::ApplyHolderMode() {
  CBindingTableList::ApplyHolderMode();
  if (table_) {
    const int holder = Declaration().ShownMember();
    table_->SetOwnerFilterAndRefresh(static_cast<std::uint8_t>(holder >= 1 ? holder : 1));
  }
  Rebind();
}

int CActivityRowsList::OnRowTableEvent(int /*table*/, int row, int event, int extra) {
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

int CActivityRowsList::RowEvent(int row, int event, int extra) {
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
      if (OpenInformation(row) == 1 && onModified) onModified();
      table.OnCellChange(row, CActivityRowTable::kReload, 0);
      Rebind();
      return 1;
    default: return 0;
  }
}

// ---------------------------------------------------------------- the information button

CRowIconButton::CRowIconButton(CProg32View& view, int id) : view_(view), id_(id) {}

bool CRowIconButton::Create() {
  const QIcon icon = platform::ProgramIcon(platform::kIconInformation);
  if (icon.isNull()) return false;
  button_ = new QToolButton(view_.viewport());
  button_->setObjectName(QString::number(id_));
  button_->setIcon(icon);
  button_->setFocusPolicy(Qt::NoFocus);
  button_->setToolTip(platform::LoadString(kTip));
  button_->show();
  QObject::connect(button_, &QToolButton::clicked, [this] {
    if (onPress) onPress();
  });
  return true;
}

void CRowIconButton::Place(const QRect& anchor) {
  const int side = anchor.height();
  at_ = QRect(anchor.right() + 1, anchor.top(), side, side);
  Reposition();
}

void CRowIconButton::Reposition() {
  if (!button_) return;
  button_->setGeometry(at_.translated(-view_.ScrollPosition()));
  button_->setIconSize(QSize(std::max(at_.width() - 4, 8), std::max(at_.height() - 4, 8)));
}

// ---------------------------------------------------------------- the page

CActivityPage::CActivityPage(IPageHost& host, const ActivitySection& section, std::unique_ptr<CActivityRowsList> list,
                             QWidget* parent)
    : CRowsPage(host, section.pageCode, std::move(list),
                {{CActivityRowsList::kTableId, section.PositionOf(1, section.holderBox), -45, -section.buttonsAbove,
                  section.PositionOf(0, 0), section.PositionOf(1, section.boxesPerRow - 1)}},
                [this, &section](int, int) { GoToBox(section.PositionOf(1, section.activityBox) - 1); }, parent),
      info0_(*this, kInfoRow0),
      info1_(*this, kInfoRow1) {
  info0_.onPress = [this] { ShowInformation(0); };
  info1_.onPress = [this] { ShowInformation(1); };
  Activities()->question = [this](std::string_view code, MessageIcon icon) { return Ask(code, icon); };
}

int CActivityPage::Event(int row, int event) {
  CActivityRowsList* list = Activities();
  return list ? list->OnRowTableEvent(CActivityRowsList::kTableId, row, event, 0) : 0;
}

void CActivityPage::Ending() { Calculate(); }

void CActivityPage::ShowInformation(int row) {
  if (const doc::DeclarationRef d = Activities()->Declaration();
      d.ShownMember() != doc::kFamilyUnit && d.HouseholdHasSeveralHolders())
    Ask("100R025", MessageIcon::Warning);
  // What the dialog changed is heard through the list (onModified); closed without OK, nothing is.
  if (Event(row, CActivityRowsList::kInformation) != 1) return;
  {
    // Its recalculation repaints the page once the rows are reloaded.
    const RepaintHold hold(*this);
    InformationTaken(row);
    buttons_.Update();
  }
  const ActivitySection& s = Activities()->Section();
  GoToBox(s.PositionOf(row, s.activityBox) - 1);
}

bool CActivityPage::InitPageControls() {
  const bool base = CPage100::InitPageControls();
  if (!buttons_.Create() || !info0_.Create() || !info1_.Create()) {
    Ask("WIN025", MessageIcon::Warning);
    return false;
  }
  RepositionPageControls();
  buttons_.Update();
  return base;
}

void CActivityPage::RepositionPageControls() {
  buttons_.Reposition();
  const ActivitySection& s = Activities()->Section();
  for (int row = 0; row < CActivityRowsList::kVisibleRows; ++row)
    if (CBoxField* anchor = GetBox(s.PositionOf(row, s.holderBox) - 1))
      (row == 0 ? info0_ : info1_).Place(anchor->Area());
}

bool CActivityPage::HandleNavigationKey(int key, Qt::KeyboardModifiers mods) {
  CEditEx* e = Editor();
  if (key != Qt::Key_F3 && key != Qt::Key_F4 && key != Qt::Key_F7) return CPage100::HandleNavigationKey(key, mods);
  if (!e) return true;
  const int position = e->GetDlgCtrlID();
  if (key == Qt::Key_F7) {
    const ActivitySection& s = Activities()->Section();
    const int row = position == s.PositionOf(0, s.holderBox)   ? 0
                    : position == s.PositionOf(1, s.holderBox) ? 1
                                                               : -1;
    if (row < 0) return CPage100::HandleNavigationKey(key, mods);
    QToolButton* b = InfoButton(row).Button();
    const RepaintHold hold(*this);
    if (b && b->isEnabled()) ShowInformation(row);
    Calculate();
    return true;
  }
  buttons_.HandleKey(key);
  return CPage100::HandleNavigationKey(key, mods);
}

}  // namespace forms
