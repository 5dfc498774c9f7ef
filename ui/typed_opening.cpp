#include "ui/typed_opening.h"

#include <QAbstractSpinBox>
#include <QRadioButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVariant>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "data/doc/declaration_model.h"
#include "platform/icons.h"
#include "ui/annex_dlg.h"
#include "ui/box_edit.h"
#include "ui/box_field.h"
#include "ui/edit_ex.h"
#include "ui/edit_host.h"
#include "ui/keys_to_modal.h"
#include "ui/messages.h"
#include "ui/refused_key.h"

namespace ui {

namespace {

// A key typed into a box that opens `dialog`, which it does not take: said where the keyboard is.
void RefuseTypedKey(const QWidget* dialog, const QString& why) {
  QWidget* focus = QApplication::focusWidget();
  RefuseKey(focus ? focus : dialog, why);
}

struct Pending {
  QPointer<QWidget> opener;
  QString typed;
  TypedKind kind = TypedKind::Text;
  bool pasted = false;           // a paste asked for it: its field takes the text as one
  bool pageShown = false;        // the opener's page was shown when the key came
  std::function<void()> launch;  // null once it ran or is running
  QMetaObject::Connection gone;  // the opener's destruction forgets it
};
std::map<const QWidget*, Pending>& Openings() {
  static std::map<const QWidget*, Pending> p;
  return p;
}

bool IsText(char32_t c) { return c >= 0x20 && c != 0x7F; }

// The openings running now, by opener: what a key typed into an opener while its dialog opens
// belongs to.
std::map<const QWidget*, TypedIntoNextDialog*>& Running() {
  static std::map<const QWidget*, TypedIntoNextDialog*> r;
  return r;
}
// The opening of `opener` runs while one lives.
class RunningOpening {
 public:
  RunningOpening(const QWidget* opener, TypedIntoNextDialog* into) : opener_(opener) { Running()[opener] = into; }
  ~RunningOpening() { Running().erase(opener_); }
  RunningOpening(const RunningOpening&) = delete;
  RunningOpening& operator=(const RunningOpening&) = delete;

 private:
  const QWidget* opener_;
};

// An opening waits for the keys already typed, and so may a deletion the page asked for meanwhile
// (a Tab moved on and let the box's editor go): which of the two the event loop runs first is its
// own affair. The deletion of an opener waiting to open runs the opening first, on the opener still
// whole; the editor then goes once its dialog is done. The deletion of a window the opener lies in
// (the page left for another) drops the opening: the dialog of a page left never opens. Installed
// only while an opening waits.
class OpenBeforeDeletion : public QObject {
 public:
  using QObject::QObject;
  // Installed while an opening waits, removed once none does.
  static void Update() {
    static QPointer<OpenBeforeDeletion> watcher;
    static bool installed = false;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    const bool wanted = !Openings().empty();
    if (wanted == installed && (!wanted || watcher)) return;
    if (!watcher) watcher = new OpenBeforeDeletion(app);
    if (wanted) app->installEventFilter(watcher);
    else app->removeEventFilter(watcher);
    installed = wanted;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

void Forget(std::map<const QWidget*, Pending>::iterator it) {
  QObject::disconnect(it->second.gone);
  Openings().erase(it);
  OpenBeforeDeletion::Update();
}

// The opening waiting on `opener`, or end(); one left by an opener that went is dropped.
std::map<const QWidget*, Pending>::iterator Find(const QWidget* opener) {
  auto it = Openings().find(opener);
  if (it != Openings().end() && !it->second.opener) {
    Forget(it);
    return Openings().end();
  }
  return it;
}

// Whether the window `opener` lies in is shown: a page left for another is hidden before it goes,
// the box's own editor alone when the page moves on to another box.
bool PageShown(const QWidget* opener) {
  const QWidget* page = opener->parentWidget();
  return page ? page->isVisible() : opener->isVisible();
}

// Runs the opening waiting on `opener`, if one is; once only, whichever asks first. One whose page
// was left meanwhile (shown when the key came, hidden now) is dropped.
bool RunWaitingOpening(const QWidget* opener) {
  auto it = Find(opener);
  if (it == Openings().end() || !it->second.launch) return false;
  if (it->second.pageShown && !PageShown(opener)) {
    Forget(it);
    return false;
  }
  const std::function<void()> launch = std::exchange(it->second.launch, nullptr);
  launch();
  return true;
}

bool OpenBeforeDeletion::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::DeferredDelete || Openings().empty()) return false;
  std::vector<const QWidget*> own, under;
  for (const auto& [opener, pending] : Openings()) {
    if (!pending.opener) continue;
    if (pending.opener.data() == watched) own.push_back(opener);
    for (const QObject* o = pending.opener->parent(); o; o = o->parent())
      if (o == watched) {
        under.push_back(opener);
        break;
      }
  }
  // The window the opener lies in goes: so does what the opener was to open.
  for (const QWidget* opener : under)
    if (auto it = Openings().find(opener); it != Openings().end()) Forget(it);
  if (own.empty()) return false;
  const QPointer<QObject> alive(watched);
  for (const QWidget* opener : own) RunWaitingOpening(opener);
  // Gone meanwhile by another road: nothing is left to delete.
  return !alive;
}

// What a field is given to type replaces what it held, as in a field entered with Tab.
void TypeReplacing(QWidget* field, const QString& text) {
  if (auto* line = qobject_cast<QLineEdit*>(field)) line->selectAll();
  TypeInto(field, text);
}

constexpr char kHeldFigure[] = "qxHeldTypedFigure";

// The holder selector whose choice opens `field` to input, while its row lacks one; null when
// the field waits for no holder.
QWidget* AwaitedHolder(const QWidget* field) {
  const IEditHost* host = FindEditHost(field);
  return host ? host->HolderAwaitedBy(field) : nullptr;
}
bool HolderMissing(const QWidget* field) { return AwaitedHolder(field) != nullptr; }
// What else opens `field` once its row has its holder (an item's type); null when nothing.
QWidget* AwaitedOtherChoice(const QWidget* field) {
  const auto* rows = dynamic_cast<const AwaitsRowChoice*>(FindEditHost(field));
  return rows ? rows->ChoiceAwaitedBy(field) : nullptr;
}

// A figure typed into a field whose row has no holder yet, kept by the dialog as the field's own
// from the typing until its row opens the field: the field shows it meanwhile, whatever its row's
// rules load into the fields or empty, and whatever has the keyboard. Once the row's rules enable
// the field after the user has left it (the holder chosen, then what else the row needs), the
// figure is put in as a person would type it then: the field emptied and left, the figure typed
// and the field left, so that the rules that run on leaving it (sums, copies, checks) see it come,
// whatever they made of the row while it had no holder. The user's next visit to the field ends
// the hold. A field the dialog keeps open without a holder (whose OK would drop an amount with no
// holder) is held all the same, so that OK asks for the holder, but never locked.
class HeldForHolder : public QObject {
 public:
  explicit HeldForHolder(QWidget* field, bool locked = true)
      : QObject(field), field_(field), holder_(AwaitedHolder(field)), locked_(locked) {
    field->installEventFilter(this);
    Holds().push_back(this);
  }
  ~HeldForHolder() override { std::erase(Holds(), this); }
  HeldForHolder(const HeldForHolder&) = delete;
  HeldForHolder& operator=(const HeldForHolder&) = delete;
  // Every figure held now.
  static std::vector<HeldForHolder*>& Holds() {
    static std::vector<HeldForHolder*> holds;
    return holds;
  }
  QWidget* Field() const { return field_; }
  // Whether the field is locked while the holder is missing, and the user has not left it yet.
  bool LockedAndNotLeft() const { return locked_ && !left_; }
  // Whether the figure still waits in the field, its row not having opened it to the figure yet.
  bool Waiting() const { return !opened_; }
  // Whether the user has left the field, and not come back to it.
  bool Left() const { return left_; }
  // Whether `choice` is one the figure has waited on: its row's holder when it came, or what else
  // its row needed since (an item's type), chosen or not.
  bool WaitedOn(const QWidget* choice) const {
    if (QWidget* other = AwaitedOtherChoice(field_)) other_ = other;
    return choice == holder_.data() || choice == other_.data();
  }
  // The figure held: what the field holds while the user is still in it, else what it held then.
  QString Figure() const {
    if (left_ && locked_) return held_;
    const auto* line = qobject_cast<const QLineEdit*>(field_);
    return line ? line->text() : QString();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != field_) return false;
    if (event->type() == QEvent::FocusOut && !left_) {
      // The user leaves it: from now on the row's rules lock it as they would, and it waits for its
      // holder again, locked as the row's rules had it, showing the figure.
      field_->setProperty(kHeldFigure, QVariant());
      if (auto* line = qobject_cast<QLineEdit*>(field_)) held_ = line->text();
      left_ = true;
      QTimer::singleShot(0, this, [this] {
        if (locked_ && field_->isEnabled() && HolderMissing(field_)) field_->setEnabled(false);
      });
    } else if (event->type() == QEvent::FocusIn && left_) {
      // The user is back in it (a Tab from the holder just chosen may bring the focus there
      // before the figure is put back): what it holds is the user's from now on.
      Restore();
      opened_ = true;
      deleteLater();
    } else if (event->type() == QEvent::EnabledChange && left_ && field_->isEnabled() && !held_.trimmed().isEmpty()) {
      // Once the rules that enabled it have reloaded the row.
      pending_ = true;
      QTimer::singleShot(0, this, [this] { Restore(); });
    }
    return false;
  }

 private:
  void Restore() {
    if (!std::exchange(pending_, false)) return;
    auto* edit = qobject_cast<CEditEx*>(field_);
    if (!edit || !field_->isEnabled()) return;
    // From here the field is its row's again: what is typed into it is stored as typed. The
    // figure's keys were the user's and were answered as they came: it is put back, not typed
    // again, so that nothing is said of a key the user did not press.
    opened_ = true;
    edit->PutBackTyped(QString());
    if (!edit->CommitAsLeft()) return;
    edit->PutBackTyped(held_);
    edit->CommitAsLeft();
  }

  QWidget* field_;
  QPointer<QWidget> holder_;
  mutable QPointer<QWidget> other_;
  bool locked_;
  QString held_;
  bool left_ = false;
  bool pending_ = false;
  bool opened_ = false;
};

// A figure for a field that opens a dialog of its own: typed there, which opens that dialog with it.
void PassOn(QWidget* field, const QString& text) {
  field->setFocus(Qt::OtherFocusReason);
  TypeInto(field, text);
}

// A figure for such a field that waits for its row's holder: passed on once the holder enables the
// field, unless the user has gone into it first.
class PassedOnOnceEnabled : public QObject {
 public:
  PassedOnOnceEnabled(QWidget* field, QString text) : QObject(field), field_(field), text_(std::move(text)) {
    field->installEventFilter(this);
  }
  // The rest of the figure, typed on meanwhile.
  void Append(const QString& more) { text_ += more; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != field_) return false;
    if (event->type() == QEvent::FocusIn) {
      deleteLater();
    } else if (event->type() == QEvent::EnabledChange && field_->isEnabled()) {
      // Once the rules that enabled it are done with the row.
      QTimer::singleShot(0, this, [this] {
        if (!field_->isEnabled() || !field_->isVisible()) return;
        field_->removeEventFilter(this);
        deleteLater();
        PassOn(field_, text_);
      });
    }
    return false;
  }

 private:
  QWidget* field_;
  QString text_;
};

// A check mark that takes a typed key.
bool TakesMark(QWidget* w) {
  auto* e = qobject_cast<CBoxEdit*>(w);
  return e && !e->ControlReadOnly() && !e->OpensDialogOnTyping();
}

// Whether `w` takes typed text, and whether figures.
bool TakesText(QWidget* w, bool* figures) {
  *figures = false;
  if (auto* e = qobject_cast<CEditEx*>(w)) {
    // A check mark takes no text; an edit that opens a dialog would open it again.
    *figures = e->IsNumeric() != 0;
    return !e->ControlReadOnly() && !e->OpensDialogOnTyping() && !qobject_cast<CBoxEdit*>(w);
  }
  if (auto* line = qobject_cast<QLineEdit*>(w)) return !line->isReadOnly();
  if (qobject_cast<QComboBox*>(w)) return true;
  if (qobject_cast<QAbstractSpinBox*>(w)) return *figures = true;
  return false;
}

// Whether the keys typed now go to a field of a window that takes them by its own rule (a field of
// text or figures, a check mark): the keyboard is in a field, not on the window or a button.
bool TakesKeys(QWidget* focus) {
  bool figures = false;
  return focus && focus->isEnabled() && (TakesText(focus, &figures) || TakesMark(focus));
}

// Whether `window` has a field on screen that takes what is typed (a text, a figure, a mark): a
// message shown before the dialog has none.
bool TakesTyping(QWidget* window) {
  for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
    if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus) || w->window() != window) continue;
    bool figures = false;
    if (TakesText(w, &figures) || TakesMark(w)) return true;
  }
  return false;
}

// Whether a field of figures takes a figure below zero.
bool TakesNegative(const QWidget* field) {
  const auto* e = qobject_cast<const CEditEx*>(field);
  return e && e->Box() && e->Box()->AdmitNega != 0;
}

// A field of figures that opens a dialog of its own when a figure is typed into it.
bool OpensOnFigure(QWidget* w) {
  auto* e = qobject_cast<CEditEx*>(w);
  return e && e->OpensDialogOnTyping() && e->IsNumeric() != 0 && !e->ControlReadOnly() && !qobject_cast<CBoxEdit*>(w);
}

// Whether `w` is on screen in `dialog` (or will be, the dialog shown) or would be with its page: a
// field on a page of a sheet not shown.
bool ShownOrOnPage(QWidget* dialog, QWidget* w) {
  if (w->isVisibleTo(dialog)) return true;
  auto* host = dynamic_cast<IEditHost*>(dialog);
  const QWidget* page = host ? host->PageHolding(w) : nullptr;
  return page && w->isVisibleTo(page);
}

// The fields of `dialog` that what is typed of `kind` may go to, enabled or not, on its pages shown
// or not, in the order Tab follows: the fields of figures, with those that open a dialog of their
// own for a figure (which pass it on); the bound fields of text; the check marks.
std::vector<QWidget*> FieldsTaking(QWidget* dialog, TypedKind kind) {
  std::vector<QWidget*> fields;
  for (QWidget* w = dialog->nextInFocusChain(); w && w != dialog; w = w->nextInFocusChain()) {
    if (!(w->focusPolicy() & Qt::TabFocus) || w->window() != dialog || !ShownOrOnPage(dialog, w)) continue;
    bool figures = false;
    const bool text = TakesText(w, &figures);
    switch (kind) {
      case TypedKind::Figure: if ((text && figures) || OpensOnFigure(w)) fields.push_back(w); break;
      case TypedKind::Text: if (qobject_cast<CEditEx*>(w) && text && !figures) fields.push_back(w); break;
      case TypedKind::Mark: if (qobject_cast<CBoxEdit*>(w)) fields.push_back(w); break;
    }
  }
  return fields;
}

// Whether `field`, not enabled, waits only for the holder that opens it: a holder selector that
// takes input and holds none yet. A field that its window's rules keep locked (always, or while
// another amount is there) waits for nothing, and a typed figure never unlocks it.
bool AwaitsHolder(const QWidget* field) { return !field->isEnabled() && HolderMissing(field); }

// Where a dialog of rows keeps its rows in its copy: the first row's place, a row's size, and the
// end of the rows (a field past it, a joint amount, is no row's cell). No rows: a stride of 0.
struct RowPlaces {
  std::size_t first = 0, stride = 0, end = SIZE_MAX;
};
RowPlaces RowPlacesOf(QWidget* dialog) {
  RowPlaces r;
  if (auto* rows = dynamic_cast<CAnnexRowsDlg*>(dialog)) {
    r.first = rows->Layout().first;
    r.stride = rows->Layout().stride;
    if (rows->Layout().rows > 0) r.end = r.first + static_cast<std::size_t>(rows->Layout().rows) * r.stride;
  }
  return r;
}

// The fields of `dialog` that `target` names, in the order Tab follows: fields of figures (of
// text for a text, marks for a mark) bound at the target's place in a copy of the target's size;
// in a dialog of rows, that column's cells.
std::vector<QWidget*> TargetFields(QWidget* dialog, const TypedTarget& target, TypedKind kind) {
  std::vector<QWidget*> fields;
  if (!dialog || target.kind != TypedTarget::Kind::Field) return fields;
  // In a dialog of rows the field of the first row names its column.
  const auto [first, stride, rowsEnd] = RowPlacesOf(dialog);
  const bool inFirstRow = stride > 0 && target.offset >= first && target.offset < first + stride;
  // Where only the box's word places the field (a sheet's pages, each with a copy of its own), the
  // copy of the first field at that place, in the order Tab follows, is the record's.
  const doc::ByteTarget* copy = nullptr;
  for (QWidget* w : FieldsTaking(dialog, kind)) {
    auto* edit = qobject_cast<CEditEx*>(w);
    const CBoxField* box = edit ? edit->Box() : nullptr;
    // A field of the dialog's copy: one bound to the declaration itself lies elsewhere.
    if (!box || !box->field.target || dynamic_cast<const doc::DeclarationModel*>(box->field.target)) continue;
    if (target.copyBytes != 0 && box->field.target->Bytes().size() != target.copyBytes) continue;
    const std::size_t at = box->field.offset;
    if (at != target.offset && !(inFirstRow && at > target.offset && at < rowsEnd && (at - target.offset) % stride == 0))
      continue;
    if (!copy) copy = box->field.target;
    if (box->field.target == copy) fields.push_back(w);
  }
  return fields;
}

// The field a figure for `target` goes to: the row the user is filling, as a figure typed into
// the dialog would, the first cell that takes input, else the first whose row waits for its holder,
// unless a row that has one keeps its cell locked (the rows are the holders', and a locked amount
// is not moved to a row of its own).
QWidget* TargetFigureField(QWidget* dialog, const TypedTarget& target) {
  QWidget* waiting = nullptr;
  bool locked = false;
  for (QWidget* w : TargetFields(dialog, target, TypedKind::Figure)) {
    if (w->isEnabled()) return w;
    if (!AwaitsHolder(w)) locked = true;
    else if (!waiting) waiting = w;
  }
  return locked ? nullptr : waiting;
}

// The one place of the dialog's copy that its fields of figures show, each row's cell of a column
// counting once: a figure typed into a box that names no field can mean no other. Unsaid when the
// dialog has several such places, a field of figures bound elsewhere, or none.
TypedTarget SoleFigureTarget(QWidget* dialog) {
  const auto [first, stride, rowsEnd] = RowPlacesOf(dialog);
  const doc::ByteTarget* copy = nullptr;
  std::optional<std::size_t> place;
  for (QWidget* w : FieldsTaking(dialog, TypedKind::Figure)) {
    auto* edit = qobject_cast<CEditEx*>(w);
    const CBoxField* box = edit ? edit->Box() : nullptr;
    if (!box || !box->field.target || dynamic_cast<const doc::DeclarationModel*>(box->field.target)) return {};
    if (copy && box->field.target != copy) return {};
    copy = box->field.target;
    std::size_t at = box->field.offset;
    if (stride > 0 && at >= first && at < rowsEnd) at = first + (at - first) % stride;
    if (place && *place != at) return {};
    place = at;
  }
  if (!place) return {};
  return {TypedTarget::Kind::Field, *place, 0};
}

// The field of `dialog` a figure typed into its opener goes to: the field `target` names (ui::FigurePlace
// answers it for a box that opens a dialog of the launch table), taking input or waiting for its
// row's holder; for an opener that names none, the dialog's only amount. Null: the figure has no
// field in this dialog.
QWidget* FigureField(QWidget* dialog, const TypedTarget& target) {
  switch (target.kind) {
    case TypedTarget::Kind::Field: return TargetFigureField(dialog, target);
    case TypedTarget::Kind::Unsaid:
      if (const TypedTarget sole = SoleFigureTarget(dialog); sole.kind == TypedTarget::Kind::Field)
        return TargetFigureField(dialog, sole);
      return nullptr;
    case TypedTarget::Kind::Nowhere: return nullptr;
  }
  return nullptr;
}

// The radio button of `dialog` whose code is the one character `text`, on screen and enabled.
QAbstractButton* ChoiceOfCode(QWidget* dialog, const QString& text) {
  if (text.size() != 1 || !dialog) return nullptr;
  for (auto* b : dialog->findChildren<QRadioButton*>())
    if (b->isVisible() && b->isEnabled() && b->property("qx_code").toInt() == text.at(0).toUpper().unicode()) return b;
  return nullptr;
}

const TypedTargetScope*& InnermostTarget() {
  static const TypedTargetScope* scope = nullptr;
  return scope;
}

}  // namespace

TypedTargetScope::TypedTargetScope(const TypedTarget& target) : target_(target), outer_(InnermostTarget()) {
  InnermostTarget() = this;
}

TypedTargetScope::~TypedTargetScope() { InnermostTarget() = outer_; }

TypedTarget TypedTargetScope::Current() {
  const TypedTargetScope* scope = InnermostTarget();
  return scope ? scope->target_ : TypedTarget{};
}

namespace {
// Whether a field of figures shows one: the box it stands for holds a figure.
bool HoldsFigure(const QWidget* field) {
  const auto* line = qobject_cast<const QLineEdit*>(field);
  return line && !line->text().trimmed().isEmpty();
}
}  // namespace

KeyboardToShownField::KeyboardToShownField(const TypedTarget& target) : target_(target) {
  if (target_.kind != TypedTarget::Kind::Field) return;
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

KeyboardToShownField::~KeyboardToShownField() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool KeyboardToShownField::eventFilter(QObject* watched, QEvent* event) {
  if (done_ || event->type() != QEvent::Show || !watched->isWidgetType()) return false;
  auto* w = static_cast<QWidget*>(watched);
  if (!w->isWindow() || !qobject_cast<QDialog*>(w)) return false;
  // A message before the dialog has none of its fields: the next window is awaited.
  if (TargetFields(w, target_, TypedKind::Figure).empty()) return false;
  done_ = true;
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
  if (Give(w)) return false;
  // Its fields opened by what the dialog does once shown: given the keyboard then, unless the user
  // has gone somewhere meanwhile.
  const QPointer<QWidget> dialog(w);
  const QPointer<QWidget> focusAtShow(w->focusWidget());
  const TypedTarget target = target_;
  QTimer::singleShot(0, w, [dialog, focusAtShow, target] {
    if (!dialog || KeyboardBesideLockedField(dialog, target) || dialog->focusWidget() != focusAtShow.data()) return;
    QWidget* field = TargetFigureField(dialog, target);
    if (!field || !field->isEnabled() || !HoldsFigure(field)) return;
    if (auto* host = dynamic_cast<IEditHost*>(dialog.data()); host && !field->isVisible()) host->ShowPageHolding(field);
    if (field->isVisible()) field->setFocus(Qt::OtherFocusReason);
  });
  return false;
}

namespace {
// The figures typed into a box on their way into its dialog: they place the keyboard themselves.
int& TypedIntoDialogs() {
  static int count = 0;
  return count;
}

// The field `target` names when none of its cells takes input now and it shows an amount; null
// otherwise (a box that shows none has nothing in its dialog to be told about).
QWidget* LockedTargetField(QWidget* dialog, const TypedTarget& target) {
  const std::vector<QWidget*> fields = TargetFields(dialog, target, TypedKind::Figure);
  if (fields.empty() || std::any_of(fields.begin(), fields.end(), [](const QWidget* w) { return w->isEnabled(); }) ||
      std::none_of(fields.begin(), fields.end(), HoldsFigure))
    return nullptr;
  return fields.front();
}
}  // namespace

bool KeyboardToShownField::KeyboardBesideLockedField(QWidget* dialog, const TypedTarget& target) {
  QWidget* field = TypedIntoDialogs() == 0 ? LockedTargetField(dialog, target) : nullptr;
  if (!field) return false;
  // The holder it waits for takes the keyboard; else the dialog's field that has it, or its first
  // that takes keys: a key typed next lands where the screen shows the keyboard, and the line says
  // why the amount the box shows takes none.
  QWidget* to = AwaitedHolder(field);
  if (to) {
    if (auto* host = dynamic_cast<IEditHost*>(dialog); host && !to->isVisible()) host->ShowPageHolding(to);
    to->setFocus(Qt::OtherFocusReason);
  } else {
    to = dialog->focusWidget();
    if (!to || !to->isEnabled() || !to->isVisible()) {
      to = nullptr;
      for (QWidget* w = dialog->nextInFocusChain(); w && w != dialog && !to; w = w->nextInFocusChain())
        if (w->window() == dialog && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) to = w;
      if (to) to->setFocus(Qt::OtherFocusReason);
    }
  }
  SayReason(to ? to : dialog, AwaitedHolder(field) ? refused::AmountAwaitsHolder() : refused::AmountLocked());
  return true;
}

bool KeyboardToShownField::Give(QWidget* dialog) {
  QWidget* field = TargetFigureField(dialog, target_);
  if (!field || !field->isEnabled() || !HoldsFigure(field)) return false;
  if (auto* host = dynamic_cast<IEditHost*>(dialog); host && !field->isVisibleTo(dialog)) host->ShowPageHolding(field);
  if (!field->isVisibleTo(dialog)) return false;
  field->setFocus(Qt::OtherFocusReason);
  return true;
}

namespace {
// Whether `text` is a figure other than zero.
bool NonZeroFigure(const QString& text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c >= u'1' && c <= u'9'; });
}

// The user is told (message `code`) what a figure waits for, and put on the field that chooses it.
void AskFor(QWidget* window, QWidget* choice, const QString& code) {
  ShowMessage(window, code, platform::kIconHand);
  // On the page of a sheet that holds it, as the user would find it.
  if (auto* host = dynamic_cast<IEditHost*>(window); host && !choice->isVisible()) host->ShowPageHolding(choice);
  choice->setFocus(Qt::OtherFocusReason);
}
// The user is told that a figure waits for its holder, and put on that holder.
void AskForHolder(QWidget* window, QWidget* holder) { AskFor(window, holder, QStringLiteral("WIN1110")); }
}  // namespace

QWidget* HolderAwaitedByTypedFigure(const QWidget* field) {
  for (HeldForHolder* hold : HeldForHolder::Holds())
    if (hold->Field() == field && hold->LockedAndNotLeft()) return AwaitedHolder(field);
  return nullptr;
}

QWidget* AwaitedChoice(const QWidget* field) {
  if (QWidget* holder = AwaitedHolder(field)) return holder;
  return AwaitedOtherChoice(field);
}

QWidget* FigureWaitingOn(const QWidget* choice) {
  if (!choice) return nullptr;
  for (HeldForHolder* hold : HeldForHolder::Holds())
    if (hold->Left() && !hold->Figure().trimmed().isEmpty() && hold->WaitedOn(choice)) return hold->Field();
  return nullptr;
}

bool AsksForHolderOfTypedFigure(QWidget* window) {
  for (HeldForHolder* hold : HeldForHolder::Holds()) {
    QWidget* field = hold->Field();
    if (field->window() != window || !hold->Waiting() || hold->Figure().trimmed().isEmpty()) continue;
    if (QWidget* holder = AwaitedHolder(field)) {
      AskForHolder(window, holder);
      return true;
    }
    if (QWidget* choice = AwaitedOtherChoice(field)) {
      AskFor(window, choice, QStringLiteral("WIN1220"));
      return true;
    }
  }
  // A figure typed into the dialog itself, in a field that takes it before its holder is chosen
  // (a dialog of one holder keeps its amount open): the same answer as for one typed into the box
  // that opened it, whatever road brought the user to the field.
  for (QWidget* w : FieldsTaking(window, TypedKind::Figure)) {
    auto* edit = qobject_cast<CEditEx*>(w);
    if (!edit || !edit->isEnabled() || edit->OpensDialogOnTyping() || !NonZeroFigure(edit->text())) continue;
    if (QWidget* holder = AwaitedHolder(edit)) {
      AskForHolder(window, holder);
      return true;
    }
  }
  return false;
}

bool HoldsTypedFigure(const QWidget* field) {
  if (!field) return false;
  for (const HeldForHolder* hold : HeldForHolder::Holds())
    if (hold->Field() == field && hold->Waiting()) return true;
  return false;
}

bool TypingAwaitedFigure(const QWidget* field) {
  return field && field == QApplication::focusWidget() && field->property(kHeldFigure).toBool();
}

bool OpeningPending(const QWidget* opener) { return Find(opener) != Openings().end(); }

void OpeningIsPaste(const QWidget* opener) {
  if (auto it = Find(opener); it != Openings().end()) it->second.pasted = true;
}

bool MayBeFigure(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c.isDigit() || c == u',' || c == u'.' || (i == 0 && c == u'-')) continue;
    return false;
  }
  return true;
}

void OpenOnTypedCharacter(QWidget* opener, char32_t typed, std::function<void()> open) {
  // A key that reaches the opener while its dialog opens (the event loop ran before the dialog
  // showed) is typed on into that dialog, never the start of another opening.
  if (const auto r = Running().find(opener); r != Running().end()) {
    if (IsText(typed)) r->second->TypedOn(QString::fromUcs4(&typed, 1));
    return;
  }
  if (!IsText(typed)) {
    // The keys typed before it already open the dialog: it opens once, with them.
    if (!RunWaitingOpening(opener)) open();
    return;
  }
  const QString ch = QString::fromUcs4(&typed, 1);
  auto it = Find(opener);
  if (it != Openings().end()) {
    it->second.typed += ch;
    return;
  }
  auto* box = qobject_cast<CEditEx*>(opener);
  Pending& pending = Openings()[opener];
  pending.opener = opener;
  pending.typed = ch;
  // The box says what its text is: a key for a mark, a figure for a box of figures, else a text.
  const bool figures = box && box->IsNumeric() != 0;
  pending.kind = qobject_cast<CBoxEdit*>(opener) ? TypedKind::Mark : figures ? TypedKind::Figure : TypedKind::Text;
  pending.pageShown = PageShown(opener);
  // Whatever road the opener goes by (a deletion now, its page's), nothing of it stays behind.
  pending.gone = QObject::connect(opener, &QObject::destroyed, [opener] {
    if (auto at = Openings().find(opener); at != Openings().end()) Forget(at);
  });
  pending.launch = [opener, open = std::move(open)] {
    auto at = Openings().find(opener);
    if (at == Openings().end()) return;
    const QString text = at->second.typed;
    const TypedKind kind = at->second.kind;
    const bool pasted = at->second.pasted;
    Forget(at);
    // A key handled with this one may have moved the page on, which replaces the opener while
    // the dialog it opens stands on it.
    std::optional<CEditEx::DialogRunning> running;
    if (auto* edit = qobject_cast<CEditEx*>(opener)) running.emplace(*edit);
    // The keys typed on while the dialog takes the keyboard, wherever the window system sends
    // them, follow the text into it.
    const KeysToModalWindow keys;
    TypedIntoNextDialog into(text, kind, pasted);
    const RunningOpening runs(opener, &into);
    open();
  };
  OpenBeforeDeletion::Update();
  QTimer::singleShot(0, opener, [opener] { RunWaitingOpening(opener); });
}

TypedIntoNextDialog::TypedIntoNextDialog(QString text, TypedKind kind, bool pasted)
    : text_(std::move(text)), kind_(kind), pasted_(pasted) {
  ++TypedIntoDialogs();
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

TypedIntoNextDialog::~TypedIntoNextDialog() {
  --TypedIntoDialogs();
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

void TypedIntoNextDialog::UserGoesOn() {
  swallow_ = false;
  passOn_ = nullptr;
  typedInto_ = nullptr;
}

void TypedIntoNextDialog::TypedOn(const QString& key) {
  if (!placed_) {
    text_ += key;
    return;
  }
  // Once placed, the keys go where the dialog has the keyboard.
  QWidget* focus = QApplication::focusWidget();
  if (dialog_ && focus && focus->window() == dialog_) TypeInto(focus, key);
}

bool TypedIntoNextDialog::RestOfTyped(const QString& key) const {
  return key.size() == 1 && IsText(key.at(0).unicode());
}

bool TypedIntoNextDialog::eventFilter(QObject* watched, QEvent* event) {
  if (!watched->isWidgetType()) return false;
  auto* w = static_cast<QWidget*>(watched);
  if (placed_) {
    if (!dialog_ || w->window() != dialog_) return false;
    if (event->type() == QEvent::MouseButtonPress) {
      // The user does something else: what comes now is the user's.
      UserGoesOn();
      return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(event);
    const QString t = k->text();
    if ((k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) || !RestOfTyped(t)) {
      UserGoesOn();
      return false;
    }
    // A figure that waits to be passed on to a field takes the rest typed on with it.
    if (passOn_) static_cast<PassedOnOnceEnabled*>(passOn_.data())->Append(t);
    // Typed where the user has put the focus since (a row's holder): the user's own.
    if (swallow_ && !passOn_ && QApplication::focusWidget() != swallowedAt_) {
      UserGoesOn();
      return false;
    }
    // A key typed on after a kind's code: what was typed is no code, and chooses nothing.
    if (choice_ && QApplication::focusWidget() == choice_) {
      QButtonGroup* group = choice_->group();
      const bool exclusive = group && group->exclusive();
      if (group) group->setExclusive(false);
      choice_->setAutoExclusive(false);
      choice_->setChecked(false);
      choice_->setAutoExclusive(true);
      if (group) group->setExclusive(exclusive);
      if (choiceBefore_) choiceBefore_->setChecked(true);
      choice_ = nullptr;
      RefuseTypedKey(dialog_, refused::NoChoiceCode(t.toUcs4().value(0)));
      return true;
    }
    if (passOn_) return true;
    // What was typed went to no field: each key typed on is the field's that has the keyboard, which
    // takes it or refuses it aloud by its own rule, or, the keyboard in none, refused aloud here.
    if (swallow_) {
      if (TakesKeys(QApplication::focusWidget())) {
        UserGoesOn();
        return false;
      }
      RefuseTypedKey(dialog_, refused::NoFieldForTyped());
      return true;
    }
    // A figure's rest that is no figure (a letter, a blank): what was typed is a text, which no
    // field of figures takes; what went into the field is taken back.
    if (kind_ == TypedKind::Figure && typedInto_ && !MayBeFigure(text_ + t)) {
      // Typed where the user has put the focus since (a row's holder): the user's own.
      if (QApplication::focusWidget() != typedInto_) {
        UserGoesOn();
        return false;
      }
      TakeBackFigure();
      return true;
    }
    if (typedInto_) text_ += t;
    // The rest follows the first keys into their field. Should the field's rules have locked it
    // meanwhile (the focus moved on), the rest goes nowhere, never into the field the focus went to.
    return typedInto_ && QApplication::focusWidget() != typedInto_;
  }
  if (!dialog_) {
    if (event->type() == QEvent::Show && w->isWindow() && qobject_cast<QDialog*>(w)) {
      dialog_ = w;
      target_ = TypedTargetScope::Current();
      // Placed once the dialog has taken its first focus.
      QTimer::singleShot(0, this, [this] { Place(); });
    }
    return false;
  }
  // A dialog shown before it is active: the text is placed once the window manager activates it.
  if (event->type() == QEvent::WindowActivate && w == dialog_) {
    QTimer::singleShot(0, this, [this] { Place(); });
    return false;
  }
  // Typed on before the text was placed: it follows the text.
  if (event->type() == QEvent::KeyPress && w->window() == dialog_) {
    auto* k = static_cast<QKeyEvent*>(event);
    const QString t = k->text();
    const bool character = !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
                           !t.isEmpty() && IsText(t.at(0).unicode());
    if (character) {
      text_ += t;
      return true;
    }
    Place();
    // A key that is no character (Tab, Return) is the user going on: what comes after it is the
    // user's own.
    UserGoesOn();
  }
  return false;
}

void TypedIntoNextDialog::Place() {
  if (placed_ || !dialog_) return;
  // What the box takes says what was typed, never its first key: a box of figures hands its own
  // field whatever came first (a sign, a letter).
  const bool figure = kind_ == TypedKind::Figure;
  // A message before the dialog: the text waits for the next window. A dialog whose rows all wait
  // for a holder its opener sets has no field to type in yet, but holds the field the box names
  // all the same; a dialog of fields with none for it (a dialog of marks for a figure) is the one
  // the box opens, and takes nothing typed.
  if (!TakesTyping(dialog_) && TargetFields(dialog_, target_, kind_).empty() && !dynamic_cast<IEditHost*>(dialog_.data())) {
    dialog_ = nullptr;
    return;
  }
  // The keys typed on go to the window's focus, which must be this field's: until the window is
  // active the text stays here, and so do the keys typed meanwhile.
  if (!dialog_->isActiveWindow()) return;
  placed_ = true;
  // A text is never a figure: it goes only to the field the box names. A box of figures names a
  // field of figures: a text typed into it (a letter, a blank) goes to no field at all.
  QWidget* field = figure ? FigureFieldFor() : NamedFieldFor();
  // A dialog of coded choices (an element's kind) takes the code typed as the choice it stands
  // for, which the user confirms; the rest typed on goes nowhere.
  if (!field && kind_ == TypedKind::Text)
    if (QAbstractButton* choice = ChoiceOfCode(dialog_, text_)) {
      choiceBefore_ = nullptr;
      for (auto* b : dialog_->findChildren<QRadioButton*>())
        if (b->isChecked()) choiceBefore_ = b;
      choice_ = choice;
      choice->setChecked(true);
      choice->setFocus(Qt::OtherFocusReason);
      swallow_ = true;
      swallowedAt_ = choice;
      return;
    }
  if (!field) {
    // The box's own field is one the dialog computes, or keeps locked, or names none: what was
    // typed goes to no field, never to another box's, the keyboard is in none, and the user hears
    // that nothing was taken.
    Swallow();
    RefuseTypedKey(dialog_, refused::NoFieldForTyped());
    return;
  }
  // On a page of the dialog not shown: the page is shown, as the user would show it.
  if (!field->isVisible())
    if (auto* host = dynamic_cast<IEditHost*>(dialog_.data()); !host || !host->ShowPageHolding(field) || !field->isVisible()) {
      Swallow();
      RefuseTypedKey(dialog_, refused::NoFieldForTyped());
      return;
    }
  // Not a figure (a letter, a blank), or one below zero for a field that takes none: the dialog
  // is on the box's own field, which keeps what it held, and what was typed up to the key that made
  // it no figure goes nowhere, aloud. The keys after that one are typed on into the field, as the
  // same keys typed later would be: how fast they came changes nothing.
  // A paste is the field's to refuse whole, by its own rules.
  if (figure && !pasted_) {
    qsizetype refusing = -1;
    if (text_.startsWith(u'-') && !TakesNegative(field) && !OpensOnFigure(field)) refusing = 0;
    for (qsizetype i = 1; refusing < 0 && i <= text_.size(); ++i)
      if (!MayBeFigure(text_.left(i))) refusing = i - 1;
    if (refusing >= 0) {
      const QString rest = text_.mid(refusing + 1);
      text_ = text_.left(refusing + 1);
      RefuseTyped(field);
      TypeOnAfterRefusal(rest);
      return;
    }
  }
  if (figure && OpensOnFigure(field)) {
    // The field shows what a dialog of its own holds: the figure is typed there as into any box
    // that opens one, and goes on to that dialog's field that the field shows. A field that waits
    // for its row's holder takes it once the holder is chosen: that dialog's row takes its holder
    // from this one.
    if (field->isEnabled() && pasted_) PutInto(field);
    else if (field->isEnabled()) PassOn(field, text_);
    else passOn_ = new PassedOnOnceEnabled(field, text_);
    return;
  }
  // A figure whose field waits for its holder is typed there all the same and held until the
  // holder is chosen; marked before the focus moves, the rules the focus leaving the holder runs
  // spare it.
  const bool waiting = !field->isEnabled();
  if (waiting) {
    field->setProperty(kHeldFigure, true);
    field->setEnabled(true);
  }
  field->setFocus(Qt::OtherFocusReason);
  auto* line = qobject_cast<QLineEdit*>(field);
  if (line) shownBefore_ = line->text();
  PutInto(field);
  // A paste the field refused leaves it as it was (one waiting for its row's holder open, empty,
  // as for a figure refused typed): what is typed next is the user's own.
  if (pasted_ && line && line->text() == shownBefore_) {
    if (waiting) held_ = new HeldForHolder(field);
    UserGoesOn();
    return;
  }
  if (waiting) held_ = new HeldForHolder(field);
  else if (figure && AwaitedHolder(field)) held_ = new HeldForHolder(field, false);
  if (figure || kind_ == TypedKind::Text) typedInto_ = field;
}

void TypedIntoNextDialog::PutInto(QWidget* field) {
  auto* edit = qobject_cast<CEditEx*>(field);
  if (!pasted_ || !edit) {
    TypeReplacing(field, text_);
    return;
  }
  field->setFocus(Qt::OtherFocusReason);
  edit->selectAll();
  edit->TakePaste(text_);
}

void TypedIntoNextDialog::RefuseTyped(QWidget* field) {
  Swallow();
  // A field that waits for its row's holder is opened all the same, empty, as for a figure typed
  // there: the rest of what was typed goes nowhere while the keyboard stays in it, and the holder
  // is chosen as the user chooses one for a figure, by going to it. Left on the holder, the rest
  // and a holder typed right after it could not be told apart.
  if (!field->isEnabled() && field->isVisible() && field->window() == dialog_ && AwaitedHolder(field) &&
      !held_) {
    field->setProperty(kHeldFigure, true);
    field->setEnabled(true);
    held_ = new HeldForHolder(field);
  }
  if (field->isEnabled() && field->isVisible()) field->setFocus(Qt::OtherFocusReason);
  swallowedAt_ = QApplication::focusWidget();
  // The key that made what was typed no figure (or the sign of one the field takes none of).
  const char32_t last = text_.isEmpty() ? U' ' : text_.back().unicode();
  RefuseTypedKey(dialog_, last == U'-' ? refused::Negative() : refused::Amount(last));
}

void TypedIntoNextDialog::TypeOnAfterRefusal(const QString& rest) {
  for (QChar c : rest) {
    QWidget* focus = QApplication::focusWidget();
    if (TakesKeys(focus)) {
      UserGoesOn();
      TypeInto(focus, QString(c));
    } else {
      RefuseTypedKey(dialog_, refused::NoFieldForTyped());
    }
  }
}

void TypedIntoNextDialog::Swallow() {
  swallow_ = true;
  // The keyboard leaves the field the dialog starts on (a row's holder): there the rest of what
  // was typed and what the user types next could not be told apart. No field shows a caret; a
  // click or Tab puts the user in one, and what comes then is the user's own.
  if (dialog_) dialog_->setFocus(Qt::OtherFocusReason);
  swallowedAt_ = QApplication::focusWidget();
}

void TypedIntoNextDialog::TakeBackFigure() {
  QWidget* field = typedInto_;
  typedInto_ = nullptr;
  // Held for its holder, it stays held, empty, with the keyboard in it: the rest goes nowhere.
  if (auto* line = qobject_cast<QLineEdit*>(field)) line->setText(shownBefore_);
  RefuseTyped(field ? field : dialog_.data());
}

QWidget* TypedIntoNextDialog::FigureFieldFor() const { return FigureField(dialog_, target_); }

QWidget* TypedIntoNextDialog::NamedFieldFor() const {
  // Only the field the box names, and only while it takes input: no holder opens a text's field,
  // and a mark that opens a dialog of its own takes no key as a mark.
  for (QWidget* w : TargetFields(dialog_, target_, kind_))
    if (w->isEnabled() && (kind_ != TypedKind::Mark || TakesMark(w))) return w;
  return nullptr;
}

void TypeInto(QWidget* field, const QString& text) {
  const QPointer<QWidget> alive(field);
  for (QChar c : text) {
    if (!alive) return;
    const auto key = static_cast<Qt::Key>(c.toUpper().unicode());
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
    QApplication::sendEvent(field, &press);
    if (!alive) return;
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
    QApplication::sendEvent(field, &release);
  }
}

}  // namespace ui
