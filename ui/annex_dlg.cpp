#include "ui/annex_dlg.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QRadioButton>

#include <algorithm>
#include <cstring>
#include <map>

#include "ui/declaration_of.h"
#include "ui/launcher_edit.h"
#include "ui/session.h"
#include "ui/lista_edit.h"
#include "ui/multiline_edit.h"
#include "ui/titular_edit.h"
#include "ui/typed_opening.h"

namespace ui {

namespace {
std::map<std::string, AnnexFactory, std::less<>>& Registry() {
  static std::map<std::string, AnnexFactory, std::less<>> r;
  return r;
}

// The declaration the opener handed; an opener that hands none (a module's value dialog, opened
// over its page by the modules' editors) leaves the dialog the one of the window it opens over.
doc::DeclarationRef HandedDeclaration(const AnnexArgs& args) {
  return args.declaration ? args.declaration : DeclarationOf(args.parent);
}

// The name of a dialog's copy of its annex bytes: the dialog's template and what the copy holds.
std::string CopyName(const DialogTemplate& tmpl, const char* what) {
  return "annex dialog " + std::to_string(tmpl.id) + " " + what;
}
}  // namespace

void RegisterAnnexClass(std::string_view className, AnnexFactory factory) {
  Registry()[std::string(className)] = std::move(factory);
}

bool IsAnnexClassRegistered(std::string_view className) { return Registry().find(className) != Registry().end(); }

std::vector<std::string> RegisteredAnnexClasses() {
  std::vector<std::string> names;
  for (const auto& [name, factory] : Registry())
    if (factory) names.push_back(name);
  return names;
}

std::unique_ptr<IAnnexDialog> CreateAnnexDialog(std::string_view className, const AnnexArgs& args) {
  auto it = Registry().find(className);
  return it == Registry().end() || !it->second ? nullptr : it->second(args);
}

// ---------------------------------------------------------------- DeclarationEdits

const std::uint8_t* DeclarationEdits::Form100Block() const {
  if (!declaration_.Form100()) return nullptr;
  return copy_ ? copy_->Bytes().data() : declaration_.Form100Block();
}

std::vector<std::uint8_t> DeclarationEdits::Current(const blocks::RecordDef& record, std::size_t at, std::size_t width) const {
  const std::uint8_t* block = Form100Block();
  const doc::DeclarationModel* model = declaration_.Form100();
  if (!block || width == 0 || at > record.size || width > record.size - at || record.offset + record.size > model->Block().size())
    return {};
  const std::uint8_t* field = block + record.offset + at;
  return {field, field + width};
}

bool DeclarationEdits::Write(std::size_t offset, std::span<const std::uint8_t> bytes) {
  const doc::DeclarationModel* model = declaration_.Form100();
  if (!model) return false;
  if (!copy_) copy_.emplace("the declaration as the dialog changes it", model->Block());
  if (!copy_->Store(offset, bytes)) return false;
  changes_.push_back({offset, {bytes.begin(), bytes.end()}});
  return true;
}

void DeclarationEdits::HandTo(doc::DeclarationModel& model) const {
  if (declaration_.Model() != &model) return;
  // The fields the dialog set, and nothing else: bytes the declaration took meanwhile from
  // elsewhere stay.
  for (const Change& c : changes_) model.Store(c.offset, c.bytes);
}

void CommitAnnex(IAnnexDialog& dialog, const doc::DeclarationRef& declaration, const std::function<void()>& copyBack) {
  doc::DeclarationModel* model = declaration.Model();
  if (!model) {
    if (copyBack) copyBack();
    return;
  }
  doc::DeclarationModel::Transaction tx(*model);
  dialog.HandChanges(*model);
  if (copyBack) copyBack();
  tx.Commit();
}

// ---------------------------------------------------------------- AnnexBinder

int AnnexBinder::RowOfCell(const RowLayout& rows, int id) {
  for (std::size_t i = 0; i < rows.cells.size(); ++i)
    if (rows.cells[i] == id && rows.rows > 0) return static_cast<int>(i) % rows.rows;
  return -1;
}

void AnnexBinder::SetUpEditors(int holderMode) {
  for (CTitularEdit* t : dialog_->findChildren<CTitularEdit*>()) {
    t->SetHolderMode(holderMode);
    t->SetupControl();
  }
  for (CListaEdit* l : dialog_->findChildren<CListaEdit*>())
    if (!dynamic_cast<CTitularEdit*>(l)) l->SetupControl();
  for (CDialogLauncherEdit* l : dialog_->findChildren<CDialogLauncherEdit*>()) l->CreateBrowseButton();
}

void AnnexBinder::Bind(doc::ByteTarget& target, const RowLayout* rows) {
  target_ = &target;
  radios_.clear();
  for (const ControlDef& d : tmpl_.controls) {
    if (!d.field.Bound()) continue;
    std::size_t off = d.field.off;
    if (rows) {
      const int r = RowOfCell(*rows, d.id);
      if (r >= 0) off += static_cast<std::size_t>(r) * rows->stride;
    }
    doc::FieldRef f = doc::BindBytes(target, off, d.field.width);
    f.kind = d.field.kind == FieldRef::F64   ? doc::FieldKind::F64
             : d.field.kind == FieldRef::I32 ? doc::FieldKind::I32
             : d.field.kind == FieldRef::U8  ? doc::FieldKind::U8
             : d.field.kind == FieldRef::Text ? doc::FieldKind::Text
                                              : doc::FieldKind::Bytes;
    if (d.kind == Ctl::Radio) {
      bool known = false;
      for (const Radio& r : radios_) known = known || r.group == d.radioGroup;
      if (!known) radios_.push_back({d.radioGroup, doc::BindBytes(target, off, 1)});
      continue;
    }
    QWidget* w = FindControl(dialog_, d.id);
    if (auto* e = dynamic_cast<CEditEx*>(w)) e->Bind(f);
    else if (auto* m = dynamic_cast<CMultiLineEdit*>(w)) m->Bind(f);
  }
}

void AnnexBinder::Exchange(bool save) {
  CTemplatePropPg::UpdateChildControls(dialog_, save);
  for (CMultiLineEdit* m : dialog_->findChildren<CMultiLineEdit*>()) {
    if (save) m->StoreToData();
    else m->LoadFromData();
  }
  for (const Radio& r : radios_) {
    auto* group = dialog_->findChild<QButtonGroup*>(QStringLiteral("qx_radio_%1").arg(r.group));
    if (!group) continue;
    if (save) {
      std::uint8_t code = 0;
      for (QAbstractButton* b : group->buttons())
        if (b->isChecked()) {
          code = static_cast<std::uint8_t>(b->property("qx_code").toInt());
          break;
        }
      r.code.Store(std::span<const std::uint8_t>(&code, 1));
    } else {
      const std::uint8_t* at = r.code.Read();
      const int code = at ? *at : 0;
      group->setExclusive(false);
      for (QAbstractButton* b : group->buttons()) b->setChecked(b->property("qx_code").toInt() == code);
      group->setExclusive(true);
    }
  }
}

void AnnexBinder::ApplyHousehold(const doc::DeclarationRef& declaration) {
  for (const ControlDef& d : tmpl_.controls) {
    const int member = d.options & kOptSpouse ? kSpouse : d.options & kOptChild1 ? kChild1
                     : d.options & kOptChild2 ? kChild2 : 0;
    if (member && !declaration.HouseholdHas(member))
      if (QWidget* w = FindControl(dialog_, d.id)) w->setEnabled(false);
  }
}

// ---------------------------------------------------------------- CAnnexDlg

CAnnexDlg::CAnnexDlg(const DialogTemplate& tmpl, std::size_t blockBytes, const AnnexArgs& args)
    : CTemplateDlg(tmpl, args.parent), block_(CopyName(tmpl, "block"), blockBytes), binder_(this, tmpl), edits_(HandedDeclaration(args)) {
  holderMode = args.holderMode;
  extra = args.extra;
  // The dialog's edits and the dialogs it opens work on the declaration it was handed.
  if (args.declaration) AttachDeclaration(*this, args.declaration);
}

bool CAnnexDlg::ReadOnlyView() const {
  return shownMember != kFamilyUnit && Declaration().HouseholdHasSeveralHolders();
}

void CAnnexDlg::OnInitDialog() {
  CTemplateDlg::OnInitDialog();
  binder_.SetUpEditors(holderMode);
  binder_.Bind(block_);
  binder_.ApplyHousehold(Declaration());
  OnInitAnnex();
  binder_.Exchange(false);
}

void CAnnexDlg::OnOK() {
  binder_.Exchange(true);
  if (!ValidateOK()) return;
  CTemplateDlg::OnOK();
}

// ---------------------------------------------------------------- CAnnexRowsDlg

CAnnexRowsDlg::CAnnexRowsDlg(const DialogTemplate& tmpl, std::size_t blockBytes, const RowLayout& layout,
                             const AnnexArgs& args)
    : CGestorDlg(tmpl, args.parent), block_(CopyName(tmpl, "block"), blockBytes),
      working_(CopyName(tmpl, "rows being edited"), blockBytes), layout_(layout),
      table_(tmpl), binder_(this, tmpl), edits_(HandedDeclaration(args)) {
  holderMode = args.holderMode;
  extra = args.extra;
  if (args.declaration) AttachDeclaration(*this, args.declaration);
  SetMatrix(layout.rows, layout.columns, std::vector<int>(layout.cells.begin(), layout.cells.end()));
}

int CAnnexRowsDlg::GetRowOwner(int row) const {
  if (row < 0 || row >= layout_.rows) return 0;
  const std::span<const std::uint8_t> shown = (layout_.workingCopy ? working_ : block_).Bytes();
  const std::size_t at = layout_.first + static_cast<std::size_t>(row) * layout_.stride + layout_.holder;
  const int code = at < shown.size() ? shown[at] : 0;
  return code > 5 ? 0 : code;
}

std::vector<FieldRef> CAnnexRowsDlg::RowFields() const {
  std::vector<FieldRef> fields;
  for (const ControlDef& d : table_.controls)
    if (d.field.Bound() && AnnexBinder::RowOfCell(layout_, d.id) == 0 && d.field.off != layout_.first + layout_.holder)
      fields.push_back(d.field);
  return fields;
}

void CAnnexRowsDlg::ClearRowData(int row) {
  if (row < 0 || row >= layout_.rows) return;
  Row(row)[layout_.holder] = 0;
}

void CAnnexRowsDlg::ClearRowControls(int row) {
  if (row < 0 || row >= layout_.rows) return;
  const std::size_t shift = static_cast<std::size_t>(row) * layout_.stride;
  for (const FieldRef& f : RowFields()) {
    // Amounts and marks become 0, texts and dates blanks.
    std::memset(Shown() + f.off + shift, f.kind == FieldRef::Text ? ' ' : 0, f.width);
  }
  for (int c = 1; c < layout_.columns; ++c)
    if (auto* e = dynamic_cast<QLineEdit*>(GetDlgItem(GetControlId(c, row))); e && !HoldsTypedFigure(e)) e->setText(QString());
}

void CAnnexRowsDlg::MoveRow(int destination, int source) {
  if (destination == source || destination < 0 || source < 0 || destination >= layout_.rows || source >= layout_.rows)
    return;
  Row(destination)[layout_.holder] = Row(source)[layout_.holder];
  const std::ptrdiff_t delta = (destination - source) * static_cast<std::ptrdiff_t>(layout_.stride);
  for (const FieldRef& f : RowFields()) {
    std::uint8_t* from = Shown() + f.off + static_cast<std::size_t>(source) * layout_.stride;
    std::memmove(from + delta, from, f.width);
  }
}

void CAnnexRowsDlg::HandleCommonRow(int row) {
  for (const FieldRef& f : RowFields()) {
    if (f.kind != FieldRef::F64) continue;
    const blocks::F64 amount{f.off + static_cast<std::size_t>(row) * layout_.stride};
    amount.set(Shown(), amount.get(Shown()) / 2.0);
  }
}

void CAnnexRowsDlg::HandleOwnRow(int row) { Row(row)[layout_.holder] = kDeclarant; }

void CAnnexRowsDlg::OnInitDialog() {
  CGestorDlg::OnInitDialog();
  if (layout_.workingCopy) working_.Assign(block_.Bytes());
  ApplyHolderMode();
  binder_.SetUpEditors(holderMode);
  binder_.Bind(ShownCopy(), &layout_);
  OnInitAnnex();
  // A member's view compacts the rows it kept in the copy it shows, which only OK brings back, and
  // OK in that view ends as Cancel.
  CompactRows();
  binder_.Exchange(false);
  RefreshEnabledRows();
}

void CAnnexRowsDlg::OnOK() {
  binder_.Exchange(true);
  if (IsEditable()) {
    ClearRowsWithoutData();
    if (layout_.workingCopy) block_.Assign(working_.Bytes());
  }
  if (!ValidateOK()) return;
  CTemplateDlg::OnOK();
}

}  // namespace ui
