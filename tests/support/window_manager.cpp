#include "support/window_manager.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QCheckBox>
#include <QLineEdit>
#include <QPoint>
#include <QAbstractButton>
#include <QElapsedTimer>
#include <QPointer>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleHints>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <QString>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

#include "support/wait.h"

#ifdef QX_TEST_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>
#endif

namespace qxtest {

namespace {

#ifdef QX_TEST_XCB
xcb_connection_t* ServerConnection() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

xcb_window_t RootOf(xcb_connection_t* c) { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }

// The kind of an event a native filter is handed (a press, a property changed...), 0 for what is
// not the server's.
std::uint8_t EventKind(const QByteArray& type, const void* message) {
  if (type != QByteArrayLiteral("xcb_generic_event_t")) return 0;
  xcb_generic_event_t generic;
  std::memcpy(&generic, message, sizeof generic);
  return generic.response_type & 0x7f;
}

// The key symbol of a Qt key: letters and digits by their character, a few others by name.
xcb_keysym_t KeySymOf(Qt::Key key) {
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<xcb_keysym_t>('a' + (key - Qt::Key_A));
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<xcb_keysym_t>(key);
  switch (key) {
    case Qt::Key_Return: return 0xff0d;
    case Qt::Key_Escape: return 0xff1b;
    case Qt::Key_Tab: return 0xff09;
    case Qt::Key_F1: return 0xffbe;
    case Qt::Key_Up: return 0xff52;
    case Qt::Key_Down: return 0xff54;
    default: return 0;
  }
}

// The key code of the server's keyboard that types `sym` unshifted or shifted; 0 when none does.
xcb_keycode_t KeyCodeOf(xcb_connection_t* c, xcb_keysym_t sym) {
  const xcb_setup_t* setup = xcb_get_setup(c);
  const int first = setup->min_keycode, count = setup->max_keycode - setup->min_keycode + 1;
  xcb_get_keyboard_mapping_reply_t* map =
      xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, setup->min_keycode, static_cast<std::uint8_t>(count)), nullptr);
  if (!map) return 0;
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
  const int per = map->keysyms_per_keycode;
  xcb_keycode_t found = 0;
  for (int k = 0; k < count && !found; ++k)
    for (int i = 0; i < per && i < 2; ++i)
      if (syms[k * per + i] == sym) {
        found = static_cast<xcb_keycode_t>(first + k);
        break;
      }
  std::free(map);
  return found;
}

// The program's top-level window that is the server's window `id`.
QWidget* ProgramWindow(xcb_window_t id) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->internalWinId() && static_cast<xcb_window_t>(w->internalWinId()) == id) return w;
  return nullptr;
}

// The server's focus window; none when it does not answer.
xcb_window_t FocusWindow(xcb_connection_t* c) {
  xcb_window_t focus = XCB_NONE;
  if (xcb_get_input_focus_reply_t* r = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)) {
    focus = r->focus;
    std::free(r);
  }
  return focus;
}

// Where the server sends a key: its focus window, or the window under the mouse when the focus is
// the root (or follows the pointer).
xcb_window_t KeyWindow(xcb_connection_t* c) {
  const xcb_window_t root = RootOf(c);
  const xcb_window_t focus = FocusWindow(c);
  if (focus != XCB_NONE && focus != XCB_INPUT_FOCUS_POINTER_ROOT && focus != root) return focus;
  if (focus == XCB_NONE) return XCB_NONE;
  xcb_window_t under = XCB_NONE;
  if (xcb_query_pointer_reply_t* p = xcb_query_pointer_reply(c, xcb_query_pointer(c, root), nullptr)) {
    under = p->child;
    std::free(p);
  }
  return under;
}
#endif

}  // namespace

#ifdef QX_TEST_XCB
namespace {
xcb_atom_t AtomNamed(xcb_connection_t* c, const char* name) {
  xcb_atom_t atom = XCB_NONE;
  if (xcb_intern_atom_reply_t* r =
          xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr)) {
    atom = r->atom;
    std::free(r);
  }
  return atom;
}

bool WindowManagerRunning(xcb_connection_t* c) {
  static const xcb_atom_t check = AtomNamed(c, "_NET_SUPPORTING_WM_CHECK");
  bool running = false;
  if (xcb_get_property_reply_t* r =
          xcb_get_property_reply(c, xcb_get_property(c, 0, RootOf(c), check, XCB_ATOM_WINDOW, 0, 1), nullptr)) {
    running = xcb_get_property_value_length(r) > 0;
    std::free(r);
  }
  return running;
}

// A window of the test's own, on screen where no one sees it, that the window manager leaves alone
// (another program's window, as far as the program and the window manager know).
xcb_window_t ElsewhereWindow(xcb_connection_t* c) {
  static xcb_window_t elsewhere = XCB_NONE;
  if (elsewhere == XCB_NONE) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    elsewhere = xcb_generate_id(c);
    const std::uint32_t unmanaged = 1;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, elsewhere, screen->root, -10, -10, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_OVERRIDE_REDIRECT, &unmanaged);
    xcb_map_window(c, elsewhere);
  }
  return elsewhere;
}

// A change of a property of the test's own on `window` handled by the program, which takes the
// server's time from it.
class PropertyChanged : public QAbstractNativeEventFilter {
 public:
  PropertyChanged(xcb_window_t window, xcb_atom_t atom) : window_(window), atom_(atom) {}
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (EventKind(type, message) != XCB_PROPERTY_NOTIFY) return false;
    xcb_property_notify_event_t e;
    std::memcpy(&e, message, sizeof e);
    if (e.window == window_ && e.atom == atom_) seen = true;
    return false;
  }
  bool seen = false;

 private:
  xcb_window_t window_;
  xcb_atom_t atom_;
};
}  // namespace
#endif

void GiveKeyboard(QWidget* window) {
  window->activateWindow();
#ifdef QX_TEST_XCB
  // Qt asks the server for the focus with the time of the last X event it read. When nothing has
  // reached it since a dialog took the focus and closed, the server may refuse that request, and
  // asking again with the same time changes nothing. A window manager hands the focus over with
  // the server's own time, which the server always takes.
  if (xcb_connection_t* c = ServerConnection()) {
    const QPointer<QWidget> alive(window);
    const auto id = static_cast<xcb_window_t>(window->winId());
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, id, XCB_CURRENT_TIME);
    // The user then acts in the window, and every key or click the server sends carries its time,
    // later than that focus: a window of the program that closes hands the keyboard on with it,
    // and the server takes it. A test's click carries no time, so the program learns the server's
    // time here, from a property of the window changed after the focus, as from the user's next
    // act; else its hand-on would be refused and leave the keyboard nowhere, which no user meets.
    static const xcb_atom_t atom = AtomNamed(c, "QX_TEST_USER_TIME");
    PropertyChanged changed(id, atom);
    QCoreApplication::instance()->installNativeEventFilter(&changed);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, atom, XCB_ATOM_INTEGER, 32, 0, nullptr);
    xcb_flush(c);
    WaitUntil([&] { return changed.seen; }, [&] { return !alive; });
    QCoreApplication::instance()->removeNativeEventFilter(&changed);
  }
#endif
}

void TakeKeyboard() {
#ifdef QX_TEST_XCB
  if (QGuiApplication::platformName() == QLatin1String("xcb")) {
    if (auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>()) {
      xcb_connection_t* c = x11->connection();
      // The focus falls back to the root window, as when the window that had it is unmapped. A
      // window manager hands a keyboard left there to a window again: under one, the keyboard
      // is another program's.
      const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
      // What the window manager still had to do (a window shown, the keyboard handed on) is done
      // first, as the user turns to the other program once the screen is still.
      if (WindowManagerRunning(c)) {
        WaitUntil([] { return ScreenSettled(); });
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, ElsewhereWindow(c), XCB_CURRENT_TIME);
      } else {
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, root, XCB_CURRENT_TIME);
      }
      xcb_flush(c);
      return;
    }
  }
#endif
  QApplication::setActiveWindow(nullptr);
}

#ifdef QX_TEST_XCB
namespace {
// A press and a release of key `code` sent to window `to`, with modifier `state`, as the keyboard
// sends them.
void SendKey(xcb_connection_t* c, xcb_keycode_t code, xcb_window_t to, std::uint16_t state) {
  for (const bool press : {true, false}) {
    xcb_key_press_event_t e;
    std::memset(&e, 0, sizeof e);
    e.response_type = press ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
    e.detail = code;
    e.time = XCB_CURRENT_TIME;
    e.root = RootOf(c);
    e.event = to;
    e.child = XCB_NONE;
    e.state = state;
    e.same_screen = 1;
    xcb_send_event(c, 0, to, press ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE, reinterpret_cast<const char*>(&e));
  }
}
}  // namespace
#endif

bool PressOnKeyboard(Qt::Key key, Qt::KeyboardModifiers modifiers) {
#ifdef QX_TEST_XCB
  if (xcb_connection_t* c = ServerConnection()) {
    const xcb_keycode_t code = KeyCodeOf(c, KeySymOf(key));
    const xcb_window_t to = KeyWindow(c);
    if (!code || to == XCB_NONE || !ProgramWindow(to)) return false;
    std::uint16_t state = 0;
    if (modifiers & Qt::ShiftModifier) state |= XCB_MOD_MASK_SHIFT;
    if (modifiers & Qt::ControlModifier) state |= XCB_MOD_MASK_CONTROL;
    if (modifiers & Qt::AltModifier) state |= XCB_MOD_MASK_1;
    SendKey(c, code, to, state);
    xcb_flush(c);
    return true;
  }
#endif
  QWidget* active = QApplication::activeWindow();
  if (!active || !active->windowHandle()) return false;
  QTest::keyClick(active->windowHandle(), key, modifiers);
  return true;
}

void PointerOver(QWidget* w) {
#ifdef QX_TEST_XCB
  if (xcb_connection_t* c = ServerConnection(); c && w) {
    const QPoint at = w->mapToGlobal(w->rect().center());
    xcb_warp_pointer(c, XCB_NONE, RootOf(c), 0, 0, 0, 0, static_cast<std::int16_t>(at.x()), static_cast<std::int16_t>(at.y()));
    xcb_flush(c);
  }
#else
  (void)w;
#endif
}

namespace {
// The fault a test put on the hand's road; none when empty.
std::optional<ClickRoadFault>& RoadFault() {
  static std::optional<ClickRoadFault> fault;
  return fault;
}
[[maybe_unused]] bool Faulted(ClickRoadFault fault) { return RoadFault() == fault; }
}  // namespace

ScopedClickRoadFault::ScopedClickRoadFault(ClickRoadFault fault) { RoadFault() = fault; }
ScopedClickRoadFault::~ScopedClickRoadFault() { RoadFault().reset(); }

#ifdef QX_TEST_XCB
namespace {
// What the window manager and the server did with the program's windows while a round ran: a
// window shown, hidden, moved or given the keyboard.
class ScreenMoves : public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    switch (EventKind(type, message)) {
      case XCB_FOCUS_IN: case XCB_FOCUS_OUT: case XCB_MAP_NOTIFY: case XCB_UNMAP_NOTIFY: case XCB_CONFIGURE_NOTIFY:
      case XCB_REPARENT_NOTIFY:
        moved = true;
        break;
      default: break;
    }
    return false;
  }
  bool moved = false;
};

// Asks the window manager the frame it would give a window of the test's own, never shown, and
// waits for its answer: it has then handled every request the program made before (a window
// shown, the keyboard asked for). False when it never answered within the tests' wait bound.
bool WindowManagerAnswered(xcb_connection_t* c) {
  static const xcb_atom_t request = AtomNamed(c, "_NET_REQUEST_FRAME_EXTENTS");
  static const xcb_atom_t extents = AtomNamed(c, "_NET_FRAME_EXTENTS");
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_window_t probe = xcb_generate_id(c);
  const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    screen->root_visual, XCB_CW_EVENT_MASK, &events);
  PropertyChanged answered(probe, extents);
  QCoreApplication::instance()->installNativeEventFilter(&answered);
  xcb_client_message_event_t e;
  std::memset(&e, 0, sizeof e);
  e.response_type = XCB_CLIENT_MESSAGE;
  e.format = 32;
  e.window = probe;
  e.type = request;
  xcb_send_event(c, 0, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&e));
  xcb_flush(c);
  const bool back = WaitUntil([&] { return answered.seen; });
  QCoreApplication::instance()->removeNativeEventFilter(&answered);
  xcb_destroy_window(c, probe);
  xcb_flush(c);
  return back;
}
}  // namespace
#endif

bool ScreenSettled() {
#ifdef QX_TEST_XCB
  if (xcb_connection_t* c = ServerConnection()) {
    if (Faulted(ClickRoadFault::kScreenMoving)) {
      DeliverQueued();
      return false;
    }
    ScreenMoves moves;
    QCoreApplication::instance()->installNativeEventFilter(&moves);
    const bool answered = !WindowManagerRunning(c) || WindowManagerAnswered(c);
    const bool handled = ServerEventsHandled();
    QCoreApplication::instance()->removeNativeEventFilter(&moves);
    return answered && handled && !moves.moved;
  }
#endif
  DeliverQueued();
  return true;
}

#ifdef QX_TEST_XCB
namespace {
// The presses of the mouse's buttons that reached the program.
class PressesSeen : public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (EventKind(type, message) == XCB_BUTTON_PRESS) ++presses;
    return false;
  }
  int presses = 0;
};

// The pointer moved to the screen point `at` and the mouse's `button` pressed and let go there
// `clicks` times, through the server's test extension: the server takes them as the hand's, and the
// window manager, which holds the button over the windows it manages, sees each press first (it
// gives the window clicked the keyboard and raises it) and passes it on. Returns once the program
// has handled what reached it.
bool ClickThroughServer(xcb_connection_t* c, const QPoint& at, int clicks, Qt::MouseButton button = Qt::LeftButton) {
  // Two clicks a test means as two are two to the program too: a click close to the last one and
  // within the double-click interval would make them one double click (which opens a box's
  // dialog), so it comes once that interval has passed, as a person's next click does.
  static QElapsedTimer sinceLast;
  static QPoint lastAt;
  const QStyleHints* hints = QGuiApplication::styleHints();
  if (sinceLast.isValid() && (at - lastAt).manhattanLength() <= hints->mouseDoubleClickDistance() + 1)
    WaitUntil([&] { return sinceLast.elapsed() > hints->mouseDoubleClickInterval(); });
  if (Faulted(ClickRoadFault::kRoadUnanswered)) return false;
  PressesSeen seen;
  QCoreApplication::instance()->installNativeEventFilter(&seen);
  xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, RootOf(c), static_cast<std::int16_t>(at.x()),
                      static_cast<std::int16_t>(at.y()), 0);
  // The server's buttons: 1 the left, 2 the middle, 3 the right.
  const std::uint8_t detail = button == Qt::RightButton ? 3 : button == Qt::MiddleButton ? 2 : 1;
  for (int i = 0; i < clicks; ++i) {
    xcb_test_fake_input(c, XCB_BUTTON_PRESS, detail, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(c, XCB_BUTTON_RELEASE, detail, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  }
  xcb_flush(c);
  // The window manager holds each press until it has given the window the keyboard, and the server
  // hands it the next press only then: one answer of it per press has it pass every one on (one
  // more for a click that lands outside the program's windows, which the program never gets).
  bool answered = true, handled = true;
  const bool managed = WindowManagerRunning(c);
  for (int round = 0; round <= clicks && seen.presses < clicks; ++round) {
    answered = !managed || WindowManagerAnswered(c);
    handled = ServerEventsHandled();
    if (!managed) break;
  }
  QCoreApplication::instance()->removeNativeEventFilter(&seen);
  // Counted from when the program has the click: the server stamps it no later, however loaded.
  sinceLast.start();
  lastAt = at;
  return handled && answered;
}

}  // namespace
#endif

bool ClickOnScreen(const QPoint& at) {
  QWindow* top = QGuiApplication::topLevelAt(at);
  if (!top) return false;
#ifdef QX_TEST_XCB
  if (xcb_connection_t* c = ServerConnection()) return ClickThroughServer(c, at, 1);
#endif
  QTest::mouseClick(top, Qt::LeftButton, {}, top->mapFromGlobal(at));
  return true;
}

QPoint TextEnd(QWidget* w) {
  const int y = w->height() / 2;
  QWidget* window = w->window();
  for (int x = w->width() - 4; x > w->width() / 2; --x) {
    QWidget* top = window->childAt(w->mapTo(window, QPoint(x, y)));
    if (top == w || (top && w->isAncestorOf(top) && !qobject_cast<QAbstractButton*>(top))) return QPoint(x, y);
  }
  return QPoint(w->width() / 2, y);
}

namespace {
// Where a hand clicks `w` when told no point: its centre, or a check box's or a radio button's
// box, which takes the click wherever the widget is wider than its words (the centre may then lie
// past them, where nothing is drawn to click).
QPoint WindowManagerAim(const QWidget* w) {
  const bool check = qobject_cast<const QCheckBox*>(w) != nullptr;
  if (!check && !qobject_cast<const QRadioButton*>(w)) return w->rect().center();
  QStyleOptionButton option;
  option.initFrom(w);
  option.text = static_cast<const QAbstractButton*>(w)->text();
  return w->style()->subElementRect(check ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &option, w).center();
}

// A widget as a failure names it: its kind, its name and the words it shows.
std::string WidgetNamed(const QWidget* w) {
  if (!w) return "nothing";
  std::string s = w->metaObject()->className();
  if (!w->objectName().isEmpty()) s.append(" ").append(w->objectName().toStdString());
  if (const auto* b = qobject_cast<const QAbstractButton*>(w); b && !b->text().isEmpty())
    s.append(" \"").append(QString(b->text()).remove(QLatin1Char('&')).toStdString()).append("\"");
  if (w->isWindow() && !w->windowTitle().isEmpty()) s.append(" \"").append(w->windowTitle().toStdString()).append("\"");
  return s;
}

// Where the presses of a click went while it lives: each from the widget it reached to the last
// one it was let go on to (Qt hands a press a widget does not keep to its parent, as a copy that is
// no longer the window system's). Only the innermost watch of a click given from within another
// (a dialog the first click opened) records.
class PressesTaken : public QObject {
 public:
  explicit PressesTaken(QWidget* target) : target_(target) {
    Watches().push_back(this);
    QCoreApplication::instance()->installEventFilter(this);
  }
  ~PressesTaken() override {
    QCoreApplication::instance()->removeEventFilter(this);
    Watches().erase(std::find(Watches().begin(), Watches().end(), this));
  }
  PressesTaken(const PressesTaken&) = delete;
  PressesTaken& operator=(const PressesTaken&) = delete;

  // Whether every one of `clicks` clicks of `mouseButton` aimed at `aim` was taken inside the target
  // (a button the left one clicks still down at its release); a failure says where each press went.
  testing::AssertionResult Verdict(int clicks, const std::string& aim, Qt::MouseButton mouseButton) const {
    const auto kept = std::count_if(presses_.begin(), presses_.end(), [](const Press& p) { return p.inTarget; });
    const bool button =
        clicks == 1 && mouseButton == Qt::LeftButton && qobject_cast<const QAbstractButton*>(target_.data());
    if (kept >= clicks && (!button || downAtRelease_)) return testing::AssertionSuccess();
    testing::AssertionResult failure = testing::AssertionFailure();
    failure << "the click on " << aim << " was not taken: ";
    if (presses_.empty()) failure << "no press reached the program";
    for (std::size_t i = 0; i < presses_.size(); ++i)
      failure << (i ? "; " : "") << "press " << i + 1 << " reached " << presses_[i].path << (presses_[i].inTarget ? " (taken)" : "");
    if (kept >= clicks) failure << "; the button was no longer down when it was let go";
    return failure << "; " << KeyboardSeen();
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (Watches().back() != this) return false;
    auto* w = qobject_cast<QWidget*>(o);
    if (!w) return false;
    if (e->type() == QEvent::MouseButtonRelease && w == target_) {
      const auto* b = qobject_cast<const QAbstractButton*>(w);
      downAtRelease_ = b && b->isDown();
      return false;
    }
    if (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseButtonDblClick) return false;
    if (!e->spontaneous() && !presses_.empty() && presses_.back().last && presses_.back().last->parentWidget() == w) {
      presses_.back().path.append(", let go on to ").append(WidgetNamed(w));
    } else if (e->spontaneous()) {
      presses_.push_back({WidgetNamed(w), nullptr, false});
    } else {
      return false;
    }
    presses_.back().last = w;
    presses_.back().inTarget = target_ && (w == target_ || target_->isAncestorOf(w));
    return false;
  }

 private:
  struct Press {
    std::string path;
    QPointer<QWidget> last;
    bool inTarget;
  };
  static std::vector<PressesTaken*>& Watches() {
    static std::vector<PressesTaken*> watches;
    return watches;
  }
  QPointer<QWidget> target_;
  std::vector<Press> presses_;
  bool downAtRelease_ = false;
};
}  // namespace

testing::AssertionResult HandClicksTaken(QWidget* w, QPoint at, int clicks, Qt::MouseButton button) {
  const QPointer<QWidget> alive(w);
  const std::string name = WidgetNamed(w);
#ifdef QX_TEST_XCB
  if (xcb_connection_t* c = ServerConnection()) {
    // Once the screen is still the program knows where the window manager put its windows.
    if (!WaitUntil([] { return ScreenSettled(); }, [] { return Faulted(ClickRoadFault::kScreenMoving); }))
      return testing::AssertionFailure() << "the screen never came still for the click on " << name << ": " << KeyboardSeen();
    if (!alive || !alive->isVisible()) return testing::AssertionFailure() << "no " << name << " on screen to click";
    if (at.isNull()) {
      // A field's centre, unless a button drawn over the field lies there (a narrow box's), which a
      // hand's click would press: then the field's own end, as a person clicks into it.
      at = WindowManagerAim(alive);
      QWidget* window = alive->window();
      auto* over = qobject_cast<QAbstractButton*>(window->childAt(alive->mapTo(window, at)));
      if (over && over != alive.data() && !qobject_cast<QAbstractButton*>(alive.data())) at = TextEnd(alive);
    }
    const QPoint global = alive->mapToGlobal(at);
    const std::string aim = name + " at " + std::to_string(global.x()) + "," + std::to_string(global.y()) + " on screen";
    PressesTaken presses(alive);
    if (!ClickThroughServer(c, global, clicks, button))
      return testing::AssertionFailure() << "the click on " << aim << " never went round the server and the window manager";
    return presses.Verdict(clicks, aim, button);
  }
#endif
  if (!alive) return testing::AssertionFailure() << "no widget to click";
  if (at.isNull()) at = WindowManagerAim(w);
  const std::string aim = name + " at " + std::to_string(at.x()) + "," + std::to_string(at.y()) + " in it";
  PressesTaken presses(w);
  if (button != Qt::LeftButton) {
    // Through the window, where Qt turns the right button's press into a request for a menu.
    QWidget* window = w->window();
    const QPoint inWindow = w->mapTo(window, at);
    for (int i = 0; i < clicks && alive && window->windowHandle(); ++i)
      QTest::mouseClick(window->windowHandle(), button, {}, inWindow);
    return presses.Verdict(clicks, aim, button);
  }
  QTest::mouseClick(w, Qt::LeftButton, {}, at);
  // Qt's test double click on a widget is the second press alone; a hand's is both clicks.
  for (int i = 1; i < clicks && alive; ++i) {
    QTest::mouseDClick(alive, Qt::LeftButton, {}, at);
    if (alive) QTest::mouseRelease(alive, Qt::LeftButton, {}, at);
  }
  return presses.Verdict(clicks, aim, button);
}

bool HandClick(QWidget* w, QPoint at) {
  const testing::AssertionResult taken = HandClicksTaken(w, at, 1);
  if (!taken) ADD_FAILURE() << taken.message();
  return static_cast<bool>(taken);
}

bool HandRightClick(QWidget* w, QPoint at) {
  const testing::AssertionResult taken = HandClicksTaken(w, at, 1, Qt::RightButton);
  if (!taken) ADD_FAILURE() << taken.message();
  return static_cast<bool>(taken);
}

bool HandDoubleClick(QWidget* w, QPoint at) {
  const testing::AssertionResult taken = HandClicksTaken(w, at, 2);
  if (!taken) ADD_FAILURE() << taken.message();
  return static_cast<bool>(taken);
}

bool KeyboardIn(QWidget* window) {
  if (!window) return false;
#ifdef QX_TEST_XCB
  if (xcb_connection_t* c = ServerConnection()) {
    const xcb_window_t focus = FocusWindow(c);
    return focus != XCB_NONE && focus == static_cast<xcb_window_t>(window->window()->internalWinId());
  }
#endif
  return QApplication::activeWindow() == window->window();
}

#ifdef QX_TEST_XCB
namespace {
// The test's message on its way round through the server, and whether a key or a move of the
// keyboard was handled before it came back.
class RoundTrip : public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    const std::uint8_t kind = EventKind(type, message);
    if (kind == XCB_KEY_PRESS || kind == XCB_KEY_RELEASE || kind == XCB_FOCUS_IN || kind == XCB_FOCUS_OUT) moved = true;
    if (kind != XCB_CLIENT_MESSAGE) return false;
    xcb_client_message_event_t m;
    std::memcpy(&m, message, sizeof m);
    if (m.type != atom || m.data.data32[0] != serial) return false;
    back = true;
    return true;
  }
  xcb_atom_t atom = XCB_NONE;
  std::uint32_t serial = 0;
  bool back = false, moved = false;
};

}  // namespace
#endif

bool ServerEventsHandled() {
#ifdef QX_TEST_XCB
  if (xcb_connection_t* c = ServerConnection()) {
    RoundTrip trip;
    static const xcb_atom_t atom = AtomNamed(c, "QX_TEST_ROUND_TRIP");
    trip.atom = atom;
    static std::uint32_t serial = 0;
    QCoreApplication::instance()->installNativeEventFilter(&trip);
    // The keys the program sends again go out while it handles what came before the message: they
    // come back before the next one. Twice at least, and again while keys came.
    bool reached = trip.atom != XCB_NONE;
    for (int round = 0; reached && (round < 2 || trip.moved); ++round) {
      // Sent to a window of the program: with no events chosen the server hands it to the client
      // that made the window.
      QPointer<QWidget> to;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->internalWinId()) to = w;
      if (!to) break;
      trip.back = trip.moved = false;
      trip.serial = ++serial;
      xcb_client_message_event_t e;
      std::memset(&e, 0, sizeof e);
      e.response_type = XCB_CLIENT_MESSAGE;
      e.format = 32;
      e.window = static_cast<xcb_window_t>(to->internalWinId());
      e.type = trip.atom;
      e.data.data32[0] = trip.serial;
      xcb_send_event(c, 0, e.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
      xcb_flush(c);
      const bool back = static_cast<bool>(WaitUntil([&] { return trip.back; }, [&] { return !to; }));
      // A window destroyed meanwhile took the message with it: round again through another.
      if (!back && !to) trip.moved = true;
      else reached = back;
    }
    QCoreApplication::instance()->removeNativeEventFilter(&trip);
    DeliverQueued();
    return reached;
  }
#endif
  DeliverQueued();
  return true;
}

bool KeysLanded(const std::function<bool()>& handDone, QWidget* window) {
  const QPointer<QWidget> alive(window ? window->window() : nullptr);
  const auto closed = [&] { return !alive || !alive->isVisible(); };
  const auto hasKeyboard = [&] { return QApplication::activeWindow() == alive && KeyboardIn(alive); };
  if (!handDone()) return false;
  if (closed()) return true;
  if (!hasKeyboard()) return false;
  ServerEventsHandled();
  return closed() || hasKeyboard();
}

testing::AssertionResult WaitKeysLanded(const std::function<bool()>& handDone, QWidget* window) {
  const QPointer<QWidget> alive(window ? window->window() : nullptr);
  const std::string name = alive ? alive->metaObject()->className() : std::string("no window");
  if (!WaitUntil([&] { return KeysLanded(handDone, alive); }))
    return testing::AssertionFailure() << "the keys typed never all landed in " << name << ": "
                                       << (handDone() ? "" : "the hand still typing; ") << KeyboardSeen();
  if (!alive || !alive->isVisible()) return testing::AssertionFailure() << name << " closed before the keys landed in it";
  return testing::AssertionSuccess();
}

namespace {
std::string WindowNamed(const QWidget* w) {
  if (!w) return "none";
  std::string s = w->metaObject()->className();
  if (!w->windowTitle().isEmpty()) s.append(" \"").append(w->windowTitle().toStdString()).append("\"");
  return s;
}
}  // namespace

std::string KeyboardSeen() {
  std::string s = "windows shown:";
  for (const QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowType() != Qt::ToolTip && w->windowType() != Qt::Popup)
      s.append(" ").append(WindowNamed(w)).append(w->isModal() ? " (modal)" : "").append(",");
  s.append(" modal window: ").append(WindowNamed(QApplication::activeModalWidget()));
  // A popup open (a list, a completer) takes the next click for itself, wherever it is aimed.
  if (const QWidget* p = QApplication::activePopupWidget()) s.append("; popup: ").append(WindowNamed(p));
  s.append("; active window: ").append(WindowNamed(QApplication::activeWindow()));
  if (const QWidget* f = QApplication::focusWidget()) {
    s.append("; focus: ").append(f->metaObject()->className());
    if (!f->objectName().isEmpty()) s.append(" ").append(f->objectName().toStdString());
    if (const auto* line = qobject_cast<const QLineEdit*>(f)) s.append(" holding \"").append(line->text().toStdString()).append("\"");
    if (f->window() != QApplication::activeWindow()) s.append(" of ").append(WindowNamed(f->window()));
  } else {
    s += "; focus: none";
  }
#ifdef QX_TEST_XCB
  if (xcb_connection_t* c = ServerConnection()) {
    const xcb_window_t focus = FocusWindow(c);
    const QWidget* w = ProgramWindow(focus);
    s.append("; the server's keyboard: ")
        .append(w ? WindowNamed(w) : focus == XCB_NONE ? std::string("nowhere") : std::string("none of the program's windows"));
  }
#endif
  return s;
}

struct PacedKeyboard::Hand {
  std::atomic<bool> done{false};
  std::thread thread;
};

PacedKeyboard::PacedKeyboard(const QString& text, int paceMs) : hand_(std::make_unique<Hand>()) {
#ifdef QX_TEST_XCB
  if (ServerConnection()) {
    std::vector<Qt::Key> keys;
    for (QChar ch : text) keys.push_back(static_cast<Qt::Key>(ch.toUpper().unicode()));
    Hand* hand = hand_.get();
    // A connection of the hand's own: the program's is read by the program.
    hand->thread = std::thread([hand, keys, paceMs] {
      xcb_connection_t* c = xcb_connect(nullptr, nullptr);
      if (!xcb_connection_has_error(c)) {
        for (std::size_t k = 0; k < keys.size(); ++k) {
          if (k > 0) std::this_thread::sleep_for(std::chrono::milliseconds(paceMs));
          const xcb_keycode_t code = KeyCodeOf(c, KeySymOf(keys[k]));
          const xcb_window_t to = KeyWindow(c);
          if (!code || to == XCB_NONE) continue;
          SendKey(c, code, to, 0);
          xcb_flush(c);
        }
        // Once the server answers, it has sent the last key on: it may drop what a connection
        // that closes has not had handled.
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
      }
      xcb_disconnect(c);
      hand->done = true;
    });
    return;
  }
#endif
  (void)text;
  (void)paceMs;
  hand_->done = true;
}

PacedKeyboard::~PacedKeyboard() {
  if (hand_->thread.joinable()) hand_->thread.join();
}

bool PacedKeyboard::Typing() const { return hand_->thread.joinable(); }
bool PacedKeyboard::Done() const { return hand_->done; }

struct BusyCore::Loop {
  std::atomic<bool> stop{false};
  std::thread thread;
};

BusyCore::BusyCore() : loop_(std::make_unique<Loop>()) {
  Loop* loop = loop_.get();
  loop->thread = std::thread([loop] {
    std::uint64_t spins = 0;
    while (!loop->stop.load(std::memory_order_relaxed)) ++spins;
    (void)spins;
  });
}

BusyCore::~BusyCore() {
  loop_->stop = true;
  loop_->thread.join();
}

}  // namespace qxtest
