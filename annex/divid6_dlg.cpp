#include "annex/divid6_dlg.h"

#include <QLabel>

#include "annex/capital_rows.h"

#include "platform/icons.h"
#include "platform/strings.h"
#include "ui/box_field.h"
#include "ui/messages.h"

namespace {
using ui::Ctl;
namespace divid6 = annex::divid6;

// Cells of each column, rows 1 to 6.
constexpr int kDivid6Cells[] = {1303, 1322, 1342, 1382, 1401, 1408,   // holder
                          1525, 1532, 1535, 1537, 1539, 1541,   // gross
                          1543, 1545, 1547, 1549, 1551, 1601,   // amount to compute
                          1432, 1439, 1446, 1455, 1464, 1508,   // withholdings
                          1555, 1567, 1576, 1585, 1594, 1605,   // expenses
                          1553, 1565, 1574, 1583, 1592, 1603,   // deduction
                          1436, 1443, 1450, 1460, 1468, 1515};  // reduction
constexpr int kColumns = 7;
constexpr int kReductionColumn = 6;
constexpr int Cell(int column, int row) { return kDivid6Cells[column * divid6::kRows + row]; }

#define QX_MONEY(c, r, fld) \
  {.id = Cell(c, r), .kind = Ctl::Money, .row = (r) + 1, .col = (c), .width = 8, .decimals = 2, .field = (fld)}
#define QX_ROW(r)                                                                               \
  {.id = Cell(0, r), .kind = Ctl::Titular, .row = (r) + 1, .col = 0, .field = divid6::Holder},       \
  QX_MONEY(1, r, divid6::Gross), QX_MONEY(2, r, divid6::Computable), QX_MONEY(3, r, divid6::Withholding),       \
  QX_MONEY(4, r, divid6::Expenses), QX_MONEY(5, r, divid6::Deduction), QX_MONEY(6, r, divid6::Reduction)
constexpr ui::ControlDef kDivid6Controls[] = {
    {.kind = Ctl::Static, .textId = 95202, .row = 0, .col = 0},
    {.kind = Ctl::Static, .textId = 95271, .row = 0, .col = 1},
    {.kind = Ctl::Static, .textId = 95272, .row = 0, .col = 2},
    {.kind = Ctl::Static, .textId = 95273, .row = 0, .col = 3},
    {.kind = Ctl::Static, .textId = 95274, .row = 0, .col = 4},
    {.kind = Ctl::Static, .textId = 95275, .row = 0, .col = 5},
    {.kind = Ctl::Static, .textId = 95276, .row = 0, .col = 6},
    QX_ROW(0), QX_ROW(1), QX_ROW(2), QX_ROW(3), QX_ROW(4), QX_ROW(5),
    {.id = CDivid6Dlg::kLegend, .kind = Ctl::Legend, .row = 7, .col = 0, .colSpan = kColumns},
    {.id = CDivid6Dlg::kNote, .kind = Ctl::Legend, .row = 8, .col = 0, .colSpan = kColumns},
    {.id = ui::IDOK, .kind = Ctl::Ok, .textId = ui::kStrOkButton, .row = 9, .col = 4},
    {.id = ui::IDCANCEL, .kind = Ctl::Cancel, .textId = ui::kStrCancelButton, .row = 9, .col = 5},
    {.id = ui::kHelpButtonId, .kind = Ctl::Help, .textId = 91001, .row = 9, .col = 6},
};
#undef QX_ROW
#undef QX_MONEY
constexpr ui::DialogTemplate kDivid6Template{.id = CDivid6Dlg::kId, .captionId = 95270, .controls = kDivid6Controls, .helpTopic = 130};
constexpr ui::RowLayout kDivid6Layout{.rows = divid6::kRows, .columns = kColumns, .first = 0, .stride = divid6::kRowSize,
                                .holder = divid6::Holder.off, .cells = kDivid6Cells};

enum class Kind { Error, Warning };
struct Check {
  const char* code;
  Kind kind;
  bool (*fails)(double g, double a, double w, double d, double r);
  int column;  // the amount the finding is about, where the keyboard goes to correct it
};
double Divid6Round2(double x) { return ui::RoundToDecimals(x, 2); }
// The limits of the dividend regime, in the order they are reported.
constexpr Check kChecks[] = {
    {"100R112", Kind::Error, [](double g, double a, double, double, double) { return g == 0.0 && a != 0.0; }, 1},
    {"100R037", Kind::Error, [](double g, double a, double, double, double) { return g > a; }, 2},
    {"100R107", Kind::Error, [](double g, double a, double, double, double) { return Divid6Round2(1.4 * g) + 0.5 < a; }, 2},
    {"100R108", Kind::Error, [](double g, double, double, double d, double) { return Divid6Round2(0.4 * g) + 0.5 < d; }, 5},
    {"100R142", Kind::Error, [](double g, double, double, double, double r) { return Divid6Round2(0.4 * g + 0.5) < r; }, 6},
    {"100R046", Kind::Error, [](double g, double a, double, double d, double r) { return r > 0.0 && (a > g || d > 0.0); }, 6},
    {"100P033", Kind::Warning,
     [](double g, double a, double, double d, double) { return d > a - g + 0.5 || (g < a && d == 0.0); }, 5},
    {"100P032", Kind::Warning, [](double g, double, double w, double, double) { return g > 0.5 && w == 0.0; }, 3},
    {"100P044", Kind::Warning, [](double g, double, double w, double, double) { return Divid6Round2(0.15 * g + 0.5) < w; }, 3},
};
}  // namespace

CDivid6Dlg::CDivid6Dlg(const ui::AnnexArgs& args) : CAnnexRowsDlg(kDivid6Template, divid6::kBlockSize, kDivid6Layout, args) {}

void CDivid6Dlg::OnInitAnnex() {
  if (auto* note = Item<QLabel>(kNote))
    note->setText(QStringLiteral("(*) %1 %2").arg(platform::LoadString(331), platform::LoadString(332)));
}

int CDivid6Dlg::OnEditSetFocus(int id) {
  annex::ShowHolderLegend(*this, id, kLegend);
  return 1;
}

int CDivid6Dlg::OnEditKillFocus(int id) {
  if (!CAnnexRowsDlg::OnEditKillFocus(id)) return 0;
  if (GetColumnOfControl(id) != kReductionColumn) return 1;
  const int row = GetRowOfControl(id);
  if (row < 0 || divid6::Reduction.get(Row(row)) <= 0.0) return 1;
  ui::ShowFinding(GetDlgItem(id), QStringLiteral("100P009"), platform::kIconAsterisk);
  return 1;
}

int CDivid6Dlg::ValidateRows() {
  for (int r = 0; r < divid6::kRows; ++r) {
    const std::uint8_t* row = Row(r);
    const double g = divid6::Gross.get(row), a = divid6::Computable.get(row), w = divid6::Withholding.get(row),
                 d = divid6::Deduction.get(row), red = divid6::Reduction.get(row);
    for (const Check& c : kChecks) {
      if (!c.fails(g, a, w, d, red)) continue;
      const QString code = QString::fromLatin1(c.code);
      QWidget* field = GetDlgItem(Cell(c.column, r));
      if (c.kind == Kind::Error) {
        ui::ShowMessage(this, code, platform::kIconHand);
        ui::KeyboardToFinding(field);
        return 0;
      }
      if (ui::ShowFinding(field, code, platform::kIconAsterisk) == kAnsCorregir) return 0;
    }
  }
  return 1;
}
