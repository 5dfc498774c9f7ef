#include "annex/studies_dlg.h"

#include "blocks/cents.h"
#include "blocks/form100.h"
#include "platform/icons.h"
#include "ui/ok_findings.h"

namespace {
using ui::Ctl;
namespace autonom2ic = annex::autonom2ic;
namespace t = annex::adqlibros;

constexpr ui::ControlDef kStudies[] = {
    QX_HOLDER_HEADINGS,
    QX_HOLDER_ROW(1, 97950, 2, autonom2ic::Inside[0], autonom2ic::Inside[1], autonom2ic::Inside[2], CAutonom2IcDlg::kInside[0], CAutonom2IcDlg::kInside[1], CAutonom2IcDlg::kInside[2]),
    QX_HOLDER_ROW(2, 97951, 2, autonom2ic::Outside[0], autonom2ic::Outside[1], autonom2ic::Outside[2], CAutonom2IcDlg::kOutside[0], CAutonom2IcDlg::kOutside[1],
                  CAutonom2IcDlg::kOutside[2]),
    {.kind = Ctl::Static, .textId = 95661, .row = 3, .col = 0},
    {.id = CAutonom2IcDlg::kPersonsDeclarant, .kind = Ctl::Money, .row = 3, .col = 2, .width = 1, .decimals = 0, .field = autonom2ic::PersonsDeclarant},
    {.id = CAutonom2IcDlg::kPersonsSpouse, .kind = Ctl::Money, .row = 3, .col = 3, .width = 1, .decimals = 0, .field = autonom2ic::PersonsSpouse,
     .options = ui::kOptSpouse},
    {.kind = Ctl::Static, .textId = 97952, .row = 4, .col = 0},
    {.id = CAutonom2IcDlg::kExemptDeclarant, .kind = Ctl::Money, .row = 4, .col = 2, .width = 8, .decimals = 2, .field = autonom2ic::ExemptDeclarant,
     .shownDecimals = 0},
    {.id = CAutonom2IcDlg::kExemptSpouse, .kind = Ctl::Money, .row = 4, .col = 3, .width = 8, .decimals = 2, .field = autonom2ic::ExemptSpouse,
     .options = ui::kOptSpouse, .shownDecimals = 0},
    {.id = ui::IDOK, .kind = Ctl::Ok, .textId = 61, .row = 5, .col = 1},
    {.id = ui::IDCANCEL, .kind = Ctl::Cancel, .textId = 65, .row = 5, .col = 2},
    {.id = ui::kHelpButtonId, .kind = Ctl::Help, .textId = 91001, .row = 5, .col = 3},
};
constexpr ui::DialogTemplate kStudiesTemplate{.id = CAutonom2IcDlg::kId, .captionId = 97953, .controls = kStudies, .helpTopic = 934};

#define QX_BOOK(r)                                                                                    \
  {.kind = Ctl::Static, .text = #r, .row = (r), .col = 0},                                            \
  {.id = CAdqlibrosDlg::kHolders[(r) - 1], .kind = Ctl::Titular, .row = (r), .col = 1, .field = t::Holder},        \
  {.id = CAdqlibrosDlg::kAmounts[(r) - 1], .kind = Ctl::Money, .row = (r), .col = 2, .width = 8, .decimals = 2, .field = t::Amount}
constexpr ui::ControlDef kBooks[] = {
    {.kind = Ctl::Static, .textId = 97954, .row = 0, .col = 0},
    {.kind = Ctl::Static, .textId = 97861, .row = 0, .col = 1},
    {.kind = Ctl::Static, .textId = 97854, .row = 0, .col = 2},
    QX_BOOK(1), QX_BOOK(2), QX_BOOK(3), QX_BOOK(4), QX_BOOK(5), QX_BOOK(6),
    QX_BOOK(7), QX_BOOK(8), QX_BOOK(9), QX_BOOK(10), QX_BOOK(11), QX_BOOK(12),
    {.id = ui::IDOK, .kind = Ctl::Ok, .textId = 61, .row = 13, .col = 0},
    {.id = ui::IDCANCEL, .kind = Ctl::Cancel, .textId = 65, .row = 13, .col = 1},
    {.id = ui::kHelpButtonId, .kind = Ctl::Help, .textId = 91001, .row = 13, .col = 2},
};
#undef QX_BOOK
constexpr ui::DialogTemplate kBooksTemplate{.id = CAdqlibrosDlg::kId, .captionId = 97955, .controls = kBooks, .helpTopic = 929};
constexpr auto kBookCells = [] {
  std::array<int, 2 * t::kRows> cells{};
  for (int r = 0; r < t::kRows; ++r) {
    cells[static_cast<std::size_t>(r)] = CAdqlibrosDlg::kHolders[r];
    cells[static_cast<std::size_t>(t::kRows + r)] = CAdqlibrosDlg::kAmounts[r];
  }
  return cells;
}();
constexpr ui::RowLayout kBooksLayout{.rows = t::kRows, .columns = 2, .first = 0, .stride = t::kRowSize, .holder = 0,
                                     .cells = kBookCells};

// The declarant's (1) or the spouse's (2) elements of the fourth and seventh vectors of section I.
double SectionIIncome(const doc::DeclarationRef& open, int column) {
  const std::uint8_t* block = open.Form100Block();
  if (!block) return 0.0;
  const std::uint8_t* i = block + f100::SectionI.offset;
  return blocks::Vec5{120}.get(i, column) + blocks::Vec5{240}.get(i, column);
}
}  // namespace

CAutonom2IcDlg::CAutonom2IcDlg(const ui::AnnexArgs& args) : CAnnexDlg(kStudiesTemplate, autonom2ic::kBlockSize, args) {}

void CAutonom2IcDlg::OnInitAnnex() {
  const std::uint8_t* b = Data();
  if (autonom2ic::PersonsDeclarant.get(b) == 0)
    if (QWidget* w = GetDlgItem(kPersonsDeclarant)) w->setEnabled(false);
  if (autonom2ic::PersonsSpouse.get(b) == 0)
    if (QWidget* w = GetDlgItem(kPersonsSpouse)) w->setEnabled(false);
}

int CAutonom2IcDlg::OnEditKillFocus(int id) {
  const bool declarant = id == kInside[1] || id == kOutside[1];
  if (!declarant && id != kInside[2] && id != kOutside[2]) return 0;
  UpdateAll(true);
  const int k = declarant ? 1 : 2;
  const blocks::F64 persons = declarant ? autonom2ic::PersonsDeclarant : autonom2ic::PersonsSpouse;
  const int personsId = declarant ? kPersonsDeclarant : kPersonsSpouse;
  if (autonom2ic::Inside[k].get(Data()) <= 0 && autonom2ic::Outside[k].get(Data()) <= 0) {
    persons.set(Data(), 0.0);
    if (QWidget* w = GetDlgItem(personsId)) w->setEnabled(false);
    UpdateAll(false);
  } else if (QWidget* w = GetDlgItem(personsId)) {
    w->setEnabled(!ReadOnlyView());
  }
  return 1;
}

bool CAutonom2IcDlg::ValidateOK() {
  const std::uint8_t* b = Data();
  ui::OkFindings findings(this);
  const bool declarantLacks = autonom2ic::Inside[1].get(b) + autonom2ic::Outside[1].get(b) > 0 && autonom2ic::PersonsDeclarant.get(b) == 0;
  const bool spouseLacks = autonom2ic::Inside[2].get(b) + autonom2ic::Outside[2].get(b) > 0 && autonom2ic::PersonsSpouse.get(b) == 0;
  if (declarantLacks || spouseLacks)
    findings.Refuse("100R084", platform::kIconHand, GetDlgItem(declarantLacks ? kPersonsDeclarant : kPersonsSpouse));
  const doc::DeclarationRef open = Declaration();
  const std::int64_t d = blocks::Cents(autonom2ic::ExemptDeclarant.get(b), SectionIIncome(open, 1));
  const std::int64_t s = blocks::Cents(autonom2ic::ExemptSpouse.get(b), SectionIIncome(open, 2));
  const std::int64_t limit = blocks::Cents(autonom2ic::kIncomeLimit);
  const bool common = autonom2ic::Inside[0].get(b) > 0 || autonom2ic::Outside[0].get(b) > 0;
  // Both warnings ask to check the common descendants: the first count of them entered.
  QWidget* commonCount = GetDlgItem(autonom2ic::Inside[0].get(b) > 0 ? kInside[0] : kOutside[0]);
  if (common && d >= limit && s < limit)
    findings.Ask("100R096", platform::kIconAsterisk, commonCount);
  if (common && d < limit && s >= limit)
    findings.Ask("100R124", platform::kIconAsterisk, commonCount);
  return findings.Accept();
}

CAdqlibrosDlg::CAdqlibrosDlg(const ui::AnnexArgs& args)
    : CAnnexRowsDlg(kBooksTemplate, t::kRowSize * t::kRows, kBooksLayout, args) {}
