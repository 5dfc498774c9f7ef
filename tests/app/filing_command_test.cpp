// The filing command: the member chosen, the filing dialog's folder and name, the file written
// whole or not at all, the tax-assignment choice in the file, each member's own payment document
// finished in that member's view and filed, and the messages of a failed filing.
#include "wiring_fixture.h"

#include <QAbstractButton>
#include <QDir>
#include <QLineEdit>
#include <QTest>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "annex/asignacion_tributaria_dlg.h"
#include "app/filing_context.h"
#include "app/program_assembly.h"
#include "blocks/form100.h"
#include "blocks/form100_a.h"
#include "blocks/form100_import.h"
#include "blocks/form100_n.h"
#include "blocks/form100_payment.h"
#include "blocks/form100_result.h"
#include "blocks/form714.h"
#include "blocks/form714_liquidation.h"
#include "blocks/form714_sections.h"
#include "checks/avisos_model.h"
#include "data/doc/renta_doc.h"
#include "forms/page_positions.h"
#include "forms/print/member_selection_dlg.h"
#include "forms/print/packed_record.h"
#include "platform/partial_file.h"
#include "platform/strings.h"
#include "ui/grid/rejilla_ctrl.h"
#include "support/focus_typist.h"
#include "support/model_access.h"
#include "support/failing_renames.h"
#include "support/sheet_codes.h"

namespace apptest::wiring {
namespace {

// Filing: the member chosen, the findings of the validation written anyway from "Avisos y
// errores", the file named in the filing dialog and written whole under that name; a cancelled
// filing dialog writes nothing. Form 714 files without choosing a member.
TEST_F(WiringTest, TheFilingCommandWritesTheFileOfTheMemberChosen) {
  ASSERT_TRUE(Run({NewIncomeTax(kIncome), Salary(18000.0)}));
  const std::string path = (data.Path() / "12345678.100").string();
  int selections = 0;
  const auto steps = [&](bool accept) {
    script.push_back([&](QDialog& d) {
      auto& select = dynamic_cast<forms::CSeleccionDeclaracionImprimirDlg&>(d);
      ++selections;
      EXPECT_TRUE(qxtest::ShowActive(&select));
      EXPECT_TRUE(select.Item<QAbstractButton>(forms::CSeleccionDeclaracionImprimirDlg::kDeclarant)->isChecked());
      select.Item<QAbstractButton>(ui::IDOK)->click();
      select.hide();
      return select.result();
    });
    script.push_back(FilingNamed(path, false, accept));
  };
  steps(false);
  Trigger(ID_FILE_SEND);
  EXPECT_FALSE(std::filesystem::exists(path)) << "cancelled: nothing written";
  steps(true);
  Trigger(ID_FILE_SEND);
  EXPECT_EQ(selections, 2);
  ASSERT_TRUE(std::filesystem::exists(path));
  EXPECT_FALSE(std::filesystem::exists(path + ".part"));
  std::ifstream in(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.substr(0, 5), "<T100");
  EXPECT_NE(text.find("<P201"), std::string::npos);
  EXPECT_NE(text.find("12345678Z"), std::string::npos);
  EXPECT_NE(text.find("Primer declarante - NIF:"), std::string::npos) << "the signature page's summary";
  // The work income is in use on page 202: its record follows page 201's, the amount in the first
  // field after the repeat mark, 13 integer and 2 decimal positions.
  const std::size_t p202 = text.find("\r\n<P202");
  ASSERT_NE(p202, std::string::npos);
  EXPECT_EQ(text.substr(p202 + 2, 5 + 1 + 15), "<P202" " " "000000001800000");
  EXPECT_EQ(text.find("<P203"), std::string::npos) << "a page without data (no activities) is left out";
  EXPECT_NE(text.find("\r\n<P217"), std::string::npos);
  EXPECT_EQ(Seen().ShownMember(), doc::kDeclarant) << "the shown member is restored";
}

TEST_F(WiringTest, AWealthTaxDeclarationIsFiledWithoutChoosingAMember) {
  ASSERT_TRUE(Run({NewWealthTax(kWealth)}));
  std::memcpy(f714::record(Block(), f714::Personal) + f714::personal::Nif.off, "87654321X", 9);
  // A folder that does not exist: the dialog says so and stays; cancelled, nothing is left behind.
  const std::string missing = (data.Path() / "missing").string();
  const Step refused = [missing](QDialog& d) {
    auto& files = dynamic_cast<forms::CDlgInternet&>(d);
    files.show();
    auto* folder = qobject_cast<QLineEdit*>(files.GetDlgItem(forms::kFolderEdit));
    folder->clear();
    QTest::keyClicks(folder, QString::fromStdString(missing));
    qobject_cast<QAbstractButton*>(files.GetDlgItem(ui::IDOK))->click();
    EXPECT_TRUE(files.isVisible());
    qobject_cast<QAbstractButton*>(files.GetDlgItem(ui::IDCANCEL))->click();
    files.hide();
    return files.result();
  };
  script.push_back(AfterPrintQuestions(script, refused));
  messages.clear();
  Trigger(ID_FILE_SEND);
  EXPECT_EQ(messages.size(), 1u) << "the folder refused";
  EXPECT_FALSE(std::filesystem::exists(data.Path() / "missing"));
  const std::string path = (data.Path() / "87654321.714").string();
  script.push_back(FilingNamed(path));
  Trigger(ID_FILE_SEND);
  ASSERT_TRUE(std::filesystem::exists(path));
  std::ifstream in(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("<P301"), std::string::npos);
  EXPECT_NE(text.find("87654321X"), std::string::npos);

  // A name of the longest length the file system allows (255 bytes) is written whole, and
  // nothing else is left in the folder.
  const std::string longest = (data.Path() / (std::string(251, 'N') + ".714")).string();
  script.push_back(FilingNamed(longest));
  Trigger(ID_FILE_SEND);
  ASSERT_TRUE(std::filesystem::exists(longest));
  std::ifstream again(longest, std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>());
  EXPECT_NE(written.find("87654321X"), std::string::npos);
  for (const auto& entry : std::filesystem::directory_iterator(data.Path()))
    EXPECT_EQ(entry.path().filename().string().find(".qx-filing"), std::string::npos) << entry.path();
}

// The filing dialog as a user meets it, for both forms: the folder and the name typed into its
// fields, Aceptar; the file written there is the record the program builds for the declaration.
TEST_F(WiringTest, TheFilingDialogWritesTheFileNamedInItsFields) {
  ASSERT_TRUE(Run({NewIncomeTax(kIncome), Salary(18000.0)}));
  // A clock that moves at every reading: the references the file carries are the ones the
  // declaration keeps after the filing, however long it took.
  TickingReferenceClock();
  std::filesystem::create_directories(data.Path() / "envios");
  const std::string income = (data.Path() / "envios" / "renta2003").string();
  script.push_back(MemberProposed());
  script.push_back(FilingNamed(income));
  Trigger(ID_FILE_SEND);
  EXPECT_TRUE(script.empty());
  ASSERT_TRUE(std::filesystem::exists(income + ".100")) << "the name typed without extension takes the form's";
  const std::string filed = ReadText(income + ".100");
  EXPECT_EQ(filed.substr(0, 5), "<T100");
  EXPECT_EQ(filed, FilingFileBuilt(doc::kDeclarant));
}

TEST_F(WiringTest, TheFilingDialogWritesTheWealthTaxFileNamedInItsFields) {
  ASSERT_TRUE(Run({NewWealthTax(kWealth)}));
  TickingReferenceClock();
  std::filesystem::create_directories(data.Path() / "envios");
  std::memcpy(f714::record(Block(), f714::Personal) + f714::personal::Nif.off, "87654321X", 9);
  const std::string wealth = (data.Path() / "envios" / "87654321.714").string();
  script.push_back(FilingNamed(wealth));
  Trigger(ID_FILE_SEND);
  EXPECT_TRUE(script.empty());
  ASSERT_TRUE(std::filesystem::exists(wealth));
  const std::string filed714 = ReadText(wealth);
  EXPECT_EQ(filed714.substr(0, 5), "<T714");
  EXPECT_EQ(filed714, FilingFileBuilt(0));
}

// A wealth-tax return whose only finding is a value too large for its box is not filed with the
// value clipped: two accounts of the largest amount their boxes take, typed on page 2, make a
// total its box cannot show; the filing stops at the findings window, which lists the overflow
// as an error and offers no writing of the file.
TEST_F(WiringTest, AWealthTaxReturnWithATotalTooLargeForItsBoxIsNotFiledSilently) {
  ASSERT_TRUE(Run({NewWealthTax(kWealth), ShowPage(2, 302)}));
  for (const int description : {119, 123}) {
    ASSERT_TRUE(ClickBox(description)) << description;
    ASSERT_TRUE(qxtest::TypeAtFocus(QStringLiteral("CUENTA\t999999999999\t")));
  }
  const std::vector<QString> told = coded.Codes();
  EXPECT_NE(std::find(told.begin(), told.end(), QStringLiteral("WIN022")), told.end())
      << "the page tells of the total that does not fit";
  const std::string path = (data.Path() / "87654321.714").string();
  std::string listed;
  bool writable = true;
  script.push_back([&](QDialog& d) -> int {
    auto* findings = dynamic_cast<checks::CAvisosErroresDlg*>(&d);
    EXPECT_NE(findings, nullptr) << "the findings window, not " << d.metaObject()->className();
    if (!findings) return QDialog::Rejected;
    findings->show();
    listed = apptest::FindingsListed(*findings);
    auto* write = qobject_cast<QAbstractButton*>(findings->Control(checks::CAvisosErroresDlg::kIdPrint));
    writable = write && write->isVisible() && write->isEnabled();
    QTest::mouseClick(qobject_cast<QAbstractButton*>(findings->Control(checks::CAvisosErroresDlg::kIdCancel)), Qt::LeftButton);
    findings->hide();
    return findings->result();
  });
  Trigger(ID_FILE_SEND);
  EXPECT_EQ(listed, "WIN022 ");
  EXPECT_FALSE(writable) << "an error: the file cannot be written from the findings window";
  EXPECT_FALSE(std::filesystem::exists(path));
}

// The church and social-purposes choice of the member filed is carried in the filing file at
// the layout's places of fields Z61 and Z71, and in the packed record of the dot code.
TEST_F(WiringTest, TheTaxAssignmentChoiceIsFiledAndInTheDotCode) {
  ASSERT_TRUE(Run({NewIncomeTax(kIncome)}));
  std::uint8_t* family = f100::record(Block(), f100::Family);
  const std::size_t z61 = LayoutPlace("Z61"), z71 = LayoutPlace("Z71");
  ASSERT_EQ(z71, z61 + 1);
  struct Case {
    std::uint8_t church, social;
    const char* marks;
  };
  int n = 0;
  for (const Case& c : {Case{1, 0, "X "}, Case{0, 1, " X"}, Case{1, 1, "XX"}}) {
    f100::family::ChurchTaxBox(doc::kDeclarant).set(family, c.church);
    f100::family::SocialPurposeBox(doc::kDeclarant).set(family, c.social);
    testfix::AnnounceAll(Current()->Document().Model());
    const std::string path = (data.Path() / ("asignacion" + std::to_string(++n) + ".100")).string();
    script.push_back(MemberProposed());
    script.push_back(FilingNamed(path));
    Trigger(ID_FILE_SEND);
    const std::string filed = ReadText(path);
    ASSERT_GT(filed.size(), z71) << c.marks;
    EXPECT_EQ(filed.substr(z61, 2), c.marks);

    const std::string dot = Current()->DotCodeText(doc::kDeclarant);
    const forms::packed::BuildResult record = forms::packed::BuildPackedBarcodeRecord(dot, 100, "12345678Z");
    ASSERT_EQ(record.error, forms::packed::BuildError::None);
    const auto unpacked = forms::packed::UnpackBarcodeRecord(record.record);
    ASSERT_TRUE(unpacked.has_value());
    ASSERT_GT(unpacked->text.size(), z71);
    EXPECT_EQ(unpacked->text.substr(z61, 2), c.marks);
  }

  // "No assignment" answered before a box was ticked (both spouses filed together ask no spouse
  // whose box is ticked): the box ticked wins over the stale answer; without a box the answer is
  // filed.
  f100::family::SocialPurposeBox(doc::kDeclarant).set(family, 0);
  f100::family::NoAssignment(doc::kDeclarant).set(family, 1);
  for (const Case& c : {Case{1, 0, "X "}, Case{0, 0, "RR"}}) {
    f100::family::ChurchTaxBox(doc::kDeclarant).set(family, c.church);
    EXPECT_EQ(FilingFileBuilt(doc::kDeclarant).substr(z61, 2), c.marks);
  }
}

// The province the tax office receives is page 1's province box, not the municipality's: typed
// into both boxes as a user types them, the province's code is in the filing file and in the
// record of the dot code printed on the first sheet (read back from the sheet), for towns that
// are not named like their province and for one that is named like another.
TEST_F(WiringTest, TheProvinceFiledAndPrintedIsPageOnesProvinceBox) {
  struct Case {
    const char* municipality;
    const char* province;
    const char* code;
  } const cases[] = {{"GETAFE", "MADRID", "28"}, {"SABADELL", "BARCELONA", "08"}, {"BARCELONA", "MADRID", "28"}};
  constexpr int kBeforeMunicipality = 10;  // the box whose Tab goes to the municipality (11), then the province (12)
  for (const Case& c : cases) {
    SCOPED_TRACE(c.municipality);
    ASSERT_TRUE(Run({NewIncomeTax(std::string("PROVINCIA ") + c.municipality)}));
    ASSERT_EQ(Page()->GetPageCode(), 201);
    ASSERT_TRUE(ClickBox(kBeforeMunicipality));
    ASSERT_TRUE(qxtest::TypeAtFocus(QStringLiteral("\t%1\t%2\t").arg(QLatin1String(c.municipality), QLatin1String(c.province))));
    const std::uint8_t* family = f100::record(Block(), f100::Family);
    ASSERT_EQ(f100::family::FirstIdentity.municipality(doc::kDeclarant - 1).trimmed(family), c.municipality);
    ASSERT_EQ(f100::family::FirstIdentity.province(doc::kDeclarant - 1).trimmed(family), c.province);
    const std::size_t place = LayoutPlace("ZPROV");

    const std::string path = (data.Path() / (std::string(c.municipality) + ".100")).string();
    script.push_back(MemberProposed());
    script.push_back(FilingNamed(path));
    Trigger(ID_FILE_SEND);
    const std::string filed = ReadText(path);
    ASSERT_GT(filed.size(), place + 2) << "no filing file written";
    EXPECT_EQ(filed.substr(place, 2), c.code) << "the filing file";

    const std::string pdf = (data.Path() / (std::string(c.municipality) + ".pdf")).string();
    script.push_back(MemberProposed());
    ASSERT_GT(PrintToPdf(pdf), 0u);
    std::string printed = Current()->DotCodeText(doc::kDeclarant);
#if defined(QX_HAVE_ZXING)
    const QImage sheet = qxtest::SheetImage(pdf, (data.Path() / c.municipality).string());
    if (!sheet.isNull()) {
      const auto unpacked = forms::packed::UnpackBarcodeRecord(qxtest::ReadSheetCodes(sheet).dotCode);
      ASSERT_TRUE(unpacked.has_value()) << "the dot code read back";
      printed = unpacked->text;
    }
#endif
    ASSERT_GT(printed.size(), place + 2);
    EXPECT_EQ(printed.substr(place, 2), c.code) << "the printed record";

    program->ExitInstance(0);
    assembly.reset();
    program.reset();
    IndexDlg::ResetLocalCopiesLoaded();
  }
}

// In a folder others can write to, links put at the names the filing could give its partial file
// lead nowhere: the file they point at keeps its bytes, and the chosen name ends as the filing
// file itself.
TEST_F(WiringTest, AFilingNeverWritesThroughALinkPutBesideItsName) {
  ASSERT_TRUE(Run({NewIncomeTax(kIncome), Salary(18000.0)}));
  const std::filesystem::path shared = data.Path() / "compartida";
  std::filesystem::create_directories(shared);
  const std::filesystem::path victim = data.Path() / "notas.txt";
  std::ofstream(victim) << "the user's own file";
  // Every name the earlier scheme (process and count) could give, counting this run's writes.
  for (int n = 1; n <= 256; ++n)
    std::filesystem::create_symlink(victim, shared / (".qx-" + std::to_string(::getpid()) + "-" + std::to_string(n) + ".tmp"));
  const std::string path = (shared / "12345678.100").string();
  script.push_back([&](QDialog& d) {
    auto& select = dynamic_cast<forms::CSeleccionDeclaracionImprimirDlg&>(d);
    select.Item<QAbstractButton>(ui::IDOK)->click();
    select.hide();
    return select.result();
  });
  script.push_back(FilingNamed(path, false, true));
  Trigger(ID_FILE_SEND);
  std::ifstream kept(victim);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "the user's own file");
  ASSERT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path)));
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}).substr(0, 5), "<T100");
}

// Filing into a folder that is not there: one message, in the interface language, and the dialog
// stays to mend the folder. The file written, the user is told where it went; the first filing of
// a run starts in the user's home, the next one in the folder filed into last.
TEST_F(WiringTest, AFilingRefusesAFolderThatIsNotThereAndSaysWhereItsFileWent) {
  namespace fam = f100::family;
  ASSERT_TRUE(Run({NewIncomeTax(kIncome)}));
  std::uint8_t* family = f100::record(Block(), f100::Family);
  // The tax-assignment question was answered before.
  fam::NoAssignment(doc::kDeclarant).set(family, 1);
  const std::filesystem::path missing = data.Path() / "no-existe";
  const std::filesystem::path folder = data.Path() / "envios";
  std::filesystem::create_directories(folder);
  const std::string file = (folder / "renta.100").string();
  const auto text = [](QDialog& d, int id) { return qobject_cast<QLineEdit*>(ui::FindControl(&d, id)); };
  const auto typeIn = [](QLineEdit* edit, const QString& keys) {
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, keys);
  };
  messages.clear();
  std::size_t toldBefore = 0;
  Step files = [&](QDialog& d) -> int {
    int answered = 0;
    if (AnswerOnTheWayToPrint(script, d, files, answered)) return answered;
    auto& dlg = dynamic_cast<forms::CDlgInternet&>(d);
    dlg.show();
    EXPECT_EQ(QDir(text(d, forms::kFolderEdit)->text()), QDir::home()) << "the user's folder";
    typeIn(text(d, forms::kFolderEdit), QString::fromStdString(missing.string()));
    typeIn(text(d, forms::kFileNameEdit), QStringLiteral("renta.100"));
    toldBefore = messages.size();
    qobject_cast<QAbstractButton*>(dlg.GetDlgItem(ui::IDOK))->click();
    EXPECT_TRUE(dlg.isVisible()) << "the dialog stays to mend the folder";
    EXPECT_EQ(messages.size(), toldBefore + 1) << "one message";
    if (messages.size() == toldBefore + 1) {
      const QString folderTyped = QDir::toNativeSeparators(QString::fromStdString(missing.string()));
      EXPECT_EQ(messages.back().text, platform::LoadString(forms::kStrNoSuchFolder).arg(folderTyped));
    }
    dlg.hide();
    return apptest::FillFilingDialog(d, file, false);
  };
  script.push_back(MemberProposed());
  script.push_back(files);
  Trigger(ID_FILE_SEND);
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_FALSE(std::filesystem::exists(missing));
  ASSERT_EQ(messages.size(), toldBefore + 2) << "the folder refused, then where the file went";
  EXPECT_EQ(messages.back().text, platform::LoadString(forms::kStrFilingWritten).arg(QString::fromStdString(file)));

  // The next filing starts where this one went.
  QString proposed;
  script.push_back(MemberProposed());
  script.push_back(AfterPrintQuestions(script, [&](QDialog& d) -> int {
    proposed = text(d, forms::kFolderEdit)->text();
    return apptest::FillFilingDialog(d, (folder / "otra.100").string(), false);
  }));
  Trigger(ID_FILE_SEND);
  EXPECT_EQ(QDir(proposed), QDir(QString::fromStdString(folder.string())));
}

// A file the filing writer cannot create is told once, in the interface language, naming its
// folder; the system's own text (in English) is not shown.
TEST_F(WiringTest, AFilingFileThatCannotBeCreatedIsToldOnceInTheInterfaceLanguage) {
  ASSERT_TRUE(Run({NewIncomeTax(kIncome)}));
  app::CFilingContextFactory factory(*Current());
  const std::filesystem::path folder = data.Path() / "no-existe";
  std::string path = (folder / "renta.100").string();
  messages.clear();
  bool refused = false;
  EXPECT_FALSE(factory.Generate(doc::kDeclarant, app::CFilingContextFactory::Purpose::File, path,
                                forms::kFilingCreate, &refused));
  EXPECT_TRUE(refused);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages.back().text, platform::LoadString(forms::kStrOutputRefused).arg(QString::fromStdString(folder.string())));
  EXPECT_EQ(messages.back().icon, app::kIconWarning) << "a failure, not an information";
}


// What a filing or a print of one choice met: the findings listed (code and member), whether they
// stopped it, whether it reached its last window (the filing dialog, the printer dialog).
struct ChoiceRun {
  std::vector<std::pair<std::string, int>> findings;
  bool stopped = false;
  bool reachedEnd = false;
  bool Lists(const std::string& code, int member) const {
    return std::find(findings.begin(), findings.end(), std::make_pair(code, member)) != findings.end();
  }
  bool Lists(const std::string& code) const {
    return std::any_of(findings.begin(), findings.end(), [&](const auto& f) { return f.first == code; });
  }
  std::string Told() const {
    std::string told;
    for (const auto& [code, member] : findings) told += code + "/" + std::to_string(member) + " ";
    return told;
  }
};

class FilingChoices : public WiringTest {
 protected:
  // Both spouses' files filed together (the member dialog's "both spouses"), typed into the filing
  // dialog as `declarant` and `spouse` in `folder`, the messages on the way recorded afresh; what
  // the filing met.
  ChoiceRun FileBothSpouses(const std::filesystem::path& folder, const QString& declarant, const QString& spouse);
  // The keys and clicks refused so far as typed into a member's view for display only.
  std::ptrdiff_t MemberViewRefusals() const {
    return std::count_if(messages.begin(), messages.end(),
                         [](const app::ShellMessage& m) { return m.code == QStringLiteral("100R025"); });
  }
  // After the member dialog: the findings window answered by its own button when it lets the
  // command go on, else reviewed ("Revisar" on the row of `review`, when given) or cancelled; then
  // `last` on the filing dialog or the printer dialog.
  Step ToTheEnd(ChoiceRun& run, const std::string& review, Step last) {
    return [this, &run, review, last](QDialog& d) -> int {
      if (auto* findings = dynamic_cast<checks::CAvisosErroresDlg*>(&d)) {
        findings->show();
        for (const checks::AvisosListRow& row : findings->Model().Rows()) run.findings.emplace_back(row.code, row.member);
        auto* button = qobject_cast<QAbstractButton*>(findings->Control(checks::CAvisosErroresDlg::kIdPrint));
        if (button && button->isEnabled()) {
          script.push_front(ToTheEnd(run, review, last));
          QTest::mouseClick(button, Qt::LeftButton);
        } else {
          run.stopped = true;
          auto* grid = dynamic_cast<CRejillaCtrl*>(findings->Control(checks::CAvisosErroresDlg::kIdGrid));
          int row = -1;
          for (int r = 1; grid && !review.empty() && r < grid->GetRowCount(); ++r)
            if (grid->GetItemText(r, 0).toStdString() == review) row = r;
          if (row > 0) {
            grid->EnsureVisible(row, 1);
            QRect cell;
            grid->GetCellRect(row, 1, cell);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseClick(qobject_cast<QAbstractButton*>(findings->Control(checks::CAvisosErroresDlg::kIdReview)),
                              Qt::LeftButton);
          } else {
            QTest::mouseClick(qobject_cast<QAbstractButton*>(findings->Control(checks::CAvisosErroresDlg::kIdCancel)),
                              Qt::LeftButton);
          }
        }
        findings->hide();
        return findings->result();
      }
      if (dynamic_cast<CAsignacionTributariaDlg*>(&d)) {
        ADD_FAILURE() << "every member answered the tax-assignment question before";
        return static_cast<int>(QDialog::Rejected);
      }
      run.reachedEnd = true;
      return last(d);
    };
  }
};

// The filing checks the member chosen in the member dialog, whatever view is shown, as the print
// does: from each view, each choice of a return whose chosen member has an error of its own is
// stopped with that finding ("Revisar" goes to it, in the member's view), and one whose only error
// is another member's is filed; the print of the same choice agrees.
TEST_F(FilingChoices, TheFilingChecksTheMemberChosenWhateverViewIsShown) {
  namespace fam = f100::family;
  // An error of one member's return: 100R079, the return marked complementary of one that paid
  // more than it now comes to; 100R115, the refunded spouse who gives up the refund names no
  // account.
  struct Fault {
    int member;
    const char* code;
  };
  const auto makeOnly = [](std::uint8_t* block, const Fault& f) {
    std::uint8_t* family = f100::record(block, f100::Family);
    std::uint8_t* result = f100::record(block, f100::Result);
    for (int m = doc::kFamilyUnit; m <= doc::kChild2; ++m) {
      const bool complementary = f.code == std::string("100R079") && m == f.member;
      fam::ResultSelection1(m).set(family, complementary ? 1 : 0);
      f100::result::PaidBefore.set(result, m - 1, complementary ? 100000.0 : 0.0);
    }
    if (f100::summary::WaiverRequest.get(f100::record(block, f100::Summary)) == 1) {
      SpouseWaivesIntoAnAccount(block);
      if (f.code == std::string("100R115"))
        f100::sec_n::BankAccount(f.member - 1).set(f100::record(block, f100::SectionN), std::string(10, ' '));
    }
  };
  struct Choice {
    int member;  // as the member dialog returns it
    Fault own;   // an error of the return chosen
    Fault other;  // an error of another member's return only
  };
  struct Household {
    const char* name;
    std::function<void(std::uint8_t*)> data;
    std::vector<Choice> choices;
  };
  const Household households[] = {
      {"both spouses pay",
       [](std::uint8_t* block) {
         std::uint8_t* a = f100::record(block, f100::SectionA);
         f100::sec_a::Holder.set(a, doc::kDeclarant);
         f100::sec_a::MoneyPay.set(a, 30000.0);
         f100::sec_a::Holder.set(a + f100::sec_a::kRowSize, doc::kSpouse);
         f100::sec_a::MoneyPay.set(a + f100::sec_a::kRowSize, 24000.0);
       },
       {{doc::kDeclarant, {doc::kDeclarant, "100R079"}, {doc::kFamilyUnit, "100R079"}},
        {doc::kSpouse, {doc::kSpouse, "100R079"}, {doc::kDeclarant, "100R079"}},
        {doc::kFamilyUnit, {doc::kFamilyUnit, "100R079"}, {doc::kSpouse, "100R079"}}}},
      {"the spouses compensate their results",
       [](std::uint8_t* block) {
         DeclarantPaysSpouseIsRefunded(block);
         f100::summary::SuspensionRequest.set(f100::record(block, f100::Summary), 1);
         f100::summary::WaiverRequest.set(f100::record(block, f100::Summary), 1);
       },
       {{6, {doc::kSpouse, "100R115"}, {doc::kFamilyUnit, "100R079"}},
        {doc::kFamilyUnit, {doc::kFamilyUnit, "100R079"}, {doc::kSpouse, "100R115"}}}},
  };
  ASSERT_TRUE(Run({NewIncomeTax(kIncome)}));
  int n = 0;
  for (const Household& h : households) {
    SCOPED_TRACE(h.name);
    ReopenAsCouple([&](std::uint8_t* block) {
      std::uint8_t* family = f100::record(block, f100::Family);
      fam::HolderNif(doc::kSpouse - 1).set(family, "87654321X");
      for (int m = doc::kFamilyUnit; m <= doc::kChild2; ++m) fam::NoAssignment(m).set(family, 1);
      // One community for the household: the joint return's is its members'.
      std::uint8_t* personal = f100::record(block, f100::Personal);
      for (int m : {doc::kFamilyUnit, doc::kDeclarant, doc::kSpouse}) f100::personal::communityCode(m).set(personal, "01");
      h.data(block);
      makeOnly(block, Fault{0, ""});
    });
    ASSERT_NE(Current(), nullptr);
    auto& renta = dynamic_cast<doc::CRentaDoc&>(Current()->Document());
    for (const Choice& c : h.choices)
      for (const bool own : {true, false})
        for (const int view : {ID_MEMBER_FAMILY, ID_MEMBER_DECLARANT, ID_MEMBER_SPOUSE}) {
          const Fault& fault = own ? c.own : c.other;
          SCOPED_TRACE(testing::Message() << "choice " << c.member << ", " << fault.code << " of member " << fault.member
                                          << ", view "
                                          << (view == ID_MEMBER_FAMILY ? "family unit" : view == ID_MEMBER_DECLARANT ? "declarant" : "spouse"));
          makeOnly(testfix::RawBlock(renta).data(), fault);
          testfix::AnnounceAll(renta.Model());
          Trigger(view);
          const int shown = renta.ShownMember();

          // A folder of its own: both spouses' filing proposes the spouse's file beside it.
          const std::filesystem::path folder = data.Path() / ("eleccion" + std::to_string(++n));
          std::filesystem::create_directories(folder);
          const std::string path = (folder / "renta.100").string();
          ChoiceRun filed;
          script.push_back(MemberTicked(c.member));
          script.push_back(ToTheEnd(filed, fault.code, [&](QDialog& d) { return apptest::FillFilingDialog(d, path, false); }));
          Trigger(ID_FILE_SEND);
          EXPECT_TRUE(script.empty());
          script.clear();
          if (own) {
            EXPECT_TRUE(filed.stopped && filed.Lists(fault.code, fault.member)) << filed.Told();
            EXPECT_FALSE(std::filesystem::exists(path));
            EXPECT_EQ(renta.ShownMember(), fault.member) << "\"Revisar\" shows the finding's member";
            ASSERT_NE(Page(), nullptr);
            // The jump is posted as the window closes: the filing ends first.
            EXPECT_TRUE(SettleReview());
            EXPECT_EQ(Page()->GetPageCode(), fault.code == std::string("100R079") ? 201 : 213) << "the finding's page";
            Trigger(view);
          } else {
            EXPECT_FALSE(filed.stopped) << filed.Told();
            EXPECT_FALSE(filed.Lists(fault.code)) << filed.Told();
            EXPECT_TRUE(filed.reachedEnd && std::filesystem::exists(path));
            EXPECT_EQ(renta.ShownMember(), shown) << "the member shown before";
          }

          ChoiceRun printed;
          script.push_back(MemberTicked(c.member));
          script.push_back(ToTheEnd(printed, "", [](QDialog& d) {
            EXPECT_NE(dynamic_cast<QPrintDialog*>(&d), nullptr) << d.metaObject()->className();
            return static_cast<int>(QDialog::Rejected);
          }));
          Trigger(ID_FILE_PRINT);
          EXPECT_TRUE(script.empty());
          script.clear();
          EXPECT_EQ(printed.stopped, filed.stopped) << "the print agrees: " << printed.Told();
          EXPECT_EQ(printed.Lists(fault.code, fault.member), own) << printed.Told();
          EXPECT_EQ(renta.ShownMember(), shown);
        }
  }
}


// A couple whose results are compensated, so that both spouses' returns are filed together (the
// member dialog's "both spouses"), with nothing that stops the filing.
void BothSpousesFileTogether(std::uint8_t* block) {
  std::uint8_t* family = f100::record(block, f100::Family);
  f100::family::HolderNif(doc::kSpouse - 1).set(family, "87654321X");
  for (int m = doc::kFamilyUnit; m <= doc::kChild2; ++m) f100::family::NoAssignment(m).set(family, 1);
  std::uint8_t* personal = f100::record(block, f100::Personal);
  for (int m : {doc::kFamilyUnit, doc::kDeclarant, doc::kSpouse}) f100::personal::communityCode(m).set(personal, "01");
  DeclarantPaysSpouseIsRefunded(block);
  f100::summary::SuspensionRequest.set(f100::record(block, f100::Summary), 1);
  f100::summary::WaiverRequest.set(f100::record(block, f100::Summary), 1);
  SpouseWaivesIntoAnAccount(block);
}

// Text typed into a field of the filing dialog, over what it held.
void TypeInto(QDialog& d, int id, const QString& text) {
  auto* edit = qobject_cast<QLineEdit*>(ui::FindControl(&d, id));
  ASSERT_TRUE(edit && edit->isVisible() && edit->isEnabled()) << id;
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClicks(edit, text);
}

// The filing dialog of both spouses' files answered as a user does: the folder, the declarant's
// name and the spouse's typed, no paper copy, Aceptar.
int BothFilesNamed(QDialog& d, const QString& folder, const QString& declarant, const QString& spouse) {
  auto& files = dynamic_cast<forms::CDlgInternet&>(d);
  files.show();
  TypeInto(d, forms::kFolderEdit, folder);
  TypeInto(d, forms::kFileNameEdit, declarant);
  TypeInto(d, forms::kSpouseEdit, spouse);
  if (auto* paper = qobject_cast<QAbstractButton*>(files.GetDlgItem(forms::kPrintCopyCheck)); paper && paper->isChecked())
    paper->click();
  qobject_cast<QAbstractButton*>(files.GetDlgItem(ui::IDOK))->click();
  return files.result();
}

ChoiceRun FilingChoices::FileBothSpouses(const std::filesystem::path& folder, const QString& declarant,
                                         const QString& spouse) {
  ChoiceRun filed;
  script.push_back(MemberTicked(6));
  script.push_back(ToTheEnd(filed, "", [&](QDialog& d) {
    const int result = BothFilesNamed(d, QString::fromStdString(folder.string()), declarant, spouse);
    d.hide();
    return result;
  }));
  messages.clear();
  Trigger(ID_FILE_SEND);
  EXPECT_TRUE(script.empty());
  EXPECT_TRUE(filed.reachedEnd) << filed.Told();
  return filed;
}

// Both spouses filed together for the first time, into a folder beside which a link leads to it:
// the spouse's name typed as a road through the link to the declarant's name is refused in the
// filing dialog, which stays; a name of its own then gives two files, each spouse's own.
TEST_F(FilingChoices, BothSpousesFilesNeverTakeOneNameOnAFirstFiling) {
  ASSERT_TRUE(Run({NewIncomeTax(kIncome)}));
  ReopenAsCouple(BothSpousesFileTogether);
  const std::filesystem::path out = data.Path() / "out";
  std::filesystem::create_directories(out);
  std::filesystem::create_directory_symlink("out", data.Path() / "alias");
  bool refused = false;
  ChoiceRun filed;
  script.push_back(MemberTicked(6));
  script.push_back(ToTheEnd(filed, "", [&](QDialog& d) -> int {
    auto& files = dynamic_cast<forms::CDlgInternet&>(d);
    const QString folder = QString::fromStdString(out.string());
    const std::size_t told = messages.size();
    BothFilesNamed(d, folder, QStringLiteral("12345678.100"), QStringLiteral("../alias/12345678.100"));
    refused = files.isVisible() && messages.size() == told + 1 &&
              messages.back().text == platform::LoadString(forms::kStrSameFileNames);
    const int result = BothFilesNamed(d, folder, QStringLiteral("12345678.100"), QStringLiteral("../alias/87654321.100"));
    EXPECT_FALSE(files.isVisible());
    files.hide();
    return result;
  }));
  Trigger(ID_FILE_SEND);
  EXPECT_TRUE(script.empty());
  EXPECT_TRUE(filed.reachedEnd) << filed.Told();
  EXPECT_TRUE(refused) << "the spouse's name leads to the declarant's";
  const std::string declarant = ReadText((out / "12345678.100").string());
  const std::string spouse = ReadText((out / "87654321.100").string());
  EXPECT_EQ(declarant.substr(0, 5), "<T100");
  EXPECT_EQ(spouse.substr(0, 5), "<T100");
  EXPECT_NE(declarant, spouse) << "each spouse's own return";
}

// Both spouses filed over an earlier declarant's file into a folder whose renames fail once the
// declarant's file is in place (a network share dropping): the spouse's file cannot take its name,
// and the earlier file cannot go back to its own. It is never deleted: it stays where it was kept,
// and the user is told where; the new declarant's file does not stay alone at its name.
TEST_F(FilingChoices, AnEarlierFileThatCannotBePutBackIsKeptAndTheUserToldWhere) {
  ASSERT_TRUE(Run({NewIncomeTax(kIncome)}));
  ReopenAsCouple(BothSpousesFileTogether);
  const std::filesystem::path out = data.Path() / "out";
  std::filesystem::create_directories(out);
  const std::string declarant = (out / "12345678.100").string(), spouse = (out / "87654321.100").string();
  std::ofstream(declarant) << "the earlier declaration";
  // "Replace the file that is there?": yes.
  answers.plainAnswer = [](const PlainMessage& m) { return m.buttons == PlainButtons::YesNo ? kPlainYes : kPlainOk; };
  int ontoDeclarant = 0;
  const qxtest::FailingRenames failing(
      [&](std::string_view to) { return to == spouse || (to == declarant && ++ontoDeclarant > 1); });
  FileBothSpouses(out, QStringLiteral("12345678.100"), QStringLiteral("87654321.100"));
  EXPECT_GE(ontoDeclarant, 2) << "the declarant's file was placed, then the earlier one asked back";
  std::vector<std::filesystem::path> left;
  for (const auto& e : std::filesystem::directory_iterator(out)) left.push_back(e.path());
  ASSERT_EQ(left.size(), 1u) << "only the earlier file, where it was kept: " << ::testing::PrintToString(left);
  EXPECT_EQ(ReadText(left[0].string()), "the earlier declaration");
  ASSERT_FALSE(messages.empty());
  const QString where = platform::LoadString(app::kStrEarlierFileKept).arg(QString::fromStdString(declarant),
                                                        QString::fromStdString(left[0].string()));
  EXPECT_TRUE(messages.back().text.endsWith(where)) << messages.back().text.toStdString();
  EXPECT_EQ(messages.back().icon, app::kIconWarning);
}

// A filing of both spouses' files into `declarant` and `spouse` in a process of its own that moves
// the pair as the filing does, killed at the first rename `at` picks (by the name it gives); that
// process, once killed so (0 otherwise).
pid_t KillAFilingAt(const std::string& declarant, const std::string& spouse,
                    const std::function<bool(std::string_view to)>& at) {
  const pid_t killed = ::fork();
  if (killed == 0) {
    const qxtest::FailingRenames kill([&at](std::string_view to) {
      if (at(to)) ::raise(SIGKILL);
      return false;
    });
    platform::PartialFile a(declarant), b(spouse);
    std::ofstream(a.OpenName()) << "<T100 of the killed filing, declarant";
    std::ofstream(b.OpenName()) << "<T100 of the killed filing, spouse";
    const platform::Placement files[] = {{&a, declarant}, {&b, spouse}};
    platform::MoveIntoPlaceTogether(files);
    ::_exit(0);
  }
  int status = 0;
  return ::waitpid(killed, &status, 0) == killed && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? killed : 0;
}

// A filing of both spouses' files killed between its moves (here a process of its own that moves
// the pair as the filing does, killed as the spouse's file is about to take its name) left the
// new declarant's file at its name, the earlier one aside and the earlier spouse's in place. The
// next filing into that folder sets that filing back before anything of its own moves: both names
// hold the earlier pair again, the user is told which name was put back (the declarant's: the
// spouse's was never taken), and nothing of the killed filing is left.
TEST_F(FilingChoices, AFilingKilledBetweenBothSpousesFilesIsSetBackByTheNextFilingIntoItsFolder) {
  ASSERT_TRUE(Run({NewIncomeTax(kIncome)}));
  ReopenAsCouple(BothSpousesFileTogether);
  const std::filesystem::path out = data.Path() / "out";
  std::filesystem::create_directories(out);
  const std::string declarant = (out / "12345678.100").string(), spouse = (out / "87654321.100").string();
  std::ofstream(declarant) << "the earlier declaration";
  std::ofstream(spouse) << "the earlier spouse's";
  ASSERT_NE(KillAFilingAt(declarant, spouse, [&spouse](std::string_view to) { return to == spouse; }), 0);
  ASSERT_EQ(ReadText(declarant), "<T100 of the killed filing, declarant") << "the pair half replaced";
  ASSERT_EQ(ReadText(spouse), "the earlier spouse's");

  FileBothSpouses(out, QStringLiteral("renta.100"), QStringLiteral("conyuge.100"));
  EXPECT_EQ(ReadText(declarant), "the earlier declaration");
  EXPECT_EQ(ReadText(spouse), "the earlier spouse's");
  EXPECT_EQ(ReadText((out / "renta.100").string()).substr(0, 5), "<T100");
  EXPECT_EQ(ReadText((out / "conyuge.100").string()).substr(0, 5), "<T100");
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(out)) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"12345678.100", "87654321.100", "conyuge.100", "renta.100"}));
  const QString told = platform::LoadString(app::kStrUnendedFilingSetBack).arg(QString::fromStdString(declarant));
  EXPECT_TRUE(std::any_of(messages.begin(), messages.end(),
                          [&](const app::ShellMessage& m) { return m.text == told && m.icon == app::kIconInfo; }))
      << told.toStdString();
}

// A filing of both spouses' files killed once it had set the earlier pair aside, before anything
// moved (a process of its own that moves the pair as the filing does, killed as it writes the
// group's record with both earlier files kept): the next filing into that folder finds the copies
// it kept and clears them. Both names hold the earlier pair, nothing hidden is left, and nothing is
// said of it: no file was changed.
TEST_F(FilingChoices, WhatAFilingKilledWhileSettingTheEarlierPairAsideKeptIsClearedByTheNextFiling) {
  ASSERT_TRUE(Run({NewIncomeTax(kIncome)}));
  ReopenAsCouple(BothSpousesFileTogether);
  const std::filesystem::path out = data.Path() / "out";
  std::filesystem::create_directories(out);
  const std::string declarant = (out / "12345678.100").string(), spouse = (out / "87654321.100").string();
  std::ofstream(declarant) << "the earlier declaration";
  std::ofstream(spouse) << "the earlier spouse's";
  const pid_t killed = KillAFilingAt(declarant, spouse, [&out](std::string_view to) {
    std::size_t kept = 0;
    for (const auto& e : std::filesystem::directory_iterator(out)) kept += e.path().extension() == ".kept";
    return to.ends_with(".group") && kept == 2;
  });
  ASSERT_NE(killed, 0);

  messages.clear();
  FileBothSpouses(out, QStringLiteral("renta.100"), QStringLiteral("conyuge.100"));
  EXPECT_EQ(ReadText(declarant), "the earlier declaration");
  EXPECT_EQ(ReadText(spouse), "the earlier spouse's");
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(out)) left.push_back(e.path().filename().string());
  // The record the killed filing was writing again, a partial file the clearing of leftovers
  // removes once nobody has written it for a while.
  std::erase_if(left, [killed](const std::string& name) { return platform::LeftoverProcess(name) == killed; });
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"12345678.100", "87654321.100", "conyuge.100", "renta.100"}));
  for (const app::ShellMessage& m : messages)
    for (const std::string& name : {declarant, spouse})
      EXPECT_FALSE(m.text.contains(QString::fromStdString(name))) << m.text.toStdString();
}

// The payment document of one member's individual return, as the filing file carries it: the
// first account's twenty digits (the refund's account for a refund) and the refund without an
// account.
struct PaymentFiled {
  std::string account;
  std::string withoutAccount;
};

// Each spouse of a joint return finishes the payment document of their own individual return in
// their own view: the declarant's refund account, asked for by the finding that stops the filing,
// typed where "Revisar" lands; the spouse's direct debit clicked on page 17 and its account typed.
// Each individual return, filed from every view, lists no missing account and carries its own
// member's choice and account; the refund taken without an account is a click on its box. The
// joint return's own payment document stays as it was.
TEST_F(FilingChoices, EachSpouseFinishesThePaymentDocumentOfTheirOwnReturnInTheirOwnView) {
  namespace pay = f100::payment;
  ASSERT_TRUE(Run({NewIncomeTax(kIncome)}));
  ReopenAsCouple([](std::uint8_t* block) {
    std::uint8_t* family = f100::record(block, f100::Family);
    f100::family::HolderNif(doc::kSpouse - 1).set(family, "87654321X");
    for (int m = doc::kFamilyUnit; m <= doc::kChild2; ++m) f100::family::NoAssignment(m).set(family, 1);
    std::uint8_t* personal = f100::record(block, f100::Personal);
    for (int m : {doc::kFamilyUnit, doc::kDeclarant, doc::kSpouse}) f100::personal::communityCode(m).set(personal, "01");
    // The declarant's withholdings leave a refund, the spouse's salary a payment.
    std::uint8_t* a = f100::record(block, f100::SectionA);
    f100::sec_a::Holder.set(a, doc::kDeclarant);
    f100::sec_a::MoneyPay.set(a, 10000.0);
    f100::sec_a::MoneyPayWithholding.set(a, 4000.0);
    f100::sec_a::Holder.set(a + f100::sec_a::kRowSize, doc::kSpouse);
    f100::sec_a::MoneyPay.set(a + f100::sec_a::kRowSize, 60000.0);
  });
  ASSERT_NE(Current(), nullptr);
  auto& renta = dynamic_cast<doc::CRentaDoc&>(Current()->Document());
  const auto q = [&] { return f100::record(renta.Block().data(), f100::SectionQ); };
  const auto digits = [&](const pay::Account& a) {
    return std::string(a.entity.raw(q())) + std::string(a.branch.raw(q())) + std::string(a.control.raw(q())) +
           std::string(a.number.raw(q()));
  };
  // The joint return's page 17: its marks, amounts and accounts.
  const auto joint = [&] {
    std::string own;
    const auto take = [&](std::size_t off, std::size_t width) { own.append(reinterpret_cast<const char*>(q() + off), width); };
    for (const blocks::U8 mark : {pay::PayAtOnce(1), pay::PayInTwo(1), pay::FirstWithoutDebit(1), pay::FirstByDebit(1),
                                  pay::SecondWithoutDebit(1), pay::SecondByDebit(1), pay::RefundWithoutAccount(1),
                                  pay::RefundToAccount(1)})
      take(mark.off, 1);
    for (const pay::Account& a : {pay::Account1(1), pay::Account2(1), pay::Account3(1)})
      for (const blocks::Text& t : {a.entity, a.branch, a.control, a.number}) take(t.off, t.width);
    for (const blocks::F64 amount : {pay::FirstPayment(1), pay::SecondInstalment(1), pay::RefundAmount(1)}) take(amount.off, 8);
    return own;
  };
  const std::string jointBefore = joint();
  const std::string refundAccount = "21000418450200051332", debitAccount = "00491500061234567890";
  const auto typed = [](const std::string& account) {
    return QString::fromStdString(account.substr(0, 4) + "\t" + account.substr(4, 4) + "\t" + account.substr(8, 2) + "\t" +
                                  account.substr(10) + "\t");
  };
  // The member's page 17, from whichever page is shown.
  const auto lastPage = [&](int view) {
    Trigger(view);
    if (Page()->GetPageCode() != 217) Trigger(ID_LAST_PAGE);
    ASSERT_EQ(Page()->GetPageCode(), 217);
  };
  int n = 0;
  const auto file = [&](int member, int view, ChoiceRun& run, const std::string& review = "") {
    Trigger(view);
    const std::filesystem::path folder = data.Path() / ("pago" + std::to_string(++n));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "renta.100").string();
    script.push_back(MemberTicked(member));
    script.push_back(ToTheEnd(run, review, [&](QDialog& d) { return apptest::FillFilingDialog(d, path, false); }));
    Trigger(ID_FILE_SEND);
    EXPECT_TRUE(script.empty());
    script.clear();
    const std::string text = std::filesystem::exists(path) ? ReadText(path) : std::string();
    if (text.empty()) return PaymentFiled{};
    return PaymentFiled{text.substr(LayoutPlace("BF_ENT1"), 20), text.substr(LayoutPlace("BF_RD"), 1)};
  };

  // The declarant's refund wants an account: the filing stops on it, and "Revisar" goes to the
  // first box of the declarant's refund account, where the account is typed.
  ChoiceRun stopped;
  file(doc::kDeclarant, ID_MEMBER_FAMILY, stopped, "WIN030");
  ASSERT_TRUE(stopped.stopped && stopped.Lists("WIN030", doc::kDeclarant)) << stopped.Told();
  ASSERT_EQ(renta.ShownMember(), doc::kDeclarant);
  ASSERT_NE(Page(), nullptr);
  ASSERT_TRUE(SettleReview());
  ASSERT_EQ(Page()->GetPageCode(), 217);
  ASSERT_EQ(Page()->EditedBox(), forms::boxes::ORD017::CTA31 - 1);
  const auto before = MemberViewRefusals();
  ASSERT_TRUE(qxtest::TypeAtFocus(typed(refundAccount)));
  EXPECT_EQ(MemberViewRefusals(), before) << "the declarant's own view takes the refund account";
  EXPECT_EQ(digits(pay::Account3(doc::kDeclarant)), refundAccount);

  // The spouse pays by direct debit: the mark clicked, the account typed after it.
  lastPage(ID_MEMBER_SPOUSE);
  ASSERT_TRUE(ClickBox(forms::boxes::ORD017::P1DOMIC));
  QTest::mouseClick(Page()->Editor(), Qt::LeftButton);
  EXPECT_EQ(pay::FirstByDebit(doc::kSpouse).get(q()), 1) << "the click ticks the direct debit";
  ASSERT_TRUE(qxtest::TypeAtFocus(QStringLiteral("\t") + typed(debitAccount)));
  EXPECT_EQ(MemberViewRefusals(), before) << "the spouse's own view takes the debit and its account";
  EXPECT_EQ(digits(pay::Account1(doc::kSpouse)), debitAccount);

  // Each spouse's return, filed from every view, carries that spouse's own account.
  struct Filed {
    int member;
    std::string account;
  };
  for (const Filed& f : {Filed{doc::kDeclarant, refundAccount}, Filed{doc::kSpouse, debitAccount}})
    for (const int view : {ID_MEMBER_FAMILY, ID_MEMBER_DECLARANT, ID_MEMBER_SPOUSE}) {
      SCOPED_TRACE(testing::Message() << "member " << f.member << ", view " << view);
      ChoiceRun run;
      const PaymentFiled filed = file(f.member, view, run);
      EXPECT_FALSE(run.Lists("WIN030")) << run.Told();
      EXPECT_TRUE(run.reachedEnd) << run.Told();
      EXPECT_EQ(filed.account, f.account);
      EXPECT_EQ(filed.withoutAccount, "0");
    }

  // The declarant takes the refund without an account: a click on its box; the account goes.
  lastPage(ID_MEMBER_DECLARANT);
  ASSERT_TRUE(ClickBox(forms::boxes::ORD017::DEVSINCTA));
  QTest::mouseClick(Page()->Editor(), Qt::LeftButton);
  EXPECT_EQ(MemberViewRefusals(), before);
  EXPECT_EQ(pay::RefundWithoutAccount(doc::kDeclarant).get(q()), 1);
  EXPECT_EQ(pay::RefundToAccount(doc::kDeclarant).get(q()), 0);
  ChoiceRun withoutAccount;
  const PaymentFiled filed = file(doc::kDeclarant, ID_MEMBER_DECLARANT, withoutAccount);
  EXPECT_FALSE(withoutAccount.Lists("WIN030")) << withoutAccount.Told();
  EXPECT_EQ(filed.withoutAccount, "1");
  EXPECT_EQ(filed.account, std::string(20, '0'));

  EXPECT_EQ(joint(), jointBefore) << "the joint return's page 17 is its own";
}

// A child of a joint return with a return of its own finishes its payment document in its own
// view: the refund's account clicked and typed on page 17, its individual return filed with that
// account. The place of signing is the declaration's, typed in the child's view too.
TEST_F(FilingChoices, AChildWithAReturnOfItsOwnFinishesItsPaymentDocumentInItsOwnView) {
  namespace pay = f100::payment;
  ASSERT_TRUE(Run({NewIncomeTax(kIncome)}));
  ReopenAsCouple([](std::uint8_t* block) {
    std::uint8_t* family = f100::record(block, f100::Family);
    f100::family::HolderNif(doc::kSpouse - 1).set(family, "87654321X");
    AddFirstChild(block);
    for (int m = doc::kFamilyUnit; m <= doc::kChild2; ++m) f100::family::NoAssignment(m).set(family, 1);
    // The child's withholdings leave a refund.
    std::uint8_t* a = f100::record(block, f100::SectionA);
    f100::sec_a::Holder.set(a, doc::kChild1);
    f100::sec_a::MoneyPay.set(a, 8000.0);
    f100::sec_a::MoneyPayWithholding.set(a, 900.0);
  });
  ASSERT_NE(Current(), nullptr);
  auto& renta = dynamic_cast<doc::CRentaDoc&>(Current()->Document());
  ASSERT_TRUE(renta.CanShowMember(doc::kChild1));
  Trigger(ID_MEMBER_CHILD1);
  Trigger(ID_LAST_PAGE);
  ASSERT_EQ(Page()->GetPageCode(), 217);
  ASSERT_TRUE(ClickBox(forms::boxes::ORD017::CTA31));
  ASSERT_TRUE(qxtest::TypeAtFocus(QStringLiteral("2038\t5810\t26\t6000123456\t")));
  EXPECT_EQ(MemberViewRefusals(), 0);
  const std::uint8_t* q = f100::record(renta.Block().data(), f100::SectionQ);
  EXPECT_EQ(pay::Account3(doc::kChild1).number.raw(q), "6000123456");

  ASSERT_TRUE(ClickBox(forms::boxes::ORD017::LUGAR));
  ASSERT_TRUE(qxtest::TypeAtFocus(QStringLiteral("MADRID\t")));
  EXPECT_EQ(MemberViewRefusals(), 0) << "the place is refused in the child's view";
  EXPECT_EQ(f100::family::SigningPlace.trimmed(f100::record(renta.Block().data(), f100::Family)), "MADRID");

  const std::string path = (data.Path() / "hijo.100").string();
  ChoiceRun run;
  script.push_back(MemberTicked(doc::kChild1));
  script.push_back(ToTheEnd(run, "", [&](QDialog& d) { return apptest::FillFilingDialog(d, path, false); }));
  Trigger(ID_FILE_SEND);
  EXPECT_TRUE(script.empty());
  EXPECT_FALSE(run.Lists("WIN030")) << run.Told();
  ASSERT_TRUE(run.reachedEnd) << run.Told();
  EXPECT_EQ(ReadText(path).substr(LayoutPlace("BF_ENT1"), 20), "20385810266000123456");
}

}  // namespace
}  // namespace apptest::wiring
