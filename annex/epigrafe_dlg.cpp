#include "annex/epigrafe_dlg.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/icons.h"
#include "platform/strings.h"
#include "ui/lista_edit.h"
#include "ui/messages.h"
#include "ui/refused_key.h"
#include "ui/sel_str_edit.h"
#include "ui/box_field.h"
#include "ui/edit_ex.h"
#include "ui/template_dlg.h"
#include "ui/typed_opening.h"

namespace {
using ui::Ctl;
namespace epigrafe = annex::epigrafe;
constexpr int kSearchBox = 30031;
constexpr int kDefaultTitle = 95423;

constexpr ui::ControlDef kEpigrafeControls[] = {
    {.id = CEpigrafeDlg::kTitle, .kind = Ctl::Legend, .textId = kDefaultTitle, .row = 0, .col = 0, .colSpan = 3},
    {.kind = Ctl::Static, .textId = 95424, .row = 1, .col = 0},
    {.id = CEpigrafeDlg::kCode, .kind = Ctl::Edit, .row = 1, .col = 1, .width = 5, .field = epigrafe::Code,
     .options = ui::kOptMemberEditable},
    {.id = CEpigrafeDlg::kList, .kind = Ctl::Custom, .row = 2, .col = 0, .colSpan = 3, .width = 47, .field = epigrafe::Description,
     .options = ui::kOptMemberEditable},
    {.id = kSearchBox, .kind = Ctl::GroupBox, .textId = 95421, .row = 3, .col = 0, .colSpan = 3},
    {.id = CEpigrafeDlg::kSearch, .kind = Ctl::Edit, .row = 0, .col = 0, .group = kSearchBox, .width = 5},
    {.id = CEpigrafeDlg::kSearchButton, .kind = Ctl::Button, .textId = 95422, .row = 0, .col = 1, .group = kSearchBox},
    {.id = ui::IDOK, .kind = Ctl::Ok, .textId = 61, .row = 4, .col = 0},
    {.id = ui::IDCANCEL, .kind = Ctl::Cancel, .textId = 65, .row = 4, .col = 2},
};
constexpr ui::DialogTemplate kEpigrafeTemplate{.id = CEpigrafeDlg::kId, .captionId = 95420, .controls = kEpigrafeControls, .helpTopic = 328};

struct Family {
  char kind;
  int title;
  const char* filter;
};
constexpr Family kFamilies[] = {{'1', 312, "1"}, {'2', 312, "1"}, {'3', 312, "1"}, {'4', 311, "3"}, {'5', 313, "2"}};
const Family* FamilyOf(char kind) {
  for (const Family& fam : kFamilies)
    if (fam.kind == kind) return &fam;
  return nullptr;
}

std::string Trimmed(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}
}  // namespace

CEpigrafeDlg::CEpigrafeDlg(const ui::AnnexArgs& args) : CAnnexDlg(kEpigrafeTemplate, epigrafe::kBlockSize, args) {}

void CEpigrafeDlg::SetCode(std::string_view code, char kind) {
  epigrafe::Code.set(Data(), code.substr(0, 5), '\0');
  epigrafe::Kind.set(Data(), static_cast<std::uint8_t>(kind));
}

std::string CEpigrafeDlg::Code() const { return Trimmed(std::string(epigrafe::Code.str(block_.Bytes().data()))); }

QWidget* CEpigrafeDlg::CreateCustomControl(const ui::ControlDef& def, QWidget* parent) {
  if (def.id != kList) return nullptr;
  list_ = new CListaEpigrafe(def.width, connection_, parent);
  return list_;
}

void CEpigrafeDlg::OnInitAnnex() {
  SetButtonIcon(kSearchButton, platform::kIconSearch);
  if (auto* search = Item<CEditEx>(kSearch)) {
    search->setMaxLength(5);
    // A heading is searched by its number: a key or a paste with anything else is refused whole.
    search->SetTakesOnly([](char32_t c) { return (c >= U'0' && c <= U'9') || c == U'.'; },
                         [](char32_t c) { return ui::refused::HeadingNumber(c); });
  }
  if (QWidget* b = GetDlgItem(kSearchButton)) b->setEnabled(false);
  const Family* fam = FamilyOf(static_cast<char>(epigrafe::Kind.get(Data())));
  // Without a kind of activity there is no family to list: the dialog shows its texts only.
  if (!fam) {
    for (int id : {kCode, kList}) GetDlgItem(id)->setEnabled(false);
    return;
  }
  filter_ = fam->filter;
  if (auto* title = Item<QLabel>(kTitle)) title->setText(platform::LoadString(fam->title));
  filterCopy_.Assign(std::span(reinterpret_cast<const std::uint8_t*>(filter_.data()), filter_.size()));
  link_ = {.target = doc::Bind(block_, 0, epigrafe::Code), .filterSource = doc::BindBytes(filterCopy_, 0, filter_.size())};
  if (list_) {
    list_->HandOver(&link_);
    list_->SetLookupTable("EPIGRAFE.TAB");
    list_->SetupControl();
  }
  const std::string code = Code();
  epigrafe::Description.set(Data(), std::string(47, ' '));
  if (!code.empty()) epigrafe::Description.set(Data(), LookUp(code).substr(0, 47));
  if (ReadOnlyView())
    for (int id : {kCode, kList, kSearch}) GetDlgItem(id)->setEnabled(false);
}

std::string CEpigrafeDlg::LookUp(const std::string& key) {
  const std::string none(47, ' ');
  if (!list_) return none;
  std::string description, filterValue;
  list_->LookUpKey(key + ' ', description, filterValue);
  // The table keeps its headings dotted (861.1); a number typed without its point finds them too.
  if ((description.empty() || description[0] == ' ') && key.size() == 4 && key.find('.') == std::string::npos)
    list_->LookUpKey(key.substr(0, 3) + '.' + key.substr(3) + ' ', description, filterValue);
  if (description.empty() || description[0] == ' ') return none;
  return (description + none).substr(0, 47);
}

void CEpigrafeDlg::OnSearch() {
  auto* search = Item<QLineEdit>(kSearch);
  if (!search || search->text().isEmpty()) return;
  QString digits = search->text();
  digits.remove(u'.');
  if (digits.isEmpty()) return;
  const std::string key = digits.left(5).toStdString();
  const std::string description = LookUp(key);
  if (description[0] == ' ') {
    ui::ShowMessage(this, QStringLiteral("100R139"), platform::kIconExclamation);
    return;
  }
  epigrafe::Code.set(Data(), key, '\0');
  epigrafe::Description.set(Data(), description.substr(0, 47));
  UpdateAll(false);
}

bool CEpigrafeDlg::OnButton(int id) {
  if (id != kSearchButton) return false;
  OnSearch();
  return true;
}

int CEpigrafeDlg::OnEditChange(int id) {
  if (id != kSearch) return 0;
  auto* search = Item<QLineEdit>(kSearch);
  if (QWidget* b = GetDlgItem(kSearchButton)) b->setEnabled(search && !search->text().isEmpty());
  return 1;
}

int CEpigrafeDlg::OnEditValueChanged(int id) {
  if (id != kList) return 0;
  // The chosen heading's code came through the link; its point is taken out as a typed code has none.
  std::string code = Code();
  if (const auto dot = code.find('.'); dot != std::string::npos) code.erase(dot, 1);
  epigrafe::Code.set(Data(), code, '\0');
  UpdateAll(false);
  return 1;
}

int CEpigrafeDlg::OnEditValueCleared(int) {
  epigrafe::Code.set(Data(), std::string(), '\0');
  epigrafe::Description.set(Data(), std::string(), '\0');
  UpdateAll(false);
  return 1;
}

void CEpigrafeDlg::InsertCodeDot() {
  std::string code(epigrafe::Code.str(Data()));
  code.resize(5, '\0');
  if (code[3] == '\0' || code[3] == ' ' || code.find('.') != std::string::npos) return;
  code[4] = code[3];
  code[3] = '.';
  epigrafe::Code.set(Data(), code, '\0');
}

bool CEpigrafeDlg::ValidateOK() {
  // The code field takes any typing: OK keeps only a heading of the kind's list, as "Buscar" does.
  if (!filter_.empty()) {
    std::string key = Code();
    key.erase(std::remove(key.begin(), key.end(), '.'), key.end());
    const bool digits = std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!key.empty() && (!digits || LookUp(key)[0] == ' ')) {
      ui::ShowMessage(this, QStringLiteral("100R139"), platform::kIconExclamation);
      if (QWidget* code = GetDlgItem(kCode)) code->setFocus(Qt::OtherFocusReason);
      return false;
    }
  }
  InsertCodeDot();
  return true;
}

int CEpigrafeDlg::OpenFor(CSelStrEdit& edit) {
  CBoxField* box = edit.Box();
  ui::LookupLink* link = box ? box->Handed<ui::LookupLink>() : nullptr;
  if (!link || !link->target || link->filterSource.Bytes().empty()) return 2;
  const std::span<const std::uint8_t> code = link->target.Bytes();
  const char kind = static_cast<char>(link->filterSource.Bytes()[0]);
  std::string given(code.begin(), code.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(code.size(), 5)));
  given.resize(5, '\0');
  // The box holds the dotted code: its point (character 3) is left out.
  std::string undotted{given[0], given[1], given[2], given[4]};
  undotted = Trimmed(undotted.substr(0, undotted.find('\0')));
  std::string name = box->Identifica;
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  name = Trimmed(name);
  // Professional activities of these boxes are listed among the business headings.
  const bool swapped = (name == "IAE4" || name == "IAE5" || name == "IAE6") && kind == '5';
  CEpigrafeDlg dlg({&edit, 0, edit.VariantIndex(), edit.Declaration()});
  if (edit.Connection()) dlg.connection_ = edit.Connection();
  dlg.shownMember = dlg.Declaration().ShownMember();
  dlg.hasOtherMembers = edit.HasOtherMembers() ? 1 : 0;
  if (dlg.ReadOnlyView()) ui::ShowMessage(&edit, QStringLiteral("100R025"), platform::kIconExclamation);
  dlg.SetCode(undotted, swapped ? '1' : kind);
  // The box shows the heading's code: what is typed into it is the dialog's code.
  const ui::TypedTargetScope typed({ui::TypedTarget::Kind::Field, epigrafe::Code.off, epigrafe::kBlockSize});
  const int result = dlg.DoModal();
  if (result != ui::IDOK) return 2;
  // OK on the heading the box already holds stores nothing: a blank box stays byte for byte.
  const std::uint8_t newKind = swapped ? std::uint8_t{'5'} : static_cast<std::uint8_t>(epigrafe::Kind.get(dlg.Data()));
  const bool same = Trimmed(std::string(epigrafe::Code.str(dlg.Data()))) == Trimmed(std::string(given.c_str())) &&
                    newKind == link->filterSource.Bytes()[0];
  const int n = edit.VariantIndex();
  // A box that names no variant (page 3's headings) takes the whole code, as variant 1: the
  // heading chosen must not be lost. Other variants are not used by any box.
  if (!same && (n == 0 || n == 1 || n == 3 || n == 2)) {
    // The code and the kind are written back through the link, into what holds them.
    const std::span<const std::uint8_t> chosen = dlg.block_.Bytes().subspan(epigrafe::Code.off, epigrafe::Code.width);
    link->target.Store(chosen.first(std::min<std::size_t>({n == 2 ? std::size_t{3} : std::size_t{5}, code.size(), chosen.size()})));
    link->filterSource.Store(std::span(&newKind, 1));
  }
  return 1;
}
