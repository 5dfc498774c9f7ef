#include "annex/certificado_dlg.h"

#include <cstring>


namespace {
using ui::Ctl;
namespace requests = annex::requests;

constexpr unsigned kMember = ui::kOptMemberEditable;
constexpr ui::ControlDef kCertificadoControls[] = {
    {.kind = Ctl::Static, .textId = 91022, .row = 0, .col = 0},
    {.id = CCertificadoDlg::kMarks[0], .kind = Ctl::Box, .row = 0, .col = 1, .width = 1, .field = requests::Member(0), .options = kMember},
    {.kind = Ctl::Static, .textId = 91023, .row = 1, .col = 0},
    {.id = CCertificadoDlg::kMarks[1], .kind = Ctl::Box, .row = 1, .col = 1, .width = 1, .field = requests::Member(1),
     .options = kMember | ui::kOptSpouse},
    {.kind = Ctl::Static, .textId = 95601, .row = 2, .col = 0},
    {.id = CCertificadoDlg::kMarks[2], .kind = Ctl::Box, .row = 2, .col = 1, .width = 1, .field = requests::Member(2),
     .options = kMember | ui::kOptChild1},
    {.kind = Ctl::Static, .textId = 95602, .row = 3, .col = 0},
    {.id = CCertificadoDlg::kMarks[3], .kind = Ctl::Box, .row = 3, .col = 1, .width = 1, .field = requests::Member(3),
     .options = kMember | ui::kOptChild2},
    {.id = ui::IDOK, .kind = Ctl::Ok, .textId = ui::kStrOkButton, .row = 4, .col = 0},
    {.id = ui::IDCANCEL, .kind = Ctl::Cancel, .textId = ui::kStrCancelButton, .row = 4, .col = 1},
};
constexpr ui::DialogTemplate kCertificate{.id = CCertificadoDlg::kId, .captionId = 99100, .controls = kCertificadoControls, .helpTopic = 64};
constexpr ui::DialogTemplate kDraft{.id = CBorradorDlg::kId, .captionId = 99101, .controls = kCertificadoControls, .helpTopic = 64};
}  // namespace

CCertificadoDlg::CCertificadoDlg(const ui::AnnexArgs& args) : CCertificadoDlg(kCertificate, requests::kCertificateMarks, args) {}
CCertificadoDlg::CCertificadoDlg(const ui::DialogTemplate& tmpl, std::size_t marks, const ui::AnnexArgs& args)
    : CAnnexDlg(tmpl, requests::kBlockSize, args), marks_(marks) {}
CBorradorDlg::CBorradorDlg(const ui::AnnexArgs& args) : CCertificadoDlg(kDraft, requests::kDraftMarks, args) {}

void CCertificadoDlg::OnInitAnnex() {
  if (const std::uint8_t* block = Declaration().Form100Block()) std::memcpy(Data(), block + marks_, 5);
}

int CCertificadoDlg::OnEditValueChanged(int id) {
  if (QWidget* w = GetDlgItem(id)) w->setFocus();
  return 1;
}

bool CCertificadoDlg::ValidateOK() {
  // The family unit asks with the declarant or the spouse; the children ask on their own.
  std::uint8_t* rec = Data();
  requests::FamilyUnit.set(rec, requests::Member(0).get(rec) || requests::Member(1).get(rec) ? 1 : 0);
  return true;
}
