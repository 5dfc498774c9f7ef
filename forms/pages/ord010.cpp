#include "forms/pages/ord010.h"

#include "blocks/form100.h"
#include "blocks/form100_j.h"
#include "forms/page_positions.h"
#include "ui/edit_ex.h"

namespace forms {

namespace {

namespace pos = boxes::ORD010;
constexpr RowSpan kRows[] = {{CBoxesORD010::kPensions, pos::PPTIT1, pos::PPTIT2 - pos::PPTIT1, 2, "ORD010A"},
                             {CBoxesORD010::kDisabled, pos::MITIT1, pos::MITIT2 - pos::MITIT1, 2, "ORD010B"},
                             {CBoxesORD010::kCompensatory, pos::PCTIT1, pos::PCTIT2 - pos::PCTIT1, 3, "ORD010C"},
                             {CBoxesORD010::kCarried, pos::PETIT1, pos::PETIT2 - pos::PETIT1, 2, "ORD010D"}};

// The disabled persons' third and fourth rows go on a continuation sheet, without the rest.
constexpr int kContinued[] = {CBoxesORD010::kDisabled};
constexpr auto kCleared = [] {
  std::array<int, 16 + 36> p{};
  for (int i = 0; i < 16; ++i) p[static_cast<std::size_t>(i)] = pos::PPTIT1 + i;
  for (int i = 0; i < 36; ++i) p[static_cast<std::size_t>(16 + i)] = pos::JMINUSV + i;
  return p;
}();
constexpr SheetLayout kSheets{pos::HOJA, pos::HOJACOMP, 97002, kCleared, kContinued};

// Cells of the contribution annexes: own and promoter's (pension rows), the disabled person's.
constexpr int kOwnAnnexCell = 10, kPromoterAnnexCell = 11, kDisabledAnnexCell = 7;

std::size_t PensionHolderAt(int row) { return f100::SectionJ.offset + f100::sec_j::pensionRow(row); }

}  // namespace

CBoxesORD010::CBoxesORD010(std::span<const std::uint8_t> block, int memberIndex)
    : CLinkedRowsList(ORD010::kCode, block, memberIndex, RowAreasOf<kRows>()) {
  DeclareSheets(kSheets);
}

void CBoxesORD010::BindPageData(int rebind) {
  CLinkedRowsList::BindPageData(rebind);
  // The spouse's schemes apply only to the two individual declarations of a marriage.
  const std::span<const std::uint8_t> block = Block();
  const std::uint8_t kind = block.empty() ? 0 : block[f100::Personal.offset];
  if (CBoxField* box = Position(pos::JCONYUGE); box && kind != 1 && kind != 2) {
    box->Unbind();
    box->option = nullptr;
    box->SoloLectur = 1;
  } else if (box) {
    box->SoloLectur = 0;
  }
}

namespace {
// A pension's totals and a disabled person's identification only show.
constexpr RowLock kPensionLocks[] = {{5, 6, kAlwaysLocked}};
constexpr RowLock kDisabledLocks[] = {{1, 1, kAlwaysLocked}};
}  // namespace

void CBoxesORD010::LinkRows() {
  auto link = [](CScrollRowTable& t, int row, int cell, std::size_t size) {
    return ui::AnnexPointerList{.block = HandedCell(t, row, cell, size), .item1 = t.CellRef(row, 0)};
  };
  if (CScrollRowTable* t = Table(kPensions))
    for (int r = 0; r < 2; ++r) {
      const int b = RowStart(kRows, kPensions, r);
      const auto i = static_cast<std::size_t>(2 * r);
      HandLink(links_[i], link(*t, r, kOwnAnnexCell, 16), {b + 1, b + 3});
      HandLink(links_[i + 1], link(*t, r, kPromoterAnnexCell, 16), {b + 2, b + 4});
      ChainRow(*t, b, r, 4);
      ApplyLocks(kPensionLocks, {*t, r}, b);
    }
  if (CScrollRowTable* t = Table(kDisabled))
    for (int r = 0; r < 2; ++r) {
      const int b = RowStart(kRows, kDisabled, r);
      HandLink(links_[static_cast<std::size_t>(4 + r)], link(*t, r, kDisabledAnnexCell, 48), {b + 2, b + 3});
      ChainRow(*t, b, r, 3);
      ApplyLocks(kDisabledLocks, {*t, r}, b);
    }
  if (CScrollRowTable* t = Table(kCompensatory))
    for (int r = 0; r < 3; ++r) ChainRow(*t, RowStart(kRows, kCompensatory, r), r, 2);
}

int CBoxesORD010::RowEvent(CScrollRowTable& t, int table, int row, int event, int extra) {
  const int result = CLinkedRowsList::RowEvent(t, table, row, event, extra);
  if (event == EventCode(t, RowEventKind::kCommit)) TableEvent(table, row, EventCode(t, RowEventKind::kReload));
  return result;
}

ORD010::ORD010(IPageHost& host, QWidget* parent)
    : CLinkedRowsPage(host, kCode, std::make_unique<CBoxesORD010>(HostBlock(host)),
                {BandButtons(kRows[1], 324)},
                // A scroll that leaves the editor on a read-only box moves it up to the previous editable one.
                [this](int, int) { MoveToAdjacentBox(0); }, parent) {}

bool ORD010::HandleNavigationKey(int key, Qt::KeyboardModifiers mods) {
  if (key == Qt::Key_F3 || key == Qt::Key_F4) {
    if (Editor()) buttons_.HandleKey(key);
    return true;
  }
  return CRentaVista::HandleNavigationKey(key, mods);
}

int ORD010::OnBoxSubDialogValue(int position) {
  CBoxesORD010* list = List();
  if (!list) return 0;
  const RowBox b = LocateRowBox(kRows, position);
  const bool pensionAmount = b.table == CBoxesORD010::kPensions && b.column >= 1 && b.column <= 4;
  if (pensionAmount || (b.table == CBoxesORD010::kDisabled && b.column >= 2)) list->Commit(b.table, b.row);
  Recalculated({CBoxesORD010::kPensions, CBoxesORD010::kDisabled, CBoxesORD010::kCarried});
  return 0;
}

int ORD010::OnBoxValueChanged(int position) {
  CBoxesORD010* list = List();
  doc::CProg32Doc* d = GetDocument();
  if (!list || !d) return 0;
  const std::span<const std::uint8_t> block = d->Block();
  const RuleRun run(d);
  const RowBox b = LocateRowBox(kRows, position);
  const int holderOf = b.column == 0 ? b.table : 0;
  if (holderOf == CBoxesORD010::kPensions) {
    const std::uint8_t before = block[PensionHolderAt(b.row)];
    list->Commit(b.table, b.row);
    const std::uint8_t now = block[PensionHolderAt(b.row)];
    if (now != 0 && now == block[PensionHolderAt(1 - b.row)]) {
      // Two rows never share a holder: the row keeps the one it had.
      d->Model().Store(PensionHolderAt(b.row), {&before, 1});
      list->Reload(b.table, b.row);
    } else {
      list->Remove(b.table, b.row);
      Calculate();
      list->ReloadRows(CBoxesORD010::kCarried);
    }
    CheckField(Host(), kPensionHoldersCheck, f100::SectionA.offset, f100::SectionA.size);
    list->Reload(b.table, b.row);
    list->Commit(b.table, b.row);
  } else if (holderOf == CBoxesORD010::kDisabled) {
    list->Commit(b.table, b.row);
    list->Remove(b.table, b.row);
    CheckField(Host(), kDisabledHoldersCheck, f100::SectionA.offset, f100::SectionA.size);
    list->Reload(b.table, b.row);
    list->Commit(b.table, b.row);
    buttons_.Update();
  } else if (holderOf != 0) {
    list->Commit(b.table, b.row);
    list->Remove(b.table, b.row);
  }
  Calculate();
  list->ReloadRows(CBoxesORD010::kPensions);
  list->ReloadRows(CBoxesORD010::kDisabled);
  return 0;
}

int ORD010::OnBoxEdited(int position) {
  CBoxesORD010* list = List();
  doc::CProg32Doc* d = GetDocument();
  const RowBox b = LocateRowBox(kRows, position);
  if (!list || b.table != CBoxesORD010::kCompensatory) return EndEdit(position, 1);
  if (b.column == 1 && d) {
    list->Commit(b.table, b.row);
    const std::size_t nif = list->StoredRow(b.table, b.row).Offset() + 1;
    if (!CheckField(Host(), kNifCheck, nif, 9)) SetEditorText(*this, position, "");
    list->Reload(b.table, b.row);
  } else if (b.column == 2) {
    list->Commit(b.table, b.row);
    Calculate();
    list->ReloadRows(b.table);
  }
  return EndEdit(position, 1);
}

}  // namespace forms
