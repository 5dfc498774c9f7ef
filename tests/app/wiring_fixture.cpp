// The wiring tests' fixture, compiled once for all their files.
#include "wiring_fixture.h"

#include <QTest>

#include <algorithm>

#include "app/filing_context.h"
#include "app/main_frame.h"
#include "app/program_assembly.h"
#include "blocks/form100_a.h"
#include "blocks/form100_import.h"
#include "blocks/form714.h"
#include "blocks/form714_liquidation.h"
#include "blocks/form714_sections.h"
#include "checks/avisos_model.h"
#include "data/doc/renta_doc.h"
#include "forms/print/member_selection_dlg.h"
#include "tools/dbsource/dbsource.h"
#include "ui/grid/rejilla_ctrl.h"
#include "ui/sel_str_edit.h"
#include "wizards/obtencion_datos_fiscales_dlg.h"
#include "support/focus_typist.h"
#include "support/model_access.h"
#include "page_clicks.h"

namespace apptest::wiring {

// The base SetUp runs before the message answers are replaced, so the lambda set here is the one
// in force when a test starts. It captures `this`, so a test can change `saveAnswer` or
// `newStoreAnswer` at any time and the next question takes the new value.
void WiringTest::SetUp() {
  ScriptedProgramTest::SetUp();
  // Every message is recorded (the fixture's double); coded ones are read from the message table
  // and answered from the script (accept), the save question by `saveAnswer`.
  answers.plainAnswer = [this](const PlainMessage& m) {
    if (m.buttons == PlainButtons::YesNo) return newStoreAnswer;
    if (m.buttons != PlainButtons::YesNoCancel) return kPlainOk;
    // Questions with Yes, No and Cancel are the ones counted. A Yes/No question or a plain notice
    // has returned above and leaves `saveQuestions` as it was.
    ++saveQuestions;
    return saveAnswer;
  };
}

std::size_t WiringTest::PrintToPdf(const std::string& path, std::function<void(QPrintDialog&)> choose) {
  // The step gets the script itself as well as its place in it, and must be queued before the
  // command is triggered, because the print dialog takes it while Trigger is still running. The
  // empty script checked afterwards shows that no queued step was left without its dialog.
  script.push_back(apptest::PrintFlow(script, path, std::move(choose)));
  Trigger(ID_FILE_PRINT);
  EXPECT_TRUE(script.empty());
  return apptest::PdfSheets(path);
}

void WiringTest::ReopenAsCouple(const std::function<void(std::uint8_t* block)>& more,
                                const std::function<void()>& whileClosed) {
  // This points straight into the open document's data, so it serves for the writes below and must
  // not be used once the declaration is closed.
  std::uint8_t* block = testfix::RawBlock(Current()->Document()).data();
  f100::personal::DeclarationMode.set(f100::record(block, f100::Personal), 1);
  f100::family::CommunityCodeCopy(doc::kSpouse - 1).set(f100::record(block, f100::Family), "01");
  // Each spouse identified, with the other spouse's names, street and province as page 1 asks for
  // them.
  std::uint8_t* family = f100::record(block, f100::Family);
  // Members count from 1 and the family record's holders from 0, hence `member - 1` here and in
  // the loop below.
  for (int member : {doc::kFamilyUnit, doc::kDeclarant, doc::kSpouse}) {
    IdentifyMember(block, member);
    const int h = member - 1;
    f100::family::SpouseSurname1(h).set(family, "MARTIN");
    f100::family::SpouseGivenName(h).set(family, "EVA");
    f100::family::SecondIdentity.street(h).set(family, "MAYOR");
    f100::family::SecondIdentity.province(h).set(family, "12");
  }
  // The caller's data comes after the defaults, so it can replace them, and before the NIFs are
  // filled in, so that a NIF it writes for a holder is the one copied to the other spouse.
  if (more) more(block);
  // Each return names the other spouse's NIF (page 1's box 26), as the family data copies it: the
  // other spouse's own, or one of a spouse not identified here.
  for (int member : {doc::kFamilyUnit, doc::kDeclarant, doc::kSpouse}) {
    // The family unit's return, like the declarant's, names the spouse; the spouse's names the
    // declarant.
    const int other = member == doc::kSpouse ? doc::kDeclarant : doc::kSpouse;
    const std::string nif(f100::family::HolderNif(other - 1).trimmed(family));
    // A NIF already present is kept. A blank one takes the other holder's, or 87654321X when that
    // holder has none.
    if (f100::family::SpouseNif(member - 1).trimmed(family).empty())
      f100::family::SpouseNif(member - 1).set(family, nif.empty() ? "87654321X" : nif);
  }
  // The writes above went into the raw block without passing through the model, so the change is
  // announced for all of it before saving.
  testfix::AnnounceAll(Current()->Document().Model());
  Trigger(ID_FILE_SAVE);
  Trigger(ID_FILE_CLOSE);
  if (whileClosed) whileClosed();
  // The choice is queued before the open command, whose index dialog takes it. It finds the
  // declaration by the name `kIncome`, so `more` must not leave it stored under another.
  script.push_back(Choose(kIncome));
  Trigger(ID_FILE_OPEN);
}

WiringTest::Step WiringTest::FilingNamed(const std::string& path, bool paperCopy, bool accept) {
  return [this, path, paperCopy, accept](QDialog& d) -> int {
    int answered = 0;
    // Each dialog uses up one step of the script. When this one is a dialog on the way, the helper
    // answers it and is handed an equal step, made by calling FilingNamed again, for the dialogs
    // still to come.
    if (apptest::AnswerOnTheWayToPrint(script, d, FilingNamed(path, paperCopy, accept), answered)) return answered;
    return apptest::FillFilingDialog(d, path, paperCopy, accept);
  };
}

std::string WiringTest::FilingFileBuilt(int member) {
  app::CFilingContextFactory factory(*Current());
  factory.filingFlag = 1;
  std::string path = (data.Path() / "built.tmp").string();
  const bool written =
      factory.Generate(member, app::CFilingContextFactory::Purpose::File, path, forms::kFilingCreate);
  // A failed write is recorded but does not stop the helper: reading a file that does not exist
  // gives an empty string, and removing it does no harm.
  EXPECT_TRUE(written);
  std::string text = ReadText(path);
  std::filesystem::remove(path);
  return text;
}

std::string WiringTest::ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Adds up the widths of the layout rows before the named one, so the result is a zero-based offset
// into the file's text. With rows C of length 9, D of length 11 and 2 decimals, and R, the next
// field begins at 9 + 13 + 2 = 24.
std::size_t WiringTest::LayoutPlace(const std::string& comment, const std::string& table, const char* column) {
  db::CAdoRecordset rs;
  // The offsets depend on this order: the rows must be read in the sequence in which their fields
  // are written.
  EXPECT_TRUE(rs.Open(table, Current()->LocalDatabase(), {}, "[idinternet] ASC"));
  std::size_t at = 0;
  std::string firstPage;
  for (; rs.IsNotAtEnd(); rs.MoveNext()) {
    std::string kind, text, name, page;
    std::int32_t length = 0, decimals = 0;
    rs.GetText("fminternet", kind);
    rs.GetText("caracter", text);
    rs.GetText(column, name);
    rs.GetText("INDICEFICH", page);
    rs.GetInt("longitud", length);
    rs.GetInt("decimales", decimals);
    if (firstPage.empty()) firstPage = page;
    // The pages after the first may be left out of a file: places there depend on the return.
    if (page != firstPage) ADD_FAILURE() << comment << " is not on the first page";
    // The comparison comes before the row's own width is added, which gives the field's start and
    // not its end. If two rows share a name, the first one counts.
    if (name == comment) return at;
    // A C row takes its text's length when that exceeds the stated length; a D row's decimals come
    // on top of its length.
    at += kind == "R"   ? 2  // the end of a record: carriage return and line feed
          : kind == "C" ? std::max<std::size_t>(text.size(), static_cast<std::size_t>(length))
                        : static_cast<std::size_t>(length + (kind == "D" ? decimals : 0));
  }
  // The 0 returned is also the valid place of the first field, so the recorded failure is what
  // tells the two apart.
  ADD_FAILURE() << comment << " is not in the layout";
  return 0;
}

void WiringTest::TickingReferenceClock() {
  doc::ReferenceSettings settings = Current()->Document().References();
  // The count is held by a shared pointer so that copies of the clock go on from one count instead
  // of each starting again.
  settings.clock = [tick = std::make_shared<int>(0)] {
    ++*tick;
    // The first call gives 10:00:01 and call 3661 gives 11:01:01. The hour stays between 10 and
    // 21, so the times repeat after 43200 calls.
    return doc::LocalTime{2004, 5, 3, 10 + *tick / 3600 % 12, *tick / 60 % 60, *tick % 60};
  };
  Current()->Document().SetReferenceSettings(std::move(settings));
}

WiringTest::Act WiringTest::Salary(double pay) {
  return Writes("a salary", [pay](std::uint8_t* block) {
    f100::sec_a::Holder.set(f100::record(block, f100::SectionA), 2);
    f100::sec_a::MoneyPay.set(f100::record(block, f100::SectionA), pay);
  });
}

// Positions count from 1 and the page's boxes from 0. A missing page or box returns false without
// recording a failure, so a test can ask about a box that may not be there; a click that fails is
// recorded as well.
bool WiringTest::ClickBox(int position) {
  forms::CFormView* page = Page();
  if (!page || !page->GetBox(position - 1)) return false;
  if (const testing::AssertionResult clicked = qxtest::ClickPageBox(*page, position - 1); !clicked) {
    ADD_FAILURE() << clicked.message();
    return false;
  }
  // The click is posted as a jump: once it has run, the editor is where it goes.
  return Settle([&] { return page->EditedBox() == position - 1; }, [&] { return !page->JumpPending(); });
}

bool WiringTest::Enabled(int id) {
  // The command states are refreshed first, otherwise the action could still show the state from
  // before the test's last change.
  program->MainFrame()->UpdateCommandStates();
  return program->MainFrame()->Action(id)->isEnabled();
}

void WiringTest::ExpectLastYearRefused(const std::string& path, const std::string& text) {
  // Earlier messages are dropped so that the count below covers this import alone. The last check
  // also needs the store to be empty before the call.
  messages.clear();
  script.push_back(FileChosen(path));
  Trigger(app::ID_IMPORT_LAST_YEAR);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text.toStdString(), text);
  EXPECT_TRUE(StoredKeys().empty());
}

std::vector<std::string> WiringTest::StoredKeys() {
  std::vector<std::string> keys;
  for (const auto& r : assembly->Store().List()) keys.push_back(store::TrimKey(r.key));
  return keys;
}

std::vector<std::uint8_t> WiringTest::StoredBlock(const std::string& key) {
  auto d = assembly->Store().Load(key);
  // A key not in the store gives an empty block, not a failure.
  return d ? d->block : std::vector<std::uint8_t>{};
}

void WiringModulesTest::SetUp() {
  WiringTest::SetUp();
  // `folder_` and `sources_` are members of the fixture so that the folder named here lasts as
  // long as the test.
  shipped = ModulesWithActivities(folder_, sources_);
}

void FamilyWiringTest::TypeChild(Wizard& w, int row, const char* given, const char* birth, const char* disability) {
  auto* name = w.DescendantsPage().Item<CSelStrEdit>(famwiz::CDescendientes::IdAt(2, row));
  ASSERT_NE(name, nullptr);
  ASSERT_TRUE(name->isEnabled()) << row;
  // The handler is set before F7 is pressed, since the key press does not return while the modal
  // dialog is open. It fills the dialog in and closes it with OK.
  qxtest::WhenModal([given, birth, disability](QWidget* modal) {
    auto* dlg = dynamic_cast<famwiz::CDatoshijoDlg*>(modal);
    ASSERT_NE(dlg, nullptr);
    auto type = [dlg](int id, const char* keys) {
      dlg->GetDlgItem(id)->setFocus();
      qxtest::Type(dlg->GetDlgItem(id), QString::fromLatin1(keys));
    };
    type(famwiz::CDatoshijoDlg::kGiven, given);
    type(famwiz::CDatoshijoDlg::kSurname1, "GARCIA");
    type(famwiz::CDatoshijoDlg::kSurname2, "LOPEZ");
    type(famwiz::CDatoshijoDlg::kBirth, birth);
    Pick(dlg->GetDlgItem(famwiz::CDatoshijoDlg::kLink), "O");
    if (disability) Pick(dlg->GetDlgItem(famwiz::CDatoshijoDlg::kDisability), disability);
    QTest::mouseClick(dynamic_cast<QWidget*>(dlg->GetDlgItem(ui::IDOK)), Qt::LeftButton);
  });
  name->setFocus();
  QTest::keyClick(name, Qt::Key_F7);
  QCoreApplication::processEvents();
}

void FamilyWiringTest::MarriedWithMinors(Wizard& w, const char* declarantBirth, const char* spouseBirth) {
  using P1 = famwiz::CDatosFam1;
  CTemplatePropPg& p = w.PersonalPage();
  TypeOn(p, P1::kMarried, "X");
  p.GetDlgItem(P1::kMinorYes)->setFocus();
  QTest::keyClick(p.GetDlgItem(P1::kMinorYes), Qt::Key_Space);
  TypeOn(p, P1::kDeclNif, "12345678Z");
  TypeOn(p, P1::kSpouseNif, "87654321X");
  TypeOn(p, P1::kDeclBirth, declarantBirth);
  TypeOn(p, P1::kSpouseBirth, spouseBirth);
  // The keyboard goes back to the NIF so that neither birth date is still being edited when Next
  // is clicked. Dates are typed as day, month and year: 15061970 is 15 June 1970.
  p.GetDlgItem(P1::kDeclNif)->setFocus();
  QTest::mouseClick(w.FrameButton(Wizard::kIdWizNext), Qt::LeftButton);
  QCoreApplication::processEvents();
}

void FamilyWiringTest::CoupleWithChildOneAt(Wizard& w, int row, const char* child1Disability) {
  MarriedWithMinors(w, "15061970", "02021972");
  // The children keep their rows, ANA in 0 and LUIS in 1; `row` decides which is child 1. With
  // `row` 1 LUIS gets the disability key and the H1 mark, and `1 - row` gives ANA the H2 mark, so
  // `row` must be 0 or 1.
  TypeChild(w, 0, "ANA", "01032000", row == 0 ? child1Disability : nullptr);
  TypeChild(w, 1, "LUIS", "20092002", row == 1 ? child1Disability : nullptr);
  TypeOn(w.DescendantsPage(), famwiz::CDescendientes::IdAt(0, row), "X");      // H1
  TypeOn(w.DescendantsPage(), famwiz::CDescendientes::IdAt(1, 1 - row), "X");  // H2
  // The declarant's father, disabled, living with them.
  Show(w, Wizard::kAscendantsPage);
  w.activateWindow();  // the descendant dialog, now closed, had the focus
  QCoreApplication::processEvents();
  TypeOn(w.AscendantsPage(), kAscendantName, "GARCIA PEREZ JUAN");
  TypeOn(w.AscendantsPage(), kAscendantBirth, "01011930");
  Pick(w.AscendantsPage().GetDlgItem(kAscendantDisability), "3");
  Pick(w.AscendantsPage().GetDlgItem(kAscendantLink), "D");
  Show(w, Wizard::kAdditionalPage);
  for (int holder : {2, 4, 5}) TypeOn(w.AdditionalPage(), famwiz::CDatosFam2::MarkId(FW::kMale, holder), "X");
  Show(w, Wizard::kRegionPage);
  Pick(w.RegionPage().GetDlgItem(famwiz::CComauto::kNameIds[0]), "12");
}

std::string ModulesWithActivities(apptest::TempDir& folder, apptest::TempDir& sources) {
  namespace fs = std::filesystem;
  // The other files are links to the build's own, so a test that wrote to one would change it for
  // every test. MODULO03.db is left out because it is built anew under that name below.
  for (const auto& e : fs::directory_iterator(QX_BINARY_DIR "/resources"))
    if (e.path().filename() != "MODULO03.db") fs::create_symlink(e.path(), folder.Path() / e.path().filename());
  // The table definitions are the program's own and the rows come from the test fixture. Both
  // copies throw if a file of that name is already there, so `sources` must start empty.
  for (const auto& e : fs::directory_iterator(QX_SOURCE_DIR "/resources/db/MODULO03"))
    if (e.path().extension() == ".sql") fs::copy_file(e.path(), sources.Path() / e.path().filename());
  for (const auto& e : fs::directory_iterator(QX_SOURCE_DIR "/tests/modules/fixture"))
    if (e.path().extension() == ".tsv") fs::copy_file(e.path(), sources.Path() / e.path().filename());
  std::string error;
  EXPECT_TRUE(db::BuildDatabaseFromSources(sources.Path(), folder.Path() / "MODULO03.db", &error)) << error;
  return folder.Str();
}

}  // namespace apptest::wiring
