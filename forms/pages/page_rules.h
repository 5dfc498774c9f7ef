// A page's rules in one class, over a page context. The rules bind, lock and derive the page's
// boxes and answer its edits; the context gives them the boxes, the declaration, and what the page
// around them can do (ask, calculate, move the editor). The page's view is one context; a list on
// no view (the filing's, a printed member's) is another, where nobody is asked (the answer is
// "accepted"), nothing is recalculated and no editor moves. So the filing and the printing run the
// same rules as the screen.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "data/message_service.h"
#include "forms/pages/bank_account.h"
#include "forms/pages/derived_writes.h"
#include "forms/pages/page_declaration.h"
#include "forms/pages/row_table_buttons.h"
#include "forms/view/form_views.h"

class QToolButton;

namespace forms {

class CPageRulesList;

class IPageContext {
 public:
  virtual ~IPageContext() = default;
  // The host of the page's view; null without a view.
  virtual IPageHost* Host() = 0;
  // A coded question: the answer, 1 (accepted) when nobody is there to ask.
  virtual int Ask(std::string_view code, ::MessageIcon icon) = 0;
  // The declaration recalculated (mode 1: in full).
  virtual void Calculate(int mode) = 0;
  // The numbered field check of the document on `value`: 1 accepted (always without a view).
  virtual int RunFieldCheck(int number, void* value) = 0;
  // The editor sent to the box at `index` (0-based); opened there (-1: at the first box that can
  // be typed, a box that cannot: closed); whether it is open, and at which box; the first box that
  // can be typed (-1 none).
  virtual void GoToBox(int index) = 0;
  virtual void EditBox(int index) = 0;
  virtual bool Editing() const = 0;
  virtual int EditedBox() const = 0;
  virtual int FirstEditableBox() const = 0;
  // The boxes show the block again.
  virtual void RepaintBoxes() = 0;
  // A coded question naming `extra`: the answer, 1 (accepted) when nobody is there to ask.
  virtual int AskAbout(std::string_view code, ::MessageIcon icon, std::string_view extra) = 0;
  // The editor moved on to the next box (0: the previous); the open editor shows its box's value
  // again.
  virtual void MoveToAdjacentBox(int forward) = 0;
  virtual void ReloadEditor() = 0;
  // The view's refresh after a change of page or member (the declaration recalculated, the views
  // told).
  virtual void RecalculateAndRefresh() = 0;

  // --- a page with scrolled row tables ---
  // The row buttons follow what the tables can scroll to; F3 / F4 pressed on them (FALSE: the key
  // is not one of them, or the editor is on no box of a table).
  virtual void UpdateRowButtons() = 0;
  virtual bool PressRowKey(int key) = 0;
  // The open editor's text, when it edits the box at `position` (1-based), stored to its box.
  virtual void SetEditorText(int position, const std::string& text) = 0;
  // The widget a page's dialog opens over; null without a view.
  virtual QWidget* DialogParent() = 0;
  // The open editor's change stored and answered by the page: FALSE when refused (the editor
  // keeps it); TRUE with no change to store.
  virtual bool CommitEdit() = 0;
};

// What a page's locks are decided on: the block as the boxes show it, the member they show (1
// family unit .. 5 child 2) and the declaration (its household, its filing modality).
struct LockFacts {
  std::span<const std::uint8_t> block;
  int member = 0;
  doc::DeclarationRef declaration;
};
// Boxes of a page that take input only while `open` holds for the declaration as bound (`arg`
// handed to it: a community's code ...). With `when`, the lock applies only while `when` holds,
// and the boxes are otherwise as their definition has them. A box with nothing bound stays
// read-only.
struct BoxLock {
  using Rule = bool (*)(const LockFacts& facts, std::string_view arg);
  static constexpr std::size_t kMost = 16;
  std::array<int, kMost> positions{};  // up to the first 0
  Rule open = nullptr;
  std::string_view arg{};
  Rule when = nullptr;
};

// A button with program icon `icon` and tooltip `tip` at the top right corner of the box at
// `anchor` (1-based), as high as the box, kept there while the page scrolls.
struct PageIconButton {
  int anchor, icon, tip;
};

// What a page declares rather than codes.
struct PageTraits {
  // What a change of the member shown does: the row tables follow it, or the boxes are bound
  // again, or nothing.
  enum HolderMode { kFollowRows, kRebind, kNothing };
  HolderMode holderMode = kFollowRows;
  // The rules bind every box themselves: the binding table binds none.
  bool bindsBoxes = false;
  // Continuation sheets are selected for printing and filing.
  bool selectsSheets = true;
  // Every sheet shows the page as bound: no sheet is selected, none is refused.
  bool everySheet = false;
  // Only the first sheet is selected: the page has no continuation sheet.
  bool firstSheetOnly = false;
  // The view recalculates and refreshes after a change of page or member.
  bool refreshes = true;
  // The view shows tooltips over its boxes.
  bool tooltips = false;
  // In context-help mode the box under the point opens and answers its own help; else this one.
  int helpWithoutBox = 0;
  // With helpWithoutBox: the help answered for a box opened instead of the box's own (0: its own).
  int editedBoxHelp = 0;

  // --- a page with scrolled row tables ---
  // Its row areas (none: no row table), how its rows go on over continuation sheets (none: no
  // sheets), whose common records its member's sheets hold, and its row buttons.
  std::span<const RowArea> rowAreas = {};
  const SheetLayout* sheets = nullptr;
  CommonRows commonRows = CommonRows::None;
  std::span<const CRowTableButtons::Pair> rowButtons = {};
  // Its icon buttons; a press goes to the rules' IconPressed.
  std::span<const PageIconButton> iconButtons = {};

  // Its boxes that take a place's name, which may join a bilingual name's two forms with "/".
  std::span<const int> placeNameBoxes = {};
  // Its boxes that take a postal code: a key that is no digit is refused as it is typed; what is
  // left there that is no postal code, the rules refuse (PostalCodeRefused).
  std::span<const int> postalCodeBoxes = {};

  // Its locks, applied in order whenever the page is bound, its member applied, or a box changed;
  // a box they name starts each time from its definition, so that its state never depends on the
  // member or page shown before.
  std::span<const BoxLock> locks = {};
};

// The base of a page's rules class, named after its page ("ORD013"; `kCode` its page code).
class CPageRules {
 public:
  explicit CPageRules(int pageCode, PageTraits traits = {}) : code_(pageCode), traits_(traits) {}
  virtual ~CPageRules() = default;
  CPageRules(const CPageRules&) = delete;
  CPageRules& operator=(const CPageRules&) = delete;

  int PageCode() const { return code_; }
  const PageTraits& Traits() const { return traits_; }

  // --- run by the page's boxes, with or without a view ---
  // After the boxes were bound, after the member shown was applied, after a change.
  virtual void Bound(int /*rebind*/) {}
  virtual void HolderModeApplied() {}
  virtual void RefreshBoxStates(int /*position*/) {}
  // The page's locks that its traits' table cannot say, after the table's: run whenever the page
  // is bound, its member applied or a box changed, with or without a view. Only locks and what
  // showing derives belong here: nothing stored.
  virtual void ApplyLocks() {}
  // Before the boxes are released (at a rebind, a change of sheet).
  virtual void Releasing() {}
  // After the declaration's values changed under the page, the list's tables followed
  // (`rowsMoved`: some took in new rows): what the rules keep of the rows follows.
  virtual void DeclarationFollowed(bool /*rowsMoved*/) {}
  // After sheet `sheet` was selected (printing: for a printed sheet).
  virtual void SheetSelected(int /*sheet*/, int /*printing*/) {}
  // An event of row `row` of row table `table`; an empty answer leaves the tables' own handling.
  virtual std::optional<int> OnRowTableEvent(int /*table*/, int /*row*/, int /*event*/, int /*extra*/) {
    return std::nullopt;
  }

  // --- run by the page's view; an empty answer leaves the view's own handling ---
  // A view of `host` shows the page: what the document keeps outside the block is bound.
  virtual void ShownBy(IPageHost& /*host*/) {}
  virtual std::optional<int> OnBoxEdited(int /*position*/) { return std::nullopt; }
  virtual std::optional<int> OnBoxValueChanged(int /*position*/) { return std::nullopt; }
  virtual std::optional<int> OnBoxValueCleared(int /*position*/) { return std::nullopt; }
  virtual std::optional<int> OnBoxSubDialogValue(int /*position*/) { return std::nullopt; }
  // Around the view's own refresh after a change of page or member, and its repaint.
  virtual void Refreshing() {}
  virtual void Refreshed() {}
  virtual void BeforeRepaint() {}
  virtual void Repainted() {}

  // --- a page with scrolled row tables ---
  // After the continued rows turned `sheets` sheets on; the continuation sheets the member's rows
  // take when the rules count them rather than the row areas.
  virtual void RowsTurned(int /*sheets*/) {}
  virtual std::optional<int> ContinuationSheets() const { return std::nullopt; }
  // A row button scrolled `table` and left the editor on `position`, which cannot be typed now.
  virtual void RowsScrolled(int /*table*/, int /*position*/) {}
  virtual std::optional<int> OnBoxSetFocus(int /*position*/) { return std::nullopt; }
  virtual std::optional<bool> OnNavigationKey(int /*key*/, Qt::KeyboardModifiers /*mods*/) { return std::nullopt; }
  // The message that says why the box at `position`, locked, takes nothing yet; empty when it
  // never takes input or its rules do not say.
  virtual std::string WhyLocked(int /*position*/) const { return {}; }
  // Icon button `index` of the traits' iconButtons was pressed.
  virtual void IconPressed(int /*index*/) {}
  // The view made the row buttons (null: it could not, their bitmaps are missing); FALSE: the page
  // cannot be shown.
  virtual bool RowButtonsMade(CRowTableButtons* /*buttons*/) { return true; }

 protected:
  IPageContext& Page() const { return *page_; }
  CPageRulesList& Boxes() const { return *boxes_; }
  CBoxField* Position(int position) const;
  // The block as the boxes show it; the declaration and its model.
  std::span<const std::uint8_t> Block() const;
  doc::DeclarationRef Declaration() const;
  doc::DeclarationModel* Model() const { return Declaration().Model(); }
  // The member the boxes show (1-5) and its slot (0-4).
  int ShownMember() const;
  int ShownSlot() const;
  // Values derived from others, written in place while showing or stored after an edit.
  DerivedWrites Derived(DerivedWrites::Mode mode) const;
  // A bound box locked or opened for input.
  void LockBox(int position, bool locked) const;
  // The common end of an edit: the boxes repainted, their states re-derived from the edited box;
  // `result`.
  int EndEdit(int position, int result) const;
  // A postal-code box left holding neither a blank nor a postal code (`field`, as stored): said.
  // The rule then answers 0, so that the editor stays on the box with what was typed, to be
  // completed (Escape gives back what it held); what stays stored meanwhile stops the filing and
  // the print at the box's finding.
  bool PostalCodeRefused(std::string_view field) const;
  // Box `position` bound to the copy label of the form-100 sheet being printed.
  void BindCopyLabel(IPageHost& host, int position) const;
  // The account's field check on its joined parts: 0 refused.
  int CheckAccount(const BankAccount& account) const;
  // The declaration recalculated, then the document's field checks `checks` run on `record`, what
  // they rewrite stored as one change.
  void RecalculateAndCheck(std::initializer_list<int> checks, const blocks::RecordDef& record) const;

 private:
  friend class CPageRulesList;
  int code_;
  PageTraits traits_;
  IPageContext* page_ = nullptr;
  CPageRulesList* boxes_ = nullptr;
};

// The boxes of a page with a rules class: bound from its binding table, then handed to its rules.
// Without a view the list is its rules' context.
class CPageRulesList : public CBindingTableList {
 public:
  CPageRulesList(std::unique_ptr<CPageRules> rules, std::span<const std::uint8_t> block, int memberIndex = -1);
  ~CPageRulesList() override;
  void BindPageData(int rebind) override;
  void ApplyHolderMode() override;
  void RefreshBoxStates(int position) override;
  // The page's locks applied to its boxes as they are bound now: its table, then its rules' own.
  void ApplyLocks();
  bool SelectSheet(int sheet, int printing) override;
  int OnRowTableEvent(int table, int row, int event, int extra) override;
  void ReleasePageData() override;
  void FollowDeclaration() override;
  // The row tables' own handling of a row event (store, delete ...), the rules passed by.
  int TableRowEvent(int table, int row, int event, int extra) {
    return CBindingTableList::OnRowTableEvent(table, row, event, extra);
  }

  CPageRules& Rules() const { return *rules_; }
  // The context the rules work in: a view's, or (null) the list's own without a view.
  void SetContext(IPageContext* context);

  using CBindingTableList::BindShown;
  using CBindingTableList::Block;
  using CBindingTableList::LockBox;
  using CBindingTableList::RowHolder;
  using CBindingTableList::LinkBox;
  using CBindingTableList::BindingTarget;
  using CBindingTableList::ContinuationSheetsOf;

 protected:
  void TurnRows(int sheets) override;
  int CountContinuationSheets() const override;

 private:
  // What a change of the member shown does (the row tables' filter, the rules' own), then the locks.
  void FollowMember();
  class NoView;
  std::unique_ptr<NoView> noView_;
  std::unique_ptr<CPageRules> rules_;
};

// The list of a page with rules class `Rules`, as the filing and the printing bind it.
template <class Rules>
std::unique_ptr<CPageRulesList> RulesList(std::span<const std::uint8_t> block, int memberIndex = -1) {
  return std::make_unique<CPageRulesList>(std::make_unique<Rules>(), block, memberIndex);
}

// The view of a page with a rules class, its hooks handed to the rules (form 100 or 714 by code).
CFormView* NewRulesPage(IPageHost& host, std::unique_ptr<CPageRules> rules, QWidget* parent);
// Adds each rules class's page under the name of its page (`Rules::kCode`).
template <class... Rules>
void RegisterRulePages() {
  (RegisterPageClass(PageClassName(Rules::kCode),
                     [](IPageHost& host, QWidget* parent) { return NewRulesPage(host, std::make_unique<Rules>(), parent); }),
   ...);
}
// The row buttons of a rules page's view; null for another view or a page without.
CRowTableButtons* RowButtonsOf(CFormView& view);
// Icon button `index` of a rules page's view (its traits' iconButtons); null for another view or
// a page without.
QToolButton* IconButtonOf(CFormView& view, int index);

}  // namespace forms
