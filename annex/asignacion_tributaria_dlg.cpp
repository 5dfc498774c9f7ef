#include "annex/asignacion_tributaria_dlg.h"

#include <QAbstractButton>

#include "ui/box_edit.h"
#include "ui/declaration_of.h"
#include "ui/sub_dialog_edit.h"

namespace {
using ui::Ctl;
constexpr int kChooseOneString = 137;
constexpr unsigned kOpt = ui::kOptMemberEditable;

constexpr ui::ControlDef kAsignacionTributariaControls[] = {
    {.kind = Ctl::Static, .textId = 95803, .row = 0, .col = 0, .colSpan = 2},
    {.id = CAsignacionTributariaDlg::kMarkNowId, .kind = Ctl::Box, .row = 1, .col = 0, .width = 1, .field = blocks::U8{0}, .options = kOpt},
    {.kind = Ctl::Static, .textId = 95800, .row = 1, .col = 1},
    {.id = CAsignacionTributariaDlg::kMarkNoneId, .kind = Ctl::Box, .row = 2, .col = 0, .width = 1, .field = blocks::U8{1}, .options = kOpt},
    {.kind = Ctl::Static, .textId = 95801, .row = 2, .col = 1},
    {.id = CAsignacionTributariaDlg::kByHandId, .kind = Ctl::Box, .row = 3, .col = 0, .width = 1, .field = blocks::U8{2}, .options = kOpt},
    {.kind = Ctl::Static, .textId = 95802, .row = 3, .col = 1},
    {.id = ui::IDOK, .kind = Ctl::Ok, .textId = 61, .row = 4, .col = 0},
    {.id = ui::IDCANCEL, .kind = Ctl::Cancel, .textId = 65, .row = 4, .col = 1},
};
// Openers that ask about one spouse set the caption; the others leave the dialog's own.
constexpr ui::DialogTemplate kAsignacionTributariaTemplate{.id = CAsignacionTributariaDlg::kId, .captionId = 95804, .controls = kAsignacionTributariaControls, .helpTopic = 63};
constexpr int kOptions[] = {CAsignacionTributariaDlg::kMarkNowId, CAsignacionTributariaDlg::kMarkNoneId, CAsignacionTributariaDlg::kByHandId};

bool IsX(const QString& text) { return text == QLatin1String("x") || text == QLatin1String("X"); }
}  // namespace

CAsignacionTributariaDlg::CAsignacionTributariaDlg(QWidget* parent, doc::DeclarationRef declaration)
    : CTemplateDlg(kAsignacionTributariaTemplate, parent), binder_(this, kAsignacionTributariaTemplate), declaration_(std::move(declaration)) {
  ui::AttachDeclaration(*this, declaration_);
}

void CAsignacionTributariaDlg::OnInitDialog() {
  CTemplateDlg::OnInitDialog();
  binder_.Bind(marks_);
  if (QWidget* byHand = GetDlgItem(kByHandId)) byHand->setEnabled(!byHandDisabled_);
  binder_.Exchange(false);
  RefreshOk();
}

int CAsignacionTributariaDlg::MarkedOption() const {
  for (std::size_t i = 0; i < std::size(kOptions); ++i)
    if (const CEditEx* e = Edit(kOptions[i]); e && IsX(e->text())) return static_cast<int>(i) + 1;
  return kNone;
}

void CAsignacionTributariaDlg::RefreshOk() {
  if (QWidget* ok = GetDlgItem(ui::IDOK)) ok->setEnabled(MarkedOption() != kNone);
}

int CAsignacionTributariaDlg::OnEditValueChanged(int id) {
  if (auto* marked = Item<CBoxEdit>(id); marked && IsX(marked->text())) {
    for (int other : kOptions)
      if (other != id)
        if (CEditEx* e = Edit(other)) e->clear();
    marked->setFocus();
  }
  binder_.Exchange(true);
  RefreshOk();
  return 0;
}

void CAsignacionTributariaDlg::OnOK() {
  answer_ = MarkedOption();
  if (answer_ == kNone) {
    ui::ShowPlainMessage(this, kChooseOneString);
    return;
  }
  CTemplateDlg::OnOK();
}
