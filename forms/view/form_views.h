// The form views: CRentaVista (form 100) and C714Vista (form 714), the bases of every page class.
// They own the page box list, load it at set-up, paint the boxes, and (form 100) recalculate and
// refresh after a change of the shown member. Pages without a class of their own are shown by
// the generic page: its boxes bound from the page's binding table, the declaration recalculated
// after each accepted edit; a page without a binding table is shown read-only.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <vector>
#include <string>

#include "data/doc/byte_target.h"
#include "data/doc/declaration_ref.h"
#include "forms/view/box_list.h"
#include "forms/view/page_view.h"
#include "forms/view/row_table.h"
#include "ui/box_field.h"

namespace forms {

// One box of a binding table: its position and the offset of its field in the form's block
// (per-member fields: the first member's slot).
struct BoxBinding {
  static constexpr std::size_t kNoAnnex = static_cast<std::size_t>(-1);
  int position;
  std::size_t offset;
  // The annex block that the box's dialog edits, where the box opens one (which of its fields the
  // box shows: ShownField, forms/view/shown_fields.h).
  std::size_t annex = kNoAnnex;
};
// The binding table of a page code; empty when the page has none.
std::span<const BoxBinding> PageBindings(int pageCode);
// Adds or replaces the binding table of a page (the table must outlive its use).
void RegisterPageBindings(int pageCode, std::span<const BoxBinding> boxes);

// A box of a row area: its position, the visible row and the cell of the row table it shows.
struct RowBoxBinding {
  int position;
  int row;
  int cell;
};
// The boxes of `rows` visible rows, `stride` positions apart from `first`: box j of a row shows
// cell `cells[j]` (cell j without `cells`).
std::vector<RowBoxBinding> RowBoxes(int first, int stride, int rows, std::span<const int> cells = {});
// One row area of a page: its table's model and the boxes of its visible rows.
struct RowArea {
  const RowTableModel* model;
  std::span<const RowBoxBinding> boxes;
};

// How a page's rows go on over continuation sheets. The first sheet's sheet box shows `mark`
// with '#' as the number of continuation sheets; a continuation sheet shows the rows that follow,
// the continuation title in its title box and none of the boxes `cleared` names.
struct SheetLayout {
  int sheetBox = 0, titleBox = 0, titleText = 0;
  std::span<const int> cleared;
  // The row tables that go on (their ids); the others stay empty on a continuation sheet.
  std::span<const int> continued;
  const char* mark = "#";
  // Set on the sheet box with its mark when the page has its own (null: the box's).
  const char* markValidation = nullptr;
  const char* markFilingPrefix = nullptr;
};

// Whose records a member's sheets hold besides the member's own: the family unit's, held in
// common, for every member or for the two spouses only. The family unit's sheets hold them all.
enum class CommonRows { None, Everyone, Spouses };

// The base of every page box list: the boxes bound from the page's binding table and, for a page
// with row areas, through their row tables. Boxes neither names are read-only. The tables live
// from a bind to the next release; they follow the shown member, scroll on the page's row
// buttons, and advance one sheet of rows per continuation sheet.
class CBindingTableList : public CHolderPageBoxList {
 public:
  // Without `block` the list binds its boxes to its declaration's model (a page of either form);
  // with one, to those bytes, which it reads and never writes.
  CBindingTableList(int pageCode, std::span<const std::uint8_t> block, int memberIndex = -1,
                    std::span<const RowArea> rowAreas = {});
  explicit CBindingTableList(int pageCode) : CBindingTableList(pageCode, {}) {}
  void BindPageData(int rebind) override;
  void ReleasePageData() override;
  void ApplyHolderMode() override;
  // Events -1 (scroll; row 0 next, 1 previous) and -2 (whether it can) and the tables' row events.
  int OnRowTableEvent(int table, int row, int event, int extra) override;
  void FollowDeclaration() override { FollowRows(); }
  // Sheet n > 1 shows the (n - 1)-th sheet of rows after the first; FALSE when no row is left.
  // With a declared layout, the sheet that many sheets of rows on from the first, whatever sheet
  // was shown before.
  bool SelectSheet(int sheet, int printing) override;
  bool Bound() const { return !bindings_.empty() || !rowAreas_.empty(); }
  // The boxes show the declaration's block, and write through its model (no bytes were handed).
  bool ShowsDeclaration() const { return block_.empty() && Declaration().Model() != nullptr; }
  // The row table with `id`; the only one when the page has one table.
  CScrollRowTable* Table(int id) const;
  // A box bound, read-only, to a value the document keeps outside the block (the copy label of
  // the sheet being printed ...), at every bind.
  void BindOutside(int position, std::span<const char> text) { outside_.push_back({position, text}); }

 protected:
  // Points the row boxes at the cells of the tables' windows.
  void BindRows();
  // The tables' working records take in what others stored over their records (a list over the
  // declaration's block only); whether any did.
  bool FollowRows();
  bool IsRowBox(int position) const;
  // Binds `box` to what lies from `at` to the end of `bytes`, bytes outside the declaration's block
  // that the document or the list keeps for showing and printing: the box reads them, writes none.
  void BindShown(CBoxField* box, std::span<const std::uint8_t> bytes, std::size_t at = 0);
  void BindShown(CBoxField* box, std::span<const char> text) {
    BindShown(box, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  }
  // The bytes the list shows: those it was handed, else its declaration's block.
  std::span<const std::uint8_t> Block() const { return Bytes(); }
  // Continuation sheets for `records` rows shown `perSheet` to a sheet (the first sheet holds the
  // first rows).
  static int ContinuationSheetsFor(int records, int perSheet) {
    return records > 0 ? (records + perSheet - 1) / perSheet - 1 : 0;
  }
  // The continuation title (string `stringId`) in box `position`, or the box emptied.
  void ShowSheetTitle(int position, int stringId);
  void ClearSheetTitle(int position);
  // A bound box locked or opened for input (an unbound box stays read-only); a box's link.
  void LockBox(int position, bool locked) {
    if (CBoxField* box = Position(position); box && box->IsBound()) box->SoloLectur = locked ? 1 : 0;
  }
  void LinkBox(int position, const ui::Handing& what) {
    if (CBoxField* box = Position(position)) box->HandOver(what);
  }
  // The holder byte (cell `cell`) of a visible row; 0 without one.
  static std::uint8_t RowHolder(CScrollRowTable* t, int row, int cell = 0) {
    const std::uint8_t* p = t ? t->GetCell(row, cell) : nullptr;
    return p ? *p : 0;
  }
  // The page's continuation sheets; its row boxes' links (options) are released with the rows.
  void DeclareSheets(const SheetLayout& layout) { layout_ = &layout; }
  // Continuation sheets for the `records` records of `size` bytes at `area` that the member shown
  // files, `perSheet` to a sheet. A record is used when its first byte (the holder) is set, or
  // when the 32-bit count at `usedAt` is positive.
  int ContinuationSheetsOf(std::size_t area, std::size_t size, int records, int perSheet, CommonRows common,
                           std::size_t usedAt = kHolderUsed) const;
  static constexpr std::size_t kHolderUsed = static_cast<std::size_t>(-1);
  // The continued tables' continuation sheets, the most any of them needs.
  virtual int CountContinuationSheets() const;
  // Moves the continued rows `sheets` sheets on and binds them; a page relinks its rows after it.
  virtual void TurnRows(int sheets);
  // Whose common records the member's sheets hold.
  CommonRows commonRows = CommonRows::None;
  // What the boxes of the binding table bind to: the declaration's model, or for a list over bytes
  // of no declaration (a filing of bytes of their own) those bytes, read only.
  doc::ByteTarget* BindingTarget() const;

 private:
  void MarkSheetBox();
  // The bytes the boxes show: the block handed, else the declaration's.
  std::span<const std::uint8_t> Bytes() const;
  // Bytes of no declaration, shown and never written.
  class HandedBytes final : public doc::ByteTarget {
   public:
    explicit HandedBytes(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    void Show(std::span<const std::uint8_t> bytes) { bytes_ = bytes; }
    std::span<const std::uint8_t> Bytes() const override { return bytes_; }
    bool Store(std::size_t, std::span<const std::uint8_t>) override { return false; }
    bool Derive(std::size_t, std::span<const std::uint8_t>) override { return false; }

   private:
    std::span<const std::uint8_t> bytes_;
  };
  const SheetLayout* layout_ = nullptr;
  doc::WorkingCopy mark_{"continuation sheet mark", 16};
  int sheetShown_ = 1;
  std::span<const BoxBinding> bindings_;
  std::span<const std::uint8_t> block_;
  mutable HandedBytes handed_{block_};
  std::span<const RowArea> rowAreas_;
  std::vector<std::unique_ptr<CScrollRowTable>> tables_;
  std::vector<bool> spent_;  // per table: no rows left for the sheet shown
  std::vector<std::pair<int, std::span<const char>>> outside_;
  // What BindShown bound each box to: one target a box, kept for the list's life (a box's value
  // may still be read through it) and pointed at the bytes of the box's latest binding.
  std::map<const CBoxField*, std::unique_ptr<HandedBytes>> shown_;
  doc::WorkingCopy sheetTitle_{"continuation sheet title", 0};  // cp1252, the boxes' encoding
};

class CFormView : public CProg32View {
  Q_OBJECT
 public:
  CFormView(IPageHost& host, int pageCode, std::unique_ptr<CPageBoxList> list, QWidget* parent = nullptr);
  ~CFormView() override;

  int GetPageCode() const override { return pageCode_; }
  CBoxField* GetBox(int index) const override { return list_ ? list_->GetAt(index) : nullptr; }
  int GetBoxCount() const override { return list_ ? list_->GetSize() : 0; }
  void ReloadBoxCoordinates(double scale) override;
  bool InitPageControls() override;
  // Every box's text is rebuilt at once, then the page is repainted.
  void RepaintBoxes() override;
  void DrawPageOverlay(QPainter& painter, int x, int y) override;
  // Drawn for a printed sheet: boxes as printed, no editing frames.
  void SetPrinting(bool printing) { printing_ = printing; }
  CPageBoxList* BoxList() const { return list_.get(); }

 protected:
  // Loads the list at the view's box scale and registers the check-mark boxes.
  bool LoadBoxList();
  void UnregisterCheckMarks();
  void DeclarationValuesChanged() override {
    if (list_) list_->FollowDeclaration();
  }

  int pageCode_;
  bool printing_ = false;
  std::unique_ptr<CPageBoxList> list_;
  bool registered_ = false;
};

class CRentaVista : public CFormView {
  Q_OBJECT
 public:
  using CFormView::CFormView;
  bool SetUpPage() override;
  void RecalculateAndRefresh() override;
};

class C714Vista : public CFormView {
  Q_OBJECT
 public:
  using CFormView::CFormView;
  bool SetUpPage() override;
  // The text without its first six characters and without any ".".
  static std::string StripPrefixAndDots(const std::string& text);
};

// The generic page of either form: recalculates the declaration after each accepted edit.
template <class Base>
class CGenericPage : public Base {
 public:
  using Base::Base;
  // A page whose boxes are not defined yet is shown as its picture alone.
  bool SetUpPage() override;
  int OnBoxEdited(int id) override;
  // Whether the page's boxes are bound (a binding table names them).
  bool Bound() const;
};
using CGenericPage100 = CGenericPage<CRentaVista>;
using CGenericPage714 = CGenericPage<C714Vista>;

// Page classes by name ("ORD001" ...): the folder of the pages registers them; a page without a
// class is shown by the generic page.
using PageFactory = std::function<CFormView*(IPageHost& host, QWidget* parent)>;
void RegisterPageClass(const std::string& name, PageFactory factory);
void UnregisterPageClass(const std::string& name);
// The page `pageCode` of a document of kind `kind` (2 form 100, 3 form 714).
CFormView* CreatePageView(IPageHost& host, int kind, int pageCode, QWidget* parent = nullptr);
// The page classes the form-100 document walks, in page order (page code 201 + index).
inline constexpr const char* kForm100PageClasses[] = {"ORD001", "ORD002", "ORD003", "ORD004", "ORD005", "ORD006",
                                                       "ORD007", "ORD008", "ORD009", "ORD010", "ORD011", "ORD012",
                                                       "ORD013", "ORD014", "ORD015", "ORD016", "ORD017"};
// "ORD001" for 201, "PAT001" for 301; "PAGPDF" for 222 and "CFirma" for the signature page 290.
std::string PageClassName(int pageCode);

}  // namespace forms
