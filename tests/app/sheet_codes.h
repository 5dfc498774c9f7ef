// The printed sheets read back as a scanner reads them: a sheet of a PDF file rasterised at 300 dpi
// and its barcodes decoded (the dot code's PDF417 symbols joined in their sequence, the texts of
// the linear ones).
#pragma once

#if defined(QX_HAVE_ZXING)
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <ZXing/ReadBarcode.h>

namespace apptest {

// The rasterised sheet `n` (from 1) of a PDF file; null without a rasteriser.
inline QImage SheetImage(const std::string& pdf, const std::string& prefix, int n) {
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
  if (tool.isEmpty()) return {};
  QProcess p;
  p.start(tool, {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-f"), QString::number(n),
                 QStringLiteral("-l"), QString::number(n), QStringLiteral("-gray"), QStringLiteral("-png"),
                 QStringLiteral("-singlefile"), QString::fromStdString(pdf), QString::fromStdString(prefix)});
  if (!p.waitForFinished(-1) || p.exitCode() != 0) return {};
  return QImage(QString::fromStdString(prefix + ".png")).convertToFormat(QImage::Format_Grayscale8);
}

// The barcodes of a sheet as a scanner reads them: the dot code's symbols joined in their
// sequence, and the texts of the linear ones (their function characters and brackets left out).
struct SheetCodes {
  std::string dotCode;
  int symbols = 0;
  std::vector<std::string> linear;
};
inline SheetCodes ReadSheetCodes(const QImage& sheet) {
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::PDF417 | ZXing::BarcodeFormat::Code128);
  hints.setTryHarder(true);
  hints.setTryDownscale(false);
  const ZXing::Results results = ZXing::ReadBarcodes(
      ZXing::ImageView(sheet.constBits(), sheet.width(), sheet.height(), ZXing::ImageFormat::Lum,
                       static_cast<int>(sheet.bytesPerLine())),
      hints);
  std::vector<std::pair<int, std::string>> pieces;
  SheetCodes codes;
  for (const ZXing::Result& r : results) {
    const ZXing::ByteArray& b = r.bytes();
    if (r.format() == ZXing::BarcodeFormat::PDF417) {
      pieces.emplace_back(r.sequenceIndex(), std::string(b.begin(), b.end()));
    } else {
      std::string t = r.text();
      t.erase(std::remove_if(t.begin(), t.end(), [](char c) { return c == '(' || c == ')' || c == '\x1d'; }), t.end());
      codes.linear.push_back(t);
    }
  }
  std::sort(pieces.begin(), pieces.end());
  for (const auto& p : pieces) codes.dotCode += p.second;
  codes.symbols = static_cast<int>(pieces.size());
  return codes;
}

}  // namespace apptest

#endif
