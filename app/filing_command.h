// The filing command (57612) of an open declaration.
#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/partial_file.h"

namespace app {

class CDeclarationDocument;
class CFilingContextFactory;
class CPrintCommand;

class CFilingCommand {
 public:
  CFilingCommand(CDeclarationDocument& document, CFilingContextFactory& filing, CPrintCommand& print)
      : document_(document), filing_(filing), print_(print) {}

  // Whether the filing file was written (and kept: a file deleted at the immediate-filing
  // dialog was not filed).
  bool Run();
  // The last run's filing file could not be written (the user was told why).
  bool OutputFailed() const { return outputFailed_; }

 private:
  // What one filing carries from step to step.
  struct FilingRun;

  // The steps of Run, in the order a filing goes; a step answering false ends the filing (having
  // shown the member shown before again where the filing did).
  bool ChooseMember(FilingRun& run);
  bool SaveAndValidate(FilingRun& run);
  bool ChooseFile(FilingRun& run);
  bool WriteFiles(FilingRun& run);
  void ReportWhereFilesWent(FilingRun& run);
  static void MarkFiled(FilingRun& run, int member, std::uint8_t how);
  void PrintPaperCopy(FilingRun& run);
  // Whether a file written is still there: the immediate-filing dialog cancelled may delete it.
  bool FileImmediately(FilingRun& run);

  // Writes the filing file of `member` (form 100) beside `path`, whole, to be moved there; null
  // (the user told why) when it cannot be written.
  std::unique_ptr<platform::PartialFile> WriteFilingFile(int member, const QString& path);
  // Moves the files written into place, all of them or none; tells the user when none went.
  bool PlaceFilingFiles(std::span<const platform::Placement> files);
  void SetBackUnendedFilings(std::span<const platform::Placement> files);
  void TellNotFiled(std::string told);

  CDeclarationDocument& document_;
  CFilingContextFactory& filing_;
  CPrintCommand& print_;
  bool outputFailed_ = false;
};

}  // namespace app
