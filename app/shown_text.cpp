#include "app/shown_text.h"

#include <QChar>
#include <QList>

namespace app {

QString ShownAsWritten(const QString& text) {
  QString shown;
  shown.reserve(text.size());
  // By code point: a format character may lie outside the first plane.
  for (const char32_t c : text.toUcs4()) {
    switch (QChar::category(c)) {
      case QChar::Other_Control:
      case QChar::Other_Format:
      case QChar::Other_Surrogate:
      case QChar::Other_NotAssigned:
      case QChar::Separator_Line:
      case QChar::Separator_Paragraph: break;
      default: shown.append(QString::fromUcs4(&c, 1));
    }
  }
  return shown;
}

}  // namespace app
