#include "ui/whole_windows.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLatin1String>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QLayout>
#include <QMargins>
#include <QMainWindow>
#include <QResizeEvent>
#include <QScreen>
#include <QVariant>
#include <QWindow>
#include <QWidget>

#include <algorithm>
#include <optional>

#include "ui/session.h"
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

// Set from the showing of a window placed over its owner until the user acts in it: what it fills
// in as it shows (its size known only then) places it again by its new size.
constexpr char kWholeWindowsOverOwner[] = "qx.wholeWindowOverOwner";
// Set, under a window manager, from such a showing until the window is placed by its framed size
// (its frame is not known before the window manager has framed it).
constexpr char kWholeWindowsUnframed[] = "qx.wholeWindowUnframed";

// Every dialog and message box, and every other window but the main one, opens over its owner; a
// tool window (a floating bar) stands where it was put.
bool OpensOverOwner(const QWidget* w) {
  const Qt::WindowType type = w->windowType();
  if (type == Qt::Dialog || type == Qt::Sheet) return true;
  return type == Qt::Window && w != ui::CurrentSession().mainWindow && !qobject_cast<const QMainWindow*>(w);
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
  const int bar = std::max(window->geometry().top() - FrameOf(window).top(), m.height() + 8);
  return m.horizontalAdvance(window->windowTitle()) + 5 * bar;
}

namespace {

// The borders and title bar the window manager gives `w`, when they are known: a frame is as wide
// on the left as on the right, and no lower than the title bar is high. What the toolkit reports
// before the window manager has said it (worked out from the frame window as it is being made up)
// is nothing of the kind.
std::optional<QMargins> KnownFrameMargins(const QWidget* w) {
  const QWindow* h = w->windowHandle();
  if (!h) return std::nullopt;
  const QMargins m = h->frameMargins();
  if (m.isNull()) return std::nullopt;
  if (m.left() < 0 || m.left() != m.right() || m.top() < m.left() || m.bottom() < 0 || m.bottom() > m.top())
    return std::nullopt;
  return m;
}

}  // namespace

QRect ui::FrameOf(const QWidget* w) {
  // The window's place as the program last set or heard it, with the borders the window manager
  // gives it: the toolkit's own account of the frame lags behind a window moved or sized while it
  // is being framed.
  return w->geometry().marginsAdded(KnownFrameMargins(w).value_or(QMargins()));
}

void ui::MoveFrameTo(QWidget* w, const QPoint& topLeft) {
  // move() places a window by its frame's corner as the widget accounts for it: moved by the
  // difference, the frame the window system has lands where it is wanted.
  w->move(w->pos() + (topLeft - FrameOf(w).topLeft()));
}

QWidget* ui::OwnerOf(const QWidget* w) {
  QWidget* main = ui::CurrentSession().mainWindow;
  if (!w || w == main) return nullptr;
  const auto shown = [w](QWidget* o) -> QWidget* {
    return o && o != w && o->isVisible() && !o->isMinimized() ? o : nullptr;
  };
  if (const QWidget* parent = w->parentWidget())
    if (QWidget* o = shown(parent->window())) return o;
  if (QWidget* o = shown(QApplication::activeWindow())) return o;
  return shown(main);
}

void ui::PlaceOverOwner(QWidget* w) {
  if (MoveBesideKept(w)) return;
  QRect over;
  if (const QWidget* owner = OwnerOf(w)) {
    over = FrameOf(owner);
  } else {
    const QScreen* s = w->screen();
    if (!s) s = QGuiApplication::primaryScreen();
    if (s) over = s->availableGeometry();
  }
  if (over.isValid()) {
    const QRect f = FrameOf(w);
    MoveFrameTo(w, QPoint(over.left() + (over.width() - f.width()) / 2, over.top() + (over.height() - f.height()) / 2));
  }
  KeepOnScreen(w);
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
    if (!event->spontaneous()) return false;
    QWidget* window = w->window();
    for (const char* placing : {kWholeWindowsPlacing, kWholeWindowsOverOwner, kWholeWindowsUnframed})
      if (window->property(placing).isValid()) window->setProperty(placing, QVariant());
    return false;
  }
  if (!WholeWindowsTakes(w)) return false;
  switch (type) {
    case QEvent::Show: {
      // Before the window is drawn: a control the user aims at stays where it is drawn. A window
      // shown again by the system (restored) stays where it was.
      WholeWindowsRoomForTitle(w);
      const bool over = !event->spontaneous() && OpensOverOwner(w);
      if (over) PlaceOverOwner(w);
      else KeepOnScreen(w);
      w->setProperty(kWholeWindowsOverOwner, over ? QVariant(true) : QVariant());
      if (managed_) {
        w->setProperty(kWholeWindowsPlacing, true);
        w->setProperty(kWholeWindowsUnframed, over ? QVariant(true) : QVariant());
      }
      break;
    }
    case QEvent::LayoutRequest:
    case QEvent::WindowTitleChange:
      // Its contents or title changed: the room is worked out again, before the layout lays out.
      if (w->isVisible() || w->property(kWholeWindowsTitleRoom).toBool()) WholeWindowsRoomForTitle(w);
      break;
    case QEvent::Resize: {
      const auto* r = static_cast<QResizeEvent*>(event);
      if (!w->isVisible() || r->size() == r->oldSize()) break;
      // Sized as it shows (what it fills in then, or gives up): over its owner again, by its new size.
      if (w->property(kWholeWindowsOverOwner).toBool()) {
        PlaceOverOwner(w);
        if (managed_) w->setProperty(kWholeWindowsPlacing, true);
        break;
      }
      if (r->size().width() <= r->oldSize().width() && r->size().height() <= r->oldSize().height()) break;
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
      // Before the window is on the screen the places heard are the framing's own (inside the
      // frame as it is made up), and a window manager that places windows itself has not yet.
      if (managed_ && w->isVisible() && w->property(kWholeWindowsPlacing).toBool() && w->windowHandle() &&
          w->windowHandle()->isExposed()) {
        if (type == QEvent::Paint) WholeWindowsRoomForTitle(w);
        // Placed over its owner again once, by the size of its frame.
        if (w->property(kWholeWindowsUnframed).toBool() && KnownFrameMargins(w)) {
          w->setProperty(kWholeWindowsUnframed, QVariant());
          PlaceOverOwner(w);
        } else {
          KeepOnScreen(w);
        }
      }
      break;
    default:
      break;
  }
  return false;
}
