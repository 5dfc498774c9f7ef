#include "ui/primary_button.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QVariant>
#include <QWidget>

namespace ui {

namespace {

constexpr const char* kPressesTaken = "qx_other_button_presses";
constexpr const char* kReleasesTaken = "qx_other_button_releases";

bool Declared(const QWidget& w, const char* property, Qt::MouseButton button) {
  const QVariant v = w.property(property);
  return v.isValid() && (v.toInt() & button);
}

}  // namespace

void TakeOtherButtons(QWidget* w, Qt::MouseButtons presses, Qt::MouseButtons releases) {
  if (!w) return;
  w->setProperty(kPressesTaken, static_cast<int>(presses.toInt()));
  w->setProperty(kReleasesTaken, static_cast<int>(releases.toInt()));
}

bool DroppedButton(const QObject* watched, const QEvent* event) {
  const QEvent::Type t = event->type();
  if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonDblClick && t != QEvent::MouseButtonRelease) return false;
  if (!watched || !watched->isWidgetType()) return false;
  const auto* m = static_cast<const QMouseEvent*>(event);
  const Qt::MouseButton button = m->button();
  if (button == Qt::LeftButton || button == Qt::NoButton) return false;
  const auto* w = static_cast<const QWidget*>(watched);
  if (Declared(*w, kPressesTaken, button)) return false;
  if (t == QEvent::MouseButtonRelease && Declared(*w, kReleasesTaken, button)) return false;
  // An open popup is handed every press, also one outside it: there it closes, whatever the button.
  if (w->windowType() == Qt::Popup && !w->rect().contains(m->position().toPoint())) return false;
  return true;
}

PrimaryButtonOnly::PrimaryButtonOnly() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

PrimaryButtonOnly::~PrimaryButtonOnly() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool PrimaryButtonOnly::eventFilter(QObject* watched, QEvent* event) {
  if (!DroppedButton(watched, event)) return false;
  // Taken here: Qt hands an ignored press on to the widgets under it.
  event->accept();
  return true;
}

}  // namespace ui
