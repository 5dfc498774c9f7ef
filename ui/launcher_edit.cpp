#include "ui/launcher_edit.h"
#include "ui/typed_opening.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "platform/icons.h"
#include "platform/strings.h"
#include "ui/annex_dlg.h"
#include "ui/declaration_of.h"
#include "ui/edit_host.h"
#include "ui/figure_place.h"
#include "ui/launch_table.h"
#include "ui/messages.h"
#include "ui/refused_key.h"
#include "ui/session.h"
#include "ui/template_dlg.h"

namespace {
constexpr int kOpenTipString = 358;  // "Pulse cualquier tecla para abrir la ventana de cumplimentación"
// Why a figure typed into a box whose dialog has no field for it was refused, and how the dialog opens.
constexpr int kFigureRefusedString = 94231;

// The integer value of the text's leading digits (with an optional sign); 0 when there are none.
int LeadingInt(const std::string& s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  int v = 0;
  std::from_chars(s.data() + i, s.data() + s.size(), v);
  return v;
}

ui::WizardOpener& WizardOpenerSlot() {
  static ui::WizardOpener opener;
  return opener;
}

// The pointer list the box hands where the entry copies a list's item.
ui::AnnexPointerList* ListFor(const CBoxField* box, const ui::LaunchEntry& e) {
  return box && e.list != ui::LaunchList::None ? box->Handed<ui::AnnexPointerList>() : nullptr;
}

// Whether the box hands what the entry reads, still live: a pointer list where the entry copies a
// list's item, else the record itself.
bool HandsFor(const CBoxField* box, const ui::LaunchEntry& e) {
  if (e.list == ui::LaunchList::None) return box && static_cast<bool>(box->HandedRecord());
  const ui::AnnexPointerList* list = ListFor(box, e);
  return list && list->block;
}

// A box that shows a later row of a dialog of rows (the housing sheet's second and third columns,
// the second and third accounts) opens it with the keyboard in that row, so that what is typed at
// once belongs to the row the box stands for, not to the first one. A figure typed into the box
// itself is placed as its opening places it.
void KeyboardToShownRow(CTemplateDlg& dialog, const ui::TypedTarget& target) {
  auto* rows = dynamic_cast<ui::CAnnexRowsDlg*>(&dialog);
  if (!rows || target.kind != ui::TypedTarget::Kind::Field) return;
  const ui::RowLayout& layout = rows->Layout();
  if (layout.stride == 0 || target.offset < layout.first) return;
  const std::size_t row = (target.offset - layout.first) / layout.stride;
  if (row == 0 || row >= static_cast<std::size_t>(layout.rows)) return;
  rows->EnsureCreated();
  for (int c = 0; c < layout.columns; ++c)
    if (QWidget* w = rows->GetDlgItem(rows->GetControlId(c, static_cast<int>(row)));
        w && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
      // The dialog not shown yet: the field is the one it shows with the keyboard.
      w->setFocus(Qt::OtherFocusReason);
      return;
    }
}

// The block the box hands for the entry: the record, or item 0 of its list.
ui::HandedRef BlockFor(const CBoxField* box, const ui::LaunchEntry& e) {
  if (e.list == ui::LaunchList::None) return box ? box->HandedRecord() : ui::HandedRef{};
  const ui::AnnexPointerList* list = ListFor(box, e);
  return list ? list->block : ui::HandedRef{};
}
}  // namespace

void ui::SetWizardOpener(WizardOpener opener) { WizardOpenerSlot() = std::move(opener); }

void CDialogLauncherEdit::ParseNamePart(const std::string& part, std::string& name, int& n, int& m) {
  const auto star = part.find('*');
  if (star == std::string::npos) {
    name = part;
    return;
  }
  name = part.substr(0, star);
  const std::string rest = part.substr(star + 1);
  const auto star2 = rest.find('*');
  if (star2 == std::string::npos) {
    n = LeadingInt(rest);
    m = 0;
    return;
  }
  n = LeadingInt(rest.substr(0, star2));
  const std::string after = rest.substr(star2 + 1);
  m = !after.empty() && after[0] >= '0' && after[0] <= '9' ? after[0] - '0' : 0;
}

CDialogLauncherEdit::CDialogLauncherEdit(CBoxField* box, QWidget* parent) : CDoubleEdit(box, parent) {
  const std::string part = box ? box->NombreVent : std::string();
  title_ = box ? box->TituloVent : std::string();
  InitDescriptor(part, LeadingInt(part));
}

CDialogLauncherEdit::CDialogLauncherEdit(int integerDigits, int decimals, const std::string& descriptor, QWidget* parent)
    : CDoubleEdit(integerDigits, decimals, parent) {
  const auto semi = descriptor.find(';');
  title_ = semi == std::string::npos ? std::string() : descriptor.substr(semi + 1);
  InitDescriptor(descriptor.substr(0, semi), -1);
}

void CDialogLauncherEdit::InitDescriptor(const std::string& part, int defaultN) {
  n_ = defaultN;
  m_ = 0;
  ParseNamePart(part, name_, n_, m_);
}

CDialogLauncherEdit::~CDialogLauncherEdit() { delete button_.data(); }

void CDialogLauncherEdit::CreateBrowseButton() {
  if (ControlReadOnly() || button_) return;
  button_ = new ui::CCompanionButton(this, ui::CCompanionButton::Look::Dots, kOpenTipString);
  connect(button_, &QToolButton::clicked, this, [this] { Launch(); });
}

int CDialogLauncherEdit::PrepareDialog(CTemplateDlg& dlg, bool withOccurrences) {
  if (!title_.empty()) dlg.caption = QString::fromStdString(title_);
  if (withOccurrences && box_) dlg.occurrences = box_->occurrences;
  const doc::DeclarationRef declaration = Declaration();
  dlg.shownMember = declaration.ShownMember();
  dlg.hasOtherMembers = declaration.HouseholdHasSeveralHolders() ? 1 : 0;
  if (dlg.shownMember != ui::kFamilyUnit && dlg.hasOtherMembers)
    ShowMessage(QStringLiteral("100R025"), platform::kIconExclamation);
  return 1;
}

int CDialogLauncherEdit::RunEntry(const ui::LaunchEntry& e) {
  if (e.kind == ui::LaunchKind::Nothing) return ui::kLaunchNothing;
  if (e.kind == ui::LaunchKind::Wizard) {
    const ui::WizardOpener& open = WizardOpenerSlot();
    const ui::TypedTarget target = ui::FigurePlace(box_, e, BlockFor(box_, e), 0, Declaration().ShownMember());
    const ui::TypedTargetScope typed(target);
    const ui::KeyboardToShownField keyboard(target);
    return open ? open(e, m_, BlockFor(box_, e), Declaration()) : ui::kLaunchNotBuilt;
  }
  if (e.kind == ui::LaunchKind::Standard && std::strcmp(e.name, "IDD_DEPORTISTAS") == 0 && m_ == 0) m_ = 4;
  const doc::DeclarationRef declaration = Declaration();
  ui::AnnexArgs args{.declaration = declaration};
  switch (e.args) {
    case ui::LaunchArgs::Parent: args.parent = this; break;
    case ui::LaunchArgs::ParentM: case ui::LaunchArgs::ParentM0: args.parent = this; args.holderMode = m_; break;
    case ui::LaunchArgs::Parent0: args.parent = this; break;
    case ui::LaunchArgs::NoParentM: args.holderMode = m_; break;
    case ui::LaunchArgs::NoParent: case ui::LaunchArgs::None: break;
  }
  std::unique_ptr<ui::IAnnexDialog> dlg =
      e.kind == ui::LaunchKind::Standard && e.className ? ui::CreateAnnexDialog(e.className, args) : nullptr;
  if (!dlg) return ui::kLaunchNotBuilt;
  const ui::AnnexPointerList* list = ListFor(box_, e);
  const ui::HandedRef block = BlockFor(box_, e);
  // No more than both the handed record and the dialog's block hold, nor than the entry copies.
  const std::span<const std::uint8_t> handed = block.Bytes();
  const std::span<std::uint8_t> copy = dlg->AnnexBlock();
  const std::size_t bytes = std::min({copy.size(), static_cast<std::size_t>(std::max(e.bytes, 0)), handed.size()});
  std::copy_n(handed.begin(), bytes, copy.begin());
  PrepareDialog(dlg->Dialog(), std::strcmp(e.name, "IDD_CUENVIVI") != 0);
  if (list) dlg->SetListItems(*list);
  if (e.variant) dlg->Dialog().index = n_;
  const ui::TypedTarget target = ui::FigurePlace(box_, e, block, bytes, declaration.ShownMember());
  KeyboardToShownRow(dlg->Dialog(), target);
  const ui::TypedTargetScope typed(target);
  const ui::KeyboardToShownField keyboard(target);
  const int result = dlg->Dialog().DoModal();
  if (result == ui::IDOK)
    ui::CommitAnnex(*dlg, declaration, [&] {
      if (bytes > 0) block.Store(dlg->AnnexBlock().first(bytes));
    });
  return result;
}

int CDialogLauncherEdit::Launch() {
  const int id = ui::FindDialogId(name_);
  if (!box_ || !box_->option) {
    ui::ShowMessage(nullptr, QStringLiteral("WIN052"), platform::kIconExclamation);
    return 1;
  }
  const ui::LaunchEntry* entry = id < 0 ? nullptr : ui::FindLaunchEntry(id);
  if (!entry) {
    ShowMessage(QStringLiteral("WIN011"), platform::kIconExclamation);
    return 1;
  }
  // Handed another kind than the entry reads: nothing opens, as when nothing is handed.
  if (entry->kind != ui::LaunchKind::Nothing && !HandsFor(box_, *entry)) {
    ui::ShowMessage(nullptr, QStringLiteral("WIN052"), platform::kIconExclamation);
    return 1;
  }
  // The page may replace its editor while the dialog runs (a recalculation rebuilds the boxes): the
  // editor, which the dialog stands on, goes once the dialog is done, and is left alone after it.
  const QPointer<CDialogLauncherEdit> self(this);
  int result = 0;
  bool replaced = false;
  {
    const CEditEx::DialogRunning running(*this);
    result = RunEntry(*entry);
    replaced = self && self->ReplacedWhileDialogRuns();
  }
  if (!self || replaced) return 2;
  if (result == ui::kLaunchNotBuilt) {
    ShowMessage(QStringLiteral("WIN1102"), platform::kIconExclamation, QString::fromStdString(name_));
    return 1;
  }
  if (result == ui::IDOK) {
    MarkModified();
    Notify(ui::kNotifySubDialogValue);
  }
  // The page may have moved on to another box meanwhile: the keys stay with that box's editor.
  if (self && isVisible()) setFocus();
  return 2;
}

int CDialogLauncherEdit::FilterChar(char32_t ch, int, int, bool) {
  if (ch == kChEscape) return Launch() == 2 ? kHandled : kRefuse;
  // What is typed would go into a dialog that a member's view shows locked: refused here, with
  // the same answer every time, and nothing opens.
  if (InMemberView() && !ui::OpeningPending(this)) {
    RefuseInMemberView();
    return kHandled;
  }
  // A figure for a box whose dialog has no field for it has nowhere to go: the user hears so, and
  // reads why and how the dialog opens, before a dialog opens that would drop it.
  if (!ui::OpeningPending(this) && ui::MayBeFigure(QString::fromUcs4(&ch, 1)) && Figures() == FigurePlace::Nowhere) {
    RefuseBecause(platform::LoadString(kFigureRefusedString));
    return kRefuse;
  }
  // The launch waits for the keys typed on, which then go into the dialog with this one.
  const QPointer<CDialogLauncherEdit> self(this);
  ui::OpenOnTypedCharacter(this, ch, [self] {
    if (self && self->Launch() == 1 && self) self->SayRefused(ui::refused::NotOpened());
  });
  return kHandled;
}

int CDialogLauncherEdit::FilterKeyDown(int key, int repeat, int flags) {
  if (key == Qt::Key_Delete) return kRefuse;
  // F7 opens the dialog as on every box that opens a window.
  if (key == Qt::Key_F7) return Launch() == 2 ? kHandled : kRefuse;
  return CDoubleEdit::FilterKeyDown(key, repeat, flags);
}

bool CDialogLauncherEdit::HandleKey(int key, Qt::KeyboardModifiers mods) { return ui::HandleNoTypingKey(this, key, mods); }

void CDialogLauncherEdit::LoadFromData(int mode) {
  const bool m = modified_;
  CDoubleEdit::LoadFromData(mode);
  // No figure is typed here: the amount is shown as the page draws it, thousands point included.
  if (box_ && box_->IsBound()) {
    box_->FormatNumber();
    SetTextKeep(box_->displayText);
  }
  modified_ = m;
}

bool CDialogLauncherEdit::TakesCalculatorResult() const {
  return !ControlReadOnly() && box_ && box_->option && Figures() == FigurePlace::Field;
}

CDialogLauncherEdit::FigurePlace CDialogLauncherEdit::Figures() const {
  const int id = ui::FindDialogId(name_);
  const ui::LaunchEntry* entry = id < 0 ? nullptr : ui::FindLaunchEntry(id);
  if (!entry || entry->kind == ui::LaunchKind::Nothing || !HandsFor(box_, *entry)) return FigurePlace::NoDialog;
  const ui::HandedRef block = BlockFor(box_, *entry);
  const std::size_t bytes = std::min(block.Bytes().size(), static_cast<std::size_t>(std::max(entry->bytes, 0)));
  return ui::FigurePlace(box_, *entry, block, bytes, Declaration().ShownMember()).kind == ui::TypedTarget::Kind::Nowhere
             ? FigurePlace::Nowhere
             : FigurePlace::Field;
}

void CDialogLauncherEdit::TakeCalculatorResult(const QString& figure, const CalculatorFigure&) {
  const QPointer<CDialogLauncherEdit> self(this);
  const CEditEx::DialogRunning running(*this);
  const ui::TypedIntoNextDialog into(figure, ui::TypedKind::Figure);
  if (Launch() == 1 && self) SayRefused(ui::refused::NotOpened());
}

void CDialogLauncherEdit::mouseDoubleClickEvent(QMouseEvent*) { Launch(); }
