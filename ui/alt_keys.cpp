#include "ui/alt_keys.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QRadioButton>
#include <QString>
#include <QTabBar>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <vector>

#include "ui/keyboard_focus.h"

namespace ui {

namespace {

// The key a caption's "&" underlines, in upper case; 0 without one ("&&" is an ampersand).
int AltKeysMnemonicOf(const QString& text) {
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'&') continue;
    if (text[i + 1] == u'&') {
      ++i;
      continue;
    }
    return text[i + 1].toUpper().unicode();
  }
  return 0;
}

// A control answering the letter, and what answering does: `several` when other controls answer it
// too, and the control then only takes the focus, as Qt does with an ambiguous shortcut.
struct AltKeysAnswer {
  QWidget* owner;
  std::function<void(bool several)> act;
};

// As a click on it: the field left runs its rules.
void AltKeysFocus(QWidget* w) { TakeFocus(w, Qt::ShortcutFocusReason); }

// The first field of a group box the keys can reach, a checked choice before the others.
QWidget* AltKeysFirstInGroup(QGroupBox* g) {
  QWidget* first = nullptr;
  for (QWidget* c = g->nextInFocusChain(); c && c != g && g->isAncestorOf(c); c = c->nextInFocusChain()) {
    if (!c->isVisible() || !c->isEnabled() || !(c->focusPolicy() & Qt::TabFocus)) continue;
    if (auto* r = qobject_cast<QRadioButton*>(c); r && r->isChecked()) return r;
    if (!first) first = c;
  }
  return first;
}

std::vector<AltKeysAnswer> AltKeysAnswers(QWidget* window, int key) {
  std::vector<AltKeysAnswer> out;
  const auto shown = [window](const QWidget* w) { return w->isVisible() && w->isEnabled() && w->window() == window; };
  const QKeySequence wanted(QKeyCombination(Qt::AltModifier, Qt::Key(key)));
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!shown(w)) continue;
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      if (b->shortcut() != wanted) continue;
      out.push_back({b, [b](bool several) {
                       if (several) AltKeysFocus(b);
                       else PressAsClick(b);
                     }});
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
      QWidget* buddy = l->buddy();
      if (!buddy || AltKeysMnemonicOf(l->text()) != key) continue;
      out.push_back({l, [buddy](bool several) {
                       if (auto* b = qobject_cast<QAbstractButton*>(buddy); b && !several) PressAsClick(b);
                       else AltKeysFocus(buddy);
                     }});
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
      if (AltKeysMnemonicOf(g->title()) != key) continue;
      out.push_back({g, [g](bool) {
                       if (g->isCheckable()) {
                         AltKeysFocus(g);
                         g->setChecked(!g->isChecked());
                       } else if (!g->isAncestorOf(QApplication::focusWidget())) {
                         AltKeysFocus(AltKeysFirstInGroup(g));
                       }
                     }});
    } else if (auto* t = qobject_cast<QTabBar*>(w)) {
      for (int i = 0; i < t->count(); ++i)
        if (t->isTabVisible(i) && t->isTabEnabled(i) && AltKeysMnemonicOf(t->tabText(i)) == key)
          out.push_back({t, [t, i](bool) { t->setCurrentIndex(i); }});
    } else if (auto* m = qobject_cast<QMenuBar*>(w)) {
      for (QAction* a : m->actions())
        if (a->isVisible() && a->isEnabled() && AltKeysMnemonicOf(a->text()) == key)
          out.push_back({m, [m, a](bool) { m->setActiveAction(a); }});
    }
  }
  return out;
}

}  // namespace

int AltCharacterKey(const QEvent& e) {
  if (e.type() != QEvent::KeyPress && e.type() != QEvent::ShortcutOverride) return 0;
  const auto& k = static_cast<const QKeyEvent&>(e);
  const Qt::KeyboardModifiers mods = k.modifiers();
  if (!(mods & Qt::AltModifier) || (mods & (Qt::ControlModifier | Qt::MetaModifier))) return 0;
  // Character keys are named by their character; the others (arrows, F keys, Backspace) lie
  // above the characters' range.
  int key = k.key();
  if (key < Qt::Key_Space || key > 0xFFFF) {
    const QString t = k.text();
    if (t.isEmpty() || !t.at(0).isPrint()) return 0;
    key = t.at(0).unicode();
  }
  return QChar(static_cast<char16_t>(key)).toUpper().unicode();
}

bool PressMnemonic(QWidget* window, int key) {
  if (!window || !key) return false;
  const std::vector<AltKeysAnswer> answers = AltKeysAnswers(window, key);
  if (answers.empty()) return false;
  if (answers.size() == 1) {
    answers.front().act(false);
    return true;
  }
  // Several: each press moves the focus on to the next of them.
  const QWidget* focus = QApplication::focusWidget();
  std::size_t next = 0;
  for (std::size_t i = 0; i < answers.size(); ++i)
    if (focus && (answers[i].owner == focus || answers[i].owner->isAncestorOf(focus))) next = (i + 1) % answers.size();
  answers[next].act(true);
  return true;
}

namespace {

// An Alt+character reaching `receiver`, outside a popup (a menu, an open list: its keys stay its own).
int AltKeysTaken(QObject* receiver, const QEvent& e) {
  if (!receiver->isWidgetType()) return 0;
  const int key = AltCharacterKey(e);
  if (!key || static_cast<QWidget*>(receiver)->window()->windowType() == Qt::Popup) return 0;
  return key;
}

}  // namespace

AltCharacters::AltCharacters() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

AltCharacters::~AltCharacters() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool AltCharacters::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
  const int key = AltKeysTaken(watched, *event);
  if (!key) return false;
  event->accept();
  // Claimed before Qt's own shortcuts, which would press a button without moving the focus (and
  // answer only in the active window): the press comes as the key itself.
  if (event->type() == QEvent::ShortcutOverride) return true;
  PressMnemonic(static_cast<QWidget*>(watched)->window(), key);
  return true;
}

}  // namespace ui
