#include "app/seams.h"

#include "ui/messages.h"

namespace app {

int ShowMessage(QWidget* parent, const ShellMessage& message) {
  if (!message.code.isEmpty()) return ui::ShowMessage(parent, message.code, message.icon, message.extra);
  const PlainButtons buttons = message.buttons == kButtonsYesNoCancel ? PlainButtons::YesNoCancel
                               : message.buttons == kButtonsYesNo     ? PlainButtons::YesNo
                                                                      : PlainButtons::Ok;
  return ui::ShowPlain(parent, QStringLiteral("QUILDEXAN"), message.text, message.icon, buttons);
}

}  // namespace app
