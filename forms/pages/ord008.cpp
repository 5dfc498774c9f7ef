#include "forms/pages/ord008.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "blocks/dates.h"
#include "blocks/field.h"
#include "blocks/form100.h"
#include "checks/validation_helper.h"
#include "forms/page_positions.h"
#include "blocks/form100_g4.h"

namespace forms {

namespace {

namespace ord008_box = boxes::ORD008;
namespace item = f100::sec_g4::item;
constexpr RowSpan kOrd008Rows[] = {{ORD008::kShortGains, ord008_box::GAT1, ord008_box::GAT2 - ord008_box::GAT1, 3, "ORD008A"},
                             {ORD008::kShortLosses, ord008_box::GBT1, ord008_box::GBT2 - ord008_box::GBT1, 3, "ORD008B"},
                             {ORD008::kOtherShort, ord008_box::GCT1, ord008_box::GCT2 - ord008_box::GCT1, 3, "ORD008C"},
                             {ORD008::kItems, ord008_box::EPTIT1, ord008_box::EPTIT2 - ord008_box::EPTIT1, 3, "ORD008D"},
                             {ORD008::kLongGains, ord008_box::GET1, ord008_box::GET2 - ord008_box::GET1, 3, "ORD008E"},
                             {ORD008::kLongLosses, ord008_box::GFT1, ord008_box::GFT2 - ord008_box::GFT1, 3, "ORD008F"}};

// Every list goes on continuation sheets, without its totals.
constexpr int kOrd008Continued[] = {ORD008::kShortGains, ORD008::kShortLosses, ORD008::kOtherShort,
                              ORD008::kItems,      ORD008::kLongGains,   ORD008::kLongLosses};
constexpr int kOrd008Cleared[] = {ord008_box::GATOT,  ord008_box::GBTOT,  ord008_box::GCTOT,  ord008_box::EPPER,  ord008_box::EPGNE,  ord008_box::EPGEM,  ord008_box::GETOT,
                            ord008_box::GFTOT,  ord008_box::REINV1, ord008_box::REINV2, ord008_box::REINV3, ord008_box::REINV4, ord008_box::REINV5};
constexpr SheetLayout kOrd008Sheets{ord008_box::HOJA, ord008_box::HOJACOMP, 97002, kOrd008Cleared, kOrd008Continued, "# "};

std::string_view DateText(const std::uint8_t* p) { return {reinterpret_cast<const char*>(p), 8}; }
int YearOf(const std::uint8_t* date) {
  int y = 0;
  const char* s = reinterpret_cast<const char*>(date) + 4;
  const auto r = std::from_chars(s, s + 4, y);
  return r.ec == std::errc() && r.ptr == s + 4 ? y : 0;
}
double At(const std::uint8_t* rec, std::size_t off) { return blocks::F64{off}.get(rec); }

// The cell of an item's whole record, which its valuation annexes edit.
constexpr int kOrd008RecordCell = 22;
// The item's two dates.
constexpr std::size_t kTransmission = item::TransferDate.off, kAcquisition = item::AcquisitionDate.off;
// The values and the valuation amounts that a change of kind would leave meaningless.
constexpr blocks::F64 kValuedBy[] = {item::TransferValue,   item::AcquisitionValue, item::DepreciationTo1993,
                                     item::Depreciation1994, item::Depreciation1995, item::DepreciationFrom1996};
// The dated entries of the acquisition valuation: date, amount, amount updated.
constexpr std::size_t kDated[2][3] = {{item::Expense1Date.off, item::Expense1.off, item::Expense1Updated.off},
                                      {item::Expense2Date.off, item::Expense2.off, item::Expense2Updated.off}};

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

bool HasValues(const std::uint8_t* d) { return item::TransferValue.get(d) != 0 || item::AcquisitionValue.get(d) != 0; }
// The item emptied from one of its dates: that date and everything from the values on.
void EmptyFrom(const StoredRecord& stored, std::size_t date) {
  stored.Clear(date, 8);
  stored.Clear(item::TransferValue.off, f100::sec_g4::kItemSize - item::TransferValue.off);
}
bool HeldOverAYear(const std::uint8_t* d) {
  const std::string from(DateText(d + kAcquisition)), to(DateText(d + kTransmission));
  int years = 0, notAnniversary = 0;
  tv::WholeYearsBetween(from.c_str(), to.c_str(), &years, &notAnniversary);
  return years >= 2 || (years == 1 && notAnniversary != 0);
}
bool WithinHolding(const std::uint8_t* d, std::size_t date) {
  return checks::CValidationHelper::IsDateInRange(DateText(d + date), DateText(d + kAcquisition),
                                                  DateText(d + kTransmission), false);
}

}  // namespace

namespace {
// An item's values open with its kind, its reinvestment with its dates; the results only show.
constexpr RowLock kItemLocks[] = {
    {3, 4, [](const RowState& r, int) { return !r.Held() || !r.Has(2); }, "WIN1151"},
    {5, 6, [](const RowState& r, int) { return !r.Held() || !r.Has(2) || !r.Has(3) || !r.Has(4); }, "WIN1152"},
    {7, 17, kAlwaysLocked},
};

// The row buttons at the right end of each list's band.
constexpr CRowTableButtons::Pair kOrd008Buttons[] = {BandButtons(kOrd008Rows[0], 156), BandButtons(kOrd008Rows[1], 268),
                                               BandButtons(kOrd008Rows[2], 380), BandButtons(kOrd008Rows[3], 492),
                                               BandButtons(kOrd008Rows[4], 760), BandButtons(kOrd008Rows[5], 872)};
}  // namespace

ORD008::ORD008()
    : CLinkedRowsRules(kCode, {.rowAreas = RowAreasOf<kOrd008Rows>(),
                               .sheets = &kOrd008Sheets,
                               .commonRows = CommonRows::Spouses,
                               .rowButtons = kOrd008Buttons}) {}

void ORD008::LinkRows() {
  for (const RowSpan& a : kOrd008Rows) {
    CScrollRowTable* t = Table(a.table);
    if (!t) continue;
    for (int r = 0; r < 3; ++r) {
      const int b = a.first + a.stride * r;
      ChainRow(*t, b, r, a.table == kItems ? 2 : a.stride - 1);
      if (a.table != kItems) continue;
      ApplyLocks(kItemLocks, {*t, r}, b);
      LinkValuedRow(links_[static_cast<std::size_t>(r)], *t, r, kOrd008RecordCell, 8, b + 2, b + 5, b + 6);
    }
  }
  ChooseValueDialogs();
}

void ORD008::ChooseValueDialogs() {
  if (CScrollRowTable* t = Table(kItems))
    for (int r = 0; r < 3; ++r) {
      const int b = RowStart(kOrd008Rows, kItems, r);
      NameValueDialogs(*t, r, b + ord008_box::EPVTR1 - ord008_box::EPTIT1, b + ord008_box::EPVAD1 - ord008_box::EPTIT1, "2");
    }
}

void ORD008::ValidateRow(int table, int row) {
  CScrollRowTable* t = Table(table);
  const std::uint8_t* total = t ? t->GetCell(row, 1) : nullptr;
  const std::uint8_t* counted = t ? t->GetCell(row, 2) : nullptr;
  if (!total || !counted || At(counted, 0) <= At(total, 0)) return;
  Page().Ask("100R051", MessageIcon::Stop);
  if (const StoredRecord stored = StoredRow(table, row)) stored.Set(blocks::F64{16}, 0.0);
  Page().GoToBox(RowStart(kOrd008Rows, table, row) + 2 - 1);
  TableEvent(table, row, EventCode(*t, RowEventKind::kReload));
}

int ORD008::RowEvent(CScrollRowTable& t, int table, int row, int event, int extra) {
  const int result = CLinkedRowsRules::RowEvent(t, table, row, event, extra);
  if (table != kItems && event == EventCode(t, RowEventKind::kCommit)) {
    LinkRows();
    ValidateRow(table, row);
  }
  return result;
}

// ---------------------------------------------------------------- the view's hooks

void ORD008::RowsScrolled(int table, int /*position*/) { Page().GoToBox(RowStart(kOrd008Rows, table, 2) - 1); }

std::optional<bool> ORD008::OnNavigationKey(int key, Qt::KeyboardModifiers /*mods*/) {
  if (!Page().Editing()) return true;
  if (key == Qt::Key_F3 || key == Qt::Key_F4) Page().PressRowKey(key);
  return std::nullopt;
}

bool ORD008::CheckDate(const StoredRecord& stored, std::size_t date) {
  IPageHost* host = Page().Host();
  return !host || CheckField(*host, kDateCheck, stored.Offset() + date, 8) != 0;
}

void ORD008::RestoreOrEmpty(const StoredRecord& stored, std::size_t typed, const std::uint8_t* old, const char* code,
                            MessageIcon icon) {
  if (Page().Ask(code, icon) == 8) stored.Write(typed, std::span(old, 8));
  else EmptyFrom(stored, typed);
}

bool ORD008::DatesAgree(const StoredRecord& stored, std::size_t typed, const std::uint8_t* old) {
  const std::uint8_t* d = stored.Bytes();
  const bool inOrder =
      checks::CValidationHelper::IsDateOnOrAfter(DateText(d + kTransmission), DateText(d + kAcquisition), false);
  if (inOrder && HeldOverAYear(d)) return true;
  if (HasValues(d)) {
    RestoreOrEmpty(stored, typed, old, inOrder ? "100P022" : "100P021");
  } else {
    Page().Ask(inOrder ? "100R031" : "100R029", MessageIcon::Warning);
    stored.Clear(typed, 8);
  }
  return false;
}

void ORD008::DateRules(int row, std::size_t typed) {
  const StoredRecord stored = StoredRow(kItems, row);
  if (!stored) return;
  std::uint8_t old[8];
  std::memcpy(old, stored.Bytes() + typed, 8);
  Commit(kItems, row);
  if (typed == kTransmission ? TransmissionDateRules(stored, old) : AcquisitionDateRules(stored, old))
    Page().Calculate(1);
  Reload(kItems, row);
}

bool ORD008::TransmissionDateRules(const StoredRecord& stored, const std::uint8_t* old) {
  const std::uint8_t* d = stored.Bytes();
  const bool values = HasValues(d);
  // A date the check refuses (and says so) is not taken: the item keeps the date it had.
  if (!Unset(d + kTransmission) && !CheckDate(stored, kTransmission)) {
    stored.Write(kTransmission, std::span(old, 8));
    return false;
  }
  if (CheckDate(stored, kTransmission) && !Unset(d + kTransmission) && CheckDate(stored, kTransmission) &&
      YearOf(d + kTransmission) != 2003) {
    if (!values) {
      Page().Ask("100R030", MessageIcon::Warning);
      stored.Clear(kTransmission, 8);
      return false;
    }
    if (Page().Ask("100P020", MessageIcon::Stop) != 8) {
      EmptyFrom(stored, kTransmission);
      return false;
    }
    stored.Write(kTransmission, std::span(old, 8));
  }
  if (!Unset(d + kAcquisition) && !Unset(d + kTransmission) && CheckDate(stored, kTransmission)) {
    // The dated entries of the valuation outside the holding go.
    if (DatesAgree(stored, kTransmission, old))
      for (const auto& entry : kDated)
        if (!WithinHolding(d, entry[0]))
          for (std::size_t off : entry) stored.Clear(off, 8);
  } else if (!Unset(d + kAcquisition)) {
    if (values) RestoreOrEmpty(stored, kTransmission, old, "100P021");
    else if (!Unset(d + kTransmission)) stored.Write(kTransmission, std::span(old, 8));
  }
  return true;
}

bool ORD008::AcquisitionDateRules(const StoredRecord& stored, const std::uint8_t* old) {
  const std::uint8_t* d = stored.Bytes();
  const bool values = HasValues(d);
  if (!CheckDate(stored, kAcquisition)) {
    // Refused (and said so), the date typed is not taken: an item without values keeps the date it
    // had; one with values asks whether to keep it or empty the item.
    if (values) RestoreOrEmpty(stored, kAcquisition, old, "100P085", MessageIcon::Information);
    else stored.Write(kAcquisition, std::span(old, 8));
    return false;
  }
  if (!Unset(d + kTransmission) && !Unset(d + kAcquisition)) {
    if (DatesAgree(stored, kAcquisition, old)) {
      // A later acquisition year leaves the yearly and dated entries before it outside the holding.
      const int newYear = YearOf(d + kAcquisition), oldYear = YearOf(old);
      bool held = false;
      for (const YearLine& line : kYearLines) {
        if (line.year >= newYear) continue;
        held = held || At(d, line.tested) != 0;
        for (std::size_t off : line.cleared)
          if (off) stored.Clear(off, 8);
      }
      if (held && oldYear <= newYear) Page().Ask("100I005", MessageIcon::Information);
      bool shown = false;
      for (std::size_t e = 0; e < 2; ++e) {
        const std::size_t date = kDated[e][0];
        if (Unset(d + date) || WithinHolding(d, date)) continue;
        if (!(e == 1 && shown)) Page().Ask("100I005", MessageIcon::Information);
        shown = e == 0;
        stored.Clear(date, 8);
        stored.Clear(kDated[e][1], 8);
      }
    }
  } else if (!Unset(d + kAcquisition)) {
    if (YearOf(d + kAcquisition) > 2002) {
      Page().Ask("WIN005", MessageIcon::Information);
      stored.Clear(kAcquisition, 8);
    }
  } else if (values) {
    RestoreOrEmpty(stored, kAcquisition, old, "100P021");
  }
  return true;
}

std::optional<int> ORD008::OnBoxEdited(int position) {
  const RowBox b = LocateRowBox(kOrd008Rows, position);
  if (b && b.table != kItems) {
    if (b.column != 0) Commit(b.table, b.row);
  } else if (b) {
    if (b.column == 1) Commit(b.table, b.row);
    if (b.column == 3) DateRules(b.row, kTransmission);
    if (b.column == 4) DateRules(b.row, kAcquisition);
  }
  Page().Calculate(1);
  // The view ends the edit as every page does.
  return std::nullopt;
}

std::optional<int> ORD008::OnBoxValueChanged(int position) {
  const RowBox b = LocateRowBox(kOrd008Rows, position);
  // A holder, or the other short-term gains' fourth box.
  if (!(b.column == 0 || (b.table == kOtherShort && b.column == 3))) return 0;
  Commit(b.table, b.row);
  Remove(b.table, b.row);
  if (b.column == 0) Page().UpdateRowButtons();
  Page().Calculate(1);
  return 1;
}

std::optional<int> ORD008::OnBoxValueCleared(int position) {
  const RowBox b = LocateRowBox(kOrd008Rows, position);
  if (!b || b.column != 0) return 0;
  if (Page().Ask("100P023", MessageIcon::Information) != 1) return 0;
  Remove(b.table, b.row);
  Page().Calculate(1);
  return 1;
}

std::optional<int> ORD008::OnBoxSubDialogValue(int position) {
  if (!Model()) return 0;
  const RowBox b = LocateRowBox(kOrd008Rows, position);
  const int r = b.row, j = b.table == kItems ? b.column : -1;
  if (j == 2) {
    const StoredRecord record = StoredRow(kItems, r);
    const std::uint8_t* stored = record ? record.Bytes() : nullptr;
    const std::uint8_t old = stored ? stored[item::AssetType.off] : 0;
    Commit(kItems, r);
    const auto valued = [&](const blocks::F64& f) { return f.get(stored) != 0; };
    if (stored && old != 0 && stored[item::AssetType.off] != old &&
        std::any_of(std::begin(kValuedBy), std::end(kValuedBy), valued)) {
      if (Page().Ask("100P023", MessageIcon::Information) == 1) {
        // The two values stay; the rest of the valuation, up to the results, goes.
        record.Clear(item::TaxiLicence.off, item::AcquisitionValue.off - item::TaxiLicence.off);
        record.Clear(item::AcquisitionAmount.off, item::Loss.off - item::AcquisitionAmount.off);
      } else {
        record.Set(item::AssetType, old);
      }
      Page().Calculate(0);
      Reload(kItems, r);
    }
  } else if (j == 5 || j == 6) {
    Commit(kItems, r);
  } else if (position < ord008_box::REINV1 || position > ord008_box::REINV5) {
    return 0;
  }
  Recalculated({kItems});
  return 1;
}

std::optional<int> ORD008::OnBoxSetFocus(int position) {
  const RowBox b = LocateRowBox(kOrd008Rows, position);
  if (b.table == kItems && b.column <= 4) ChooseValueDialogs();
  return 1;
}

}  // namespace forms
