#include "forms/print/pdf_output.h"

#include <QPagedPaintDevice>
#include <QPrinter>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>

#include "platform/partial_file.h"

namespace forms {

namespace {

// Whether a file the print wrote holds the whole document: the writer's end mark within its last
// bytes. A full disk or a failing device cuts it short without the painter noticing.
bool OutputFileWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  if (size <= 0) return false;
  const std::streamoff tail = std::min<std::streamoff>(size, 64);
  std::string last(static_cast<std::size_t>(tail), '\0');
  in.seekg(size - tail);
  if (!in.read(last.data(), tail)) return false;
  return last.find("%%EOF") != std::string::npos;
}

// Why the file open at `fd` was cut short: errno's code of one more byte written at its end (no
// room on the disk says so), 0 when there was room. The file is thrown away after.
int WhyCutShort(int fd) {
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) return 0;
  const char byte = 0;
  if (::pwrite(fd, &byte, 1, st.st_size) == 1) return 0;
  return errno;
}

QPrinter* PdfPrinter(QPagedPaintDevice& device) {
  auto* printer = dynamic_cast<QPrinter*>(&device);
  return printer && printer->outputFormat() == QPrinter::PdfFormat ? printer : nullptr;
}

}  // namespace

PdfOutput::PdfOutput(QPagedPaintDevice& device) : device_(device) {}

PdfOutput::~PdfOutput() {
  if (chosen_.empty()) return;
  partial_.reset();
  if (auto* printer = dynamic_cast<QPrinter*>(&device_)) printer->setOutputFileName(QString::fromStdString(chosen_));
}

bool PdfOutput::Begin() {
  QPrinter* printer = PdfPrinter(device_);
  if (!printer || printer->outputFileName().isEmpty()) return true;
  const std::string chosen = printer->outputFileName().toStdString();
  const std::string target = platform::ReplacedPath(chosen);
  if (target.empty()) return false;
  struct stat st {};
  const bool replaced = ::lstat(target.c_str(), &st) != 0 || S_ISREG(st.st_mode) || S_ISLNK(st.st_mode);
  if (!replaced) return true;
  chosen_ = chosen;
  name_ = target;
  partial_ = std::make_unique<platform::PartialFile>(target);
  if (!partial_->IsOpen()) return false;
  // The printer opens its file by name: it is given the one made here, which nothing put in the
  // folder meanwhile can stand in for.
  printer->setOutputFileName(QString::fromStdString(partial_->OpenName()));
  return true;
}

bool PdfOutput::End(bool ok) {
  QPrinter* printer = PdfPrinter(device_);
  std::string file = printer ? printer->outputFileName().toStdString() : std::string();
  if (!chosen_.empty()) {
    file = partial_ && partial_->IsOpen() ? partial_->OpenName() : std::string();
    if (auto* p = dynamic_cast<QPrinter*>(&device_)) p->setOutputFileName(QString::fromStdString(chosen_));
  }
  writeError_ = 0;
  if (ok && !file.empty() && !OutputFileWhole(file)) ok = false;
  // A PDF file cut short, or whose writer gave up: whether the disk had no room for it.
  if (!ok && partial_ && partial_->IsOpen()) writeError_ = WhyCutShort(partial_->Descriptor());
  if (ok && partial_ && !partial_->MoveTo(name_, &writeError_)) ok = false;
  // A print that failed leaves no file that looks like a printed document; the one at the chosen
  // name before the print stays.
  if (!ok && !file.empty() && !partial_) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) std::filesystem::remove(file, ec);
  }
  chosen_.clear();
  name_.clear();
  partial_.reset();
  return ok;
}

}  // namespace forms
