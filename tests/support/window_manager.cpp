#include "support/window_manager.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>

#ifdef QX_TEST_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

namespace qxtest {

void GiveKeyboard(QWidget* window) {
  window->activateWindow();
#ifdef QX_TEST_XCB
  // Qt asks the server for the focus with the time of the last X event it read. When nothing has
  // reached it since a dialog took the focus and closed, the server may refuse that request, and
  // asking again with the same time changes nothing. A window manager hands the focus over with
  // the server's own time, which the server always takes.
  if (QGuiApplication::platformName() == QLatin1String("xcb")) {
    if (auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>()) {
      xcb_connection_t* c = x11->connection();
      xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(window->winId()), XCB_CURRENT_TIME);
      xcb_flush(c);
    }
  }
#endif
}

void TakeKeyboard() {
#ifdef QX_TEST_XCB
  if (QGuiApplication::platformName() == QLatin1String("xcb")) {
    if (auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>()) {
      xcb_connection_t* c = x11->connection();
      // The focus falls back to the root window, as when the window that had it is unmapped.
      const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
      xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, root, XCB_CURRENT_TIME);
      xcb_flush(c);
      return;
    }
  }
#endif
  QApplication::setActiveWindow(nullptr);
}

}  // namespace qxtest
