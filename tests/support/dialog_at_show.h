// What each field of the dialogs that show was when its dialog came, before anything typed into
// the box that opened it was placed there: whether it took input, and its text.
#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <map>

namespace qxtest {

class DialogAtShow : public QObject {
 public:
  DialogAtShow() { QCoreApplication::instance()->installEventFilter(this); }
  ~DialogAtShow() override { QCoreApplication::instance()->removeEventFilter(this); }
  DialogAtShow(const DialogAtShow&) = delete;
  DialogAtShow& operator=(const DialogAtShow&) = delete;
  // A field of no dialog seen showing: as it is now.
  bool Enabled(const QWidget* w) const {
    const auto it = enabled_.find(w);
    return it != enabled_.end() ? it->second : w->isEnabled();
  }
  QString TextOf(const QWidget* w) const {
    const auto it = texts_.find(w);
    return it == texts_.end() ? QString() : it->second;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(watched);
    if (!w->isWindow() || !qobject_cast<QDialog*>(w)) return false;
    for (QWidget* f : w->findChildren<QWidget*>()) {
      if (f->window() != w) continue;
      enabled_[f] = f->isEnabled();
      if (auto* line = qobject_cast<QLineEdit*>(f)) texts_[f] = line->text();
    }
    return false;
  }

 private:
  std::map<const QWidget*, bool> enabled_;
  std::map<const QWidget*, QString> texts_;
};

}  // namespace qxtest
