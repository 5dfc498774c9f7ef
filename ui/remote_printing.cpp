#include "ui/remote_printing.h"

#include <QEvent>
#include <QPrintDialog>
#include <QWidget>

namespace ui {

namespace {

bool remotePrinting = false;

// The toolkit's dialog enables its controls again as another printer is chosen: each one locked
// stays locked for as long as the dialog lives.
class StayLocked : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::EnabledChange)
      if (auto* w = qobject_cast<QWidget*>(watched); w && w->isEnabled()) w->setEnabled(false);
    return QObject::eventFilter(watched, e);
  }
};

}  // namespace

void SetRemotePrinting(bool on) { remotePrinting = on; }
bool RemotePrinting() { return remotePrinting; }

void LockForRemotePrinting(QPrintDialog& dialog) {
  if (!remotePrinting) return;
  dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
  auto* lock = new StayLocked(&dialog);
  for (const char* name : {"properties", "copies", "collate"})
    if (auto* w = dialog.findChild<QWidget*>(QLatin1String(name))) {
      w->setEnabled(false);
      w->installEventFilter(lock);
    }
}

}  // namespace ui
