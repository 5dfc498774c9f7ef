#include "annex/informacion_actividad_dlg.h"

#include <cstring>
#include <vector>

#include "annex/activity_rows.h"
#include "platform/icons.h"
#include "ui/edit_ex.h"
#include "ui/messages.h"

namespace {
using ui::Ctl;
namespace informacion_actividad = annex::informacion_actividad;
namespace rows = annex::activity_rows;

#define QX_LINE(r, label, ident, kd, fld, ...) \
  {.kind = Ctl::Static, .textId = label, .row = r, .col = 0}, {.id = ident, .kind = kd, .row = r, .col = 1, .field = fld, __VA_ARGS__}
constexpr ui::ControlDef kInformacionActividadControls[] = {
    QX_LINE(0, 97831, CInformacionRelativaActividadDlg235::kThirdPartyMeans, Ctl::YesNo, informacion_actividad::ThirdPartyMeans),
    QX_LINE(1, 97832, CInformacionRelativaActividadDlg235::kBoughtFeed, Ctl::YesNo, informacion_actividad::BoughtFeed),
    {.kind = Ctl::Static, .textId = 97833, .row = 2, .col = 0},
    {.id = CInformacionRelativaActividadDlg235::kStaffCost, .kind = Ctl::Money, .row = 2, .col = 1, .width = 8, .decimals = 2, .field = informacion_actividad::StaffCost},
    QX_LINE(3, 97834, CInformacionRelativaActividadDlg235::kOrganic, Ctl::YesNo, informacion_actividad::Organic),
    QX_LINE(4, 97835, CInformacionRelativaActividadDlg235::kFirstInstallation, Ctl::YesNo, informacion_actividad::FirstInstallation),
    QX_LINE(5, 97836, CInformacionRelativaActividadDlg235::kForestry, Ctl::YesNo, informacion_actividad::Forestry),
    {.kind = Ctl::Static, .textId = 97837, .row = 6, .col = 0},
    {.id = CInformacionRelativaActividadDlg235::kWithholdings, .kind = Ctl::Double, .row = 6, .col = 1, .width = 8, .decimals = 2, .field = informacion_actividad::Withholdings},
    {.kind = Ctl::Static, .textId = 97838, .row = 7, .col = 0},
    {.id = CInformacionRelativaActividadDlg235::kPayments, .kind = Ctl::Double, .row = 7, .col = 1, .width = 8, .decimals = 2, .field = informacion_actividad::FractionalPayments},
    {.id = ui::IDOK, .kind = Ctl::Ok, .textId = ui::kStrOkButton, .row = 8, .col = 0},
    {.id = ui::IDCANCEL, .kind = Ctl::Cancel, .textId = ui::kStrCancelButton, .row = 8, .col = 1},
    {.id = ui::kHelpButtonId, .kind = Ctl::Help, .textId = 91001, .row = 8, .col = 2},
};
#undef QX_LINE
constexpr ui::DialogTemplate kInformacionActividadTemplate{.id = CInformacionRelativaActividadDlg235::kId, .captionId = 97830, .controls = kInformacionActividadControls, .helpTopic = 328};

// The questions that do not apply to each activity code.
std::vector<int> NotApplying(char code) {
  switch (code) {
    case '1': return {CInformacionRelativaActividadDlg235::kForestry};
    case '2': return {CInformacionRelativaActividadDlg235::kThirdPartyMeans, CInformacionRelativaActividadDlg235::kBoughtFeed, CInformacionRelativaActividadDlg235::kOrganic, CInformacionRelativaActividadDlg235::kStaffCost};
    case '3': case '7': return {CInformacionRelativaActividadDlg235::kThirdPartyMeans, CInformacionRelativaActividadDlg235::kForestry};
    case '4': case '5': return {CInformacionRelativaActividadDlg235::kThirdPartyMeans, CInformacionRelativaActividadDlg235::kBoughtFeed, CInformacionRelativaActividadDlg235::kOrganic, CInformacionRelativaActividadDlg235::kForestry};
    case '6': return {CInformacionRelativaActividadDlg235::kThirdPartyMeans, CInformacionRelativaActividadDlg235::kBoughtFeed, CInformacionRelativaActividadDlg235::kOrganic, CInformacionRelativaActividadDlg235::kForestry, CInformacionRelativaActividadDlg235::kStaffCost};
    case '8': return {CInformacionRelativaActividadDlg235::kBoughtFeed, CInformacionRelativaActividadDlg235::kOrganic, CInformacionRelativaActividadDlg235::kThirdPartyMeans, CInformacionRelativaActividadDlg235::kStaffCost};
    case '9': return {CInformacionRelativaActividadDlg235::kThirdPartyMeans, CInformacionRelativaActividadDlg235::kBoughtFeed, CInformacionRelativaActividadDlg235::kForestry};
    default: return {};
  }
}

// The payments of the holder's first objective-estimation activity in record order (each
// record's business activity before its agrarian one), or `fallback` when the holder has none.
double FirstHolderPayments(const std::uint8_t* declaration, std::uint8_t holder, double fallback) {
  for (int r = 0; r < rows::kRows; ++r)
    for (const rows::Section* s : {&rows::kObjective, &rows::kAgrarian})
      if (rows::Holder(declaration, *s, r) == holder) return rows::Payments(*s).get(rows::Row(declaration, *s, r));
  return fallback;
}
}  // namespace

CInformacionRelativaActividadDlg235::CInformacionRelativaActividadDlg235(QWidget* parent, doc::DeclarationRef declaration)
    : CAnnexDlg(kInformacionActividadTemplate, informacion_actividad::kBlockSize, ui::AnnexArgs{.parent = parent, .declaration = std::move(declaration)}) {}

void CInformacionRelativaActividadDlg235::SetRow(char activityCode, std::uint8_t holder, int row) {
  activityCode_ = activityCode;
  holder_ = holder;
  row_ = row;
}

void CInformacionRelativaActividadDlg235::EnableByActivityCode() {
  for (int id : NotApplying(activityCode_))
    if (QWidget* w = GetDlgItem(id)) w->setEnabled(false);
  UpdateAll(false);
}

void CInformacionRelativaActividadDlg235::SyncHolderPayments() {
  const std::uint8_t* declaration = DeclarationBlock();
  if (!declaration) return;
  const double current = informacion_actividad::FractionalPayments.get(Data());
  const double payments = rows::HolderPayments(declaration, rows::kAgrarian, holder_, current);
  if (payments == current) return;
  informacion_actividad::FractionalPayments.set(Data(), payments);
  if (row_ >= 0 && row_ < rows::kRows)
    DeclarationChanges().Set(rows::kAgrarian.record, rows::RowPayments(rows::kAgrarian, row_), payments);
}

void CInformacionRelativaActividadDlg235::OnInitAnnex() {
  EnableByActivityCode();
  SyncHolderPayments();
  openedPayments_ = informacion_actividad::FractionalPayments.get(Data());
}

int CInformacionRelativaActividadDlg235::OnEditKillFocus(int id) {
  if (id == kPayments)
    if (CEditEx* e = Edit(kPayments); e && e->IsModifiedEx()) {
      e->StoreToData();
      if (informacion_actividad::FractionalPayments.get(Data()) != openedPayments_ && openedPayments_ != 0.0)
        ui::ShowMessage(this, QStringLiteral("100I006"), platform::kIconAsterisk);
      e->SetModifiedEx(false);
    }
  EnableByActivityCode();
  return 1;
}

bool CInformacionRelativaActividadDlg235::Validate() {
  if (informacion_actividad::BoughtFeed.get(Data()) == 1 && (activityCode_ == '1' || activityCode_ == '7') &&
      ui::ShowFinding(GetDlgItem(kBoughtFeed), QStringLiteral("100P030"), platform::kIconAsterisk) == kAnsCorregir)
    return false;
  return true;
}

bool CInformacionRelativaActividadDlg235::ValidateOK() { return Validate(); }

int CInformacionRelativaActividadDlg235::OpenForRow(QWidget* over, const doc::DeclarationRef& declaration, int row, const std::function<int(QDialog&)>& run) {
  doc::DeclarationModel* model = declaration.Form100();
  if (!model || row < 0 || row >= rows::kRows) return ui::IDCANCEL;
  const std::uint8_t* r = rows::Row(model->Block().data(), rows::kAgrarian, row);
  const std::uint8_t holder = r[0];
  CInformacionRelativaActividadDlg235 dlg(over, declaration);
  std::memcpy(dlg.AnnexBlock().data(), r + informacion_actividad::kRowBlock, informacion_actividad::kBlockSize);
  dlg.shownMember = declaration.ShownMember();
  dlg.hasOtherMembers = declaration.HouseholdHasSeveralHolders() ? 1 : 0;
  dlg.SetRow(static_cast<char>(r[informacion_actividad::kRowActivityCode]), holder, row);
  informacion_actividad::FractionalPayments.set(dlg.Data(), FirstHolderPayments(model->Block().data(), holder, 0.0));
  dlg.EnsureCreated();
  const int result = run ? run(dlg) : dlg.DoModal();
  if (result != ui::IDOK || !declaration) return result;
  // The row and the holder's payments in every objective-estimation activity: one change.
  ui::CommitAnnex(dlg, declaration, [&] {
    model->Edit([&](std::span<std::uint8_t> block) {
      std::memcpy(rows::Row(block.data(), rows::kAgrarian, row) + informacion_actividad::kRowBlock, dlg.AnnexBlock().data(), informacion_actividad::kBlockSize);
      const double payments = informacion_actividad::FractionalPayments.get(dlg.Data());
      for (const rows::Section* s : {&rows::kObjective, &rows::kAgrarian})
        rows::SetHolderPayments(block.data(), *s, holder, payments);
    });
  });
  return result;
}
