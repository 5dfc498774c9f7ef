#include "ui/keys_to_modal.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QGuiApplication>
#include <QObject>
#include <QWidget>
#include <QWindow>

#ifdef QX_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstring>
#include <deque>
#endif

namespace ui {

namespace {

#ifdef QX_HAVE_XCB
// The modal window on screen that blocks `window`: one of the program's windows other than the
// modal one and those opened over it. Null when none does.
QWidget* BlockingModal(const QWidget* window) {
  QWidget* modal = QApplication::activeModalWidget();
  if (!modal || !modal->isVisible() || !window) return nullptr;
  for (const QWidget* w = window; w; w = w->parentWidget())
    if (w == modal) return nullptr;
  return modal;
}

// The program's top-level widget whose window is `window`; null for none.
QWidget* WidgetOfWindow(const QWindow* window) {
  if (!window) return nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->windowHandle() == window) return w;
  return nullptr;
}

// A key the X server sent and this program sends again, to the window that has the keyboard: its
// last byte (unused by the protocol) says so.
constexpr std::uint8_t kSentAgain = 0x51;
// A focus that the pointer's moves give, which is no window's keyboard.
constexpr std::uint8_t kFocusDetailPointer = 5;

xcb_connection_t* ServerConnection() {
  auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

// The program's top-level widget whose X window is `id`; null for none.
QWidget* WidgetOfServerWindow(xcb_window_t id) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->internalWinId() && static_cast<xcb_window_t>(w->internalWinId()) == id) return w;
  return nullptr;
}
#endif

class KeysRedirect : public QObject, public QAbstractNativeEventFilter {
 public:
  static KeysRedirect& Instance() {
    static KeysRedirect* redirect = new KeysRedirect(QCoreApplication::instance());
    return *redirect;
  }

  void Arm() {
    if (armed_++ > 0) return;
#ifdef QX_HAVE_XCB
    if (ServerConnection()) {
      if (!native_) QCoreApplication::instance()->installNativeEventFilter(this);
      native_ = true;
      const QWindow* focus = QGuiApplication::focusWindow();
      focused_ = focus ? static_cast<xcb_window_t>(focus->winId()) : XCB_NONE;
    }
#endif
  }

  void Disarm() {
    if (armed_ <= 0 || --armed_ > 0) return;
#ifdef QX_HAVE_XCB
    // What is still held goes to the window that has the keyboard now; those sent again come
    // back to it unheld.
    Replay();
    sentAgain_ = 0;
    EndIfDone();
#endif
  }

 protected:
  // On the X server: the keys it sends to a window a modal window blocks are held until the modal
  // window has the keyboard, then sent again to it in the order typed, and so is every key that
  // comes meanwhile.
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
#ifdef QX_HAVE_XCB
    if (!native_ || type != QByteArrayLiteral("xcb_generic_event_t")) return false;
    xcb_generic_event_t generic;
    std::memcpy(&generic, message, sizeof generic);
    const std::uint8_t kind = generic.response_type & 0x7f;
    if (kind == XCB_FOCUS_IN) {
      xcb_focus_in_event_t focus;
      std::memcpy(&focus, message, sizeof focus);
      if (focus.detail != kFocusDetailPointer) focused_ = focus.event;
      Replay();
      return false;
    }
    if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) return false;
    xcb_key_press_event_t key;
    std::memcpy(&key, message, sizeof key);
    if (key.pad0 == kSentAgain) {
      key.pad0 = 0;
      std::memcpy(message, &key, sizeof key);
      if (sentAgain_ > 0) --sentAgain_;
      EndIfDone();
      return false;
    }
    if (held_.empty() && sentAgain_ == 0 && !(armed_ > 0 && BlockingModal(WidgetOfServerWindow(key.event)))) return false;
    held_.push_back(key);
    Replay();
    return true;
#else
    (void)type;
    (void)message;
    return false;
#endif
  }

 private:
  using QObject::QObject;

#ifdef QX_HAVE_XCB
  // Sends the held keys again to the modal window once it has the keyboard, or, with none on
  // screen, to the window that has the keyboard.
  void Replay() {
    if (held_.empty()) return;
    xcb_connection_t* c = ServerConnection();
    QWidget* modal = QApplication::activeModalWidget();
    QWidget* to = modal && modal->isVisible() ? modal : WidgetOfWindow(QGuiApplication::focusWindow());
    if (!c || !to || !to->internalWinId()) return;
    const auto target = static_cast<xcb_window_t>(to->internalWinId());
    if (to == modal && focused_ != target) return;
    while (!held_.empty()) {
      xcb_key_press_event_t key = held_.front();
      held_.pop_front();
      key.response_type &= 0x7f;
      key.event = target;
      key.child = XCB_NONE;
      key.pad0 = kSentAgain;
      const std::uint32_t mask = key.response_type == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE;
      char bytes[32] = {};
      static_assert(sizeof key == sizeof bytes);
      std::memcpy(bytes, &key, sizeof key);
      xcb_send_event(c, 0, target, mask, bytes);
      ++sentAgain_;
    }
    xcb_flush(c);
  }

  // Nothing held nor on its way back once the openings are over: the server's events go their way.
  void EndIfDone() {
    if (armed_ > 0 || !held_.empty() || sentAgain_ > 0 || !native_) return;
    QCoreApplication::instance()->removeNativeEventFilter(this);
    native_ = false;
  }

  std::deque<xcb_key_press_event_t> held_;
  int sentAgain_ = 0;  // sent again, not come back yet
  xcb_window_t focused_ = XCB_NONE;
  bool native_ = false;
#endif
  int armed_ = 0;
};

}  // namespace

KeysToModalWindow::KeysToModalWindow() { KeysRedirect::Instance().Arm(); }

KeysToModalWindow::~KeysToModalWindow() { KeysRedirect::Instance().Disarm(); }

}  // namespace ui
