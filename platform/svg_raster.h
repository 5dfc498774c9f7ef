// The one way the program turns an icon file into a picture of a given size: both the build-time
// pictures (tools/iconraster) and the icons drawn at run time come from here, so that the two are
// the same pixels.
#pragma once

#include <QImage>
#include <QPainter>
#include <QSize>
#include <QString>
#include <QSvgRenderer>

#include <cstdint>
#include <cstring>

namespace platform {

// The file drawn as large as fits `size`, keeping its proportions; a null image when the file
// cannot be read.
inline QImage RenderSvgFile(const QString& file, const QSize& size) {
  QSvgRenderer renderer(file);
  if (!renderer.isValid()) return {};
  QSize actual = renderer.defaultSize();
  if (!actual.isNull()) actual.scale(size, Qt::KeepAspectRatio);
  if (actual.isEmpty()) return {};
  QImage image(actual, QImage::Format_ARGB32_Premultiplied);
  image.fill(0);
  {
    QPainter p(&image);
    renderer.render(&p);
  }
  return image;
}

// A picture stored for reading back without decoding: "QXPX", width and height as 32-bit
// numbers, then the premultiplied ARGB pixels row by row, in the byte order of the machine that
// built it (the program reads what its own build wrote).
inline constexpr char kRasterMagic[4] = {'Q', 'X', 'P', 'X'};

inline QByteArray EncodeRaster(const QImage& picture) {
  const QImage image = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const std::uint32_t w = static_cast<std::uint32_t>(image.width()), h = static_cast<std::uint32_t>(image.height());
  QByteArray out;
  out.reserve(static_cast<qsizetype>(12 + 4 * w * h));
  out.append(kRasterMagic, 4);
  out.append(reinterpret_cast<const char*>(&w), 4);
  out.append(reinterpret_cast<const char*>(&h), 4);
  for (int y = 0; y < image.height(); ++y)
    out.append(reinterpret_cast<const char*>(image.constScanLine(y)), static_cast<qsizetype>(4 * w));
  return out;
}

// A null image for anything that is not a whole picture written by EncodeRaster.
inline QImage DecodeRaster(const char* data, qsizetype size) {
  if (size < 12 || std::memcmp(data, kRasterMagic, 4) != 0) return {};
  std::uint32_t w = 0, h = 0;
  std::memcpy(&w, data + 4, 4);
  std::memcpy(&h, data + 8, 4);
  if (w == 0 || h == 0 || w > 4096 || h > 4096 || size != static_cast<qsizetype>(12 + 4ull * w * h)) return {};
  QImage image(static_cast<int>(w), static_cast<int>(h), QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < image.height(); ++y) std::memcpy(image.scanLine(y), data + 12 + 4ull * w * y, 4ull * w);
  return image;
}

}  // namespace platform
