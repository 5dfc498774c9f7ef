/*
 * Keeps the rows of a page filled from the top down, judging whether a row is used by the text in
 * its controls. When focus leaves the last enabled row and that row holds something, the next row
 * opens. When the row left is empty, used rows close up through MoveRow, the rest go to ClearRow,
 * and the enabled rows are worked out again.
 */
#include "ui/gestor.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

bool HasAlnumBefore(const char* text, int position) {
  if (!text || !*text) return false;
  const int len = static_cast<int>(std::strlen(text));
  // Index 0 is not examined: "A1" gives false at position 1 and true at position 2. A position
  // past the end starts from the last character.
  for (int i = std::min(position - 1, len - 1); i >= 1; --i)
    if (std::isalnum(static_cast<unsigned char>(text[i]))) return true;
  return false;
}

void CRowMatrixPage::SetMatrix(int rows, int columns, std::vector<int> ids) {
  rows_ = rows;
  columns_ = columns;
  cells_ = {rows, columns, std::move(ids)};
}

bool CRowMatrixPage::IsRowUsed(int row) const {
  for (int c = 0; c < columns_; ++c) {
    auto* e = dynamic_cast<QLineEdit*>(GetDlgItem(GetControlId(c, row)));
    if (!e) continue;
    const QString t = e->text();
    if (!t.isEmpty() && t != QLatin1String(" ") && t != QLatin1String("  /  /    ")) return true;
  }
  return false;
}

void CRowMatrixPage::EnableRow(int row, bool enable) {
  for (int c = 0; c < columns_; ++c)
    if (QWidget* w = GetDlgItem(GetControlId(c, row)); w && !ui::TypingAwaitedFigure(w)) w->setEnabled(enable);
}

void CRowMatrixPage::OnInitDialog() {
  CTemplatePropPg::OnInitDialog();
  cells_.ReadByEntry([this](int id) { return GetDlgItem(id); });
  // The member the declaration shows: a sheet's page is opened by its sheet, not by a box.
  const doc::DeclarationRef declaration = ui::DeclarationOf(this);
  const int m = declaration ? declaration.ShownMember() : shownMember;
  editable_ = m == ui::kFamilyUnit || (m == ui::kDeclarant && !declaration.HouseholdHas(ui::kSpouse) &&
                                       !declaration.HouseholdHas(ui::kChild1) && !declaration.HouseholdHas(ui::kChild2));
}

void CRowMatrixPage::CompactRows() {
  std::vector<int> used;
  for (int r = 0; r < rows_; ++r)
    if (IsRowUsed(r)) used.push_back(r);
  // Sources ascend and no destination lies below its source, so no unread row is overwritten: with
  // rows 0, 2 and 3 of five used, 2 moves to 1, 3 to 2, and rows 3 and 4 are cleared.
  for (std::size_t k = 0; k < used.size(); ++k) MoveRow(static_cast<int>(k), used[k]);
  for (int r = static_cast<int>(used.size()); r < rows_; ++r) ClearRow(r);
}

void CRowMatrixPage::RefreshEnabledRows() {
  if (!editable_) return;
  int used = 0;
  for (int r = 0; r < rows_; ++r) {
    const bool u = IsRowUsed(r);
    EnableRow(r, u);
    used += u ? 1 : 0;
  }
  // With used rows packed at the top, their count is the index of the first free row; a full
  // matrix stops at its last row.
  lastEnabled_ = std::min(used, rows_ - 1);
  if (lastEnabled_ >= 0) EnableRow(lastEnabled_, true);
}

int CRowMatrixPage::OnEditKillFocus(int id) {
  QWidget* f = QApplication::focusWidget();
  if (!f || ui::ControlId(f) == ui::IDCANCEL || !parentWidget()) return 0;
  const int row = GetRowOfControl(id);
  if (row < 0 || busy_) return 1;
  if (IsRowUsed(row)) {
    if (row == lastEnabled_ && row + 1 < rows_) {
      EnableRow(row + 1, true);
      lastEnabled_ = row + 1;
    }
    return 1;
  }
  // Disabling controls can move the focus and re-enter this handler, so busy_ turns nested calls
  // away.
  busy_ = true;
  CompactRows();
  UpdateChildControls(this, false);
  RefreshEnabledRows();
  if (f && f->isEnabled()) f->setFocus();
  busy_ = false;
  return 1;
}
