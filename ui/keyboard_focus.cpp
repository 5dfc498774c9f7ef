#include "ui/keyboard_focus.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QPushButton>
#include <QWidget>

#include "ui/session.h"

namespace ui {

void TakeFocus(QWidget* to, Qt::FocusReason reason) {
  if (!to || to->focusPolicy() == Qt::NoFocus) return;
  QWidget* window = to->window();
  const QPointer<QWidget> from(window->focusWidget());
  if (from == to) return;
  if (window->isActiveWindow()) {
    to->setFocus(reason);
    return;
  }
  // The window's focus moves without a word to either widget: the one left is told, after the move,
  // so that rules that keep the focus there (a refused value) have the last word.
  to->setFocus(reason);
  if (from) {
    QFocusEvent out(QEvent::FocusOut, reason);
    QCoreApplication::sendEvent(from, &out);
  }
}

bool PressAsClick(QAbstractButton* b) {
  if (!b || !b->isVisible() || !b->isEnabled()) return false;
  const QPointer<QAbstractButton> button(b);
  if (b->focusPolicy() & Qt::ClickFocus) {
    QWidget* window = b->window();
    const QPointer<QWidget> from(window->focusWidget());
    TakeFocus(b, Qt::ShortcutFocusReason);
    if (!button || !button->isVisible() || !button->isEnabled()) return false;
    // The field's rules put the focus back: what it holds was refused.
    if (from && from != button && window->focusWidget() == from) return false;
  }
  button->click();
  return true;
}

namespace {

// Whether `to` lies after `from` in the Tab order of `window`, not back at its start.
bool FollowsInTabOrder(const QWidget& window, const QWidget* from, const QWidget* to) {
  for (const QWidget* w = from ? from->nextInFocusChain() : nullptr; w && w != from && w != &window; w = w->nextInFocusChain())
    if (w == to) return true;
  return false;
}

// Whether an enabled field (a control other than a push button) comes after `from` in the Tab
// order of `window`, before the order goes round to its start.
bool FieldFollows(const QWidget& window, const QWidget* from) {
  for (const QWidget* w = from ? from->nextInFocusChain() : nullptr; w && w != from && w != &window; w = w->nextInFocusChain())
    if (w->window() == &window && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
        !qobject_cast<const QPushButton*>(w))
      return true;
  return false;
}

}  // namespace

void ReturnFromField(QWidget& window, QAbstractButton* button, const std::function<void()>& moveOn) {
  const QPointer<QWidget> alive(&window);
  const QPointer<QWidget> from(window.focusWidget());
  const QPointer<QAbstractButton> pressed(button);
  moveOn();
  if (!alive || !window.isVisible() || !from) return;
  QWidget* to = window.focusWidget();
  if (!to || to == from) return;
  // A button between fields (a row's own button) is only passed through: the fields end where no
  // field follows.
  if (FollowsInTabOrder(window, from, to) && (!qobject_cast<QPushButton*>(to) || FieldFollows(window, to))) return;
  PressAsClick(pressed);
}

// ---------------------------------------------------------------- KeyboardToWindowLeft

KeyboardToWindowLeft::KeyboardToWindowLeft() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

KeyboardToWindowLeft::~KeyboardToWindowLeft() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool KeyboardToWindowLeft::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::KeyPress || type == QEvent::MouseButtonPress) {
    // The user acts: where the keyboard is now is the user's choice.
    if (event->spontaneous()) afterClose_ = false;
    return false;
  }
  if ((type != QEvent::WindowDeactivate && type != QEvent::WindowActivate && type != QEvent::Hide) ||
      !watched->isWidgetType())
    return false;
  auto* w = static_cast<QWidget*>(watched);
  if (!w->isWindow() || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip) return false;
  if (type == QEvent::WindowActivate) {
    if (w->isVisible()) afterClose_ = false;
    return false;
  }
  if (type == QEvent::Hide) {
    if (!qobject_cast<QDialog*>(w) && w != QApplication::activeWindow()) return false;
    afterClose_ = true;
    HandOnLater(w);
    return false;
  }
  // Deactivated as it goes, or as the server reverts the focus of a window just closed; a window
  // that is only left (another program, a click elsewhere) keeps nothing from here.
  if (w->isHidden() || afterClose_) HandOnLater(w->isHidden() ? w : nullptr);
  return false;
}

void KeyboardToWindowLeft::HandOnLater(QWidget* closed) {
  QWidget* under = closed && closed->parentWidget() ? closed->parentWidget()->window() : nullptr;
  // Once the window is gone and what its closing started has run (the next dialog shown).
  QMetaObject::invokeMethod(
      this, [this, closed = QPointer<QWidget>(closed), under = QPointer<QWidget>(under)] { HandOn(closed, under); },
      Qt::QueuedConnection);
}

void KeyboardToWindowLeft::HandOn(QPointer<QWidget> closed, QPointer<QWidget> under) {
  if (QApplication::activeWindow() || QApplication::activePopupWidget()) return;
  if (closed && closed->isVisible()) return;
  QWidget* next = QApplication::activeModalWidget();
  if (!next || !next->isVisible()) next = under && under->isVisible() ? under.data() : nullptr;
  if (!next) {
    QWidget* main = CurrentSession().mainWindow;
    next = main && main->isVisible() ? main : nullptr;
  }
  if (!next || next->isMinimized()) return;
  next->activateWindow();
}

}  // namespace ui
