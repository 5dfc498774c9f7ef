/*
 * Ties widgets to the window around them: the parent chain is climbed until a widget also
 * implements IEditHost, and controls are found by the integer in their "qx_id" property.
 */
#include "ui/edit_host.h"

#include <QVariant>
#include <QWidget>

#include "platform/help.h"
#include "ui/refused_key.h"

namespace ui {

void IEditHost::ShowPrompt(const QString& text) { ShowOnStatusBar(text); }

void ShowWindowHelp(const QWidget* w) {
  const IEditHost* host = dynamic_cast<const IEditHost*>(w);
  // FindEditHost starts above `w`, so a window asking about itself must be tested first.
  if (!host) host = FindEditHost(w);
  platform::ShowHelp(host ? host->WindowHelpTopic() : 0);
}

IEditHost* FindEditHost(const QWidget* w) {
  for (QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
    if (auto* h = dynamic_cast<IEditHost*>(p)) return h;
  return nullptr;
}

int ControlId(const QWidget* w) { return w ? w->property("qx_id").toInt() : 0; }

void SetControlId(QWidget* w, int id) { w->setProperty("qx_id", id); }

QWidget* FindControl(const QWidget* root, int id) {
  // Widgets without the property read as 0 too, so 0 can't identify one.
  if (!root || id == 0) return nullptr;
  for (QWidget* c : root->findChildren<QWidget*>())
    if (ControlId(c) == id) return c;
  return nullptr;
}

}  // namespace ui
