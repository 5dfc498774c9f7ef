#include "ui/whole_windows.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLatin1String>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QLayout>
#include <QResizeEvent>
#include <QScreen>
#include <QVariant>
#include <QWidget>

#include <algorithm>

#include "ui/template_dlg.h"

namespace {

// Set, under a window manager, from a window's showing or growing until the user acts in it.
constexpr char kWholeWindowsPlacing[] = "qx.wholeWindowPlacing";

bool WholeWindowsTakes(const QWidget* w) {
  if (!w->isWindow()) return false;
  const Qt::WindowType type = w->windowType();
  if (type != Qt::Window && type != Qt::Dialog && type != Qt::Sheet && type != Qt::Tool) return false;
  return !(w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
}

// Set once the window's minimum width is the title's room: from then on it is kept as the larger of
// that room and what the window's layout needs, as the layout's needs change.
constexpr char kWholeWindowsTitleRoom[] = "qx.wholeWindowTitleRoom";

void WholeWindowsRoomForTitle(QWidget* w) {
  int need = ui::TitleBarWidth(w);
  if (const QScreen* s = w->screen()) need = std::min(need, s->availableGeometry().width());
  const bool ours = w->property(kWholeWindowsTitleRoom).toBool();
  // A minimum set here stands in for the layout's own, which the layout then no longer sets.
  QLayout* layout = w->layout();
  const int own = layout ? layout->totalMinimumSize().width() : (ours ? 0 : w->minimumWidth());
  if (need <= own && !ours) return;
  const int width = std::max(need, own);
  w->setProperty(kWholeWindowsTitleRoom, true);
  if (w->maximumWidth() < width) w->setMaximumWidth(width);
  if (w->minimumWidth() != width) w->setMinimumWidth(width);
  if (w->width() < width) w->resize(width, w->height());
}

}  // namespace

int ui::TitleBarWidth(const QWidget* window) {
  if (window->windowTitle().isEmpty()) return 0;
  QFont bold = window->font();
  bold.setBold(true);
  const QFontMetrics m(bold);
  // The bar's height as framed, else as a window manager's usual bar for that font.
  const int bar = std::max(window->geometry().top() - window->frameGeometry().top(), m.height() + 8);
  return m.horizontalAdvance(window->windowTitle()) + 5 * bar;
}

ui::WholeWindows::WholeWindows()
    : managed_(QGuiApplication::platformName() != QLatin1String("offscreen") &&
               QGuiApplication::platformName() != QLatin1String("minimal")) {
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

ui::WholeWindows::~WholeWindows() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool ui::WholeWindows::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::Show && type != QEvent::Resize && type != QEvent::Paint && type != QEvent::Move &&
      type != QEvent::LayoutRequest && type != QEvent::WindowTitleChange && type != QEvent::KeyPress &&
      type != QEvent::MouseButtonPress)
    return false;
  if (!watched->isWidgetType()) return false;
  auto* w = static_cast<QWidget*>(watched);
  if (type == QEvent::KeyPress || type == QEvent::MouseButtonPress) {
    // The user acts in the window: where it stands from now on is the user's.
    if (event->spontaneous() && w->window()->property(kWholeWindowsPlacing).isValid())
      w->window()->setProperty(kWholeWindowsPlacing, QVariant());
    return false;
  }
  if (!WholeWindowsTakes(w)) return false;
  switch (type) {
    case QEvent::Show:
      // Before the window is drawn: a control the user aims at stays where it is drawn.
      WholeWindowsRoomForTitle(w);
      KeepOnScreen(w);
      if (managed_) w->setProperty(kWholeWindowsPlacing, true);
      break;
    case QEvent::LayoutRequest:
    case QEvent::WindowTitleChange:
      // Its contents or title changed: the room is worked out again, before the layout lays out.
      if (w->isVisible() || w->property(kWholeWindowsTitleRoom).toBool()) WholeWindowsRoomForTitle(w);
      break;
    case QEvent::Resize: {
      const auto* r = static_cast<QResizeEvent*>(event);
      if (!w->isVisible() || (r->size().width() <= r->oldSize().width() && r->size().height() <= r->oldSize().height()))
        break;
      // Grown while shown (its options opened, a text filled in): a window manager may move it
      // again as it takes the new size.
      KeepOnScreen(w);
      if (managed_) w->setProperty(kWholeWindowsPlacing, true);
      break;
    }
    case QEvent::Move:
    case QEvent::Paint:
      // A window manager frames and places a window after it shows or grows, in its own time (the
      // frame is known by its first drawing): until the user acts in it, its frame and title bar
      // are brought back whole on the screen. Without one nothing moves a window but the program.
      if (managed_ && w->isVisible() && w->property(kWholeWindowsPlacing).toBool()) {
        if (type == QEvent::Paint) WholeWindowsRoomForTitle(w);
        KeepOnScreen(w);
      }
      break;
    default:
      break;
  }
  return false;
}
