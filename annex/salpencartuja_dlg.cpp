#include "annex/salpencartuja_dlg.h"

#include <cstring>


namespace {
using ui::Ctl;
namespace salpencartuja = annex::salpencartuja;

constexpr int kSalpencartujaHolders[salpencartuja::kRecords] = {1303, 1322, 1342, 1382};
constexpr int kSalpencartujaAmounts[salpencartuja::kRecords][salpencartuja::kYears] = {
    {24627, 24628, 2214, 2215}, {24629, 24630, 2216, 2217}, {423, 426, 420, 424}, {421, 425, 428, 427}};
constexpr int kSalpencartujaYearText[salpencartuja::kYears] = {95234, 95235, 351, 352};

// Records side by side (grid columns 1 to 4), the fields stacked under each pair's heading.
constexpr std::size_t kControlCount = 2 + 1 + salpencartuja::kYears + salpencartuja::kRecords * (1 + salpencartuja::kYears) + 2;
constexpr std::array<ui::ControlDef, kControlCount> MakeControls() {
  std::array<ui::ControlDef, kControlCount> c{};
  std::size_t n = 0;
  c[n++] = {.kind = Ctl::Static, .textId = 95240, .row = 0, .col = 1, .colSpan = 2};
  c[n++] = {.kind = Ctl::Static, .textId = 95241, .row = 0, .col = 3, .colSpan = 2};
  c[n++] = {.kind = Ctl::Static, .textId = 95202, .row = 1, .col = 0};
  for (int y = 0; y < salpencartuja::kYears; ++y) c[n++] = {.kind = Ctl::Static, .textId = kSalpencartujaYearText[y], .row = y + 2, .col = 0};
  for (int k = 0; k < salpencartuja::kRecords; ++k) {
    c[n++] = {.id = kSalpencartujaHolders[k], .kind = Ctl::Titular, .row = 1, .col = k + 1,
              .field = blocks::U8{salpencartuja::Holder.off + salpencartuja::kRecordSize * k}};
    for (int y = 0; y < salpencartuja::kYears; ++y)
      c[n++] = {.id = kSalpencartujaAmounts[k][y], .kind = Ctl::Money, .row = y + 2, .col = k + 1, .width = 8, .decimals = 2,
                .field = blocks::F64{salpencartuja::Year(y).off + salpencartuja::kRecordSize * k}};
  }
  c[n++] = {.id = ui::IDOK, .kind = Ctl::Ok, .textId = ui::kStrOkButton, .row = 6, .col = 3};
  c[n++] = {.id = ui::IDCANCEL, .kind = Ctl::Cancel, .textId = ui::kStrCancelButton, .row = 6, .col = 4};
  return c;
}
constexpr std::array<ui::ControlDef, kControlCount> kSalpencartujaControls = MakeControls();
constexpr ui::DialogTemplate kSalpencartujaTemplate{.id = CSalpencartujaDlg::kId, .captionId = 95239, .controls = kSalpencartujaControls, .helpTopic = 363};
}  // namespace

CSalpencartujaDlg::CSalpencartujaDlg(const ui::AnnexArgs& args) : CAnnexDlg(kSalpencartujaTemplate, salpencartuja::kBlockSize, args) {}

int CSalpencartujaDlg::HolderCell(int record) { return kSalpencartujaHolders[record]; }
int CSalpencartujaDlg::AmountCell(int record, int year) { return kSalpencartujaAmounts[record][year]; }

QWidget* CSalpencartujaDlg::HolderAwaitedBy(const QWidget* field) const {
  const int id = ui::ControlId(field);
  for (int k = 0; k < salpencartuja::kRecords; ++k)
    for (int amount : kSalpencartujaAmounts[k])
      if (amount == id) {
        QWidget* holder = GetDlgItem(kSalpencartujaHolders[k]);
        const bool waits = holder && holder->isEnabled() &&
                           salpencartuja::Holder.get(const_cast<CSalpencartujaDlg*>(this)->Record(k)) == 0;
        return waits ? holder : nullptr;
      }
  return CAnnexDlg::HolderAwaitedBy(field);
}

void CSalpencartujaDlg::EnableAmounts(int record, bool on) {
  for (int id : kSalpencartujaAmounts[record])
    if (QWidget* w = GetDlgItem(id)) w->setEnabled(on);
}

void CSalpencartujaDlg::ClearRecord(int record) { std::memset(Record(record), 0, salpencartuja::kRecordSize); }

void CSalpencartujaDlg::MoveSecondIntoFirst(int pair) {
  std::memcpy(Record(2 * pair), Record(2 * pair + 1), salpencartuja::kRecordSize);
  ClearRecord(2 * pair + 1);
}

void CSalpencartujaDlg::EnableByHolders() {
  for (int pair = 0; pair < 2; ++pair) {
    const int first = 2 * pair, second = first + 1;
    const bool firstUsed = salpencartuja::Holder.get(Record(first)) != 0;
    if (QWidget* w = GetDlgItem(kSalpencartujaHolders[second])) w->setEnabled(firstUsed);
    EnableAmounts(first, firstUsed);
    EnableAmounts(second, firstUsed && salpencartuja::Holder.get(Record(second)) != 0);
  }
}

void CSalpencartujaDlg::AdjustToShownMember() {
  const int member = Declaration().ShownMember();
  if (member != doc::kDeclarant && member != doc::kSpouse) {
    std::memset(Data(), 0, salpencartuja::kBlockSize);
    return;
  }
  const int other = member == doc::kDeclarant ? doc::kSpouse : doc::kDeclarant;
  for (int pair = 0; pair < 2; ++pair) {
    const int first = 2 * pair, second = first + 1;
    if (salpencartuja::Holder.get(Record(first)) == other) {
      if (salpencartuja::Holder.get(Record(second)) == member) MoveSecondIntoFirst(pair);
      else ClearRecord(first);
    }
    if (salpencartuja::Holder.get(Record(second)) == other) ClearRecord(second);
  }
}

void CSalpencartujaDlg::OnInitAnnex() {
  if (shownMember != doc::kFamilyUnit && Declaration().HouseholdHasSeveralHolders()) {
    AdjustToShownMember();
    for (const ui::ControlDef& d : kSalpencartujaControls)
      if (d.field.Bound())
        if (QWidget* w = GetDlgItem(d.id)) w->setEnabled(false);
    return;
  }
  EnableByHolders();
}

int CSalpencartujaDlg::OnEditValueChanged(int id) {
  for (int pair = 0; pair < 2; ++pair) {
    const int first = 2 * pair, second = first + 1;
    if (id == kSalpencartujaHolders[first]) {
      if (salpencartuja::Holder.get(Record(first)) != 0) {
        EnableByHolders();
      } else {
        ClearRecord(first);
        if (QWidget* w = GetDlgItem(kSalpencartujaHolders[second])) w->setEnabled(false);
        EnableAmounts(first, false);
        if (salpencartuja::Holder.get(Record(second)) != 0) {
          MoveSecondIntoFirst(pair);
          EnableAmounts(first, true);
        }
        EnableAmounts(second, false);
      }
    } else if (id == kSalpencartujaHolders[second]) {
      const bool used = salpencartuja::Holder.get(Record(second)) != 0;
      if (!used) ClearRecord(second);
      EnableAmounts(second, used);
    }
  }
  UpdateAll(false);
  return 0;
}
