// The printed sheets read back as a scanner reads them: a sheet of a PDF file rasterised at 300 dpi
// and its barcodes decoded (the dot code's PDF417 symbols joined in their sequence, the texts of
// the linear ones).
#pragma once

#if defined(QX_HAVE_ZXING)
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <ZXing/ReadBarcode.h>

namespace qxtest {

// The rasterised sheet `n` (from 1) of a PDF file, in grey; null without a rasteriser.
inline QImage SheetImage(const std::string& pdf, const std::string& prefix, int n = 1) {
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
  if (tool.isEmpty()) return {};
  QProcess p;
  p.start(tool, {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-f"), QString::number(n),
                 QStringLiteral("-l"), QString::number(n), QStringLiteral("-gray"), QStringLiteral("-png"),
                 QStringLiteral("-singlefile"), QString::fromStdString(pdf), QString::fromStdString(prefix)});
  if (!p.waitForFinished(-1) || p.exitCode() != 0) return {};
  return QImage(QString::fromStdString(prefix + ".png")).convertToFormat(QImage::Format_Grayscale8);
}

// Every barcode of `formats` on a rasterised sheet, with its place.
inline ZXing::Results ReadSheetBarcodes(
    const QImage& sheet, ZXing::BarcodeFormats formats = ZXing::BarcodeFormat::PDF417 | ZXing::BarcodeFormat::Code128) {
  ZXing::DecodeHints hints;
  hints.setFormats(formats);
  hints.setTryHarder(true);
  // The reader's pass over a shrunk copy of the sheet adds nothing at 300 dpi, and the library's
  // merge of its results fails on sheets with several linear barcodes.
  hints.setTryDownscale(false);
  return ZXing::ReadBarcodes(ZXing::ImageView(sheet.constBits(), sheet.width(), sheet.height(), ZXing::ImageFormat::Lum,
                                              static_cast<int>(sheet.bytesPerLine())),
                             hints);
}

// The barcodes of a sheet as a scanner reads them: the dot code's symbols joined in their
// sequence (read order, row by row, when a symbol carries none), and the texts of the linear ones
// (their function characters and brackets left out).
struct SheetCodes {
  std::string dotCode;
  int symbols = 0;
  std::vector<std::string> linear;
};
inline SheetCodes ReadSheetCodes(const QImage& sheet) {
  struct Piece {
    int index, x, y;
    std::string bytes;
  };
  std::vector<Piece> pieces;
  SheetCodes codes;
  for (const ZXing::Result& r : ReadSheetBarcodes(sheet)) {
    const ZXing::ByteArray& b = r.bytes();
    if (r.format() == ZXing::BarcodeFormat::PDF417) {
      pieces.push_back({r.sequenceIndex(), r.position().topLeft().x, r.position().topLeft().y,
                        std::string(b.begin(), b.end())});
    } else {
      std::string t = r.text();
      t.erase(std::remove_if(t.begin(), t.end(), [](char c) { return c == '(' || c == ')' || c == '\x1d'; }), t.end());
      codes.linear.push_back(t);
    }
  }
  std::stable_sort(pieces.begin(), pieces.end(), [&](const Piece& l, const Piece& r) {
    if (l.index >= 0 && r.index >= 0) return l.index < r.index;
    if (std::abs(l.y - r.y) > sheet.height() / 10) return l.y < r.y;
    return l.x < r.x;
  });
  for (const Piece& p : pieces) codes.dotCode += p.bytes;
  codes.symbols = static_cast<int>(pieces.size());
  return codes;
}

}  // namespace qxtest

#endif
