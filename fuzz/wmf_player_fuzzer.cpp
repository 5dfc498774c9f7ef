// The page-picture player on whatever the reader accepts: every picture plays onto a page-sized
// image without reading outside what was decoded; a picture too costly to draw is refused when
// it is read.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "forms/view/metafile.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  forms::CMetaFile picture;
  if (!picture.Read(std::span<const std::uint8_t>(data, size))) {
    if (!picture.IsEmpty()) std::abort();  // a refused file leaves no picture behind
    return 0;
  }
  // A small page keeps each run short; the bound on a picture's cost is what keeps a run from
  // growing with the input.
  QImage page(160, 226, QImage::Format_RGB32);
  page.fill(Qt::white);
  QPainter painter(&page);
  for (int align : {0, 11}) {
    if (!picture.Play(painter, QRect(0, 0, page.width(), page.height()), align)) std::abort();
  }
  return 0;
}
