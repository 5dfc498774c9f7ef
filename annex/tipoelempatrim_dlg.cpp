#include "annex/tipoelempatrim_dlg.h"

#include "blocks/form100_g4.h"
#include "ui/box_field.h"
#include "ui/sel_str_edit.h"
#include "ui/sub_dialog_edit.h"

namespace {
using ui::Ctl;
namespace tipoelempatrim = annex::tipoelempatrim;
constexpr int kKindGroup = 1;
constexpr int kAssigned = 30011, kNotAssigned = 30012;

// One logical radio group over both boxes; each button stands for its code letter.
constexpr ui::ControlDef kTipoelempatrimControls[] = {
    {.id = kAssigned, .kind = Ctl::GroupBox, .textId = 91061, .row = 0, .col = 0, .colSpan = 2},
    {.id = 765, .kind = Ctl::Radio, .textId = 91063, .row = 0, .col = 0, .group = kAssigned, .field = tipoelempatrim::Kind,
     .radioGroup = kKindGroup, .code = '1'},
    {.id = 770, .kind = Ctl::Radio, .textId = 91064, .row = 1, .col = 0, .group = kAssigned, .field = tipoelempatrim::Kind,
     .radioGroup = kKindGroup, .code = '2'},
    {.id = kNotAssigned, .kind = Ctl::GroupBox, .textId = 91062, .row = 1, .col = 0, .colSpan = 2},
    {.id = 24601, .kind = Ctl::Radio, .textId = 91065, .row = 0, .col = 0, .group = kNotAssigned, .field = tipoelempatrim::Kind,
     .radioGroup = kKindGroup, .code = '3'},
    {.id = 24602, .kind = Ctl::Radio, .textId = 91066, .row = 1, .col = 0, .group = kNotAssigned, .field = tipoelempatrim::Kind,
     .radioGroup = kKindGroup, .code = '4'},
    {.id = 24603, .kind = Ctl::Radio, .textId = 91067, .row = 2, .col = 0, .group = kNotAssigned, .field = tipoelempatrim::Kind,
     .radioGroup = kKindGroup, .code = '5'},
    {.id = 24647, .kind = Ctl::Radio, .textId = 91068, .row = 3, .col = 0, .group = kNotAssigned, .field = tipoelempatrim::Kind,
     .radioGroup = kKindGroup, .code = '6'},
    {.id = 24648, .kind = Ctl::Radio, .textId = 91069, .row = 4, .col = 0, .group = kNotAssigned, .field = tipoelempatrim::Kind,
     .radioGroup = kKindGroup, .code = '7'},
    {.id = ui::IDOK, .kind = Ctl::Ok, .textId = 61, .row = 2, .col = 0},
    {.id = ui::IDCANCEL, .kind = Ctl::Cancel, .textId = 65, .row = 2, .col = 1},
};
constexpr ui::DialogTemplate kTipoelempatrimTemplate{.id = CTipoelempatrimDlg::kId, .captionId = 91060, .controls = kTipoelempatrimControls, .helpTopic = 363};
}  // namespace

CTipoelempatrimDlg::CTipoelempatrimDlg(const ui::AnnexArgs& args) : CAnnexDlg(kTipoelempatrimTemplate, tipoelempatrim::kBlockSize, args) {}

int CTipoelempatrimDlg::OpenFor(CSelStrEdit& edit) {
  CBoxField* box = edit.Box();
  const ui::AnnexPointerList* list = box ? box->Handed<ui::AnnexPointerList>() : nullptr;
  // The kind is the byte of the row where every transferred element keeps it.
  const ui::HandedRef kind =
      list ? list->block.Part(f100::sec_g4::item::AssetType.off, f100::sec_g4::item::AssetType.width) : ui::HandedRef{};
  if (kind.Bytes().empty()) {
    ui::ShowPlainMessage(&edit, ui::kNoDataString);
    return 2;
  }
  CTipoelempatrimDlg dlg({&edit, 0, 0, edit.Declaration()});
  tipoelempatrim::Kind.set(dlg.AnnexBlock().data(), kind.Bytes()[0]);
  const int result = dlg.DoModal();
  if (result != ui::IDOK) return 2;
  kind.Store(dlg.AnnexBlock().first(tipoelempatrim::kBlockSize));
  return 1;
}
