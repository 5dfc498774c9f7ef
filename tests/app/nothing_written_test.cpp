// A print or a filing that cannot be done says once that nothing was printed or filed, and why,
// and leaves the declaration and its row as they were: on a full disk (the saves on the way cannot
// write, nor can the output) and with an amount too large for its box (the record of the return
// cannot carry it).
#include "wiring_fixture.h"

#include <QAbstractButton>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/filing_context.h"
#include "blocks/form714.h"
#include "data/doc/document.h"
#include "data/doc/reference.h"
#include "data/doc/save_failures.h"
#include "platform/strings.h"
#include "support/full_disk.h"
#include "support/model_access.h"

namespace apptest::wiring {
namespace {

class NothingWritten : public WiringTest {
 protected:
  // The open declaration saved with its references stamped a second later at every renewal, so
  // that a save on the way has something to write.
  void Saved() {
    TickingReferenceClock();
    Trigger(ID_FILE_SAVE);
    key = Current()->KindByte() == 3 ? kWealthStored : kIncome;
    stored = StoredBlock(key);
    ASSERT_EQ(Open(), stored);
    ASSERT_FALSE(Current()->Document().IsModified());
  }
  std::vector<std::uint8_t> Open() {
    const auto b = Current()->Document().Block();
    return {b.begin(), b.end()};
  }
  // Everything the user was told since `Clear`, one line each.
  std::string Told() const {
    std::string all;
    for (const app::ShellMessage& m : messages) all += (m.code.isEmpty() ? m.text : m.code).toStdString() + "\n";
    return all;
  }
  // One message, `text`; the declaration and its row as they were; nothing in the output folder.
  void ExpectNothingWritten(const std::string& text) {
    EXPECT_TRUE(script.empty()) << "the dialogs on the way came";
    script.clear();
    ASSERT_EQ(messages.size(), 1u) << Told();
    EXPECT_EQ(messages.front().text.toStdString(), text);
    EXPECT_EQ(messages.front().icon, app::kIconWarning);
    EXPECT_EQ(StoredBlock(key), stored) << "the row as it was";
    EXPECT_EQ(Open(), stored) << "the open declaration as it was";
    EXPECT_FALSE(Current()->Document().IsModified());
    EXPECT_TRUE(std::filesystem::is_empty(output.Path())) << "no file, whole or partial";
  }
  // The print dialog accepted with a PDF file in the output folder; `then` runs as it closes.
  Step PrintDialog(std::function<void()> then = {}) {
    const std::string pdf = (output.Path() / "declaracion.pdf").string();
    return apptest::AfterPrintQuestions(script, [pdf, then](QDialog& d) {
      auto& dialog = dynamic_cast<QPrintDialog&>(d);
      dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
      dialog.printer()->setOutputFileName(QString::fromStdString(pdf));
      if (then) then();
      return static_cast<int>(QDialog::Accepted);
    });
  }
  std::string Filed() const { return (output.Path() / "12345678.100").string(); }
  // The filing dialog, the findings on the way answered, its file named Filed(); `then` runs as it
  // is accepted.
  Step FilingDialog(std::function<void()> then) {
    return [this, then](QDialog& d) -> int {
      int answered = 0;
      if (apptest::AnswerOnTheWayToPrint(script, d, FilingDialog(then), answered)) return answered;
      then();
      return apptest::FillFilingDialog(d, Filed(), false, true);
    };
  }

  apptest::TempDir output;
  std::string key;
  std::vector<std::uint8_t> stored;
};

// A full disk from the start: the saves of the validation on the way cannot write. The print and
// the filing of either form stop there, each with one message that nothing was printed or filed
// because the disk is full; the engine's report and the save's own message are not shown besides.
TEST_F(NothingWritten, APrintOrAFilingOnAFullDiskSaysOnceThatNothingWasWritten) {
  ASSERT_TRUE(qxtest::FullDisk::Ready());
  ASSERT_TRUE(Run({NewIncomeTax(kIncome), Salary(18000.0)}));
  IdentifyDeclarant(Block());
  Saved();
  const std::string notPrinted = app::NothingDone(app::kStrNotPrinted, doc::SaveFault::DiskFull);
  const std::string notFiled = app::NothingDone(app::kStrNotFiled, doc::SaveFault::DiskFull);
  {
    SCOPED_TRACE("print, form 100");
    script.push_back(MemberProposed());
    messages.clear();
    {
      qxtest::FullDisk full;
      Trigger(ID_FILE_PRINT);
    }
    ExpectNothingWritten(notPrinted);
  }
  {
    SCOPED_TRACE("filing, form 100");
    script.push_back(MemberProposed());
    messages.clear();
    {
      qxtest::FullDisk full;
      Trigger(ID_FILE_SEND);
    }
    ExpectNothingWritten(notFiled);
  }
  // Room again: the declaration prints as before.
  script.push_back(MemberProposed());
  EXPECT_EQ(PrintToPdf((output.Path() / "otra.pdf").string()), PlannedSheetCount());
}

TEST_F(NothingWritten, AWealthTaxPrintOrFilingOnAFullDiskSaysOnceThatNothingWasWritten) {
  ASSERT_TRUE(qxtest::FullDisk::Ready());
  ASSERT_TRUE(Run({NewWealthTax(kWealth)}));
  f714::personal::Nif.set(f714::record(Block(), f714::Personal), "87654321X");
  testfix::AnnounceAll(Current()->Document().Model());
  Saved();
  {
    SCOPED_TRACE("print, form 714");
    // Its printer is chosen before the validation.
    script.push_back(PrintDialog());
    messages.clear();
    {
      qxtest::FullDisk full;
      Trigger(ID_FILE_PRINT);
    }
    ExpectNothingWritten(app::NothingDone(app::kStrNotPrinted, doc::SaveFault::DiskFull));
  }
  {
    SCOPED_TRACE("filing, form 714");
    messages.clear();
    {
      qxtest::FullDisk full;
      Trigger(ID_FILE_SEND);
    }
    ExpectNothingWritten(app::NothingDone(app::kStrNotFiled, doc::SaveFault::DiskFull));
  }
}

// The disk fills once the dialogs are answered: the print's file and the filing file cannot be
// written whole, nor can the row the saves on the way wrote be put back. One message each, that
// the disk is full; nothing is left in the folder, and the open declaration is as it was, marked
// modified to be saved over that row.
TEST_F(NothingWritten, AnOutputThatFillsTheDiskSaysOnceThatNothingWasWritten) {
  ASSERT_TRUE(qxtest::FullDisk::Ready());
  ASSERT_TRUE(Run({NewIncomeTax(kIncome), Salary(18000.0)}));
  IdentifyDeclarant(Block());
  Saved();
  std::optional<qxtest::FullDisk> full;
  const auto expect = [&](const std::string& text) {
    full.reset();
    EXPECT_TRUE(script.empty());
    script.clear();
    ASSERT_EQ(messages.size(), 1u) << Told();
    EXPECT_EQ(messages.front().text.toStdString(), text);
    EXPECT_TRUE(std::filesystem::is_empty(output.Path())) << "no file, whole or partial";
    EXPECT_EQ(Open(), stored) << "the open declaration as it was";
    EXPECT_TRUE(Current()->Document().IsModified());
  };
  {
    SCOPED_TRACE("print");
    script.push_back(MemberProposed());
    script.push_back(PrintDialog([&] { full.emplace(); }));
    messages.clear();
    Trigger(ID_FILE_PRINT);
    expect(app::NothingDone(app::kStrNotPrinted, doc::SaveFault::DiskFull));
  }
  {
    SCOPED_TRACE("filing");
    script.push_back(MemberProposed());
    script.push_back(FilingDialog([&] { full.emplace(); }));
    messages.clear();
    Trigger(ID_FILE_SEND);
    expect(app::NothingWrittenWhole(app::kStrNotFiled, EFBIG));
  }
}

// The folder of the PDF file fills while the print writes it, the declarations on another disk
// (the saves on the way have nothing new to write: the references are stamped at one time): the
// print says once that nothing was printed because the disk is full, not "check the printer";
// nothing is left in the folder, and the declaration and its row are as they were.
TEST_F(NothingWritten, APrintWhoseOutputFolderIsFullSaysSo) {
  ASSERT_TRUE(qxtest::FullDisk::Ready());
  ASSERT_TRUE(Run({NewIncomeTax(kIncome), Salary(18000.0)}));
  IdentifyDeclarant(Block());
  doc::ReferenceSettings settings = Current()->Document().References();
  settings.clock = [] { return doc::LocalTime{2004, 5, 3, 10, 0, 0}; };
  Current()->Document().SetReferenceSettings(std::move(settings));
  Trigger(ID_FILE_SAVE);
  key = kIncome;
  stored = StoredBlock(key);
  ASSERT_EQ(Open(), stored);
  std::optional<qxtest::FullDisk> full;
  script.push_back(MemberProposed());
  script.push_back(PrintDialog([&] { full.emplace(); }));
  messages.clear();
  Trigger(ID_FILE_PRINT);
  full.reset();
  ExpectNothingWritten(app::NothingWrittenWhole(app::kStrNotPrinted, ENOSPC));
}

// A salary of 99.999.999.999.999 is more than its box takes: the print and the filing say once
// that nothing was printed or filed because of that amount, naming its box and page (not "check
// the printer", not "the file could not be made", not first the box's own warning WIN022); the
// print stops before its printer is chosen; no file is left and the row is as it was.
TEST_F(NothingWritten, AnAmountTooLargeForItsBoxIsNamedAsTheCause) {
  ASSERT_TRUE(Run({NewIncomeTax(kIncome), Salary(99'999'999'999'999.0)}));
  IdentifyDeclarant(Block());
  Saved();
  forms::RefusedAmount salary;
  salary.pageCode = 202;
  salary.caption = "Retribuciones dinerarias";
  {
    SCOPED_TRACE("print");
    // The findings on the way answered by the window's print button, and the question it asks;
    // no printer is asked for.
    script.push_back(MemberProposed());
    script.push_back([](QDialog& d) { return apptest::PressFindingsButton(d); });
    script.push_back([](QDialog& d) {
      int answered = 0;
      EXPECT_TRUE(apptest::AnswerBeforePrintDialog(d, answered)) << d.metaObject()->className();
      return answered;
    });
    messages.clear();
    Trigger(ID_FILE_PRINT);
    ExpectNothingWritten(app::NothingDone(app::kStrNotPrinted, salary));
  }
  {
    SCOPED_TRACE("filing");
    script.push_back(MemberProposed());
    script.push_back(FilingNamed(Filed()));
    messages.clear();
    Trigger(ID_FILE_SEND);
    ExpectNothingWritten(app::NothingDone(app::kStrNotFiled, salary));
  }
}

}  // namespace
}  // namespace apptest::wiring
