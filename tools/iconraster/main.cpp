// Draws the program's icon files at the sizes its toolbar and dialog buttons show them, once at
// build time, so that a start of the program reads pictures instead of parsing and drawing
// vector files.
//   qx_iconraster OUTDIR SIZES FILE...   SIZES: comma-separated square sizes, e.g. 16,32
// writes OUTDIR/<file name>@<size> for every file and size.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>

#include "platform/svg_raster.h"

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() < 4) {
    std::fputs("usage: qx_iconraster OUTDIR SIZES FILE...\n", stderr);
    return 2;
  }
  const QDir out(args[1]);
  if (!QDir().mkpath(out.path())) {
    std::fprintf(stderr, "cannot make %s\n", qPrintable(out.path()));
    return 1;
  }
  QList<int> sizes;
  for (const QString& s : args[2].split(QLatin1Char(','))) {
    bool ok = false;
    const int n = s.toInt(&ok);
    if (!ok || n <= 0) {
      std::fprintf(stderr, "bad size %s\n", qPrintable(s));
      return 2;
    }
    sizes << n;
  }
  for (qsizetype i = 3; i < args.size(); ++i) {
    const QString name = QFileInfo(args[i]).fileName();
    for (int n : sizes) {
      const QImage image = platform::RenderSvgFile(args[i], QSize(n, n));
      if (image.isNull()) {
        std::fprintf(stderr, "cannot draw %s\n", qPrintable(args[i]));
        return 1;
      }
      QFile f(out.filePath(QStringLiteral("%1@%2").arg(name).arg(n)));
      if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(platform::EncodeRaster(image)) < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
        return 1;
      }
    }
  }
  return 0;
}
