// A PDF file a print writes on the user's word: written beside its name and moved into place only
// when whole, so that until a print ends whole the file at that name is the one that was there.
// Through a link of the user's the file it leads to is replaced, and the link stays; a device or
// a pipe is written as it is.
#pragma once

#include <memory>
#include <string>

class QPagedPaintDevice;
namespace platform {
class PartialFile;
}

namespace forms {

class PdfOutput {
 public:
  // `device`: what the print paints on; only a printer that writes a PDF file has a file to keep.
  explicit PdfOutput(QPagedPaintDevice& device);
  // The printer names the file chosen again.
  ~PdfOutput();
  PdfOutput(const PdfOutput&) = delete;
  PdfOutput& operator=(const PdfOutput&) = delete;

  // Before the painter begins: the file made beside the name chosen, the printer given it. FALSE
  // when it cannot be made (a folder that is not there, one the user may not write).
  bool Begin();
  // After the painter ended: `ok` whether the print went well. The file written whole takes its
  // name; one cut short, or of a print that failed, goes. Whether the file is whole at its name
  // (TRUE without a file).
  bool End(bool ok);
  // errno's code of a PDF file that End could not write whole (a full disk: ENOSPC, EDQUOT or
  // EFBIG); 0 otherwise.
  int WriteError() const { return writeError_; }

 private:
  QPagedPaintDevice& device_;
  int writeError_ = 0;
  // The name chosen, the file it names (through a link of the user's) and the file being written.
  std::string chosen_, name_;
  std::unique_ptr<platform::PartialFile> partial_;
};

}  // namespace forms
