/*
 * Joins a page's rules to the box list that binds its data and to the view that shows it. The list
 * owns the rules and gives them a context: a silent stand-by one until a view sets its own, and
 * again once that view is destroyed, so rules run the same with or without a screen. List and view
 * hooks ask the rules first and fall back on the base class when they give no answer. Declared
 * locks are worked out again after binds, state refreshes, row moves and before repaints, since
 * each may change which boxes can be typed in.
 */
#include "forms/pages/page_rules.h"

#include <QPointer>
#include <QToolButton>

#include <algorithm>
#include <string>
#include <vector>

#include "data/doc/renta_doc.h"
#include "data/util/province_names.h"
#include "forms/pages/page100.h"
#include "forms/pages/page714.h"
#include "forms/pages/signing_date.h"
#include "platform/icons.h"
#include "platform/strings.h"
#include "ui/box_field.h"
#include "ui/edit_ex.h"

namespace forms {

namespace {
// The places of a postal-code box: its field may go on with a terminator.
constexpr std::size_t kPostalCodeWidth = 5;
}  // namespace

// ---------------------------------------------------------------- the rules' helpers

CBoxField* CPageRules::Position(int position) const { return boxes_->Position(position); }
std::span<const std::uint8_t> CPageRules::Block() const { return boxes_->Block(); }
doc::DeclarationRef CPageRules::Declaration() const { return boxes_->Declaration(); }
int CPageRules::ShownMember() const { return ShownMemberOf(*boxes_); }
int CPageRules::ShownSlot() const { return ShownSlotOf(*boxes_); }
DerivedWrites CPageRules::Derived(DerivedWrites::Mode mode) const { return DerivedWrites(*boxes_, mode); }
void CPageRules::LockBox(int position, bool locked) const { boxes_->LockBox(position, locked); }

// The boxes are repainted before their states are derived again from the edited one; `result`
// passes through untouched, so a rule can end with `return EndEdit(...)`.
int CPageRules::EndEdit(int position, int result) const {
  page_->RepaintBoxes();
  boxes_->RefreshBoxStates(position);
  return result;
}

// Only the first five characters are judged, so a terminator after them does not matter. A blank
// code is accepted like a valid one; otherwise the user is told and true means refused.
bool CPageRules::PostalCodeRefused(std::string_view field) const {
  field = field.substr(0, std::min(field.size(), kPostalCodeWidth));
  if (provinces::IsBlankPostalCode(field) || provinces::IsPostalCode(field)) return false;
  page_->Ask("WIN1103", ::MessageIcon::Stop);
  return true;
}

// Any document other than a CRentaDoc leaves the box as it was.
void CPageRules::BindCopyLabel(IPageHost& host, int position) const {
  if (auto* d = dynamic_cast<doc::CRentaDoc*>(host.PageDocument())) boxes_->BindOutside(position, d->PrintSheetState().copyLabel);
}

// The check works on a local text, cut or padded with zero bytes to exactly 21, so whatever it
// rewrites there never reaches the declaration, unlike CheckField, which stores the value back.
int CPageRules::CheckAccount(const BankAccount& account) const {
  constexpr int kBankAccountCheck = 10;
  std::string text = account.Joined(Block());
  text.resize(21, '\0');
  return page_->RunFieldCheck(kBankAccountCheck, text.data());
}

// The run spans the whole method: the calculation comes first, each check then reads the
// recalculated record, and the listeners hear of it all once, after the box states are refreshed.
// Rules without a view have no host and skip the checks.
void CPageRules::RecalculateAndCheck(std::initializer_list<int> checks, const blocks::RecordDef& record) const {
  const RuleRun run(Model());
  page_->Calculate(1);
  if (IPageHost* host = page_->Host())
    for (int check : checks) CheckField(*host, check, record.offset, record.size);
  boxes_->RefreshBoxStates(0);
}

// ---------------------------------------------------------------- the list

// The context of rules without a view: nobody asked, nothing recalculated, no editor.
class CPageRulesList::NoView final : public IPageContext {
 public:
  IPageHost* Host() override { return nullptr; }
  // The same answer a view gives when its host has no message service, so rules take one path in
  // both cases.
  int Ask(std::string_view, MessageIcon) override { return 1; }
  void Calculate(int) override {}
  // 0 would mean refused; with 1 a value passes unchecked when no view is there.
  int RunFieldCheck(int, void*) override { return 1; }
  void GoToBox(int) override {}
  void EditBox(int) override {}
  bool Editing() const override { return false; }
  int EditedBox() const override { return -1; }
  int FirstEditableBox() const override { return -1; }
  void RepaintBoxes() override {}
  int AskAbout(std::string_view, MessageIcon, std::string_view) override { return 1; }
  void MoveToAdjacentBox(int) override {}
  void ReloadEditor() override {}
  void RecalculateAndRefresh() override {}
  void UpdateRowButtons() override {}
  bool PressRowKey(int) override { return false; }
  void SetEditorText(int, const std::string&) override {}
  QWidget* DialogParent() override { return nullptr; }
  bool CommitEdit() override { return true; }
};

// The base is built from the rules' page code and traits while the parameter still holds them; the
// move into `rules_` comes after, because bases are initialised before members.
CPageRulesList::CPageRulesList(std::unique_ptr<CPageRules> rules, std::span<const std::uint8_t> block,
                               int memberIndex)
    : CBindingTableList(rules->PageCode(), block, memberIndex, rules->Traits().rowAreas),
      noView_(std::make_unique<NoView>()),
      rules_(std::move(rules)) {
  // The rules' helpers use both pointers without testing them, so they are set before anything
  // else here. Until this point the rules cannot reach a box or a page.
  rules_->boxes_ = this;
  rules_->page_ = noView_.get();
  if (const SheetLayout* sheets = rules_->Traits().sheets) DeclareSheets(*sheets);
  commonRows = rules_->Traits().commonRows;
}

CPageRulesList::~CPageRulesList() = default;

// Null brings back the silent context, so `page_` is never left null. A view passes null before
// its own context dies.
void CPageRulesList::SetContext(IPageContext* context) {
  rules_->page_ = context ? context : noView_.get();
}

// The page is never seen, printed or filed as bound but not yet ruled: the member shown and the
// locks follow every bind at once, not the next refresh.
void CPageRulesList::BindPageData(int rebind) {
  // Pages that bind their own boxes skip the binding table and do so in Bound. Locks come last
  // because they depend on which boxes are bound.
  if (!rules_->Traits().bindsBoxes) CBindingTableList::BindPageData(rebind);
  rules_->Bound(rebind);
  FollowMember();
}

void CPageRulesList::ApplyHolderMode() {
  // BindPageData already ends in FollowMember, hence the either-or: calling both would run the
  // rules' hook twice.
  if (rules_->Traits().holderMode == PageTraits::kRebind) BindPageData(1);
  else FollowMember();
}

// Only kFollowRows uses the base's handling, and kNothing also leaves out the rules' hook, but the
// locks are applied in every mode because their conditions may depend on the member shown.
void CPageRulesList::FollowMember() {
  const PageTraits::HolderMode mode = rules_->Traits().holderMode;
  if (mode == PageTraits::kFollowRows) CBindingTableList::ApplyHolderMode();
  if (mode != PageTraits::kNothing) rules_->HolderModeApplied();
  ApplyLocks();
}

// Locks go after the rules' own states, so for a box named in the lock table the table has the
// later word.
void CPageRulesList::RefreshBoxStates(int position) {
  rules_->RefreshBoxStates(position);
  ApplyLocks();
}

// Works in two passes. The first puts every listed box back to its loaded state, the second
// applies the locks that hold now. With a box in lock A, which holds, and lock B, which does not,
// the box is reset to 0, A sets 1 and B is skipped, so it stays locked; resetting inside a single
// pass would let B undo A.
void CPageRulesList::ApplyLocks() {
  const std::span<const BoxLock> locks = rules_->Traits().locks;
  const auto each = [this](const BoxLock& lock, auto&& set) {
    for (int p : lock.positions) {
      // A zero ends the positions of a lock that names fewer boxes than it has room for.
      if (p == 0) break;
      if (CBoxField* box = Position(p)) set(*box);
    }
  };
  for (const BoxLock& lock : locks)
    each(lock, [](CBoxField& box) { box.SoloLectur = box.loadedReadOnly || !box.IsBound() ? 1 : 0; });
  const LockFacts facts{Block(), ShownMemberOf(*this), Declaration()};
  for (const BoxLock& lock : locks) {
    // A lock without a condition always applies.
    if (lock.when && !lock.when(facts, lock.arg)) continue;
    // A lock may also open its boxes: this overrides even a box loaded read-only, but an unbound
    // one stays closed. If several locks that hold name one box, the last in the table decides.
    const bool open = lock.open && lock.open(facts, lock.arg);
    each(lock, [open](CBoxField& box) { box.SoloLectur = open && box.IsBound() ? 0 : 1; });
  }
  // Runs after the table, so the page's own code can still change what the table set.
  rules_->ApplyLocks();
}

// A page with `everySheet` accepts any number without selecting anything or telling the rules.
// Otherwise SheetSelected runs only once the base has really selected the sheet.
bool CPageRulesList::SelectSheet(int sheet, int printing) {
  const PageTraits& traits = rules_->Traits();
  if (traits.everySheet) return true;
  if (traits.firstSheetOnly && sheet != 1) return false;
  if (!traits.selectsSheets || !CBindingTableList::SelectSheet(sheet, printing)) return false;
  rules_->SheetSelected(sheet, printing);
  return true;
}

void CPageRulesList::ReleasePageData() {
  // The rules go first, while the page data has not yet been released by the base.
  rules_->Releasing();
  CBindingTableList::ReleasePageData();
}

// The rules hear of the change whether or not rows moved; the locks are redone here only if they
// did, as other cells are then bound to the same boxes.
void CPageRulesList::FollowDeclaration() {
  const bool moved = FollowRows();
  rules_->DeclarationFollowed(moved);
  if (moved) ApplyLocks();
}

int CPageRulesList::OnRowTableEvent(int table, int row, int event, int extra) {
  const std::optional<int> answer = rules_->OnRowTableEvent(table, row, event, extra);
  const int result = answer ? *answer : TableRowEvent(table, row, event, extra);
  // Rows scrolled or changed bind other cells: the locks follow them.
  if (event != -2) ApplyLocks();
  return result;
}

void CPageRulesList::TurnRows(int sheets) {
  CBindingTableList::TurnRows(sheets);
  rules_->RowsTurned(sheets);
}

// A count of 0 from the rules is an answer and is kept; only no answer at all leads to the base's
// count.
int CPageRulesList::CountContinuationSheets() const {
  const std::optional<int> sheets = rules_->ContinuationSheets();
  return sheets ? *sheets : CBindingTableList::CountContinuationSheets();
}

// ---------------------------------------------------------------- the view

namespace {

// The context of rules shown by a view.
class ViewContext final : public IPageContext {
 public:
  explicit ViewContext(CProg32View& view, CRowTableButtons* buttons) : view_(view), buttons_(buttons) {}
  IPageHost* Host() override { return &view_.Host(); }
  int Ask(std::string_view code, MessageIcon icon) override {
    IMessageService* m = view_.Host().Messages();
    return m ? m->ShowMessage(code, icon) : 1;
  }
  void Calculate(int mode) override {
    if (doc::CProg32Doc* d = view_.GetDocument()) d->Calculate(mode);
  }
  int RunFieldCheck(int number, void* value) override { return view_.Host().RunFieldCheck(number, value); }
  void GoToBox(int index) override { view_.GoToBox(index); }
  void EditBox(int index) override {
    // EditHotBox works on the hot box, so that must be set first.
    view_.SetHotBox(index);
    view_.EditHotBox();
  }
  bool Editing() const override { return view_.Editor() != nullptr; }
  int EditedBox() const override { return view_.EditedBox(); }
  int FirstEditableBox() const override { return view_.FindFirstEditableBox(); }
  void RepaintBoxes() override { view_.RepaintBoxes(); }
  int AskAbout(std::string_view code, MessageIcon icon, std::string_view extra) override {
    IMessageService* m = view_.Host().Messages();
    return m ? m->ShowMessage(code, icon, extra) : 1;
  }
  void MoveToAdjacentBox(int forward) override { view_.MoveToAdjacentBox(forward); }
  void ReloadEditor() override {
    if (CEditEx* e = view_.Editor()) e->LoadFromData(1);
  }
  void RecalculateAndRefresh() override { view_.RecalculateAndRefresh(); }
  void UpdateRowButtons() override {
    if (buttons_) buttons_->Update();
  }
  bool PressRowKey(int key) override { return buttons_ && buttons_->HandleKey(key); }
  // Acts only when the open editor is the one for `position`, and stores the text at once, so the
  // box's data and the editor agree.
  void SetEditorText(int position, const std::string& text) override {
    CEditEx* e = view_.Editor();
    if (!e || e->GetDlgCtrlID() != position) return;
    e->setText(QString::fromStdString(text));
    e->StoreToData();
  }
  QWidget* DialogParent() override { return &view_; }
  // True means nothing is left pending: no editor, an unmodified one, or a commit that answered 1.
  bool CommitEdit() override {
    const CEditEx* e = view_.Editor();
    return !e || !e->IsModifiedEx() || view_.CommitPendingEdit() == 1;
  }

 private:
  CProg32View& view_;
  CRowTableButtons* buttons_;
};

// A page view whose hooks go to the page's rules, the view's own handling where they have none.
template <class Base>
class CRulesPage final : public Base {
 public:
  CRulesPage(IPageHost& host, int pageCode, std::unique_ptr<CPageRulesList> list, QWidget* parent)
      : Base(host, pageCode, std::move(list), parent),
        list_(static_cast<CPageRulesList*>(this->BoxList())),
        buttons_(MakeButtons(*this, Rules())),
        context_(*this, buttons_.get()) {
    // The context is set before ShownBy, so the rules can already reach the page from there.
    list_->SetContext(&context_);
    list_->Rules().ShownBy(host);
  }
  // Runs before the members are destroyed, so the rules never hold a pointer to a dead `context_`.
  ~CRulesPage() override { list_->SetContext(nullptr); }

  int OnBoxEdited(int p) override {
    // A value several pages show is checked by one rule whichever page it is typed on: the date the
    // declaration is signed on (the part refused is emptied and said), then the page's own rules.
    const CBoxField* box = list_->Position(p);
    const int date = box ? CheckSigningDateBox(this->Host(), *box) : 1;
    // The page's rules run even when the date was refused; the refusal only turns the final answer
    // into 0.
    const int own = Or(Rules().OnBoxEdited(p), [&] { return Base::OnBoxEdited(p); });
    return date ? own : 0;
  }
  int OnBoxValueChanged(int p) override {
    return Or(Rules().OnBoxValueChanged(p), [&] { return Base::OnBoxValueChanged(p); });
  }
  int OnBoxValueCleared(int p) override {
    return Or(Rules().OnBoxValueCleared(p), [&] { return Base::OnBoxValueCleared(p); });
  }
  int OnBoxSubDialogValue(int p) override {
    return Or(Rules().OnBoxSubDialogValue(p), [&] { return Base::OnBoxSubDialogValue(p); });
  }
  void RecalculateAndRefresh() override {
    // Pages without this trait skip the base's work as well, including its commit of a pending
    // edit on form-714 pages.
    if (!Rules().Traits().refreshes) return;
    Rules().Refreshing();
    Base::RecalculateAndRefresh();
    if (buttons_) buttons_->Update();
    Rules().Refreshed();
  }
  int OnBoxSetFocus(int p) override { return Or(Rules().OnBoxSetFocus(p), [&] { return Base::OnBoxSetFocus(p); }); }
  std::string WhyLocked(int p) const override { return Rules().WhyLocked(p); }
  // A key or an icon the rules answer may move rows, recalculate and reload the editor: each asks
  // for a repaint, the page makes one.
  bool HandleNavigationKey(int key, Qt::KeyboardModifiers mods) override {
    // The hold lasts until return, so it covers the base's handling too.
    const CProg32View::RepaintHold hold(*this);
    if (const std::optional<bool> handled = Rules().OnNavigationKey(key, mods)) return *handled;
    return Base::HandleNavigationKey(key, mods);
  }
  void RepositionPageControls() override {
    Base::RepositionPageControls();
    if (buttons_) buttons_->Reposition();
    PlaceIcons();
  }
  CRowTableButtons* RowButtons() const { return buttons_.get(); }
  CEditEx* NewBoxEditor(CBoxField& box) override {
    CEditEx* editor = Base::NewBoxEditor(box);
    if (std::ranges::find(Rules().Traits().placeNameBoxes, box.IndNumero) != Rules().Traits().placeNameBoxes.end())
      editor->SetTakesPlaceName(true);
    if (std::ranges::find(Rules().Traits().postalCodeBoxes, box.IndNumero) != Rules().Traits().postalCodeBoxes.end())
      editor->SetTakesPostalCode(true);
    return editor;
  }
  QToolButton* IconButton(int index) const {
    // Null for an index out of range, and also once Qt has deleted the button, as the list holds
    // QPointers.
    return index >= 0 && static_cast<std::size_t>(index) < icons_.size() ? icons_[static_cast<std::size_t>(index)].data()
                                                                          : nullptr;
  }
  void RepaintBoxes() override {
    // A change of the declaration from anywhere (another page, a dialog, a wizard) may open or
    // close boxes: the locks follow every repaint.
    list_->ApplyLocks();
    Rules().BeforeRepaint();
    Base::RepaintBoxes();
    Rules().Repainted();
  }
  bool InitPageControls() override {
    const bool done = Base::InitPageControls();
    // The rules are told even if the buttons could not be created, by a null pointer, and their
    // false stops the setup before any icon is made.
    if (buttons_ && !Rules().RowButtonsMade(buttons_->Create() ? buttons_.get() : nullptr)) return false;
    MakeIcons();
    if (!Rules().Traits().tooltips) return done;
    // Without tracking, Qt reports mouse moves only while a button is pressed, too late for a
    // tooltip.
    this->setMouseTracking(true);
    return true;
  }
  // With `helpWithoutBox` set, asking for help opens the editor on the box under the point. The
  // page's number is given if none opens; otherwise `editedBoxHelp`, or the box's own number when
  // that is 0.
  int OnHelpHitTest(QPoint point) override {
    const int help = Rules().Traits().helpWithoutBox;
    if (!help) return Base::OnHelpHitTest(point);
    this->SetHotBox(this->HitTestBox(point));
    this->EditHotBox();
    if (!this->Editor() || this->EditedBox() < 0) return help;
    const int edited = Rules().Traits().editedBoxHelp;
    return edited ? edited : this->GetBox(this->EditedBox())->NumeroDeCo;
  }

 private:
  CPageRules& Rules() const { return list_->Rules(); }
  // The rules' answer, else the view's own.
  template <class Own>
  static int Or(std::optional<int> answer, Own own) {
    // An answer of 0 counts as one; the view's own handling is called only for an empty optional.
    return answer ? *answer : own();
  }

  // The row buttons a page declares; a scroll that leaves the editor on a box that cannot be typed
  // is the rules' to answer.
  static std::unique_ptr<CRowTableButtons> MakeButtons(CFormView& view, CPageRules& rules) {
    const std::span<const CRowTableButtons::Pair> pairs = rules.Traits().rowButtons;
    // Most pages' hooks test `buttons_` for null because of this case.
    if (pairs.empty()) return nullptr;
    return std::make_unique<CRowTableButtons>(
        view, std::vector(pairs.begin(), pairs.end()),
        [&rules](int table, int position) { rules.RowsScrolled(table, position); });
  }

  void MakeIcons() {
    const std::span<const PageIconButton> icons = Rules().Traits().iconButtons;
    for (std::size_t i = 0; i < icons.size(); ++i) {
      auto* b = new QToolButton(this->viewport());
      b->setIcon(platform::ProgramIcon(icons[i].icon));
      b->setIconSize(QSize(16, 16));
      b->setToolTip(platform::LoadString(icons[i].tip));
      // A click must not take the keyboard focus from the box editor.
      b->setFocusPolicy(Qt::NoFocus);
      QObject::connect(b, &QToolButton::clicked, this, [this, i] {
        const CProg32View::RepaintHold hold(*this);
        Rules().IconPressed(static_cast<int>(i));
      });
      // Qt keeps a child hidden if it is added after its parent was shown, unless shown
      // explicitly.
      b->show();
      icons_.emplace_back(b);
    }
    PlaceIcons();
  }
  void PlaceIcons() {
    const std::span<const PageIconButton> icons = Rules().Traits().iconButtons;
    const QPoint scroll = this->ScrollPosition();
    for (std::size_t i = 0; i < icons_.size() && i < icons.size(); ++i) {
      // Anchors are positions counted from 1, GetBox takes an index from 0: anchor 7 is GetBox(6).
      const CBoxField* anchor = this->GetBox(icons[i].anchor - 1);
      if (!anchor || !icons_[i]) continue;
      const QRect a = anchor->rect;
      const int side = a.bottom() - a.top();
      // A square against the box's right edge, in viewport coordinates. A box with top 100, bottom
      // 120 and right 300, scrolled down by 40, gets a 20 by 20 icon at (300, 60).
      icons_[i]->setGeometry(a.right() - scroll.x(), a.top() - scroll.y(), side, side);
    }
  }

  // The order of these members matters: the buttons are made from the rules reached through
  // `list_`, and the context takes the finished buttons.
  CPageRulesList* list_;
  std::unique_ptr<CRowTableButtons> buttons_;
  ViewContext context_;
  std::vector<QPointer<QToolButton>> icons_;
};

}  // namespace

CFormView* NewRulesPage(IPageHost& host, std::unique_ptr<CPageRules> rules, QWidget* parent) {
  // Read before the move below, which leaves `rules` empty.
  const int code = rules->PageCode();
  auto list = std::make_unique<CPageRulesList>(std::move(rules), std::span<const std::uint8_t>{});
  // Codes 301 to 399 get the form-714 base, all others the form-100 one.
  if (code > 300 && code < 400) return new CRulesPage<CPage714>(host, code, std::move(list), parent);
  return new CRulesPage<CPage100>(host, code, std::move(list), parent);
}

// Each base makes a distinct class, so both are tried. Null means the view is neither, or its page
// declares no row buttons.
CRowTableButtons* RowButtonsOf(CFormView& view) {
  if (auto* page = dynamic_cast<CRulesPage<CPage100>*>(&view)) return page->RowButtons();
  if (auto* page = dynamic_cast<CRulesPage<CPage714>*>(&view)) return page->RowButtons();
  return nullptr;
}

QToolButton* IconButtonOf(CFormView& view, int index) {
  if (auto* page = dynamic_cast<CRulesPage<CPage100>*>(&view)) return page->IconButton(index);
  if (auto* page = dynamic_cast<CRulesPage<CPage714>*>(&view)) return page->IconButton(index);
  return nullptr;
}

}  // namespace forms
