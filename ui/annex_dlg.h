// Annex dialogs: a dialog over a copy of one annex block, declared by its control table (each
// control names its field) and, for row dialogs, its row layout. The bases carry the whole
// open / OK / Cancel protocol: the opener copies the block in, the edits are bound to the copy (row
// dialogs: to a working copy beside it), a member view of a household with several members opens
// read-only, row dialogs show only the member's rows, and the opener copies the block back only on
// OK. Annex classes are made by name through the registry, which the program fills at start-up.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/doc/byte_target.h"
#include "data/doc/declaration_ref.h"
#include "data/doc/field_ref.h"
#include "ui/gestor.h"
#include "ui/handed_ref.h"
#include "ui/template_dlg.h"

class QButtonGroup;

namespace ui {

// An annex pointer that is a list: item 0 the block, then what the page or dialog hands along.
struct AnnexPointerList {
  // The record the dialog copies in and back. A row's record may be shorter than a dialog's annex
  // block: the opener copies no more than both hold.
  HandedRef block{};
  HandedRef item1{};          // a byte or an 8-byte amount beside the record
  HandedRef item2{};          // an 8-byte amount
  std::int32_t value = 0;   // a row index, an item index or a 4-byte value
  unsigned char holder = 0; // the holder code of the row that holds the box
};

// What the opener hands the constructor.
struct AnnexArgs {
  QWidget* parent = nullptr;
  int holderMode = 0;
  int extra = 0;
  // The declaration the dialog works on: its opener's (none for a dialog over a record of no
  // declaration).
  doc::DeclarationRef declaration{};
};

// The declaration a dialog was opened over, and what the dialog changes in it beyond the block its
// opener copies in and back (a holder's payments on the holder's other rows, the results of the
// earlier returns): each change is a field of a named record, held by the dialog until OK hands
// them all to the model in the opener's transaction; Cancel drops them.
class DeclarationEdits {
 public:
  explicit DeclarationEdits(doc::DeclarationRef declaration) : declaration_(std::move(declaration)) {}
  const doc::DeclarationRef& Declaration() const { return declaration_; }
  // The form-100 block as the dialog's changes leave it; null without a form-100 declaration.
  const std::uint8_t* Form100Block() const;
  // `field` of the form-100 record `record` (a row's field: its place in the record) set to
  // `value`. False, and nothing held, without a form-100 declaration or for a field that does not
  // lie inside the record.
  template <typename Field, typename Value>
  bool Set(const blocks::RecordDef& record, const Field& field, const Value& value) {
    std::vector<std::uint8_t> bytes = Current(record, field.off, FieldBytes(field));
    if (bytes.empty()) return false;
    Field local = field;
    local.off = 0;
    if constexpr (requires { local.set(bytes.data(), value); }) local.set(bytes.data(), value);
    else local.store(bytes.data(), value);
    return Write(record.offset + field.off, bytes);
  }
  // `field` of `record` set to zero bytes.
  template <typename Field>
  bool Clear(const blocks::RecordDef& record, const Field& field) {
    std::vector<std::uint8_t> bytes = Current(record, field.off, FieldBytes(field));
    if (bytes.empty()) return false;
    std::fill(bytes.begin(), bytes.end(), std::uint8_t{0});
    return Write(record.offset + field.off, bytes);
  }
  // Stores in `model` each change the dialog made, in the order made (in the transaction the
  // caller holds open).
  void HandTo(doc::DeclarationModel& model) const;

 private:
  template <typename Field>
  static std::size_t FieldBytes(const Field& field) {
    if constexpr (requires { field.width + 0; }) return field.width;
    else return field.size;
  }
  // The `width` bytes `at` bytes into `record` as the dialog's changes leave them; empty without a
  // form-100 declaration or when they do not lie inside the record.
  std::vector<std::uint8_t> Current(const blocks::RecordDef& record, std::size_t at, std::size_t width) const;
  bool Write(std::size_t offset, std::span<const std::uint8_t> bytes);

  struct Change {
    std::size_t offset;
    std::vector<std::uint8_t> bytes;
  };
  doc::DeclarationRef declaration_;
  // The block with the changes so far, for the dialog to read them back.
  std::optional<doc::WorkingCopy> copy_;
  std::vector<Change> changes_;
};

class IAnnexDialog {
 public:
  virtual ~IAnnexDialog() = default;
  virtual CTemplateDlg& Dialog() = 0;
  // The dialog's copy of its annex block: filled before the run, read back after OK.
  virtual std::span<std::uint8_t> AnnexBlock() = 0;
  // The further items of a pointer list (never copied back).
  virtual void SetListItems(const AnnexPointerList&) {}
  // After OK: what the dialog changed in the declaration beyond its annex block, stored in the
  // opener's transaction.
  virtual void HandChanges(doc::DeclarationModel&) {}
};

// After OK: the dialog's changes of `declaration` and the opener's copy-back of the annex block,
// stored as one change (one revision, one announcement).
void CommitAnnex(IAnnexDialog& dialog, const doc::DeclarationRef& declaration, const std::function<void()>& copyBack);

using AnnexFactory = std::function<std::unique_ptr<IAnnexDialog>(const AnnexArgs&)>;
void RegisterAnnexClass(std::string_view className, AnnexFactory factory);
bool IsAnnexClassRegistered(std::string_view className);
// The names registered, in name order.
std::vector<std::string> RegisteredAnnexClasses();
// Null when no class of that name is registered.
std::unique_ptr<IAnnexDialog> CreateAnnexDialog(std::string_view className, const AnnexArgs& args);

template <class T>
void RegisterAnnex(std::string_view className) {
  RegisterAnnexClass(className, [](const AnnexArgs& a) -> std::unique_ptr<IAnnexDialog> { return std::make_unique<T>(a); });
}

// The rows of a row dialog: how many, where the first begins, the bytes per row, the holder byte's
// place in a row, and the control ids of the cells in column order (column 0 the holder selectors).
struct RowLayout {
  int rows = 0;
  int columns = 0;
  unsigned first = 0;
  unsigned stride = 0;
  unsigned holder = 0;
  std::span<const int> cells;
  bool workingCopy = true;  // edits bound to a working copy beside the block copy
};

// Binds the controls of a table to the fields they name, sets up the lookup, holder and launcher
// editors, and moves radio groups and multi-line texts in and out of their fields.
class AnnexBinder {
 public:
  AnnexBinder(QWidget* dialog, const DialogTemplate& tmpl) : dialog_(dialog), tmpl_(tmpl) {}
  // Holder mode into the holder selectors; lookup and launcher editors get their buttons.
  void SetUpEditors(int holderMode);
  // Every control with a field bound into `target` (row cells at their row's offset).
  void Bind(doc::ByteTarget& target, const RowLayout* rows = nullptr);
  // Every bound edit, radio group and multi-line text out of (false) or into (true) its field.
  void Exchange(bool save);
  // The fields of the spouse and the children are enabled only when `declaration`'s household has
  // them.
  void ApplyHousehold(const doc::DeclarationRef& declaration);
  // The row of a cell id in the layout, or -1.
  static int RowOfCell(const RowLayout& rows, int id);
  bool IsBound() const { return target_ != nullptr; }

 private:
  struct Radio {
    int group;
    doc::FieldRef code;
  };
  QWidget* dialog_;
  const DialogTemplate& tmpl_;
  doc::ByteTarget* target_ = nullptr;
  std::vector<Radio> radios_;
};

// A single-block annex dialog.
class CAnnexDlg : public CTemplateDlg, public IAnnexDialog {
  Q_OBJECT
 public:
  CAnnexDlg(const DialogTemplate& tmpl, std::size_t blockBytes, const AnnexArgs& args);
  // Hidden before the block goes: the focused edit stores into it as it loses the focus.
  ~CAnnexDlg() override { hide(); }

  CTemplateDlg& Dialog() override { return *this; }
  std::span<std::uint8_t> AnnexBlock() override { return block_.Edit(); }
  void HandChanges(doc::DeclarationModel& model) override { edits_.HandTo(model); }
  std::uint8_t* Data() { return block_.Edit().data(); }
  // Stores every edit (true) or loads it (false).
  void UpdateAll(bool save) { binder_.Exchange(save); }
  // Opened in a member view of a household with several members: nothing can be changed.
  bool ReadOnlyView() const;
  // The declaration the dialog was opened over.
  const doc::DeclarationRef& Declaration() const { return edits_.Declaration(); }

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  // After binding, before loading: the dialog's own set-up.
  virtual void OnInitAnnex() {}
  // The checks of OK, after the edits were stored; false keeps the dialog open.
  virtual bool ValidateOK() { return true; }
  // The form-100 block with the dialog's changes so far (null without one), and the changes the
  // dialog makes in it; they reach the declaration with the dialog's OK.
  const std::uint8_t* DeclarationBlock() const { return edits_.Form100Block(); }
  DeclarationEdits& DeclarationChanges() { return edits_; }

  doc::WorkingCopy block_;
  AnnexBinder binder_;
  DeclarationEdits edits_;
};

// A row annex dialog.
class CAnnexRowsDlg : public CGestorDlg, public IAnnexDialog {
  Q_OBJECT
 public:
  CAnnexRowsDlg(const DialogTemplate& tmpl, std::size_t blockBytes, const RowLayout& layout, const AnnexArgs& args);
  ~CAnnexRowsDlg() override { hide(); }

  CTemplateDlg& Dialog() override { return *this; }
  std::span<std::uint8_t> AnnexBlock() override { return block_.Edit(); }
  void HandChanges(doc::DeclarationModel& model) override { edits_.HandTo(model); }
  const doc::DeclarationRef& Declaration() const { return edits_.Declaration(); }
  // The copy the edits show (the working copy where there is one).
  doc::WorkingCopy& ShownCopy() { return layout_.workingCopy ? working_ : block_; }
  std::uint8_t* Shown() { return ShownCopy().Edit().data(); }
  const RowLayout& Layout() const { return layout_; }
  void UpdateAll(bool save) { binder_.Exchange(save); }
  std::uint8_t* Row(int row) { return Shown() + layout_.first + static_cast<std::size_t>(row) * layout_.stride; }
  // The `width` bytes `at` bytes into row `row` of the copy the edits show, for a box to hand.
  doc::FieldRef RowRef(int row, std::size_t at, std::size_t width) {
    return doc::BindBytes(ShownCopy(), layout_.first + static_cast<std::size_t>(row) * layout_.stride + at, width);
  }

  // Row operations derived from the layout: the holder byte and the fields of the row's cells.
  int GetRowOwner(int row) const override;
  // The row's holder becomes 0.
  void ClearRowData(int row) override;
  // The row's fields become 0 (texts blanks) and its cells empty.
  void ClearRowControls(int row) override;
  // The holder and the fields of the cells go from one row to the other.
  void MoveRow(int destination, int source) override;
  // A common row in a spouse's or declarant's view: each spouse's share is half of every amount.
  void HandleCommonRow(int row) override;
  // The member's own row reads as the declarant's of the member's own return.
  void HandleOwnRow(int row) override;
  // The fields of the cells of the first row (the holder's left out).
  std::vector<FieldRef> RowFields() const;

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  virtual void OnInitAnnex() {}
  virtual bool ValidateOK() { return true; }
  const std::uint8_t* DeclarationBlock() const { return edits_.Form100Block(); }
  DeclarationEdits& DeclarationChanges() { return edits_; }

  doc::WorkingCopy block_;
  doc::WorkingCopy working_;
  RowLayout layout_;
  const DialogTemplate& table_;
  AnnexBinder binder_;
  DeclarationEdits edits_;
};

}  // namespace ui
