#ifdef QT_CORE_LIB
#include "platform/icons.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QResource>
#include <QSet>
#include <QStyle>
#include <QStyleOption>

#include "platform/svg_raster.h"

namespace platform {

namespace {
QString IconPath(int id) { return QLatin1String(":/icons/") + QString::number(id) + QLatin1String(".svg"); }

// The names under a resource folder, read from the resource tree once: asking for a file that
// is not there (most commands have no icon) then costs a set lookup, not a file-engine probe.
class ResourceNames {
 public:
  explicit ResourceNames(const QString& folder) {
    struct Folder : QResource {
      using QResource::QResource;
      using QResource::children;
    };
    const QStringList names = Folder(folder).children();
    names_ = QSet<QString>(names.begin(), names.end());
  }
  bool Has(const QString& name) const { return names_.contains(name); }

 private:
  QSet<QString> names_;
};

const ResourceNames& IconFiles() {
  static const ResourceNames names(QStringLiteral(":/icons"));
  return names;
}
// A picture of the program's, read when it is first drawn: most commands' icons are never shown
// in a run, and Qt's own engine for these files reads each one when the icon is made and again
// when it is drawn. Drawn pictures are kept in the pixmap cache, shared by every icon of a file.
class SvgFileEngine : public QIconEngine {
 public:
  explicit SvgFileEngine(const QString& file) { files_[Key(QIcon::Normal, QIcon::Off)] = file; }

  void addFile(const QString& file, const QSize&, QIcon::Mode mode, QIcon::State state) override {
    if (!file.isEmpty()) files_[Key(mode, state)] = file;
  }
  void addPixmap(const QPixmap&, QIcon::Mode, QIcon::State) override {}

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    // A mode with no picture of its own is drawn from the normal one, as the style shows it.
    QString file = files_.value(Key(mode, state));
    const bool own = !file.isEmpty();
    if (!own) file = files_.value(Key(QIcon::Normal, state));
    if (file.isEmpty()) file = files_.value(Key(QIcon::Normal, state == QIcon::On ? QIcon::Off : QIcon::On));
    if (file.isEmpty() || size.isEmpty()) return {};
    // The file, then the size and the mode as characters of their own (no number formatting).
    QString cacheKey;
    cacheKey.reserve(file.size() + 11);
    cacheKey.append(QLatin1String("qx-svg:")).append(file).append(QLatin1Char(':'));
    cacheKey.append(QChar(static_cast<char16_t>(size.width()))).append(QChar(static_cast<char16_t>(size.height())));
    cacheKey.append(QChar(static_cast<char16_t>(own ? 0 : static_cast<int>(mode) + 1)));
    QPixmap pm;
    if (QPixmapCache::find(cacheKey, &pm)) return pm;
    const QImage image = Picture(file, size);
    if (image.isNull()) return {};
    pm = QPixmap::fromImage(image);
    if (!own && mode != QIcon::Normal)
      if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QStyleOption opt(0);
        opt.palette = QGuiApplication::palette();
        const QPixmap generated = app->style()->generatedIconPixmap(mode, pm, &opt);
        if (!generated.isNull()) pm = generated;
      }
    QPixmapCache::insert(cacheKey, pm);
    return pm;
  }

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    QSize size = rect.size();
    if (painter->device()) size *= painter->device()->devicePixelRatio();
    painter->drawPixmap(rect, pixmap(size, mode, state));
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return pixmap(size, mode, state).size();
  }
  QIconEngine* clone() const override { return new SvgFileEngine(*this); }
  QString key() const override { return QStringLiteral("qx-svg"); }
  bool isNull() override { return files_.isEmpty(); }

 private:
  static int Key(QIcon::Mode mode, QIcon::State state) { return static_cast<int>(mode) * 2 + static_cast<int>(state); }
  // The build drew every icon file at the sizes the toolbar and the dialogs' buttons show
  // (platform/CMakeLists.txt); other sizes are drawn from the file.
  static QImage Picture(const QString& file, const QSize& size) {
    static const QString icons = QStringLiteral(":/icons/");
    if (size.width() == size.height() && file.startsWith(icons)) {
      const QString name = file.mid(icons.size()) + QLatin1Char('@') + QString::number(size.width());
      const QResource drawn(QLatin1String(":/iconpx/") + name);
      if (drawn.isValid()) {
        const QByteArray bytes = drawn.uncompressedData();
        const QImage image = DecodeRaster(bytes.constData(), bytes.size());
        if (!image.isNull()) return image;
      }
    }
    return RenderSvgFile(file, size);
  }
  QHash<int, QString> files_;
};

QIcon SvgIcon(const QString& file) { return QIcon(new SvgFileEngine(file)); }
}  // namespace

QString ProgramImageFile(int bitmapId, int n) { return QStringLiteral(":/icons/b%1_%2.svg").arg(bitmapId).arg(n); }

bool HasProgramIcon(int id) { return IconFiles().Has(QString::number(id) + QLatin1String(".svg")); }

QIcon ProgramIcon(int id) { return HasProgramIcon(id) ? SvgIcon(IconPath(id)) : QIcon(); }

QIcon ProgramImageIcon(const QString& file) { return SvgIcon(file); }

QIcon NamedBitmap(const char* name) {
  const QString path = QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name));
  return QFile::exists(path) ? SvgIcon(path) : QIcon();
}

QList<QIcon> ProgramImages(int bitmapId) {
  QList<QIcon> images;
  for (int n = 0; QFile::exists(ProgramImageFile(bitmapId, n)); ++n) images.push_back(SvgIcon(ProgramImageFile(bitmapId, n)));
  return images;
}

QIcon StandardIcon(int id) {
  QStyle* st = QApplication::style();
  switch (id) {
    case kIconHand: return st->standardIcon(QStyle::SP_MessageBoxCritical);
    case kIconQuestion: return st->standardIcon(QStyle::SP_MessageBoxQuestion);
    case kIconExclamation: return st->standardIcon(QStyle::SP_MessageBoxWarning);
    case kIconAsterisk: return st->standardIcon(QStyle::SP_MessageBoxInformation);
    default: return {};
  }
}

}  // namespace platform
#endif
