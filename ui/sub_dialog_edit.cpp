#include "ui/sub_dialog_edit.h"
#include "ui/typed_opening.h"


#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "platform/icons.h"
#include "platform/strings.h"
#include "ui/annex_dlg.h"
#include "ui/declaration_of.h"
#include "ui/launcher_edit.h"
#include "ui/messages.h"

namespace {
constexpr int kOpensOnAnyKeyString = 358;  // "Pulse cualquier tecla para abrir la ventana de cumplimentación"
}  // namespace

namespace ui {

namespace {
constexpr SubDialogEntry kSubDialogs[] = {
    {"IDD_IGLESIAS", 168, "CIglesiasDlg", SubDialogData::OneField5},
    {"IDD_IGLESIASNO", 240, "CIglesiasnoDlg", SubDialogData::OneField5},
    {"IDD_DECCOMP", 12, "CDeccompDlg", SubDialogData::Block10},
    {"IDD_BORRADOR", 24, "CBorradorDlg", SubDialogData::OneField5},
    {"IDD_DISCONFORMIDAD", 25, "CDisconformidadDlg", SubDialogData::Block368},
    {"IDD_CAMBPDF", 29, "CCambpdfDlg", SubDialogData::TwoFields5},
    {"IDD_CERTIFICADO", 23, "CCertificadoDlg", SubDialogData::OneField5},
    {"IDD_DFDISCONF", 104, "CDfdisconfDlg", SubDialogData::Block72},
};
}  // namespace

std::span<const SubDialogEntry> SubDialogTable() { return kSubDialogs; }

const SubDialogEntry* FindSubDialog(std::string_view name) {
  for (const SubDialogEntry& e : kSubDialogs)
    if (name == e.name) return &e;
  return nullptr;
}

void ShowPlainMessage(QWidget* parent, int stringId) {
  ShowPlain(parent, QString(), platform::LoadString(stringId), platform::kIconAsterisk, PlainButtons::Ok, stringId);
}

}  // namespace ui

namespace {
constexpr int kOpenTipString = 358;

// One field the box hands its dialog and where its bytes start in the dialog's copy.
struct HandedPart {
  ui::HandedRef field;
  std::size_t at = 0;
};

// Where a key typed into the box belongs in the dialog's copy of `copyBytes`: the mark the box
// shows, by what the box says it shows of what it hands (a mark shown apart from its record, or
// one that another follows), else by where its byte lies in what it hands; nowhere else, nor when
// that byte is one the dialog derives from several: a mark the user did not name is never set.
ui::TypedTarget MarkTarget(const CBoxField* box, std::initializer_list<HandedPart> parts, std::size_t copyBytes) {
  using Kind = ui::TypedTarget::Kind;
  if (box && box->shows.kind == ui::AnnexField::Kind::At) return {Kind::Field, box->shows.offset, copyBytes};
  const int slot = box ? box->NumberSlot() : -1;
  if (slot < 0) return {Kind::Nowhere};
  const std::size_t own = box->field.offset + static_cast<std::size_t>(slot);
  for (const HandedPart& p : parts)
    if (p.field && box->field.target && box->field.target == p.field.Target() && own >= p.field.Offset() &&
        own < p.field.Offset() + p.field.Width())
      return {Kind::Field, p.at + (own - p.field.Offset()), copyBytes};
  return {Kind::Nowhere};
}
}  // namespace

CSubDialogEdit::CSubDialogEdit(CBoxField* box, QWidget* parent) : CBoxEdit(box, parent) {
  const std::string part = box ? box->NombreVent : std::string();
  title_ = box ? box->TituloVent : std::string();
  n_ = std::atoi(part.c_str());
  CDialogLauncherEdit::ParseNamePart(part, name_, n_, m_);
}

CSubDialogEdit::CSubDialogEdit(int width, const std::string& dialogName, QWidget* parent)
    : CBoxEdit(width, parent), name_(dialogName), title_(dialogName) {}

CSubDialogEdit::~CSubDialogEdit() { delete button_.data(); }

void CSubDialogEdit::CreateOpenButton() {
  if (ControlReadOnly() || button_) return;
  button_ = new ui::CCompanionButton(this, ui::CCompanionButton::Look::Dots, kOpenTipString);
  connect(button_, &QToolButton::clicked, this, [this] { OpenSubDialog(); });
}

int CSubDialogEdit::OpenSubDialog() {
  const ui::SubDialogEntry* e = ui::FindSubDialog(name_);
  // A box handing another kind than the entry copies opens nothing, as one handing nothing.
  const bool pair = e && e->data == ui::SubDialogData::TwoFields5;
  const ui::FieldPair* fields = box_ && pair ? box_->Handed<ui::FieldPair>() : nullptr;
  // A pair into a declaration that has closed hands nothing.
  if (fields && !fields->first && !fields->second) fields = nullptr;
  const ui::HandedRef record = box_ && e && !pair ? box_->HandedRecord() : ui::HandedRef{};
  if (!box_ || (e ? !fields && !record : !box_->option)) {
    ui::ShowPlainMessage(this, ui::kNoDataString);
    return 1;
  }
  if (!e) {
    ui::ShowPlainMessage(this, ui::kNoDialogString);
    return 1;
  }
  std::unique_ptr<ui::IAnnexDialog> dlg = ui::CreateAnnexDialog(e->className, {this, 0, 0, Declaration()});
  if (!dlg) {
    ShowMessage(QStringLiteral("WIN1102"), platform::kIconExclamation, QString::fromStdString(name_));
    return 1;
  }
  const std::span<std::uint8_t> b = dlg->AnnexBlock();
  auto exchange = [&](bool in) {
    // A field shorter than the dialog's part of its block moves no more than it holds.
    auto move = [&](const ui::HandedRef& field, std::size_t at, std::size_t n) {
      if (!field || b.size() < at + n) return;
      const std::size_t held = std::min(n, field.Bytes().size());
      if (in) std::copy_n(field.Bytes().begin(), held, b.begin() + static_cast<std::ptrdiff_t>(at));
      else field.Store(b.subspan(at, held));
    };
    switch (e->data) {
      case ui::SubDialogData::OneField5: move(record, 0, 5); break;
      case ui::SubDialogData::TwoFields5:
        move(fields->first, 0, 5);
        move(fields->second, 5, 5);
        break;
      case ui::SubDialogData::Block368: move(record, 0, 368); break;
      case ui::SubDialogData::Block72: move(record, 0, 72); break;
      case ui::SubDialogData::Block10: move(record, 0, 10); break;
    }
  };
  exchange(true);
  if (std::strcmp(e->name, "IDD_BORRADOR") == 0) dlg->Dialog().caption = QString::fromStdString(title_);
  const QPointer<CSubDialogEdit> self(this);
  const ui::TypedTargetScope typed(pair ? MarkTarget(box_, {{fields->first, 0}, {fields->second, 5}}, b.size())
                                        : MarkTarget(box_, {{record, 0}}, b.size()));
  if (dlg->Dialog().DoModal() == ui::IDOK && self) {
    ui::CommitAnnex(*dlg, Declaration(), [&] { exchange(false); });
    MarkModified();
    Notify(ui::kNotifySubDialogValue);
  }
  // The page may have moved on to another box meanwhile: the keys stay with that box's editor.
  if (self && isVisible()) setFocus();
  return 2;
}

void CSubDialogEdit::LoadFromData(int mode) {
  const bool m = modified_;
  CBoxEdit::LoadFromData(mode);
  modified_ = m;
}

int CSubDialogEdit::FilterChar(char32_t ch, int, int, bool) {
  if (ch == kChBackspace) return kRefuse;
  if (ch == kChEscape) return kAccept;
  const QPointer<CSubDialogEdit> self(this);
  ui::OpenOnTypedCharacter(this, ch, [self] {
    if (self) self->OpenSubDialog();
  });
  return kHandled;
}

// Only Backspace is refused: any other key opens the window where the box is filled.
QString CSubDialogEdit::WhyRefused(char32_t) const { return platform::LoadString(kOpensOnAnyKeyString); }

int CSubDialogEdit::FilterKeyDown(int key, int repeat, int flags) {
  // F7 opens the dialog as on every other box that opens a window.
  if (key == Qt::Key_F7) return OpenSubDialog() == 2 ? kHandled : kRefuse;
  if (key == Qt::Key_Delete && name_ != "IDD_IGLESIAS") return kRefuse;
  return CBoxEdit::FilterKeyDown(key, repeat, flags);
}

bool CSubDialogEdit::HandleKey(int key, Qt::KeyboardModifiers mods) { return ui::HandleNoTypingKey(this, key, mods); }

void CSubDialogEdit::mouseDoubleClickEvent(QMouseEvent*) { OpenSubDialog(); }
