#include "ui/list_type_ahead.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QListView>

#include "ui/edit_ex.h"

namespace ui {

bool TypedPrefix::Continues(const QObject* list) const {
  return list_ == list && last_.isValid() && last_.elapsed() <= QApplication::keyboardInputInterval();
}

QString TypedPrefix::Add(const QObject* list, const QString& typed, bool* continued) {
  const bool digit = typed.size() == 1 && typed.at(0).isDigit();
  const bool goesOn = Continues(list) || (codeUnderway_ && digit && list_ == list);
  codeUnderway_ = false;
  prefix_ = goesOn ? prefix_ + typed : typed;
  list_ = list;
  last_.start();
  if (continued) *continued = goesOn;
  return prefix_;
}

int FirstLineStartingWith(int count, const std::function<QString(int)>& line, const QString& prefix) {
  if (prefix.isEmpty()) return -1;
  const QString typed = FoldAccentedVowels(prefix);
  for (int i = 0; i < count; ++i)
    if (FoldAccentedVowels(line(i)).startsWith(typed, Qt::CaseInsensitive)) return i;
  return -1;
}

QString TypedCharacter(const QKeyEvent* k) {
  if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return {};
  const QString t = k->text();
  if (t.isEmpty() || t.at(0).unicode() < 0x20 || t.at(0).unicode() == 0x7F) return {};
  return t;
}

namespace {

// The line of the prefix, else of the last character alone (a new search).
int FindLine(int count, const std::function<QString(int)>& line, const std::function<QString(int)>& alsoLine,
             TypedPrefix& prefix, const QObject* list, const QString& typed) {
  auto find = [&](const QString& p) {
    int r = FirstLineStartingWith(count, line, p);
    if (r < 0 && alsoLine) r = FirstLineStartingWith(count, alsoLine, p);
    return r;
  };
  bool continued = false;
  int r = find(prefix.Add(list, typed, &continued));
  if (r < 0 && continued) {
    prefix.Reset();
    r = find(prefix.Add(list, typed));
  }
  return r;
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

ListTypeAhead::ListTypeAhead() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

ListTypeAhead::~ListTypeAhead() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool ListTypeAhead::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
  if (watched->property("qx_own_type_ahead").toBool()) return false;
  const QString typed = TypedCharacter(static_cast<QKeyEvent*>(event));
  // A space that starts nothing keeps its own meaning (it opens a combo box's list).
  if (typed.isEmpty() || (typed == QStringLiteral(" ") && !prefix_.Continues(watched))) return false;
  if (auto* combo = qobject_cast<QComboBox*>(watched)) {
    if (combo->isEditable() || combo->count() == 0) return false;
    SelectTypedLine(combo, prefix_, typed);
    return true;
  }
  // A list of lines: a list box, the open list of a combo box. Tables and trees keep Qt's ways.
  // A list that is a window of its own is a completer's: its keys belong to the field it completes.
  if (auto* list = qobject_cast<QListView*>(watched); list && !list->isWindow()) {
    if (!list->model() || list->model()->rowCount(list->rootIndex()) == 0) return false;
    SelectTypedLine(list, prefix_, typed);
    return true;
  }
  return false;
}

}  // namespace ui
