// The printed sheets read back as a scanner reads them: a sheet of a PDF file rasterised at 300 dpi
// and its barcodes decoded (the dot code's PDF417 symbols joined in their sequence, the texts of
// the linear ones).
#pragma once

#if defined(QX_HAVE_ZXING)
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <ZXing/ReadBarcode.h>

namespace qxtest {

// The last few sheets rasterised and read, so that a sheet that several checks of a test look at is
// rasterised and read once: each costs a rasteriser's run and a read of a whole 300 dpi sheet.
template <class Key, class Value>
class RecentlyMade {
 public:
  const Value* Find(const Key& k) const {
    for (const auto& [key, value] : made_)
      if (key == k) return &value;
    return nullptr;
  }
  const Value& Keep(Key k, Value v) {
    if (made_.size() == 4) made_.pop_front();
    made_.emplace_back(std::move(k), std::move(v));
    return made_.back().second;
  }

 private:
  std::deque<std::pair<Key, Value>> made_;
};

// The rasterised sheet `n` (from 1) of a PDF file, in grey; null without a rasteriser. `prefix`
// names the picture's file (`prefix`.pgm) when the sheet is rasterised: a plain grey map, since
// compressing the sheet into a PNG costs the rasteriser ten times its drawing. With `band` (its
// first and last rows, in 300 dpi pixels from the top) only those rows are rasterised: a band of a
// sheet costs a fraction of the whole.
inline QImage SheetImage(const std::string& pdf, const std::string& prefix, int n = 1, std::pair<int, int> band = {}) {
  // The file as it is now: a file printed again (a new file put in its place) is rasterised again.
  struct stat st {};
  if (::stat(pdf.c_str(), &st) != 0) return {};
  using Key = std::tuple<std::string, ino_t, off_t, std::int64_t, int, std::pair<int, int>>;
  Key key{pdf, st.st_ino, st.st_size, std::int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec, n, band};
  static RecentlyMade<Key, QImage> sheets;
  if (const QImage* made = sheets.Find(key)) return *made;
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
  if (tool.isEmpty()) return {};
  QStringList arguments{QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-f"), QString::number(n),
                        QStringLiteral("-l"), QString::number(n), QStringLiteral("-gray"), QStringLiteral("-singlefile")};
  if (band.second > band.first)
    arguments << QStringLiteral("-y") << QString::number(band.first) << QStringLiteral("-H")
              << QString::number(band.second - band.first);
  arguments << QString::fromStdString(pdf) << QString::fromStdString(prefix);
  QProcess p;
  p.start(tool, arguments);
  if (!p.waitForFinished(-1) || p.exitCode() != 0) return {};
  QImage sheet = QImage(QString::fromStdString(prefix + ".pgm")).convertToFormat(QImage::Format_Grayscale8);
  if (sheet.isNull()) return sheet;
  return sheets.Keep(std::move(key), std::move(sheet));
}

// Every barcode of `formats` on a rasterised sheet, with its place.
inline ZXing::Results ReadSheetBarcodes(
    const QImage& sheet, ZXing::BarcodeFormats formats = ZXing::BarcodeFormat::PDF417 | ZXing::BarcodeFormat::Code128) {
  // A copy of a sheet read before (SheetImage's) shares its key.
  using Key = std::pair<qint64, ZXing::BarcodeFormats>;
  Key key{sheet.cacheKey(), formats};
  static RecentlyMade<Key, ZXing::Results> reads;
  if (const ZXing::Results* read = reads.Find(key)) return *read;
  ZXing::DecodeHints hints;
  hints.setFormats(formats);
  hints.setTryHarder(true);
  // The reader's pass over a shrunk copy of the sheet adds nothing at 300 dpi, and the library's
  // merge of its results fails on sheets with several linear barcodes.
  hints.setTryDownscale(false);
  return reads.Keep(std::move(key),
                    ZXing::ReadBarcodes(ZXing::ImageView(sheet.constBits(), sheet.width(), sheet.height(),
                                                         ZXing::ImageFormat::Lum, static_cast<int>(sheet.bytesPerLine())),
                                        hints));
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
