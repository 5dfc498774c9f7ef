#include "forms/pages/ord008.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <vector>

#include "blocks/dates.h"
#include "blocks/field.h"
#include "blocks/form100.h"
#include "checks/validation_helper.h"
#include "forms/page_positions.h"
#include "platform/cp1252.h"
#include "platform/strings.h"
#include "ui/edit_ex.h"

namespace forms {

namespace {

namespace pos = boxes::ORD008;
constexpr int kItemRow = pos::EPTIT2 - pos::EPTIT1;
// The row buttons sit at the right end of their section's band.
constexpr int kButtonsX = 932;

struct Area {
  int table, first, stride, anchor;
};
constexpr Area kAreas[] = {{CBoxesORD008::kShortGains, 4, 3, 10},  {CBoxesORD008::kShortLosses, 14, 3, 20},
                           {CBoxesORD008::kOtherShort, 24, 4, 32}, {CBoxesORD008::kItems, pos::EPTIT1, kItemRow, pos::EPDES3},
                           {CBoxesORD008::kLongGains, 94, 3, 100}, {CBoxesORD008::kLongLosses, 104, 3, 110}};
const Area* AreaOf(int position) {
  for (const Area& a : kAreas)
    if (position >= a.first && position < a.first + 3 * a.stride) return &a;
  return nullptr;
}
const Area& AreaFor(int table) {
  for (const Area& a : kAreas)
    if (a.table == table) return a;
  return kAreas[0];
}

std::span<const RowArea> AreaList() {
  static const std::vector<RowBoxBinding> rows[] = {RowBoxes(4, 3, 3),   RowBoxes(14, 3, 3),
                                                    RowBoxes(24, 4, 3),  RowBoxes(pos::EPTIT1, kItemRow, 3),
                                                    RowBoxes(94, 3, 3),  RowBoxes(104, 3, 3)};
  static const RowArea areas[] = {
      {FindRowTableModel("ORD008A"), rows[0]}, {FindRowTableModel("ORD008B"), rows[1]},
      {FindRowTableModel("ORD008C"), rows[2]}, {FindRowTableModel("ORD008D"), rows[3]},
      {FindRowTableModel("ORD008E"), rows[4]}, {FindRowTableModel("ORD008F"), rows[5]}};
  return areas;
}

// Every list goes on continuation sheets, without its totals.
constexpr int kContinued[] = {CBoxesORD008::kShortGains, CBoxesORD008::kShortLosses, CBoxesORD008::kOtherShort,
                              CBoxesORD008::kItems,      CBoxesORD008::kLongGains,   CBoxesORD008::kLongLosses};
constexpr int kCleared[] = {pos::GATOT,  pos::GBTOT,  pos::GCTOT,  pos::EPPER,  pos::EPGNE,  pos::EPGEM,  pos::GETOT,
                            pos::GFTOT,  pos::REINV1, pos::REINV2, pos::REINV3, pos::REINV4, pos::REINV5};
constexpr SheetLayout kSheets{pos::HOJA, pos::HOJACOMP, 97002, kCleared, kContinued, "# "};

bool IsSet(const std::uint8_t* p) { return p && *p != 0 && *p != ' '; }
std::string_view DateText(const std::uint8_t* p) { return {reinterpret_cast<const char*>(p), 8}; }
int YearOf(const std::uint8_t* date) {
  int y = 0;
  const char* s = reinterpret_cast<const char*>(date) + 4;
  const auto r = std::from_chars(s, s + 4, y);
  return r.ec == std::errc() && r.ptr == s + 4 ? y : 0;
}
double At(const std::uint8_t* rec, std::size_t off) { return blocks::F64{off}.get(rec); }

// Item layout: dates, values, the dated entries of the acquisition valuation.
constexpr std::size_t kKind = 21, kTransmission = 22, kAcquisition = 30, kTransmissionValue = 40,
                      kAcquisitionValue = 112;
// The values and the valuation amounts that a change of kind would leave meaningless.
constexpr std::size_t kValuedBy[] = {40, 112, 184, 392, 440, 456};
constexpr std::size_t kDated[2][3] = {{136, 144, 152}, {160, 168, 176}};

struct YearLine {
  int year;
  std::size_t tested;
  std::size_t cleared[2];
};
// Yearly entries of the acquisition valuation a later acquisition year leaves outside the holding.
constexpr YearLine kYearLines[] = {
    {1983, 464, {192, 0}},   {1984, 480, {208, 0}},   {1985, 496, {224, 0}}, {1986, 512, {240, 0}},
    {1987, 528, {256, 0}},   {1988, 544, {272, 0}},   {1989, 560, {288, 0}}, {1990, 576, {304, 0}},
    {1991, 592, {320, 0}},   {1992, 616, {344, 0}},   {1993, 632, {360, 184}}, {1994, 400, {400, 392}},
    {1995, 416, {416, 440}}, {1996, 512, {512, 0}},   {1997, 528, {528, 0}}, {1998, 544, {544, 0}},
    {1999, 560, {560, 0}},   {2000, 576, {576, 0}},   {2001, 592, {592, 0}}};

bool HasValues(const std::uint8_t* d) { return At(d, kTransmissionValue) != 0 || At(d, kAcquisitionValue) != 0; }
// The item emptied from one of its dates: that date and everything from the values on.
void EmptyFrom(const StoredRecord& item, std::size_t date) {
  item.Clear(date, 8);
  item.Clear(kTransmissionValue, CBoxesORD008::kItemSize - kTransmissionValue);
}
bool HeldOverAYear(const std::uint8_t* d) {
  const std::string from(DateText(d + kAcquisition)), to(DateText(d + kTransmission));
  int years = 0, notAnniversary = 0;
  tv::WholeYearsBetween(from.c_str(), to.c_str(), &years, &notAnniversary);
  return years >= 2 || (years == 1 && notAnniversary != 0);
}
bool WithinHolding(const std::uint8_t* d, std::size_t date) {
  return checks::CValidationHelper::IsDateInRange(DateText(d + date), DateText(d + kAcquisition), DateText(d + kTransmission),
                                          false);
}

}  // namespace

CBoxesORD008::CBoxesORD008(std::span<std::uint8_t> block, int memberIndex)
    : CBindingTableList(ORD008::kCode, block, memberIndex, AreaList()) {
  DeclareSheets(kSheets);
  commonRows = CommonRows::Spouses;
}

std::uint8_t* CBoxesORD008::Item(int row) {
  CScrollRowTable* t = Table(kItems);
  const std::span<std::uint8_t> block = Block();
  if (!t) return nullptr;
  const std::size_t at = t->Model().area + kItemSize * static_cast<std::size_t>(t->FirstVisible() + row);
  return at + kItemSize <= block.size() ? block.data() + at : nullptr;
}

void CBoxesORD008::BindPageData(int rebind) {
  CBindingTableList::BindPageData(rebind);
  LinkAndEnable();
  ChooseValueDialogs();
}

void CBoxesORD008::ApplyHolderMode() {
  CBindingTableList::ApplyHolderMode();
  LinkAndEnable();
  ChooseValueDialogs();
}

void CBoxesORD008::TurnRows(int sheets) {
  CBindingTableList::TurnRows(sheets);
  LinkAndEnable();
  ChooseValueDialogs();
}

void CBoxesORD008::LinkAndEnable() {
  for (const Area& a : kAreas) {
    CScrollRowTable* t = Table(a.table);
    if (!t) continue;
    for (int r = 0; r < 3; ++r) {
      const int b = a.first + a.stride * r;
      LockBox(b, r > 0 && RowHolder(t, r - 1) == 0);
      const bool empty = RowHolder(t, r) == 0;
      if (a.table != kItems) {
        for (int j = 1; j < a.stride; ++j) LockBox(b + j, empty);
        continue;
      }
      const bool kind = IsSet(t->GetCell(r, 2));
      const bool dates = IsSet(t->GetCell(r, 3)) && IsSet(t->GetCell(r, 4));
      LockBox(b + 1, empty);
      LockBox(b + 2, empty);
      LockBox(b + 3, empty || !kind);
      LockBox(b + 4, empty || !kind);
      LockBox(b + 5, empty || !kind || !dates);
      LockBox(b + 6, empty || !kind || !dates);
      for (int j = 7; j <= 17; ++j) LockBox(b + j, true);
      // The valuation annexes edit the whole item, no more: its size goes with the link.
      for (int k = 0; k < 2; ++k) {
        ui::AnnexPointerList& l = links_[static_cast<std::size_t>(2 * r + k)];
        l = {};
        l.block = t->GetCell(r, 22);
        l.value = t->FirstVisible() + r;
        l.holder = static_cast<unsigned char>(k == 0 ? 8 : 0);
        l.size = static_cast<std::int32_t>(kItemSize);
      }
      auto* kindLink = links_[static_cast<std::size_t>(2 * r)].block ? &links_[static_cast<std::size_t>(2 * r)] : nullptr;
      auto* valueLink =
          links_[static_cast<std::size_t>(2 * r + 1)].block ? &links_[static_cast<std::size_t>(2 * r + 1)] : nullptr;
      if (CBoxField* box = Position(b + 2)) box->HandOver(ui::Handed::PointerList, kindLink);
      if (CBoxField* box = Position(b + 5)) box->HandOver(ui::Handed::PointerList, valueLink);
      if (CBoxField* box = Position(b + 6)) box->HandOver(ui::Handed::PointerList, valueLink);
    }
  }
}

void CBoxesORD008::ChooseValueDialogs() {
  CScrollRowTable* t = Table(kItems);
  if (!t) return;
  for (int r = 0; r < 3; ++r) {
    const std::uint8_t* kind = t->GetCell(r, 2);
    const bool listed = kind && (*kind == '1' || *kind == '2');
    if (CBoxField* box = Position(pos::EPVTR1 + kItemRow * r)) box->NombreVent = listed ? "IDD_VALTRANSEA2" : "IDD_VALTRANSENA2";
    if (CBoxField* box = Position(pos::EPVAD1 + kItemRow * r)) box->NombreVent = listed ? "IDD_VALADQUIA2" : "IDD_VALADQUINA2";
  }
}

void CBoxesORD008::ValidateRow(int table, int row, int reload) {
  CScrollRowTable* t = Table(table);
  const std::uint8_t* total = t ? t->GetCell(row, 1) : nullptr;
  const std::uint8_t* counted = t ? t->GetCell(row, 2) : nullptr;
  if (!total || !counted || At(counted, 0) <= At(total, 0)) return;
  CProg32View* view = OwningView();
  if (view)
    if (IMessageService* m = view->Host().Messages()) m->ShowMessage("100R051", MessageIcon::Stop);
  const std::size_t at = t->Model().area + static_cast<std::size_t>(t->Model().recordSize) *
                                               static_cast<std::size_t>(t->FirstVisible() + row) + 16;
  if (doc::DeclarationModel* m = Declaration().Model()) m->Store({"", at, 8}, blocks::F64{0}, 0.0);
  if (view) view->GoToBox(AreaFor(table).first + AreaFor(table).stride * row + 2 - 1);
  Event(table, row, reload);
}

int CBoxesORD008::OnRowTableEvent(int table, int row, int event, int extra) {
  CScrollRowTable* t = Table(table);
  if (!t || table < kShortGains || table > kLongLosses) return 0;
  if (event == -2) return CBindingTableList::OnRowTableEvent(table, row, event, extra);
  int result = 0;
  const bool holderEmpty = RowHolder(t, row) == 0;
  struct Codes {
    int commit, remove, reload;
  };
  const Codes c = table == kOtherShort ? Codes{4, 5, 7} : table == kItems ? Codes{18, 19, 21} : Codes{3, 4, 6};
  if (event == -1) {
    result = Event(table, row, -1);
  } else if (event == c.commit) {
    Event(table, row, c.commit);
    LinkAndEnable();
    if (table != kItems) ValidateRow(table, row, c.reload);
  } else if (event == c.remove) {
    if (holderEmpty) Event(table, row, c.remove);
  } else if (event == c.reload) {
    Event(table, row, c.reload);
  }
  LinkAndEnable();
  if (table == kItems) ChooseValueDialogs();
  return result;
}

// ---------------------------------------------------------------- view

ORD008::ORD008(IPageHost& host, QWidget* parent)
    : CRowsPage(host, kCode, std::make_unique<CBoxesORD008>(HostBlock(host)),
               {{CBoxesORD008::kShortGains, 0, kButtonsX, 156, 4, 12},
                {CBoxesORD008::kShortLosses, 0, kButtonsX, 268, 14, 22},
                {CBoxesORD008::kOtherShort, 0, kButtonsX, 380, 24, 35},
                {CBoxesORD008::kItems, 0, kButtonsX, 492, pos::EPTIT1, pos::EPR113},
                {CBoxesORD008::kLongGains, 0, kButtonsX, 760, 94, 102},
                {CBoxesORD008::kLongLosses, 0, kButtonsX, 872, 104, 112}},
               [this](int table, int) {
                 if (table == CBoxesORD008::kItems && List()) List()->ChooseValueDialogs();
                 GoToBox(AreaFor(table).anchor - 1);
               },
               parent) {}

bool ORD008::HandleNavigationKey(int key, Qt::KeyboardModifiers mods) {
  if (!Editor()) return true;
  if (key == Qt::Key_F3 || key == Qt::Key_F4) {
    buttons_.HandleKey(key);
    if (List()) List()->ChooseValueDialogs();
  }
  return CRentaVista::HandleNavigationKey(key, mods);
}

StoredRecord ORD008::ItemRecord(int row) const {
  CScrollRowTable* t = Table(CBoxesORD008::kItems);
  return t ? Record(t->Model().area, CBoxesORD008::kItemSize, t->FirstVisible() + row) : StoredRecord();
}

bool ORD008::CheckDate(std::uint8_t* date) { return Host().RunFieldCheck(kDateCheck, date) != 0; }

void ORD008::TransmissionDateRules(int row) {
  CBoxesORD008* list = List();
  std::uint8_t* d = list ? list->Item(row) : nullptr;
  if (!d) return;
  const StoredRecord item = ItemRecord(row);
  std::uint8_t old[8];
  std::memcpy(old, d + kTransmission, 8);
  list->OnRowTableEvent(CBoxesORD008::kItems, row, 18, 0);
  auto reload = [&] { list->OnRowTableEvent(CBoxesORD008::kItems, row, 21, 0); };
  auto restoreOrEmpty = [&](const char* code) {
    if (Ask(code, MessageIcon::Stop) == 8) item.Write(kTransmission, old);
    else EmptyFrom(item, kTransmission);
  };
  const bool values = HasValues(d);
  if (CheckDate(d + kTransmission) && IsSet(d + kTransmission) && CheckDate(d + kTransmission) &&
      YearOf(d + kTransmission) != 2003) {
    if (!values) {
      Ask("100R030", MessageIcon::Warning);
      item.Clear(kTransmission, 8);
      reload();
      return;
    }
    if (Ask("100P020", MessageIcon::Stop) != 8) {
      EmptyFrom(item, kTransmission);
      reload();
      return;
    }
    item.Write(kTransmission, old);
  }
  if (IsSet(d + kAcquisition) && IsSet(d + kTransmission) && CheckDate(d + kTransmission)) {
    if (checks::CValidationHelper::IsDateOnOrAfter(DateText(d + kTransmission), DateText(d + kAcquisition), false)) {
      if (HeldOverAYear(d)) {
        for (const auto& entry : kDated)
          if (!WithinHolding(d, entry[0]))
            for (std::size_t off : entry) item.Clear(off, 8);
      } else if (values) {
        restoreOrEmpty("100P022");
      } else {
        Ask("100R031", MessageIcon::Warning);
        item.Clear(kTransmission, 8);
      }
    } else if (values) {
      restoreOrEmpty("100P021");
    } else {
      Ask("100R029", MessageIcon::Warning);
      item.Clear(kTransmission, 8);
    }
  } else if (IsSet(d + kAcquisition)) {
    if (values) restoreOrEmpty("100P021");
    else if (IsSet(d + kTransmission)) item.Write(kTransmission, old);
  }
  Calculate(1);
  reload();
}

void ORD008::AcquisitionDateRules(int row) {
  CBoxesORD008* list = List();
  std::uint8_t* d = list ? list->Item(row) : nullptr;
  if (!d) return;
  const StoredRecord item = ItemRecord(row);
  std::uint8_t old[8];
  std::memcpy(old, d + kAcquisition, 8);
  const int oldYear = YearOf(old);
  list->OnRowTableEvent(CBoxesORD008::kItems, row, 18, 0);
  auto reload = [&] { list->OnRowTableEvent(CBoxesORD008::kItems, row, 21, 0); };
  auto restoreOrEmpty = [&](const char* code, MessageIcon icon) {
    if (Ask(code, icon) == 8) item.Write(kAcquisition, old);
    else EmptyFrom(item, kAcquisition);
  };
  const bool values = HasValues(d);
  if (!CheckDate(d + kAcquisition)) {
    if (values) restoreOrEmpty("100P085", MessageIcon::Information);
    else item.Clear(kAcquisition, 8);
    reload();
    return;
  }
  if (IsSet(d + kTransmission) && IsSet(d + kAcquisition)) {
    if (checks::CValidationHelper::IsDateOnOrAfter(DateText(d + kTransmission), DateText(d + kAcquisition), false)) {
      if (HeldOverAYear(d)) {
        const int newYear = YearOf(d + kAcquisition);
        bool held = false;
        for (const YearLine& line : kYearLines) {
          if (line.year >= newYear) continue;
          held = held || At(d, line.tested) != 0;
          for (std::size_t off : line.cleared)
            if (off) item.Clear(off, 8);
        }
        if (held && oldYear <= newYear) Ask("100I005", MessageIcon::Information);
        bool shown = false;
        for (std::size_t e = 0; e < 2; ++e) {
          const std::size_t date = kDated[e][0];
          if (!IsSet(d + date) || WithinHolding(d, date)) continue;
          if (!(e == 1 && shown)) Ask("100I005", MessageIcon::Information);
          shown = e == 0;
          item.Clear(date, 8);
          item.Clear(kDated[e][1], 8);
        }
      } else if (values) {
        restoreOrEmpty("100P022", MessageIcon::Stop);
      } else {
        Ask("100R031", MessageIcon::Warning);
        item.Clear(kAcquisition, 8);
      }
    } else if (values) {
      restoreOrEmpty("100P021", MessageIcon::Stop);
    } else {
      Ask("100R029", MessageIcon::Warning);
      item.Clear(kAcquisition, 8);
    }
  } else if (IsSet(d + kAcquisition)) {
    if (YearOf(d + kAcquisition) > 2002) {
      Ask("WIN005", MessageIcon::Information);
      item.Clear(kAcquisition, 8);
    }
  } else if (values) {
    restoreOrEmpty("100P021", MessageIcon::Stop);
  }
  Calculate(1);
  reload();
}

int ORD008::OnBoxEdited(int position) {
  CBoxesORD008* list = List();
  const Area* a = AreaOf(position);
  if (list && a) {
    const int r = (position - a->first) / a->stride, j = (position - a->first) % a->stride;
    if (a->table != CBoxesORD008::kItems) {
      if (j != 0) list->OnRowTableEvent(a->table, r, a->table == CBoxesORD008::kOtherShort ? 4 : 3, 0);
    } else if (j == 1) {
      list->OnRowTableEvent(a->table, r, 18, 0);
    } else if (j == 2) {
      // A kind typed into its box follows the rule of a kind chosen in its list.
      OnBoxSubDialogValue(position);
    } else if (j == 3) {
      TransmissionDateRules(r);
    } else if (j == 4) {
      AcquisitionDateRules(r);
    }
  }
  Calculate(1);
  return EndEdit(position, 1);
}

int ORD008::OnBoxValueChanged(int position) {
  CBoxesORD008* list = List();
  const Area* a = AreaOf(position);
  if (!list || !a) return 0;
  const int r = (position - a->first) / a->stride, j = (position - a->first) % a->stride;
  const bool other = a->table == CBoxesORD008::kOtherShort;
  const bool items = a->table == CBoxesORD008::kItems;
  if (j == 0) {
    list->OnRowTableEvent(a->table, r, other ? 4 : items ? 18 : 3, 0);
    list->OnRowTableEvent(a->table, r, other ? 5 : items ? 19 : 4, 0);
    buttons_.Update();
  } else if (other && j == 3) {
    list->OnRowTableEvent(a->table, r, 4, 0);
    list->OnRowTableEvent(a->table, r, 5, 0);
  } else {
    return 0;
  }
  Calculate(1);
  RepaintBoxes();
  RepaintBoxes();
  return 1;
}

int ORD008::OnBoxValueCleared(int position) {
  CBoxesORD008* list = List();
  const Area* a = AreaOf(position);
  if (!list || !a || (position - a->first) % a->stride != 0) return 0;
  if (Ask("100P023", MessageIcon::Information) != 1) return 0;
  const int r = (position - a->first) / a->stride;
  const int remove = a->table == CBoxesORD008::kOtherShort ? 5 : a->table == CBoxesORD008::kItems ? 19 : 4;
  list->OnRowTableEvent(a->table, r, remove, 0);
  Calculate(1);
  RepaintBoxes();
  RepaintBoxes();
  return 1;
}

int ORD008::OnBoxSubDialogValue(int position) {
  CBoxesORD008* list = List();
  doc::CProg32Doc* d = GetDocument();
  if (!list || !d) return 0;
  const bool itemBox = position >= pos::EPTIT1 && position <= pos::EPR113;
  const int r = itemBox ? (position - pos::EPTIT1) / kItemRow : 0, j = itemBox ? (position - pos::EPTIT1) % kItemRow : -1;
  if (j == 2) {
    std::uint8_t* item = list->Item(r);
    const std::uint8_t old = item ? item[kKind] : 0;
    list->OnRowTableEvent(CBoxesORD008::kItems, r, 18, 0);
    if (item && old != 0 && item[kKind] != old &&
        std::any_of(std::begin(kValuedBy), std::end(kValuedBy), [&](std::size_t off) { return At(item, off) != 0; })) {
      const StoredRecord stored = ItemRecord(r);
      if (Ask("100P023", MessageIcon::Information) == 1) {
        stored.Clear(48, 112 - 48);
        stored.Clear(120, 672 - 120);
      } else {
        stored.Set(blocks::U8{kKind}, old);
      }
      Calculate(0);
      list->OnRowTableEvent(CBoxesORD008::kItems, r, 21, 0);
    }
  } else if (j == 5 || j == 6) {
    list->OnRowTableEvent(CBoxesORD008::kItems, r, 18, 0);
  } else if (position < 114 || position > 118) {
    d->Model().WrittenAll();
    return 0;
  }
  Calculate(1);
  for (int k = 0; k < 3; ++k) list->OnRowTableEvent(CBoxesORD008::kItems, k, 21, 0);
  RepaintBoxes();
  RepaintBoxes();
  d->Model().WrittenAll();
  return 1;
}

int ORD008::OnBoxSetFocus(int position) {
  if (position >= pos::EPTIT1 && position <= pos::EPR113 && (position - pos::EPTIT1) % kItemRow <= 4 && List()) List()->ChooseValueDialogs();
  return 1;
}

}  // namespace forms
