#include "annex/tipo_captura_datos_dlg.h"

#include "platform/icons.h"
#include "ui/messages.h"

namespace {
using ui::Ctl;
namespace tipo_captura = annex::tipo_captura;
constexpr int kCases = 30021;

constexpr ui::ControlDef kTipoCapturaDatosControls[] = {
    {.id = kCases, .kind = Ctl::GroupBox, .textId = 95401, .row = 0, .col = 0, .colSpan = 3},
    {.kind = Ctl::Static, .textId = 95402, .row = 0, .col = 0, .group = kCases},
    {.id = CTipoCapturaDatosDlg::kMark, .kind = Ctl::Box, .row = 0, .col = 1, .rowSpan = 3, .group = kCases,
     .field = tipo_captura::SpecialCase},
    {.kind = Ctl::Static, .textId = 95403, .row = 1, .col = 0, .group = kCases},
    {.kind = Ctl::Static, .textId = 95404, .row = 2, .col = 0, .group = kCases},
    {.kind = Ctl::Static, .textId = 95405, .row = 1, .col = 0, .colSpan = 3},
    {.kind = Ctl::Static, .textId = 95406, .row = 2, .col = 0, .colSpan = 3},
    {.kind = Ctl::Static, .textId = 95407, .row = 3, .col = 0, .colSpan = 3},
    {.id = ui::IDOK, .kind = Ctl::Ok, .textId = 95408, .row = 4, .col = 0},
    {.id = ui::kHelpButtonId, .kind = Ctl::Help, .textId = 91001, .row = 4, .col = 2},
};
constexpr ui::DialogTemplate kTipoCapturaDatosTemplate{.id = CTipoCapturaDatosDlg::kId, .captionId = 95400, .controls = kTipoCapturaDatosControls,
                                       .helpTopic = 37};
}  // namespace

CTipoCapturaDatosDlg::CTipoCapturaDatosDlg(QWidget* parent) : CAnnexDlg(kTipoCapturaDatosTemplate, tipo_captura::kBlockSize, {.parent = parent}) {}

std::uint8_t CTipoCapturaDatosDlg::Answer(int result) const {
  if (result != ui::IDOK) return tipo_captura::kCancelled;
  return Marked() ? tipo_captura::kIndividual : tipo_captura::kJoint;
}

bool CTipoCapturaDatosDlg::ValidateOK() {
  if (!Marked()) return true;
  // Only "Continuar" confirms the special case; any other answer keeps the mark for a second look,
  // Corregir with the keyboard on it.
  return ui::ShowFinding(GetDlgItem(kMark), QStringLiteral("100P002"), platform::kIconQuestion) == kAnsContinuar;
}
