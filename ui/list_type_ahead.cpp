#include "ui/list_type_ahead.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QListView>
#include <QStringView>

#include <algorithm>

#include "ui/edit_ex.h"
#include "ui/refused_key.h"

namespace ui {

QString TypedPrefix::Add(const QObject* list, const QString& typed, bool* continued) {
  const bool goesOn = GoesOn(list);
  if (!goesOn) refused_ = false;
  prefix_ = goesOn ? prefix_ + typed : typed;
  list_ = list;
  if (continued) *continued = goesOn;
  return prefix_;
}

void TypedPrefix::Adopt(const TypedPrefix& other, const QObject* list) {
  *this = other;
  list_ = list;
}

QString FoldForLookup(const QString& text) {
  QString out = FoldAccentedLetters(text).toUpper();
  for (QChar& c : out) {
    if (c == u'Ñ') c = u'N';
    else if (c == u'Ç') c = u'C';
    else if (c == u'-') c = u' ';
  }
  return out;
}

namespace {

bool LetterOrDigit(QChar c) { return c.isLetterOrNumber(); }

}  // namespace

bool BeginsAWordOf(const QString& name, const QString& typed) {
  if (typed.isEmpty()) return false;
  // A word begins with a letter or digit that follows none: after a blank, an apostrophe
  // ("D'ASTÚRIES"), a bracket, or at the start.
  for (qsizetype i = 0; i + typed.size() <= name.size(); ++i) {
    if (!LetterOrDigit(name[i]) || (i > 0 && LetterOrDigit(name[i - 1]))) continue;
    if (QStringView(name).mid(i).startsWith(typed)) return true;
  }
  return false;
}

TypedName NameTyped(const std::vector<LookupRow>& rows, const QString& typed) {
  const QString t = FoldForLookup(typed);
  if (t.trimmed().isEmpty()) return {};
  // A code is compared without the blanks around it (" P2" is typed "P2").
  const auto code = [](const QString& c) { return FoldForLookup(c).trimmed(); };
  const auto find = [&](const auto& matches) {
    TypedName found;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
      if (!matches(rows[static_cast<std::size_t>(i)])) continue;
      if (found.verdict != TypedName::kNone) return TypedName{TypedName::kSeveral, found.row};
      found = {TypedName::kOne, i};
    }
    return found;
  };
  const TypedName whole = find([&](const LookupRow& r) {
    return std::any_of(r.codes.begin(), r.codes.end(), [&](const QString& c) { return !c.isEmpty() && code(c) == t; }) ||
           std::any_of(r.names.begin(), r.names.end(), [&](const QString& n) { return FoldForLookup(n) == t; });
  });
  if (whole.verdict != TypedName::kNone) return whole;
  return find([&](const LookupRow& r) {
    return std::any_of(r.codes.begin(), r.codes.end(), [&](const QString& c) { return code(c).startsWith(t); }) ||
           std::any_of(r.names.begin(), r.names.end(), [&](const QString& n) { return BeginsAWordOf(FoldForLookup(n), t); });
  });
}

bool EndsTypedName(const QKeyEvent* k) {
  const int key = k->key();
  switch (key) {
    case Qt::Key_Shift: case Qt::Key_Control: case Qt::Key_Alt: case Qt::Key_AltGr: case Qt::Key_Meta:
    case Qt::Key_CapsLock: case Qt::Key_NumLock: case Qt::Key_unknown: case 0:
      return false;
    default: break;
  }
  if (key >= Qt::Key_Dead_Grave && key <= Qt::Key_Dead_Longsolidusoverlay) return false;
  return TypedCharacter(k).isEmpty();
}

QString TypedCharacter(const QKeyEvent* k) {
  if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return {};
  const QString t = k->text();
  if (t.isEmpty() || t.at(0).unicode() < 0x20 || t.at(0).unicode() == 0x7F) return {};
  return t;
}

namespace {

// The line of the name; none when it begins no line. A name that began no line is refused, and so
// is what is typed on from it: the characters typed after it would otherwise find a line the user
// did not type ("MURCIA" is no line beginning with "A").
int FindLine(int count, const std::function<QString(int)>& line, const std::function<QString(int)>& alsoLine,
             TypedPrefix& prefix, const QObject* list, const QString& typed) {
  const bool refused = prefix.Refused() && prefix.GoesOn(list);
  const QString p = prefix.Add(list, typed);
  if (refused) {
    prefix.SetRefused();
    return -1;
  }
  // The rule the look-up boxes name their rows by: a line's code or name, else the beginning of
  // its code or of one of its words; of several, the first.
  std::vector<LookupRow> rows(static_cast<std::size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    LookupRow& row = rows[static_cast<std::size_t>(i)];
    row.names.append(line(i));
    if (alsoLine) row.codes.append(alsoLine(i));
  }
  const TypedName named = NameTyped(rows, p);
  if (named.verdict == TypedName::kNone) {
    prefix.SetRefused();
    return -1;
  }
  return named.row;
}

}  // namespace

bool SelectTypedLine(QAbstractItemView* view, TypedPrefix& prefix, const QString& typed,
                     const std::function<QString(int)>& alsoLine) {
  QAbstractItemModel* m = view ? view->model() : nullptr;
  if (!m) return false;
  const QModelIndex root = view->rootIndex();
  const int column = qobject_cast<QListView*>(view) ? qobject_cast<QListView*>(view)->modelColumn() : 0;
  auto line = [&](int r) { return m->index(r, column, root).data(Qt::DisplayRole).toString(); };
  const int r = FindLine(m->rowCount(root), line, alsoLine, prefix, view, typed);
  if (r < 0) return false;
  const QModelIndex at = m->index(r, column, root);
  view->setCurrentIndex(at);
  view->scrollTo(at);
  return true;
}

bool SelectTypedLine(QComboBox* combo, TypedPrefix& prefix, const QString& typed) {
  if (!combo) return false;
  const int r = FindLine(combo->count(), [combo](int i) { return combo->itemText(i); }, {}, prefix, combo, typed);
  if (r < 0) return false;
  if (r != combo->currentIndex()) combo->setCurrentIndex(r);
  emit combo->activated(r);
  return true;
}

int LineFromNone(int key, int count, int pageLines) {
  if (count <= 0) return -1;
  switch (key) {
    case Qt::Key_Down: case Qt::Key_Up: case Qt::Key_Home: case Qt::Key_PageUp: return 0;
    case Qt::Key_End: return count - 1;
    case Qt::Key_PageDown: return std::clamp(pageLines - 1, 0, count - 1);
    default: return -1;
  }
}

bool MoveFromNoLine(QAbstractItemView* view, int key, Qt::KeyboardModifiers mods) {
  QAbstractItemModel* m = view ? view->model() : nullptr;
  if (!m || view->currentIndex().isValid() || (mods & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  const QModelIndex root = view->rootIndex();
  const int column = qobject_cast<QListView*>(view) ? qobject_cast<QListView*>(view)->modelColumn() : 0;
  const int lineHeight = std::max(1, view->sizeHintForRow(0));
  const int line = LineFromNone(key, m->rowCount(root), std::max(1, view->viewport()->height() / lineHeight));
  if (line < 0) return false;
  const QModelIndex at = m->index(line, column, root);
  view->setCurrentIndex(at);
  view->scrollTo(at);
  return true;
}

namespace {

// The combo box whose open list `view` is; null for any other list.
QComboBox* ListTypeAheadComboOf(const QAbstractItemView* view) {
  for (QWidget* w = view ? view->parentWidget() : nullptr; w; w = w->parentWidget())
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->view() == view ? combo : nullptr;
  return nullptr;
}

}  // namespace

ListTypeAhead::ListTypeAhead() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

ListTypeAhead::~ListTypeAhead() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool ListTypeAhead::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
      // The keyboard came to the list or left it: what is typed next is another name. A popup
      // over it or its window losing the keyboard for a moment ends nothing.
      const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
      if (why != Qt::PopupFocusReason && why != Qt::ActiveWindowFocusReason && prefix_.GoesOn(watched)) prefix_.Reset();
      return false;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      prefix_.Reset();
      return false;
    case QEvent::KeyPress: break;
    default: return false;
  }
  if (!watched->isWidgetType()) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if (watched->property("qx_own_type_ahead").toBool()) return false;
  const QString typed = TypedCharacter(key);
  // Qt's lists make any move from no line a move to the first.
  if (auto* list = qobject_cast<QListView*>(watched); list && !list->isWindow() && typed.isEmpty() &&
                                                         MoveFromNoLine(list, key->key(), key->modifiers())) {
    prefix_.Reset();
    return true;
  }
  if (typed.isEmpty()) {
    // A key that types no character (an arrow, Home, Enter) ends the name, and keeps its meaning.
    if (EndsTypedName(key)) prefix_.Reset();
    return false;
  }
  // A space that goes on from no name keeps its own meaning (it opens a combo box's list).
  if (typed == QStringLiteral(" ") && !prefix_.GoesOn(watched)) return false;
  if (auto* combo = qobject_cast<QComboBox*>(watched)) {
    if (combo->isEditable() || combo->count() == 0) return false;
    if (!SelectTypedLine(combo, prefix_, typed)) RefuseKey(combo, refused::NoLineBegins(prefix_.Text()));
    return true;
  }
  // A list of lines: a list box, the open list of a combo box. Tables and trees keep Qt's ways.
  // A list that is a window of its own is a completer's: its keys belong to the field it completes.
  if (auto* list = qobject_cast<QListView*>(watched); list && !list->isWindow()) {
    if (!list->model() || list->model()->rowCount(list->rootIndex()) == 0) return false;
    if (!SelectTypedLine(list, prefix_, typed)) {
      // A combo box's open list is left as it opened, on the combo box's line, as Escape leaves it:
      // a line the keys passed over before the name refused is no choice that Return would take.
      if (const QComboBox* combo = ListTypeAheadComboOf(list); combo && combo->model())
        list->setCurrentIndex(combo->model()->index(combo->currentIndex(), combo->modelColumn(), combo->rootModelIndex()));
      RefuseKey(list, refused::NoLineBegins(prefix_.Text()));
    }
    return true;
  }
  return false;
}

}  // namespace ui
