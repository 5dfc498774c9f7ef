#include "annex/tit6dat1_dlg.h"

#include <QLabel>

#include "annex/capital_rows.h"

namespace {
using ui::Ctl;
namespace tit6dat1 = annex::tit6dat1;

constexpr int kTit6dat1Cells[] = {1303, 1322, 1342, 1382, 1401, 1408, 1169, 1182, 1192, 1207, 1215, 1224};
#define QX_ROW(r)                                                                                   \
  {.id = kTit6dat1Cells[r], .kind = Ctl::Titular, .row = (r) + 1, .col = 0, .field = tit6dat1::Holder},            \
  {.id = kTit6dat1Cells[tit6dat1::kRows + (r)], .kind = Ctl::Money, .row = (r) + 1, .col = 1, .width = 8, .decimals = 2, \
   .field = tit6dat1::Amount}
constexpr ui::ControlDef kTit6dat1Controls[] = {
    {.kind = Ctl::Static, .textId = 95202, .row = 0, .col = 0},
    {.kind = Ctl::Static, .textId = 95221, .row = 0, .col = 1},
    QX_ROW(0), QX_ROW(1), QX_ROW(2), QX_ROW(3), QX_ROW(4), QX_ROW(5),
    {.id = CTit6dat1Dlg::kLegend, .kind = Ctl::Legend, .row = 7, .col = 0, .colSpan = 2},
    {.id = ui::IDOK, .kind = Ctl::Ok, .textId = ui::kStrOkButton, .row = 8, .col = 0},
    {.id = ui::IDCANCEL, .kind = Ctl::Cancel, .textId = ui::kStrCancelButton, .row = 8, .col = 1},
};
#undef QX_ROW
constexpr ui::DialogTemplate kTit6dat1Template{.id = CTit6dat1Dlg::kId, .captionId = 95280, .controls = kTit6dat1Controls, .helpTopic = 445};
constexpr ui::RowLayout kTit6dat1Layout{.rows = tit6dat1::kRows, .columns = 2, .first = 0, .stride = tit6dat1::kRowSize,
                                .holder = tit6dat1::Holder.off, .cells = kTit6dat1Cells};
}  // namespace

CTit6dat1Dlg::CTit6dat1Dlg(const ui::AnnexArgs& args) : CAnnexRowsDlg(kTit6dat1Template, tit6dat1::kBlockSize, kTit6dat1Layout, args) {}

void CTit6dat1Dlg::OnInitAnnex() {
  if (index != 0 && index != 1 && index != 9) return;
  for (int r = 0; r < tit6dat1::kRows; ++r) ui::ApplyOptions(GetDlgItem(kTit6dat1Cells[tit6dat1::kRows + r]), ui::kOptNegatives);
}

int CTit6dat1Dlg::OnEditSetFocus(int id) {
  annex::ShowHolderLegend(*this, id, kLegend);
  return 1;
}
