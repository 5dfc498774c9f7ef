/*
 * Fills a version block from the build's version macro, the date this file was compiled and the
 * texts picked by a letter.
 */
#include "app/version_info.h"

#include <QStringList>

#include "app/app_texts.h"

#ifndef QX_PRODUCT_VERSION
// Used only when the build defines none; must be a string literal, since QStringLiteral needs one.
#define QX_PRODUCT_VERSION "1.00"
#endif

namespace app {

QString GetProductVersion() { return QStringLiteral(QX_PRODUCT_VERSION); }

QString BuildDateText(const char* compilerDate) {
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const QString text = QString::fromLatin1(compilerDate);
  // __DATE__ pads a one-digit day with a second space; simplified() folds it, so "Jul  4 2003"
  // still splits in three and gives 04/07/2003.
  const QStringList parts = text.simplified().split(QLatin1Char(' '));
  if (parts.size() != 3) return text;
  int month = 0;
  for (int m = 0; m < 12; ++m)
    if (parts[0] == QLatin1String(kMonths[m])) month = m + 1;
  bool dayOk = false, yearOk = false;
  const int day = parts[1].toInt(&dayOk), year = parts[2].toInt(&yearOk);
  // A month still 0 matched no name; unreadable input is returned unchanged.
  if (!month || !dayOk || !yearOk || day < 1 || day > 31) return text;
  return QStringLiteral("%1/%2/%3").arg(day, 2, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0')).arg(year);
}

VersionBlock VersionFor(char letter) {
  // Any other letter, capitals included, falls back to 'e'.
  const char l = (letter == 'e' || letter == 'c' || letter == 'g' || letter == 'v') ? letter : 'e';
  VersionBlock v;
  v.productVersion = GetProductVersion();
  v.fileDescription = Text(kStrFileDescription, l);
  v.legalCopyright = Text(kStrLegalCopyright, l);
  v.productName = QStringLiteral("QUILDEXAN 2003");
  v.privateBuild = BuildDateText(__DATE__);
  v.specialBuild = Text(kStrSpecialBuild, l);
  return v;
}

}  // namespace app
