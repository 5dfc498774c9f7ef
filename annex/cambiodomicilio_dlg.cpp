#include "annex/cambiodomicilio_dlg.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "blocks/form100.h"
#include "data/db/ado.h"
#include "data/util/province_names.h"
#include "platform/cp1252.h"
#include "platform/icons.h"
#include "ui/edit_ex.h"
#include "ui/held_text.h"
#include "ui/lista_edit.h"
#include "ui/messages.h"
#include "ui/sel_str_edit.h"
#include "ui/typed_opening.h"

namespace {
using ui::Ctl;
namespace address = annex::address;

constexpr unsigned kEdit = ui::kOptMemberEditable;
constexpr ui::ControlDef kCambiodomicilioControls[] = {
    {.kind = Ctl::Static, .textId = 97611, .row = 0, .col = 0},
    {.id = CCambiodomicilioDlg::kStreetType, .kind = Ctl::Lista, .row = 0, .col = 1, .width = 2, .field = address::StreetType,
     .options = kEdit, .table = "SIGLAS_E.TAB"},
    {.kind = Ctl::Static, .textId = 97612, .row = 0, .col = 2},
    {.id = CCambiodomicilioDlg::kStreet, .kind = Ctl::Edit, .row = 0, .col = 3, .colSpan = 3, .width = 20, .field = address::Street,
     .options = kEdit},
    {.kind = Ctl::Static, .textId = 97613, .row = 1, .col = 0},
    {.id = CCambiodomicilioDlg::kNumber, .kind = Ctl::Edit, .row = 1, .col = 1, .width = 5, .field = address::Number, .options = kEdit},
    {.kind = Ctl::Static, .textId = 97614, .row = 1, .col = 2},
    {.id = CCambiodomicilioDlg::kStairs, .kind = Ctl::Edit, .row = 1, .col = 3, .width = 2, .field = address::Stairs, .options = kEdit},
    {.kind = Ctl::Static, .textId = 97615, .row = 2, .col = 0},
    {.id = CCambiodomicilioDlg::kFloor, .kind = Ctl::Edit, .row = 2, .col = 1, .width = 2, .field = address::Floor, .options = kEdit},
    {.kind = Ctl::Static, .textId = 97616, .row = 2, .col = 2},
    {.id = CCambiodomicilioDlg::kDoor, .kind = Ctl::Edit, .row = 2, .col = 3, .width = 2, .field = address::Door, .options = kEdit},
    {.kind = Ctl::Static, .textId = 97619, .row = 3, .col = 0},
    {.id = CCambiodomicilioDlg::kPostalCode, .kind = Ctl::ANum, .row = 3, .col = 1, .width = 5, .field = address::PostalCode,
     .options = kEdit},
    {.kind = Ctl::Static, .textId = 97617, .row = 3, .col = 2},
    {.id = CCambiodomicilioDlg::kMunicipality, .kind = Ctl::Custom, .row = 3, .col = 3, .colSpan = 3, .width = 25},
    {.kind = Ctl::Static, .textId = 97618, .row = 4, .col = 0},
    {.id = CCambiodomicilioDlg::kProvince, .kind = Ctl::Lista, .row = 4, .col = 1, .width = 14, .field = address::Province, .options = kEdit,
     .table = "PROVINCE.TAB"},
    {.kind = Ctl::Static, .textId = 97620, .row = 4, .col = 2},
    {.id = CCambiodomicilioDlg::kTelephone, .kind = Ctl::ANum, .row = 4, .col = 3, .width = 9, .field = address::Telephone,
     .options = kEdit},
    {.id = CCambiodomicilioDlg::kCountryCaption, .kind = Ctl::Static, .textId = 97621, .row = 5, .col = 0, .colSpan = 3},
    {.id = CCambiodomicilioDlg::kCountry, .kind = Ctl::Lista, .row = 5, .col = 3, .width = 3, .field = address::Country, .options = kEdit,
     .table = "PAISES_E.TAB"},
    {.id = CCambiodomicilioDlg::kTransferQuestion, .kind = Ctl::Static, .textId = 97622, .row = 6, .col = 0, .colSpan = 3},
    {.id = CCambiodomicilioDlg::kTransfer, .kind = Ctl::YesNo, .row = 6, .col = 3, .field = address::Transfer, .options = kEdit},
    {.kind = Ctl::Static, .textId = 97623, .row = 7, .col = 0, .colSpan = 6},
    {.id = ui::IDOK, .kind = Ctl::Ok, .textId = 61, .row = 8, .col = 1},
    {.id = ui::IDCANCEL, .kind = Ctl::Cancel, .textId = 65, .row = 8, .col = 3},
};
constexpr ui::DialogTemplate kCambiodomicilioTemplate{.id = CCambiodomicilioDlg::kId, .captionId = 97610, .controls = kCambiodomicilioControls, .helpTopic = 62};

bool IsSet(const std::uint8_t* rec, const blocks::Text& t) { return !t.isAbsent(rec); }

// What the municipality holds: letters and digits of the ASCII set, Ç and Ñ, and the signs the
// names of the municipalities list are written with (blank, "-", "(", ")", ",", ".", "/", "'":
// "SANT JOAN D'ALACANT", "IRUÑA OKA/IRUÑA DE OCA"); an accented letter is held as its plain
// letter (ui::HoldOnly).
bool MunicipalityChar(char32_t u) {
  if (u < 0x80 && std::isalnum(static_cast<int>(u))) return true;
  switch (u) {
    case U' ': case U'-': case U'(': case U')': case U',': case U'.': case U'/': case U'\'':
    case U'Ç': case U'Ñ': case U'ç': case U'ñ':
      return true;
    default: return false;
  }
}

// The editable box of the municipalities: its list is read when it takes the focus or drops down.
class MunicipalityCombo : public QComboBox {
 public:
  MunicipalityCombo(CCambiodomicilioDlg* dialog, QWidget* parent) : QComboBox(parent), dialog_(dialog) {}
  void showPopup() override {
    dialog_->FillMunicipalities();
    QComboBox::showPopup();
  }

 private:
  CCambiodomicilioDlg* dialog_;
};
}  // namespace

CCambiodomicilioDlg::CCambiodomicilioDlg(const ui::AnnexArgs& args) : CAnnexDlg(kCambiodomicilioTemplate, address::kRecordBytes, args) {}

QWidget* CCambiodomicilioDlg::CreateCustomControl(const ui::ControlDef& def, QWidget* parent) {
  if (def.id != kMunicipality) return nullptr;
  auto* box = new MunicipalityCombo(this, parent);
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  box->lineEdit()->setMaxLength(static_cast<int>(address::Municipality.width));
  box->setMinimumContentsLength(static_cast<int>(address::Municipality.width));
  box->installEventFilter(this);
  box->lineEdit()->installEventFilter(this);
  ui::HoldOnly(box->lineEdit(), MunicipalityChar);
  connect(box->lineEdit(), &QLineEdit::textEdited, this, [this] { TypedInMunicipality(); });
  return box;
}

QComboBox* CCambiodomicilioDlg::MunicipalityBox() const { return Item<QComboBox>(kMunicipality); }

bool CCambiodomicilioDlg::eventFilter(QObject* watched, QEvent* event) {
  QComboBox* box = MunicipalityBox();
  if (box && (watched == box || watched == box->lineEdit())) {
    if (event->type() == QEvent::FocusIn && !box->view()->isVisible()) FillMunicipalities();
    // Enter in the municipality goes on to the telephone instead of closing the dialog.
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (QWidget* phone = GetDlgItem(kTelephone)) phone->setFocus();
        return true;
      }
    }
  }
  return CAnnexDlg::eventFilter(watched, event);
}

void CCambiodomicilioDlg::QueryMunicipalities(QComboBox* box) {
  const std::string_view code = address::PostalCode.raw(Data());
  // A field never written holds zero bytes: nothing to look for. The digit 0 begins the codes of
  // provinces 01 to 09 and is looked up like any other.
  if (code != "     " && code[0] == '\0') return;
  auto set = [&](std::size_t i) { return code[i] != 0 && code[i] != ' '; };
  db::Filter filter;
  if (!set(2)) filter = db::Filter::StartsWith("CP", code.substr(0, 2));
  else if (!set(3)) filter = db::Filter::StartsWith("CP", code.substr(0, 3));
  else if (!set(4)) filter = db::Filter::StartsWith("CP", code.substr(0, 4));
  else filter = db::Filter::Eq("CP", std::string(code));
  db::CAdoConnection* conn = connection ? connection : ui::LookupConnection();
  if (!conn) return;
  db::CAdoRecordset rs;
  if (!rs.Open("CPMUNICI", conn, filter, "NOMBRE ASC")) return;
  QString previous;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    std::string name;
    rs.GetText("NOMBRE", name);
    const QString n = QString::fromStdString(name);
    if (n != previous) box->addItem(n);
    previous = n;
  }
  rs.Close();
}

void CCambiodomicilioDlg::FillMunicipalities() {
  QComboBox* box = MunicipalityBox();
  if (!box) return;
  UpdateAll(true);
  const QString text = box->currentText();
  const QSignalBlocker block(box);
  box->clear();
  QueryMunicipalities(box);
  box->addItem(QStringLiteral(" "));
  extraEntry_ = box->count() - 1;
  box->setEditText(text);
  UpdateAll(false);
}

void CCambiodomicilioDlg::TypedInMunicipality() {
  QComboBox* box = MunicipalityBox();
  QLineEdit* edit = box->lineEdit();
  // Held as MunicipalityChar says by now.
  const QString kept = edit->text();
  const int caret = edit->cursorPosition();
  const QSignalBlocker block(box);
  // The text typed stays the box's value even when no municipality of the list has it.
  if (extraEntry_ >= 0 && extraEntry_ < box->count() && box->itemText(extraEntry_) != QLatin1String(" "))
    box->removeItem(extraEntry_);
  extraEntry_ = -1;
  const int found = box->findText(kept, Qt::MatchFixedString);
  if (found < 0 && !kept.isEmpty()) {
    box->addItem(kept);
    extraEntry_ = box->count() - 1;
  }
  box->setEditText(kept);
  edit->setCursorPosition(std::min(caret, static_cast<int>(kept.size())));
}

bool CCambiodomicilioDlg::Abroad() const {
  if (form714) return abroad714;
  return IsSet(block_.Bytes().data(), address::Country);
}

void CCambiodomicilioDlg::LockResidentFields(bool lock) {
  if (lock) {
    address::StreetType.set(Data(), "");
    address::Province.set(Data(), "");
    address::PostalCode.set(Data(), "");
  }
  for (int id : {kStreetType, kProvince, kPostalCode})
    if (QWidget* w = GetDlgItem(id)) w->setEnabled(!lock);
}

bool CCambiodomicilioDlg::TransferAsked() const {
  if (form714) return false;
  const doc::DeclarationRef decl = Declaration();
  const std::uint8_t* block = decl.Form100Block();
  const bool joint = decl.Form100Joint();
  const unsigned mode = block ? f100::GetDeclarationMode(block) : 0;
  const int shown = decl.ShownMember();
  const unsigned kind = address::Kind.get(block_.Bytes().data());
  if (!joint && kind == 3) return false;
  if (shown == doc::kDeclarant && !joint && mode == 1) return true;
  if (shown != doc::kDeclarant && shown != doc::kFamilyUnit) return false;
  const bool spouseApart = block && block[address::kSpouseSeparate] == 1;
  return decl.HouseholdHas(doc::kFamilyUnit) && (!spouseApart || decl.HouseholdHas(doc::kChild1)) &&
         (kind == 1 || kind == 2);
}

void CCambiodomicilioDlg::OnInitAnnex() {
  if (QComboBox* box = MunicipalityBox()) {
    box->setEditText(QString::fromStdString(platform::Cp1252ToUtf8(address::Municipality.trimmed(Data()))));
  }
  provinceLink_ = {.target = doc::Bind(block_, 0, address::PostalCode)};
  if (CEditEx* province = Edit(kProvince)) province->HandOver(&provinceLink_);
  LockResidentFields(Abroad());
  if (form714)
    for (int id : {kCountry, kCountryCaption})
      if (QWidget* w = GetDlgItem(id)) {
        w->setEnabled(false);
        w->hide();
      }
  const bool asked = TransferAsked();
  for (int id : {kTransfer, kTransferQuestion})
    if (QWidget* w = GetDlgItem(id)) {
      w->setEnabled(asked);
      w->setVisible(asked);
    }
}

int CCambiodomicilioDlg::OnEditValueCleared(int id) {
  if (id == kCountry) {
    LockResidentFields(false);
    UpdateAll(false);
  }
  return 1;
}

int CCambiodomicilioDlg::OnEditValueChanged(int id) {
  switch (id) {
    case kCountry:
      UpdateAll(true);
      LockResidentFields(IsSet(Data(), address::Country));
      UpdateAll(false);
      break;
    case kProvince: {
      // The lookup has put the province's code at the start of the postal code.
      const QString shown = Edit(kPostalCode) ? Edit(kPostalCode)->text() : QString();
      if (!shown.isEmpty()) {
        address::PostalCode.set(Data(), shown.left(5).toStdString());
      } else {
        std::memset(Data() + address::PostalCode.off + 2, ' ', 3);
        UpdateAll(false);
      }
      break;
    }
    case kPostalCode: UpdateAll(false); break;
    default: break;
  }
  return 1;
}

int CCambiodomicilioDlg::CheckAddress() {
  UpdateAll(true);
  std::uint8_t* r = Data();
  if (Abroad()) return IsSet(r, address::Street) && IsSet(r, address::Number) && IsSet(r, address::Municipality) ? kAddressOk
                                                                                                  : kIncompleteAbroad;
  address::Country.set(r, "");
  for (const blocks::Text& t : {address::StreetType, address::Street, address::Municipality, address::Province, address::PostalCode, address::Number})
    if (!IsSet(r, t)) return kIncomplete;
  return provinces::IsPostalCode(address::PostalCode.raw(r)) ? kAddressOk : kBadPostalCode;
}

void CCambiodomicilioDlg::OnOK() {
  UpdateAll(true);
  std::uint8_t* r = Data();
  QString municipality = MunicipalityBox() ? MunicipalityBox()->currentText() : QString();
  while (!municipality.isEmpty() && municipality.front().isSpace()) municipality.remove(0, 1);
  address::Municipality.set(r, platform::Utf8ToCp1252(municipality.toStdString()), '\0');
  if (!form714) {
    const std::uint8_t stored = address::Transfer.get(r);
    const doc::DeclarationRef decl = Declaration();
    const std::uint8_t* block = decl.Form100Block();
    const bool spouseApart = block && block[address::kSpouseSeparate] == 1;
    if (!decl.HouseholdHas(doc::kFamilyUnit) || (spouseApart && !decl.HouseholdHas(doc::kChild1)))
      address::Transfer.set(r, 0);
    const bool joint = decl.Form100Joint();
    if (!joint) address::Transfer.set(r, address::Kind.get(r) == 3 ? 0 : stored);
  }
  const int result = CheckAddress();
  std::string_view phone = address::Telephone.raw(r);
  const std::size_t first = phone.find_first_not_of(std::string_view(" \0", 2));
  phone = first == std::string_view::npos ? std::string_view{} : phone.substr(first);
  phone = phone.substr(0, phone.find_last_not_of(std::string_view(" \0", 2)) + 1);
  if (!phone.empty() && phone.find_first_not_of('0') == std::string_view::npos) {
    ui::ShowMessage(this, QStringLiteral("WIN046"), platform::kIconHand);
    if (QWidget* w = GetDlgItem(kTelephone)) w->setFocus();
    return;
  }
  auto refuse = [this](const char* code, int focus) {
    ui::ShowMessage(this, QString::fromLatin1(code), platform::kIconHand);
    if (QWidget* w = GetDlgItem(focus)) w->setFocus();
  };
  switch (result) {
    case kIncomplete: return refuse("WIN019", kStreetType);
    // The postal code's own message: the code the dialog was given names another fault.
    case kBadPostalCode: return refuse("WIN1103", kStreetType);
    case kIncompleteAbroad: return refuse("WIN021", kStreet);
    default: break;
  }
  const bool joint = Declaration().Form100Joint();
  if (form714 || joint || address::Kind.get(r) != 3) ui::ShowMessage(this, QStringLiteral("100I002"), platform::kIconAsterisk);
  CTemplateDlg::OnOK();
}

// ---------------------------------------------------------------- the opener

namespace {

std::uint8_t* SlotOf(std::uint8_t* block, const address::StoredField& s, int member) {
  return block + s.offset + s.field.width * static_cast<std::size_t>(member - 1);
}

const std::uint8_t* SlotOf(const std::uint8_t* block, const address::StoredField& s, int member) {
  return block + s.offset + s.field.width * static_cast<std::size_t>(member - 1);
}

void ReadSlot(const std::uint8_t* block, int group, int member, std::uint8_t* rec) {
  for (const address::StoredField& s : address::kForm100Groups[group])
    std::memcpy(rec + s.field.off, SlotOf(block, s, member), s.field.width);
}

void WriteSlot(std::uint8_t* block, int group, int member, const std::uint8_t* rec) {
  for (const address::StoredField& s : address::kForm100Groups[group])
    std::memcpy(SlotOf(block, s, member), rec + s.field.off, s.field.width);
}

void ClearSlot(std::uint8_t* block, int group, int member) {
  for (const address::StoredField& s : address::kForm100Groups[group]) std::memset(SlotOf(block, s, member), 0, s.field.width);
}

// Where a form-100 address goes after OK: the member's own slot and the copies that the household
// shares (first group: the address of each return; second group: the other spouse's address).
void WriteForm100(const doc::DeclarationRef& decl, std::uint8_t* block, int group, int shown, const std::uint8_t* rec,
                  bool joint) {
  const bool shared = address::Transfer.get(rec) == 1;
  const unsigned mode = f100::GetDeclarationMode(block);
  const bool spouseApart = block[address::kSpouseSeparate] != 0;
  const bool spouse = decl.HouseholdHas(doc::kSpouse);
  const bool unitOrDeclarant = shown == doc::kFamilyUnit || shown == doc::kDeclarant;
  const bool child = shown == doc::kChild1 || shown == doc::kChild2;
  if (group == address::kFirstGroup) {
    if (shared) {
      for (int m = doc::kFamilyUnit; m <= doc::kChild2; ++m) {
        if (!decl.HouseholdHas(m) && m != shown) continue;
        if (m == doc::kSpouse && spouseApart) continue;
        WriteSlot(block, address::kFirstGroup, m, rec);
      }
      if (spouse) {
        if (!spouseApart) {
          for (int m : {doc::kFamilyUnit, doc::kDeclarant, doc::kSpouse})
            if (decl.HouseholdHas(m)) WriteSlot(block, address::kSecondGroup, m, rec);
        } else {
          WriteSlot(block, address::kSecondGroup, doc::kSpouse, rec);
        }
      }
      if (!joint && mode == 1 && shown == doc::kDeclarant) WriteSlot(block, address::kSecondGroup, doc::kDeclarant, rec);
    } else if (unitOrDeclarant) {
      WriteSlot(block, address::kFirstGroup, doc::kFamilyUnit, rec);
      WriteSlot(block, address::kFirstGroup, doc::kDeclarant, rec);
      if (spouse && !spouseApart) WriteSlot(block, address::kSecondGroup, doc::kSpouse, rec);
      if (block[address::kSharedFlags] != address::Transfer.get(rec)) {
        ClearSlot(block, address::kSecondGroup, doc::kFamilyUnit);
        ClearSlot(block, address::kSecondGroup, doc::kDeclarant);
        for (int m : {doc::kSpouse, doc::kChild1, doc::kChild2}) ClearSlot(block, address::kFirstGroup, m);
      }
    } else if (shown == doc::kSpouse) {
      WriteSlot(block, address::kSecondGroup, doc::kFamilyUnit, rec);
      WriteSlot(block, address::kSecondGroup, doc::kDeclarant, rec);
      WriteSlot(block, address::kFirstGroup, doc::kSpouse, rec);
    } else if (child) {
      WriteSlot(block, address::kFirstGroup, shown, rec);
    }
    block[address::kSharedFlags] = address::Transfer.get(rec);
    block[address::kSharedFlags + 1] = address::Transfer.get(rec);
    return;
  }
  if (unitOrDeclarant) {
    WriteSlot(block, address::kFirstGroup, doc::kSpouse, rec);
    WriteSlot(block, address::kSecondGroup, doc::kFamilyUnit, rec);
    WriteSlot(block, address::kSecondGroup, doc::kDeclarant, rec);
  } else if (shown == doc::kSpouse) {
    WriteSlot(block, address::kFirstGroup, doc::kFamilyUnit, rec);
    WriteSlot(block, address::kFirstGroup, doc::kDeclarant, rec);
    WriteSlot(block, address::kSecondGroup, doc::kSpouse, rec);
  } else if (child) {
    WriteSlot(block, address::kFirstGroup, shown, rec);
  }
  if (!joint && mode == 1 && shown == doc::kDeclarant && shared) WriteSlot(block, address::kFirstGroup, doc::kDeclarant, rec);
}

}  // namespace

int CCambiodomicilioDlg::OpenFor(CSelStrEdit& edit) {
  CBoxField* box = edit.Box();
  // The address boxes hand the start of their declaration's block: the one of the declaration the
  // box's page shows, written through its model.
  const doc::DeclarationRef decl = edit.Declaration();
  doc::DeclarationModel* model = decl.Model();
  if (!box || !model || box->HandedDeclaration().Model() != model) return 2;
  const std::uint8_t* block = model->Block().data();
  CCambiodomicilioDlg dlg({&edit, 0, 0, decl});
  // The window keeps its own title: the address boxes are titled after their first field ("Sigla").
  dlg.index = edit.VariantIndex();
  std::uint8_t* rec = dlg.Data();
  // The box shows the street's kind: what is typed into it is the dialog's street kind.
  const ui::TypedTargetScope typed({ui::TypedTarget::Kind::Field, address::StreetType.off, address::kRecordBytes});
  dlg.form714 = !decl.IsForm100();
  if (dlg.form714) {
    address::Kind.set(rec, 2);
    for (const address::StoredField& s : address::kForm714Address) std::memcpy(rec + s.field.off, block + s.offset, s.field.width);
    dlg.abroad714 = block[address::kForm714Abroad[0]] != 0 || block[address::kForm714Abroad[1]] != 0;
    if (dlg.DoModal() != ui::IDOK) return 2;
    model->Edit([&](std::span<std::uint8_t> b) {
      for (const address::StoredField& s : address::kForm714Address) std::memcpy(b.data() + s.offset, rec + s.field.off, s.field.width);
      for (std::size_t at : address::kForm714Terminators) b[at] = 0;
    });
    return 1;
  }
  std::string id = box->Identifica;
  id.erase(id.find_last_not_of(' ') + 1);
  const int group = id == "CALLED" ? address::kFirstGroup : address::kSecondGroup;
  const int shown = std::clamp(decl.ShownMember(), static_cast<int>(doc::kFamilyUnit), static_cast<int>(doc::kChild2));
  const bool joint = decl.Form100Joint();
  const unsigned mode = f100::GetDeclarationMode(block);
  const bool spouseApart = block[address::kSpouseSeparate] == 1;
  address::Kind.set(rec, group == address::kFirstGroup ? 2 : 3);
  ReadSlot(block, group, shown, rec);
  std::uint8_t shared = 0;
  if (group == address::kFirstGroup) {
    if (shown >= doc::kSpouse) shared = block[address::kSharedFlags];
    else if (!joint && mode == 1 && spouseApart) shared = 1;
    else if (block[1] == 0 && (mode != 1 || spouseApart)) shared = 0;
    else if (address::Number.isAbsent(rec)) shared = 1;
    else shared = block[address::kSharedFlags + static_cast<std::size_t>(shown - 1)];
    dlg.transferAllowed =
        shown == doc::kFamilyUnit || (shown == doc::kDeclarant && decl.HouseholdHas(doc::kFamilyUnit));
  } else {
    shared = !joint && mode == 1 ? 1 : 0;
    dlg.transferAllowed = 0;
  }
  address::Transfer.set(rec, shared);
  if (dlg.DoModal() != ui::IDOK) return 2;
  // The member's slot and the copies the household shares: one change.
  model->Edit([&](std::span<std::uint8_t> b) { WriteForm100(decl, b.data(), group, shown, rec, joint); });
  return 1;
}
