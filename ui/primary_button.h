// Only the mouse's primary button marks, chooses or presses. The right button asks for a menu, which
// the window system derives from its press at the window, and changes nothing; the middle button
// pastes where a field takes pastes (a paste is typing, CEditEx) and does nothing elsewhere. One
// road takes the other buttons, the application's filter, before any widget sees them: Qt's own
// controls act on some of them (a list chooses the line under the right button's press, a scroll
// bar jumps on the middle one), and so did ours (a mark took any).
#pragma once

#include <QObject>
#include <Qt>

class QEvent;
class QWidget;

namespace ui {

// A widget that acts on another button itself declares it: `presses` are the buttons whose press,
// double click and release it is given (the page takes the box under the right button's press, so
// that its menu acts on that box), `releases` those whose release alone (a field's middle-button
// paste comes with the release). Declared again, the widget's buttons are replaced.
void TakeOtherButtons(QWidget* w, Qt::MouseButtons presses, Qt::MouseButtons releases = Qt::NoButton);

// Whether `event` is a press, double click or release of a button other than the primary one that no
// widget is to see: addressed to `watched`, a widget that did not declare it. A popup is still given
// the press outside it that closes it, as the window system closes a menu on any button.
bool DroppedButton(const QObject* watched, const QEvent* event);

// Set on the application by the program's assembly: every other button's press, double click and
// release addressed to a widget goes nowhere, but where DroppedButton says it goes on. Events to
// the windows themselves go on, so the right button's press still asks for the menu of the widget
// under it.
class PrimaryButtonOnly : public QObject {
 public:
  PrimaryButtonOnly();
  ~PrimaryButtonOnly() override;
  PrimaryButtonOnly(const PrimaryButtonOnly&) = delete;
  PrimaryButtonOnly& operator=(const PrimaryButtonOnly&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace ui
