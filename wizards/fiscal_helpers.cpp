#include "wizards/fiscal_helpers.h"

#include <QFile>
#include <QFont>
#include <QPainter>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/cp1252.h"
#include "platform/icons.h"
#include "platform/strings.h"
#include "ui/messages.h"

namespace fiscal {

void ShowStringMessage(int id, QWidget* parent, const QString& detail) {
  QString text = platform::LoadString(id);
  if (!detail.isEmpty()) text += QLatin1Char('\n') + detail;
  ui::ShowPlain(parent, platform::LoadString(2090), text, 0, PlainButtons::Ok, id);
}

void CreateAndSelectFont(LogFont* buffer, int height, int width, std::uint8_t outPrecision,
                         std::uint8_t clipPrecision, std::uint8_t charSet, std::uint8_t quality, int weight,
                         std::uint8_t pitchAndFamily, const QString& faceName, QFont* font, int /*unused*/,
                         QPainter* dc) {
  if (!buffer || !font) return;
  *buffer = LogFont{};
  buffer->height = height;
  buffer->width = width;
  buffer->weight = weight;
  buffer->charSet = charSet;
  buffer->outPrecision = outPrecision;
  buffer->clipPrecision = clipPrecision;
  buffer->quality = quality;
  buffer->pitchAndFamily = pitchAndFamily;
  const std::string face = platform::Utf8ToCp1252(faceName.toStdString());
  std::memcpy(buffer->faceName, face.data(), std::min(face.size(), sizeof buffer->faceName - 1));

  QFont f(QString::fromStdString(platform::Cp1252ToUtf8(buffer->faceName)));
  if (buffer->height != 0) f.setPixelSize(std::abs(buffer->height));
  // The platform's width is the average character width, about half the height in these faces.
  if (buffer->width != 0 && buffer->height != 0)
    f.setStretch(std::clamp(std::abs(buffer->width) * 200 / std::abs(buffer->height), 1, 4000));
  if (buffer->weight > 0) f.setWeight(static_cast<QFont::Weight>(std::clamp(buffer->weight, 1, 1000)));
  *font = f;
  if (dc) {
    dc->setBackgroundMode(Qt::TransparentMode);
    dc->setFont(*font);
  }
}

ReadStatus ReadFileBytes(const QString& path, std::size_t maxBytes, std::string& bytes) {
  bytes.clear();
  ReadStatus status = ReadStatus::kOk;
  // Opened without waiting for a writer, then asked what it is: a pipe or a device is refused
  // before anything reads from it, and what is read is the file that was asked about.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) {
    status = ReadStatus::kUnreadable;
  } else if (!S_ISREG(st.st_mode)) {
    status = ReadStatus::kNotAFile;
  } else if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
    status = ReadStatus::kTooLarge;
  } else {
    // Its size and one byte more: a file that grew meanwhile reads as too large.
    bytes.assign(static_cast<std::size_t>(st.st_size) + 1, '\0');
    std::size_t got = 0;
    bool failed = false;
    while (got < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      failed = n < 0;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    if (failed) status = ReadStatus::kUnreadable;
    else if (got > maxBytes) status = ReadStatus::kTooLarge;
  }
  if (fd >= 0) ::close(fd);
  if (status != ReadStatus::kOk) bytes.clear();
  return status;
}

bool AskTakeWithoutEndRecord(QWidget* parent) {
  return ui::ShowPlain(parent, platform::LoadString(2090), platform::LoadString(kStrAskWithoutEndRecord), platform::kIconQuestion,
                       PlainButtons::YesNo, kStrAskWithoutEndRecord) == kPlainYes;
}

void ShowRefusal(const FiscalFile& file, QWidget* parent) {
  // The line at fault is named so that a user can tell a cut download from a changed line, and
  // where a second file begins.
  const bool byLine = file.faultLine > 0 && (file.status == ReadStatus::kDamaged || file.status == ReadStatus::kSecondFile);
  ShowStringMessage(MessageId(file.status), parent, byLine ? platform::LoadString(kStrFaultLine).arg(file.faultLine) : QString());
}

std::optional<FiscalFile> OpenFiscalFile(const QString& path, const Layout& layout, QWidget* parent,
                                         const std::function<void(int)>& progress, bool withoutEndRecordTaken) {
  ReadOptions options;
  options.progress = progress;
  FiscalFile file;
  std::string bytes;
  file.status = ReadFileBytes(path, options.maxBytes, bytes);
  if (file.ok()) file = ReadFiscalFile(bytes, layout, options);
  if (file.ok()) return file;
  if (file.WithoutEndRecord() && (withoutEndRecordTaken || AskTakeWithoutEndRecord(parent))) return file;
  if (!file.WithoutEndRecord()) ShowRefusal(file, parent);
  return std::nullopt;
}

}  // namespace fiscal
