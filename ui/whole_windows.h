// Every window of the program opens whole on the screen and wide enough for its title, with or
// without a window manager: the user reads where a window comes from by its title, which a window
// manager cuts when it is longer than the title bar.
#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>

class QEvent;
class QWidget;

namespace ui {

// The width a title bar needs to show `window`'s title whole: the title in the window's font made
// bold (no narrower than a window manager's title font) beside the bar's icon and three buttons,
// each about as wide as the bar is high (as framed, else as a usual bar for that font).
int TitleBarWidth(const QWidget* window);

// The frame of window `w`: the window with the border and title bar its window manager gives it, the
// window alone without one or before it is framed. The toolkit's own account of a window's frame
// can be left behind from the moment a window manager first framed it.
QRect FrameOf(const QWidget* w);
// Moves window `w` so that its frame's top-left corner is at `topLeft`.
void MoveFrameTo(QWidget* w, const QPoint& topLeft);

// The window `w` opens over: its parent's window; for a window without a parent, the window the
// user was in (the active one), else the program's main window. Null for the main window itself and
// when none of them is shown.
QWidget* OwnerOf(const QWidget* w);
// The one place where a window opens: its frame centred over its owner's frame (over the screen's
// usable area when it has no owner), moved no further than needed to lie whole on that screen. The
// same owner and size give the same place every time, with or without a window manager.
void PlaceOverOwner(QWidget* w);

// Installed on the application by the program assembly, for every window it shows: as a window
// other than the main window shows it is placed over its owner (PlaceOverOwner) and widened to TitleBarWidth (never past its screen's usable width, and kept so as its
// layout changes) and kept on the screen, before it is first drawn, and again when it grows while
// shown. Under a window manager, from its showing or growing until the user presses a key or a
// button in it, every move or drawing of it (the window manager frames and places it in its own
// time) brings its frame and title bar back whole on the screen, and once its frame is known it is
// placed over its owner again by its framed size; after that it stays where the user puts it.
class WholeWindows : public QObject {
 public:
  WholeWindows();
  ~WholeWindows() override;
  WholeWindows(const WholeWindows&) = delete;
  WholeWindows& operator=(const WholeWindows&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A window manager frames and places the windows (on a display server, not offscreen).
  bool managed_;
};

}  // namespace ui
