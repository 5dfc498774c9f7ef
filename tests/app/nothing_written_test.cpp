// A print or a filing that cannot be done says once that nothing was printed or filed, and why,
// and leaves the declaration and its row as they were: on a full disk (the saves on the way cannot
// write, nor can the output), with an amount too large for its box (the record of the return
// cannot carry it), and when the second of both spouses' files cannot be written (neither is).
#include "wiring_fixture.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/filing_context.h"
#include "blocks/form100.h"
#include "blocks/form714.h"
#include "data/doc/document.h"
#include "data/doc/reference.h"
#include "data/doc/save_failures.h"
#include "forms/filing/filing_dialogs.h"
#include "forms/filing/filing_writer.h"
#include "platform/strings.h"
#include "support/focus_typist.h"
#include "support/full_disk.h"
#include "support/model_access.h"
#include "support/wait.h"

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
  // The summary sheet, page 1, page 2 (the salary), pages 9 to 12, and the payment document.
  EXPECT_EQ(PrintToPdf((output.Path() / "otra.pdf").string()), SheetsCounted(100, 9));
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

// Both spouses' files of a return whose results they compensate are a pair, the declarant's
// relying on the spouse's. When the spouse's cannot be written (its folder is not there) or cannot
// take its name (a folder stands there, which the user agreed to replace), the filing says once
// that it was not made, and leaves neither file: the declarant's earlier file at that name is
// there unchanged, nothing else is in the folder, and the declaration and its row are as they
// were. With nothing in the way, both files are written.
TEST_F(NothingWritten, BothSpousesFilesAreWrittenTogetherOrNotAtAll) {
  namespace fs = std::filesystem;
  ASSERT_TRUE(Run({NewIncomeTax(kIncome)}));
  ReopenAsCouple([](std::uint8_t* block) {
    namespace fam = f100::family;
    std::uint8_t* family = f100::record(block, f100::Family);
    fam::HolderNif(doc::kSpouse - 1).set(family, "87654321X");
    for (int m = doc::kFamilyUnit; m <= doc::kChild2; ++m) fam::NoAssignment(m).set(family, 1);
    std::uint8_t* personal = f100::record(block, f100::Personal);
    for (int m : {doc::kFamilyUnit, doc::kDeclarant, doc::kSpouse}) f100::personal::communityCode(m).set(personal, "01");
    DeclarantPaysSpouseIsRefunded(block);
    f100::summary::SuspensionRequest.set(f100::record(block, f100::Summary), 1);
    f100::summary::WaiverRequest.set(f100::record(block, f100::Summary), 1);
    SpouseWaivesIntoAnAccount(block);
  });
  ASSERT_NE(Current(), nullptr);
  // Reopened as saved; the saves on the way write references stamped anew.
  TickingReferenceClock();
  key = kIncome;
  stored = StoredBlock(key);
  ASSERT_EQ(Open(), stored);
  // Every file the dialog finds at a name is replaced.
  answers.plainAnswer = [](const PlainMessage& m) { return m.buttons == PlainButtons::YesNo ? forms::kAnswerYes : kPlainOk; };
  const auto read = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const auto names = [this] {
    std::vector<std::string> all;
    for (const auto& e : fs::recursive_directory_iterator(output.Path())) all.push_back(e.path().filename().string());
    std::sort(all.begin(), all.end());
    return all;
  };
  const fs::path declarant = output.Path() / "12345678.100";
  const std::string earlier = "an earlier filing of the declarant";
  struct Case {
    const char* name;
    const char* spouse;  // as typed
    bool folderThere;    // a folder at the spouse's name
    QString told;        // empty: filed
  };
  const Case cases[] = {
      {"the spouse's folder is not there", "falta/87654321.100", false,
       platform::LoadString(forms::kStrOutputRefused).arg(QString::fromStdString((output.Path() / "falta").string()))},
      {"a folder at the spouse's name", "87654321.100", true, platform::LoadString(forms::kStrFilingFailed)},
      {"nothing in the way", "87654321.100", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(output.Path());
    fs::create_directories(output.Path());
    std::ofstream(declarant, std::ios::binary) << earlier;
    if (c.folderThere) fs::create_directory(output.Path() / c.spouse);
    const std::vector<std::string> before = names();
    std::size_t toldBefore = 0;
    std::function<int(QDialog&)> files = [&](QDialog& d) -> int {
      int answered = 0;
      if (apptest::AnswerOnTheWayToPrint(script, d, files, answered)) return answered;
      auto& dlg = dynamic_cast<forms::CDlgInternet&>(d);
      EXPECT_TRUE(qxtest::ShowActive(&dlg));
      auto* spouse = qobject_cast<QLineEdit*>(dlg.GetDlgItem(forms::kSpouseEdit));
      EXPECT_TRUE(spouse && spouse->isVisible()) << "the spouse's file is asked for";
      if (spouse) {
        QTest::mouseClick(spouse, Qt::LeftButton);
        EXPECT_TRUE(qxtest::WaitUntil([spouse] { return spouse->hasFocus(); }));
        EXPECT_TRUE(qxtest::TypeAtFocus({qxtest::FocusTypist::Plain(Qt::Key_A, Qt::ControlModifier)}));
        EXPECT_TRUE(qxtest::TypeAtFocus(QString::fromLatin1(c.spouse)));
      }
      const int ending = apptest::FillFilingDialog(d, declarant.string(), false);
      toldBefore = messages.size();
      return ending;
    };
    script.push_back(MemberTicked(6));
    script.push_back(files);
    messages.clear();
    Trigger(ID_FILE_SEND);
    EXPECT_TRUE(script.empty()) << "the dialogs on the way came";
    script.clear();
    if (c.told.isEmpty()) {
      const fs::path spouse = output.Path() / c.spouse;
      EXPECT_EQ(read(declarant).substr(0, 5), "<T100");
      EXPECT_EQ(read(spouse).substr(0, 5), "<T100");
      EXPECT_NE(read(declarant), read(spouse)) << "each spouse's own return";
      EXPECT_EQ(names(), (std::vector<std::string>{"12345678.100", "87654321.100"})) << "nothing else";
      continue;
    }
    ASSERT_EQ(messages.size(), toldBefore + 1) << Told();
    EXPECT_EQ(messages.back().text, c.told);
    EXPECT_EQ(messages.back().icon, app::kIconWarning);
    EXPECT_EQ(read(declarant), earlier) << "the declarant's earlier file, unchanged";
    EXPECT_EQ(names(), before) << "no file of this filing, whole or partial";
    EXPECT_EQ(StoredBlock(key), stored) << "the row as it was";
    EXPECT_EQ(Open(), stored) << "the open declaration as it was";
    EXPECT_FALSE(Current()->Document().IsModified());
  }
}

}  // namespace
}  // namespace apptest::wiring
