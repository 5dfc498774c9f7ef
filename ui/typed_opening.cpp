#include "ui/typed_opening.h"

#include <QAbstractSpinBox>
#include <QApplication>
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
#include <vector>

#include "data/doc/declaration_model.h"
#include "ui/annex_dlg.h"
#include "ui/box_edit.h"
#include "ui/box_field.h"
#include "ui/edit_ex.h"
#include "ui/edit_host.h"

namespace ui {

namespace {

struct Pending {
  QPointer<QWidget> opener;
  QString typed;
  bool intoMark = false;
  int digits = 0;  // the integer digits of the opener, when it is a box of figures
};
std::map<const QWidget*, Pending>& Openings() {
  static std::map<const QWidget*, Pending> p;
  return p;
}

bool IsText(char32_t c) { return c >= 0x20 && c != 0x7F; }

// The launch each waiting opening runs, by opener.
std::map<const QWidget*, std::function<void()>>& Launches() {
  static std::map<const QWidget*, std::function<void()>> l;
  return l;
}

// The opening waiting on `opener`, or end(); one left by an opener that went is dropped.
std::map<const QWidget*, Pending>::iterator Find(const QWidget* opener) {
  auto it = Openings().find(opener);
  if (it != Openings().end() && !it->second.opener) {
    Openings().erase(it);
    Launches().erase(opener);
    return Openings().end();
  }
  return it;
}

// Runs the opening waiting on `opener`, if one is; once only, whichever asks first.
bool RunWaitingOpening(const QWidget* opener) {
  auto launch = Launches().extract(opener);
  if (launch.empty()) return false;
  if (Find(opener) == Openings().end()) return false;
  launch.mapped()();
  return true;
}

// An opening waits for the keys already typed, and so may a deletion the page asked for meanwhile
// (a Tab moved on and let the box's editor go): which of the two the event loop runs first is its
// own affair. A deletion that would take an opener waiting to open, or a window it lies in, runs
// the opening first, on the opener still whole; the editor then goes once its dialog is done.
class OpenBeforeDeletion : public QObject {
 public:
  using QObject::QObject;
  static void Watch() {
    static QPointer<OpenBeforeDeletion> watcher;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || watcher) return;
    watcher = new OpenBeforeDeletion(app);
    app->installEventFilter(watcher);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::DeferredDelete || Openings().empty()) return false;
    std::vector<const QWidget*> under;
    for (const auto& [opener, pending] : Openings()) {
      if (!pending.opener) continue;
      for (const QObject* o = pending.opener.data(); o; o = o->parent())
        if (o == watched) {
          under.push_back(opener);
          break;
        }
    }
    if (under.empty()) return false;
    const QPointer<QObject> alive(watched);
    for (const QWidget* opener : under) RunWaitingOpening(opener);
    // Gone meanwhile by another road: nothing is left to delete.
    return !alive;
  }
};

// What a field is given to type replaces what it held, as in a field entered with Tab.
void TypeReplacing(QWidget* field, const QString& text) {
  if (auto* line = qobject_cast<QLineEdit*>(field)) line->selectAll();
  TypeInto(field, text);
}

constexpr char kHeldFigure[] = "qxHeldTypedFigure";

// A figure typed into a field whose row has no holder yet. Should the row's rules empty the field
// while the row's holder and then its type are chosen, the figure comes back into it each time the
// field is enabled again, stored as if it had been typed then, until the user enters the field.
class HeldForHolder : public QObject {
 public:
  explicit HeldForHolder(QWidget* field) : QObject(field), field_(field) { field->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != field_) return false;
    if (event->type() == QEvent::FocusOut) {
      // The user leaves it: from now on the row's rules lock and empty it as they would.
      field_->setProperty(kHeldFigure, QVariant());
      if (auto* line = qobject_cast<QLineEdit*>(field_)) held_ = line->text();
      left_ = true;
    } else if (event->type() == QEvent::FocusIn && left_) {
      // The user is back in it: what it holds is the user's from now on.
      deleteLater();
    } else if (event->type() == QEvent::EnabledChange && field_->isEnabled() && !held_.trimmed().isEmpty()) {
      // Once the rules that enabled it have reloaded the row.
      QTimer::singleShot(0, this, [this] { Restore(); });
    }
    return false;
  }

 private:
  void Restore() {
    auto* line = qobject_cast<QLineEdit*>(field_);
    if (!line || !field_->isEnabled()) return;
    if (line->text().trimmed().isEmpty()) {
      TypeReplacing(field_, held_);
      if (auto* e = qobject_cast<CEditEx*>(field_)) e->DataExchange(true);
    }
  }

  QWidget* field_;
  QString held_;
  bool left_ = false;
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

bool IsFigure(const QString& text) { return !text.isEmpty() && text.at(0).isDigit(); }

// Whether a field of figures takes every integer digit of `text`: a figure typed into a box of
// amounts belongs in an amount, not in a percentage or a count that would keep its first digits.
// The integer digits a field of figures takes; 0 when it does not say.
int FigureDigits(QWidget* w) {
  auto* e = qobject_cast<CEditEx*>(w);
  return e && e->Box() ? std::max(e->Box()->width, 0) : 0;
}

// A field of figures that opens a dialog of its own when a figure is typed into it.
bool OpensOnFigure(QWidget* w) {
  auto* e = qobject_cast<CEditEx*>(w);
  return e && e->OpensDialogOnTyping() && e->IsNumeric() != 0 && !e->ControlReadOnly() && !qobject_cast<CBoxEdit*>(w);
}

// Whether `w` is on screen in `dialog` or would be with its page: a field on a page of a sheet
// not shown.
bool ShownOrOnPage(QWidget* dialog, QWidget* w) {
  if (w->isVisible()) return true;
  auto* host = dynamic_cast<IEditHost*>(dialog);
  const QWidget* page = host ? host->PageHolding(w) : nullptr;
  return page && w->isVisibleTo(page);
}

// The fields of figures of `dialog` that a figure may be typed into, enabled or not. With
// `targets`, also those a figure is handed to by the box that shows them: the fields that open a
// dialog of their own, and those on a page of the dialog not shown.
std::vector<QWidget*> FigureFields(QWidget* dialog, bool targets = false) {
  std::vector<QWidget*> fields;
  for (QWidget* w = dialog->nextInFocusChain(); w && w != dialog; w = w->nextInFocusChain()) {
    if (!(w->focusPolicy() & Qt::TabFocus) || w->window() != dialog) continue;
    if (!(targets ? ShownOrOnPage(dialog, w) : w->isVisible())) continue;
    bool figures = false;
    if ((TakesText(w, &figures) && figures) || (targets && OpensOnFigure(w))) fields.push_back(w);
  }
  return fields;
}

// The first field of figures of `dialog` that takes the whole figure: the digits of `text`, and as
// many as the opener takes (`openerDigits`) when the dialog has a field that wide, else its widest;
// the first field of figures when none does. The keys typed after the opening follow the first, so
// the opener's width tells the figure's kind: an amount, not a percentage or a count.
QWidget* FigureField(QWidget* dialog, const QString& text, int openerDigits, bool enabledOnly) {
  const std::vector<QWidget*> fields = FigureFields(dialog);
  int typed = 0;
  while (typed < text.size() && text.at(typed).isDigit()) ++typed;
  int widest = 0;
  for (QWidget* w : fields) widest = std::max(widest, FigureDigits(w));
  const int wanted = std::max(typed, std::min(openerDigits, widest));
  QWidget* first = nullptr;
  for (QWidget* w : fields) {
    if (enabledOnly && !w->isEnabled()) continue;
    if (FigureDigits(w) == 0 || FigureDigits(w) >= wanted) return w;
    if (!first) first = w;
  }
  return first;
}

// The field of figures of `dialog` that `text` belongs in when it is not enabled yet.
QWidget* WaitingFigureField(QWidget* dialog, const QString& text, int openerDigits) {
  QWidget* w = FigureField(dialog, text, openerDigits, false);
  return w && !w->isEnabled() ? w : nullptr;
}

const TypedFigureTargetScope*& InnermostTarget() {
  static const TypedFigureTargetScope* scope = nullptr;
  return scope;
}

}  // namespace

TypedFigureTargetScope::TypedFigureTargetScope(const TypedFigureTarget& target)
    : target_(target), outer_(InnermostTarget()) {
  InnermostTarget() = this;
}

TypedFigureTargetScope::~TypedFigureTargetScope() { InnermostTarget() = outer_; }

TypedFigureTarget TypedFigureTargetScope::Current() {
  const TypedFigureTargetScope* scope = InnermostTarget();
  return scope ? scope->target_ : TypedFigureTarget{};
}

QWidget* TargetFigureField(QWidget* dialog, const TypedFigureTarget& target) {
  if (!dialog || target.kind != TypedFigureTarget::Kind::Field) return nullptr;
  // In a dialog of rows the field of the first row names its column: the figure goes to the row
  // the user is filling, as a figure typed into the dialog would.
  std::size_t first = 0, stride = 0;
  if (auto* rows = dynamic_cast<CAnnexRowsDlg*>(dialog)) {
    first = rows->Layout().first;
    stride = rows->Layout().stride;
  }
  const bool inFirstRow = stride > 0 && target.offset >= first && target.offset < first + stride;
  QWidget* waiting = nullptr;
  for (QWidget* w : FigureFields(dialog, true)) {
    auto* edit = qobject_cast<CEditEx*>(w);
    const CBoxField* box = edit ? edit->Box() : nullptr;
    // A field of the dialog's copy: one bound to the declaration itself lies elsewhere.
    if (!box || !box->field.target || dynamic_cast<const doc::DeclarationModel*>(box->field.target)) continue;
    if (target.copyBytes != 0 && box->field.target->Bytes().size() != target.copyBytes) continue;
    const std::size_t at = box->field.offset;
    const bool same = at == target.offset || (inFirstRow && at > target.offset && (at - target.offset) % stride == 0);
    if (!same) continue;
    if (w->isEnabled()) return w;
    if (!waiting) waiting = w;
  }
  return waiting;
}

bool HoldsTypedFigure(const QWidget* field) {
  return field && field == QApplication::focusWidget() && field->property(kHeldFigure).toBool();
}

bool OpeningPending(const QWidget* opener) { return Find(opener) != Openings().end(); }

void OpenOnTypedCharacter(QWidget* opener, char32_t typed, std::function<void()> open) {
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
  Openings()[opener] = {opener, ch, qobject_cast<CBoxEdit*>(opener) != nullptr,
                        box && box->IsNumeric() && box->Box() ? box->Box()->width : 0};
  OpenBeforeDeletion::Watch();
  QTimer::singleShot(0, opener, [opener] { RunWaitingOpening(opener); });
  Launches()[opener] = [opener, open = std::move(open)] {
    auto at = Openings().find(opener);
    if (at == Openings().end()) return;
    const QString text = at->second.typed;
    const bool intoMark = at->second.intoMark;
    const int digits = at->second.digits;
    Openings().erase(at);
    // A key handled with this one may have moved the page on, which replaces the opener while
    // the dialog it opens stands on it.
    std::optional<CEditEx::DialogRunning> running;
    if (auto* edit = qobject_cast<CEditEx*>(opener)) running.emplace(*edit);
    TypedIntoNextDialog into(text, intoMark);
    into.SetOpenerDigits(digits);
    open();
  };
}

TypedIntoNextDialog::TypedIntoNextDialog(QString text, bool intoMark) : text_(std::move(text)), intoMark_(intoMark) {
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

TypedIntoNextDialog::~TypedIntoNextDialog() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool TypedIntoNextDialog::eventFilter(QObject* watched, QEvent* event) {
  if (!watched->isWidgetType()) return false;
  auto* w = static_cast<QWidget*>(watched);
  if (placed_) {
    // A figure that belongs in no field of the dialog: the rest of it, typed on, goes nowhere
    // either, until the user does something else. One that waits to be passed on to a field
    // takes the rest with it.
    if (!(swallowFigure_ || passOn_) || !dialog_ || w->window() != dialog_) return false;
    if (event->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(event);
      const QString t = k->text();
      if (!(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) && t.size() == 1 &&
          (t.at(0).isDigit() || t.at(0) == u',' || t.at(0) == u'.')) {
        if (passOn_) static_cast<PassedOnOnceEnabled*>(passOn_.data())->Append(t);
        return true;
      }
      swallowFigure_ = false;
      passOn_ = nullptr;
    } else if (event->type() == QEvent::MouseButtonPress) {
      swallowFigure_ = false;
      passOn_ = nullptr;
    }
    return false;
  }
  if (!dialog_) {
    if (event->type() == QEvent::Show && w->isWindow() && qobject_cast<QDialog*>(w)) {
      dialog_ = w;
      target_ = TypedFigureTargetScope::Current();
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
                           !t.isEmpty() && t.at(0).unicode() >= 0x20 && t.at(0).unicode() != 0x7F;
    if (character) {
      text_ += t;
      return true;
    }
    Place();
  }
  return false;
}

void TypedIntoNextDialog::Place() {
  if (placed_ || !dialog_) return;
  const bool figure = !intoMark_ && IsFigure(text_);
  QWidget* field = FirstTypingField(dialog_, text_, intoMark_, openerDigits_);
  // A dialog whose rows all wait for a holder its opener sets has no field to type in yet, but
  // holds the field the box names all the same.
  if (!field && figure && target_.kind == TypedFigureTarget::Kind::Field) field = TargetFigureField(dialog_, target_);
  if (!field) {
    // A message before the dialog: the text waits for the next window.
    dialog_ = nullptr;
    return;
  }
  // The keys typed on go to the window's focus, which must be this field's: until the window is
  // active the text stays here, and so do the keys typed meanwhile.
  if (!dialog_->isActiveWindow()) return;
  placed_ = true;
  // A figure whose field waits for the row's holder is typed there all the same and held until
  // the holder is chosen.
  QWidget* waiting = nullptr;
  if (figure && target_.kind != TypedFigureTarget::Kind::FirstAmount) {
    // The box names its own field, or shows what the dialog computes: then the figure goes to no
    // field, never to another box's, and the dialog stays on the field it starts on.
    field = TargetFigureField(dialog_, target_);
    if (!field) {
      swallowFigure_ = true;
      return;
    }
    // On a page of the dialog not shown: the page is shown, as the user would show it.
    if (!field->isVisible())
      if (auto* host = dynamic_cast<IEditHost*>(dialog_.data()); !host || !host->ShowPageHolding(field) || !field->isVisible()) {
        swallowFigure_ = true;
        return;
      }
    if (OpensOnFigure(field)) {
      // The field shows what a dialog of its own holds: the figure is typed there as into any
      // box that opens one, and goes on to that dialog's field that the field shows. A field
      // that waits for its row's holder takes it once the holder is chosen: that dialog's row
      // takes its holder from this one.
      if (field->isEnabled()) PassOn(field, text_);
      else passOn_ = new PassedOnOnceEnabled(field, text_);
      return;
    }
    if (!field->isEnabled()) waiting = field;
  } else if (figure) {
    waiting = WaitingFigureField(dialog_, text_, openerDigits_);
  }
  if (waiting) {
    // Marked before the focus moves: the rules the focus leaving the holder runs spare it.
    waiting->setProperty(kHeldFigure, true);
    waiting->setEnabled(true);
    field = waiting;
  }
  field->setFocus(Qt::OtherFocusReason);
  TypeReplacing(field, text_);
  if (waiting) new HeldForHolder(waiting);
}

QWidget* FirstTypingField(QWidget* dialog, const QString& text, bool intoMark, int openerDigits) {
  if (!dialog) return nullptr;
  const bool figure = IsFigure(text);
  // A dialog that starts on the amount of the box it was opened from takes the figure there.
  if (QWidget* start = dialog->focusWidget(); figure && !intoMark && start && start->window() == dialog &&
                                              start->isVisible() && start->isEnabled()) {
    bool figures = false;
    if (TakesText(start, &figures) && figures) return start;
  }
  // So does one that starts on a mark of its own choosing (the member whose page is shown).
  if (QWidget* start = dialog->focusWidget(); intoMark && start && start->window() == dialog && start->isVisible() &&
                                              start->isEnabled() && TakesMark(start))
    return start;
  if (figure && !intoMark)
    if (QWidget* w = FigureField(dialog, text, openerDigits, true)) return w;
  QWidget* first = nullptr;
  for (QWidget* w = dialog->nextInFocusChain(); w && w != dialog; w = w->nextInFocusChain()) {
    if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus) || w->window() != dialog) continue;
    if (intoMark && TakesMark(w)) return w;
    bool figures = false;
    if (!TakesText(w, &figures)) continue;
    if (!first) first = w;
    if (!intoMark && !figure) return w;
  }
  return first;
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
