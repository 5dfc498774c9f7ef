// The family wizard of a new declaration and the fiscal data: a family typed through the wizard,
// a cancelled wizard, and the fiscal-data files imported after the family data and reviewed.
#include "wiring_fixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPrinter>
#include <QTest>

#include <functional>
#include <tuple>
#include <vector>

#include "annex/epigrafe_dlg.h"
#include "app/program_assembly.h"
#include "blocks/form100_import.h"
#include "blocks/form100_result.h"
#include "blocks/form714.h"
#include "data/doc/renta_doc.h"
#include "forms/print/member_selection_dlg.h"
#include "platform/cp1252.h"
#include "platform/strings.h"
#include "print_steps.h"
#include "support/focus_typist.h"
#include "ui/box_field.h"
#include "ui/double_edit.h"
#include "ui/grid/rejilla_ctrl.h"
#include "ui/lista_edit.h"
#include "ui/sel_str_edit.h"
#include "ui/titular_edit.h"
#include "wizards/asistente_datos_fiscales.h"
#include "wizards/comprobacion_dlg.h"
#include "wizards/datos_fiscales_dlg148.h"
#include "wizards/datos_fiscales_incorporados_dlg.h"
#include "wizards/df_trabajo.h"
#include "wizards/fiscal_transfer_dialogs.h"
#include "wizards/obtencion_datos_fiscales_dlg.h"

namespace apptest::wiring {
namespace {

// A new declaration's "&Incorporar Datos Fiscales" on the entry dialog, then `file` chosen in the
// download dialog.
void ChooseFiscalDataFile(std::vector<std::function<int(QDialog&)>>& steps, const QString& file) {
  steps.push_back([](QDialog& d) {
    auto& entry = dynamic_cast<CDatosFiscalesDlg148&>(d);
    entry.show();
    QTest::mouseClick(ui::FindControl(&entry, CDatosFiscalesDlg148::kIdImport), Qt::LeftButton);
    entry.hide();
    return entry.result();
  });
  steps.push_back([file](QDialog& d) {
    auto& download = dynamic_cast<CObtencionDatosFiscalesDlg&>(d);
    download.show();
    qxtest::ChooseFileWhenAsked(file);
    download.OnFileChosen();
    download.OnContinuar();
    download.hide();
    return download.result();
  });
}

// The import wizard shown, `look` at it, then Next clicked to its last page and Finish.
std::function<int(QDialog&)> ThroughTheImportWizard(std::function<void(CAsistenteDatosFiscales&)> look = {}) {
  return [look](QDialog& d) {
    auto& wizard = dynamic_cast<CAsistenteDatosFiscales&>(d);
    wizard.show();
    QCoreApplication::processEvents();
    if (look) look(wizard);
    for (int i = 1; i < wizard.GetPageCount(); ++i) {
      QTest::mouseClick(wizard.FrameButton(CAsistente::kIdWizNext), Qt::LeftButton);
      QCoreApplication::processEvents();
    }
    QTest::mouseClick(wizard.FrameButton(CAsistente::kIdWizFinish), Qt::LeftButton);
    QCoreApplication::processEvents();
    wizard.hide();
    return wizard.result();
  };
}

// The names the import asks for the spouse the sample file names.
int NamesTheSpouse(QDialog& d) {
  auto& names = dynamic_cast<wizards::CNombreApellidosDlg&>(d);
  names.firstSurname = QStringLiteral("MARTINEZ");
  names.secondSurname = QStringLiteral("ROJO");
  names.name = QStringLiteral("ANA");
  return static_cast<int>(QDialog::Accepted);
}

TEST_F(FamilyWiringTest, ANewDeclarationOfAFamilyThroughTheWizard) {
  script.push_back(Create(kIncome, false));
  script.push_back(CaptureAnswer(Capture::Joint));
  QString summary;
  script.push_back(Family([](Wizard& w) { Couple(w); }, 0,
                          [&summary](famwiz::CComprobacionDatosFamiliaresDlg& c) { summary = c.MembersText(); }));
  Start();
  const std::vector<QString> shown = coded.Codes();
  ASSERT_NE(Current(), nullptr) << "Finish opens the declaration; messages: "
                                << QStringList(shown.begin(), shown.end()).join(u' ').toStdString();
  auto& renta = dynamic_cast<doc::CRentaDoc&>(Current()->Document());
  EXPECT_EQ(Seen().ShownMember(), doc::kFamilyUnit);
  EXPECT_TRUE(Seen().HouseholdHasSeveralHolders());
  for (int m = doc::kFamilyUnit; m <= doc::kChild2; ++m) EXPECT_TRUE(renta.Household()[m - 1]) << m;
  EXPECT_EQ(shown, std::vector<QString>{QStringLiteral("100I001")}) << "Madrid has deductions of its own";
  EXPECT_TRUE(summary.contains(QStringLiteral("GARCIA LOPEZ, ANA"))) << summary.toStdString();
  EXPECT_TRUE(summary.contains(QStringLiteral("GARCIA LOPEZ, LUIS")));
  Trigger(ID_FILE_SAVE);
  const std::vector<std::uint8_t> stored = StoredBlock(kIncome);
  ASSERT_EQ(stored.size(), f100::kBlockSize);
  const std::uint8_t* p = f100::record(stored.data(), f100::Personal);
  const std::uint8_t* f = f100::record(stored.data(), f100::Family);
  EXPECT_EQ(PW::CivilStatus.get(p), 1);
  EXPECT_EQ(PW::Nif(1).raw(p), "87654321X");
  EXPECT_TRUE(PW::Nif(2).isAbsent(p)) << "the children typed no NIF";
  EXPECT_EQ(PW::RegionCode(3).raw(p), "12") << "the joint region went to the children";
  EXPECT_EQ(PW::BirthYear(2).raw(p), "2000");
  const std::uint8_t* child2 = f + FW::Descendants.off + DE::kSize;
  EXPECT_EQ(DE::FullName.str(child2), "GARCIA LOPEZ, LUIS");
  EXPECT_EQ(DE::H2.get(child2), 1);
  EXPECT_EQ(FW::Marks.off, 445u);
  EXPECT_EQ(f[FW::Marks.off + FW::kMale + 0], 1) << "the family unit's byte takes the declarant's";
  EXPECT_EQ(f100::family::HolderNif(2).raw(f), "87654321X") << "the spouse is the first holder of member 3";
  namespace AE = f100::ascendant_entry;
  const std::uint8_t* father = f + FW::Ascendants.off;
  EXPECT_EQ(AE::Name.str(father).rfind("GARCIA PEREZ JUAN", 0), 0u) << AE::Name.str(father);
  EXPECT_EQ(AE::Year.raw(father), "1930");
  EXPECT_EQ(AE::Disability.get(father), '3');
  EXPECT_EQ(AE::Link.get(father), 'D');
  EXPECT_EQ(AE::Code(0).get(father), '1') << "an ascendant of the declarant counts for the declarant";
}

// Page 1 shows every disability key the family wizard sets, each member's own (box 23) and the
// other spouse's (box 42), in every member's view, and the print of each spouse carries them: the
// calculation counts the keys the wizard keeps, and the page and its print say the same.
TEST_F(FamilyWiringTest, Page1ShowsAndPrintsTheDisabilityKeysOfTheFamilyData) {
  using P1 = famwiz::CDatosFam1;
  script.push_back(Create(kIncome, false));
  script.push_back(CaptureAnswer(Capture::Joint));
  script.push_back(Family([](Wizard& w) {
    CoupleWithChildOneAt(w, 0, "3");
    Show(w, Wizard::kPersonalPage);
    Pick(w.PersonalPage().GetDlgItem(P1::kDeclDisability), "2");
    Pick(w.PersonalPage().GetDlgItem(P1::kSpouseDisability), "1");
    Show(w, Wizard::kRegionPage);  // where Finish is
  }));
  Start();
  const std::vector<QString> shown = coded.Codes();
  ASSERT_NE(Current(), nullptr) << "Finish opens the declaration; messages: "
                                << QStringList(shown.begin(), shown.end()).join(u' ').toStdString();
  const std::uint8_t* p = f100::record(Block(), f100::Personal);
  ASSERT_EQ(f100::personal::DisabilityCode(1).get(p), '2');
  ASSERT_EQ(f100::personal::DisabilityCode(2).get(p), '1');
  ASSERT_EQ(f100::personal::DisabilityCode(3).get(p), '3') << "child 1's key, from its descendant entry";
  struct View {
    int command, member;
    const char* own;    // box 23
    const char* other;  // box 42
  };
  constexpr int kOwn = 23, kOther = 42;
  for (const View& v : {View{ID_MEMBER_FAMILY, doc::kFamilyUnit, "2", "1"}, View{ID_MEMBER_DECLARANT, doc::kDeclarant, "2", "1"},
                        View{ID_MEMBER_SPOUSE, doc::kSpouse, "1", "2"}, View{ID_MEMBER_CHILD1, doc::kChild1, "3", ""},
                        View{ID_MEMBER_CHILD2, doc::kChild2, "", ""}}) {
    SCOPED_TRACE(v.member);
    Trigger(v.command);
    ASSERT_EQ(Seen().ShownMember(), v.member);
    if (Page()->GetPageCode() != 201) Trigger(ID_FIRST_PAGE);
    ASSERT_EQ(Page()->GetPageCode(), 201);
    Page()->RepaintBoxes();
    EXPECT_EQ(Page()->GetBox(kOwn - 1)->displayText.trimmed().toStdString(), v.own);
    EXPECT_EQ(Page()->GetBox(kOther - 1)->displayText.trimmed().toStdString(), v.other);
    EXPECT_TRUE(Page()->GetBox(kOwn - 1)->SoloLectur != 0 && Page()->GetBox(kOther - 1)->SoloLectur != 0)
        << "changed in the family data, where the calculation reads them";
  }
  // The record each spouse's print carries in its dot code.
  const std::size_t own = LayoutPlace("DISCAPAC", "internet", "Identifica"),
                    other = LayoutPlace("DISCCONY", "internet", "Identifica");
  for (const auto& [member, ownKey, otherKey] : {std::tuple{doc::kDeclarant, '2', '1'}, std::tuple{doc::kSpouse, '1', '2'}}) {
    const std::string record = Current()->DotCodeText(member);
    ASSERT_GT(record.size(), std::max(own, other)) << member;
    EXPECT_EQ(record[own], ownKey) << member;
    EXPECT_EQ(record[other], otherKey) << member;
  }
}

// The summary before Finish names child 1 and then child 2, each after an empty line, though the
// descendants list has child 2 first.
TEST_F(FamilyWiringTest, TheFamilySummaryNamesChildOneBeforeChildTwo) {
  script.push_back(Create(kIncome, false));
  script.push_back(CaptureAnswer(Capture::Joint));
  QString summary;
  script.push_back(Family([](Wizard& w) { CoupleWithChildOneAt(w, 1); }, 0,
                          [&summary](famwiz::CComprobacionDatosFamiliaresDlg& c) {
                            auto* text = qobject_cast<QLabel*>(c.GetDlgItem(famwiz::CComprobacionDatosFamiliaresDlg::kText));
                            if (text && text->isVisibleTo(&c)) summary = text->text();
                          }));
  Start();
  ASSERT_NE(Current(), nullptr) << "Finish opens the declaration";
  EXPECT_EQ(summary.toStdString(),
            (platform::LoadString(349) + QStringLiteral("\n\nGARCIA LOPEZ, LUIS\n\nGARCIA LOPEZ, ANA")).toStdString());
}

TEST_F(FamilyWiringTest, CancelChangesNothing) {
  // Cancel on a new declaration with its family data typed: asked first, and yes, it is not opened
  // and leaves no row.
  int discardQuestions = 0;
  const auto plain = answers.plainAnswer;
  answers.plainAnswer = [&](const PlainMessage& m) {
    if (m.stringId != 98006) return plain ? plain(m) : kPlainOk;
    EXPECT_EQ(m.buttons, PlainButtons::YesNo);
    ++discardQuestions;
    return kPlainYes;
  };
  script.push_back(Create(kIncome, false));
  script.push_back(CaptureAnswer(Capture::Joint));
  script.push_back(Family([](Wizard& w) { SingleDeclarant(w); }, Wizard::kIdCancel));
  Start();
  EXPECT_EQ(discardQuestions, 1);
  EXPECT_EQ(Current(), nullptr);
  EXPECT_TRUE(StoredKeys().empty());
  // Cancel of the sheet of an open declaration leaves its block as it was.
  script.push_back(Create(kIncome, false));
  script.push_back(CaptureAnswer(Capture::Joint));
  script.push_back(Family(SingleDeclarant));
  Trigger(ID_FILE_NEW);
  ASSERT_NE(Current(), nullptr);
  const std::vector<std::uint8_t> before(Current()->Document().Block().begin(), Current()->Document().Block().end());
  script.push_back(Family(
      [](Wizard& w) {
        EXPECT_FALSE(w.IsWizardMode());
        TypeOn(w.PersonalPage(), famwiz::CDatosFam1::kDeclNif, "11111111H");
      },
      Wizard::kIdCancel));
  Trigger(ID_PERSONAL_DATA);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), Current()->Document().Block().begin()));
  EXPECT_EQ(discardQuestions, 1) << "the sheet of an open declaration discards only its own edits, unasked";
}

// A new declaration: the family data, then "&Incorporar Datos Fiscales", the sample file chosen in
// the download dialog, the import wizard with the work income left marked, Finish: the work income
// is in the declaration's boxes and its listings in DATOSFISC.
TEST_F(WiringTest, ANewDeclarationImportsItsFiscalDataFileAfterTheFamilyData) {
  const QString file = QStringLiteral(QX_SOURCE_DIR "/resources/examples/trabajador.df");
  ChooseFiscalDataFile(afterFamily, file);
  int pages = 0;
  afterFamily.push_back(
      ThroughTheImportWizard([&pages](CAsistenteDatosFiscales& wizard) { pages = wizard.GetPageCount(); }));
  afterFamily.push_back([](QDialog& d) {
    auto& notice = dynamic_cast<wizards::CDatosFiscalesDlg33&>(d);
    EXPECT_TRUE(notice.notice.endsWith(QStringLiteral("01/04/2004")));
    return static_cast<int>(QDialog::Accepted);
  });
  afterFamily.push_back(NamesTheSpouse);
  int reviewed = 0;
  afterFamily.push_back([&reviewed](QDialog& d) {
    reviewed = dynamic_cast<CDatosFiscalesIncorporadosDlg&>(d).member;
    return static_cast<int>(QDialog::Accepted);
  });
  script.push_back(Cancel());
  Start();
  CreateIncome("FISCAL", Capture::Joint);
  Trigger(ID_FILE_NEW);
  ASSERT_NE(Current(), nullptr);
  EXPECT_EQ(pages, 4);
  EXPECT_TRUE(script.empty());
  EXPECT_EQ(std::ranges::count(coded.Codes(), QStringLiteral("100P053")), 1);
  EXPECT_EQ(program->FiscalDataMark(), QStringLiteral("S"));
  EXPECT_EQ(reviewed, 1) << "Finish shows what was stored for the declarant";
  db::CAdoRecordset rs;
  ASSERT_TRUE(rs.Open("DATOSFISC", &assembly->Store().Connection(), db::Filter::Eq("CLAVE", std::string("FISCAL"))));
  std::int32_t member = 0;
  std::vector<std::uint8_t> yes;
  rs.GetInt("SUJETODECLA", member);
  rs.GetBlob("FICHEROSI", yes);
  EXPECT_EQ(member, 1);
  EXPECT_NE(std::string(yes.begin(), yes.end()).find("DISTRIBUCIONES CENTRO SA"), std::string::npos);
}

// A fiscal-data file whose work income comes in two runs (another kind of record between them):
// the wizard offers both payers on the one page of their kind and imports them.
TEST_F(WiringTest, AFiscalDataFileWithTwoRunsOfOneKindImportsEveryRow) {
  std::ifstream in(QX_SOURCE_DIR "/resources/examples/trabajador.df", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t rta = text.find("\n2RTA") + 1, cb = text.find("\n2CB") + 1;
  std::string second = text.substr(rta, cb - rta);
  second.replace(second.find("DISTRIBUCIONES CENTRO SA"), 24, "SEGUNDO PAGADOR SL      ");
  text.insert(text.find("\n2PP") + 1, second);  // RTA, CB, RTA, PP
  apptest::TempDir dir;
  const std::string path = dir.Str() + "dos_pagadores.df";
  std::ofstream(path, std::ios::binary) << text;
  const QString file = QString::fromStdString(path);
  ChooseFiscalDataFile(afterFamily, file);
  int pages = 0, payers = 0;
  afterFamily.push_back(ThroughTheImportWizard([&](CAsistenteDatosFiscales& wizard) {
    pages = wizard.GetPageCount();
    for (int k = 1; k <= pages; ++k)
      if (CDFTrabajo* p = wizard.Slot(k); p && p->Key() == QStringLiteral("RTA"))
        payers = static_cast<int>(p->lines.size()) - 1;
  }));
  afterFamily.push_back([](QDialog&) { return static_cast<int>(QDialog::Accepted); });
  afterFamily.push_back(NamesTheSpouse);
  afterFamily.push_back([](QDialog&) { return static_cast<int>(QDialog::Accepted); });
  script.push_back(Cancel());
  Start();
  CreateIncome("FISCAL", Capture::Joint);
  Trigger(ID_FILE_NEW);
  ASSERT_NE(Current(), nullptr);
  EXPECT_EQ(pages, 4) << "one page per kind of record";
  EXPECT_EQ(payers, 2) << "both runs on the work-income page";
  EXPECT_TRUE(script.empty());
  db::CAdoRecordset rs;
  ASSERT_TRUE(rs.Open("DATOSFISC", &assembly->Store().Connection(), db::Filter::Eq("CLAVE", std::string("FISCAL"))));
  std::vector<std::uint8_t> yes;
  rs.GetBlob("FICHEROSI", yes);
  const std::string imported(yes.begin(), yes.end());
  EXPECT_NE(imported.find("DISTRIBUCIONES CENTRO SA"), std::string::npos);
  EXPECT_NE(imported.find("SEGUNDO PAGADOR SL"), std::string::npos);
}

class ImportedProvince : public WiringTest {
 protected:
  // A new joint declaration (named `name`, else as the province) made from a fiscal-data file whose
  // declarant lives in `province` (what the file's 14 characters of the province keep of it, in the
  // place of the example file's MADRID) at the postal code `postal` (in the place of its 28013).
  void ImportLivingIn(const char* province, const char* postal, const char* name = nullptr) {
    std::ifstream in(QX_SOURCE_DIR "/resources/examples/trabajador.df", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t at = text.find("MADRID        20040401");
    ASSERT_NE(at, std::string::npos);
    std::string field = platform::Utf8ToCp1252(province);
    field.resize(14, ' ');
    text.replace(at, 14, field);
    const std::size_t code = text.find("28013MADRID");
    ASSERT_NE(code, std::string::npos);
    std::string postalField(postal);
    postalField.resize(5, ' ');
    text.replace(code, 5, postalField);
    const std::string path = dir_.Str() + "provincia.df";
    std::ofstream(path, std::ios::binary) << text;
    ChooseFiscalDataFile(afterFamily, QString::fromStdString(path));
    afterFamily.push_back(ThroughTheImportWizard());
    afterFamily.push_back([](QDialog&) { return static_cast<int>(QDialog::Accepted); });  // the file's date
    afterFamily.push_back(NamesTheSpouse);
    afterFamily.push_back([](QDialog&) { return static_cast<int>(QDialog::Accepted); });  // the review
    script.push_back(Cancel());
    Start();
    CreateIncome(name ? name : province, Capture::Joint);
    Trigger(ID_FILE_NEW);
  }
  apptest::TempDir dir_;
};

// A fiscal-data file whose province the filing's look-up does not know: the import tells the
// user, naming it, that the province is to be chosen on page 1; the new declaration's province
// box is empty, and the province the user types there is filed.
TEST_F(ImportedProvince, AnImportedProvinceTheLookUpDoesNotKnowIsChosenOnPageOne) {
  ImportLivingIn("NARNIA", "17001");
  ASSERT_NE(Current(), nullptr);
  EXPECT_TRUE(script.empty());
  const QString told = platform::LoadString(98120).arg(QStringLiteral("NARNIA"));
  EXPECT_EQ(std::ranges::count_if(messages, [&](const app::ShellMessage& m) { return m.text == told; }), 1)
      << "told once, by name, where to choose the province";
  const std::uint8_t* family = f100::record(Block(), f100::Family);
  EXPECT_EQ(f100::family::FirstIdentity.municipality(doc::kDeclarant - 1).trimmed(family), "MADRID");
  EXPECT_EQ(std::string(f100::family::FirstIdentity.province(doc::kDeclarant - 1).trimmed(family)), std::string());

  // Page 1's province box, where the message sends the user.
  ASSERT_EQ(Page()->GetPageCode(), 201);
  ASSERT_TRUE(ClickBox(12));
  ASSERT_TRUE(qxtest::TypeAtFocus(QStringLiteral("GIRONA\t")));
  EXPECT_EQ(f100::family::FirstIdentity.province(doc::kDeclarant - 1).trimmed(family), "GIRONA");
  EXPECT_EQ(FilingFileBuilt(doc::kDeclarant).substr(LayoutPlace("ZPROV"), 2), "17");
}

// A province the file writes by an older name the look-up knows (Girona's Castellano one) is
// taken as it stands, with no message, and filed as its province.
TEST_F(ImportedProvince, AnImportedProvinceOfAnOlderNameIsKeptAndFiled) {
  ImportLivingIn("GERONA", "17001");
  ASSERT_NE(Current(), nullptr);
  EXPECT_TRUE(script.empty());
  const QString told = platform::LoadString(98120).arg(QStringLiteral("GERONA"));
  EXPECT_EQ(std::ranges::count_if(messages, [&](const app::ShellMessage& m) { return m.text == told; }), 0);
  const std::uint8_t* family = f100::record(Block(), f100::Family);
  EXPECT_EQ(f100::family::FirstIdentity.province(doc::kDeclarant - 1).trimmed(family), "GERONA");
  EXPECT_EQ(FilingFileBuilt(doc::kDeclarant).substr(LayoutPlace("ZPROV"), 2), "17");
}

// The import keeps a file's province by the rule of the province box, with the postal code of the
// file's address: a province's name (Palma is Illes Balears'), the field's cut of an official
// bilingual name inside a word, and the official names of the provinces and their capitals,
// which the field cuts where the postal code says the province, are kept and filed as their
// province's code, with no message; a municipality (Asturias' Nava) or a name the field cuts
// between two words without a postal code to settle it (Santa Cruz de Bezana, in Cantabria, as
// "SANTA CRUZ DE ") is emptied and the user told, naming it, never filed as another province; a
// province its postal code is not of is kept with it and told, naming both, and the filing stops
// at the finding that names page 1's two boxes.
enum class Kept { kFiled, kEmptied, kContradicted };
struct FileProvince {
  const char* inFile;  // the province, as UTF-8, before the file's field cuts it
  const char* postal;
  Kept kept;
  const char* code = "";  // filed
};
void PrintTo(const FileProvince& c, std::ostream* os) { *os << '"' << c.inFile << "\" " << c.postal; }
class ImportedProvinceOf : public ImportedProvince, public testing::WithParamInterface<FileProvince> {};

TEST_P(ImportedProvinceOf, IsKeptOnlyWhenItNamesOne) {
  const FileProvince& c = GetParam();
  ImportLivingIn(c.inFile, c.postal, "PROVINCIA");
  ASSERT_NE(Current(), nullptr);
  EXPECT_TRUE(script.empty());
  // What the file's 14 characters keep.
  std::string named = platform::Utf8ToCp1252(c.inFile).substr(0, 14);
  named.erase(named.find_last_not_of(' ') + 1);
  const QString name = QString::fromStdString(platform::Cp1252ToUtf8(named));
  const QString unknown = platform::LoadString(98120).arg(name);
  const QString contradicted = platform::LoadString(98122).arg(name, QString::fromUtf8(c.postal));
  const auto told = [&](const QString& text) {
    return std::ranges::count_if(messages, [&](const app::ShellMessage& m) { return m.text == text; });
  };
  const std::uint8_t* family = f100::record(Block(), f100::Family);
  const std::string kept(f100::family::FirstIdentity.province(doc::kDeclarant - 1).trimmed(family));
  EXPECT_EQ(f100::family::FirstIdentity.postalCode(doc::kDeclarant - 1).trimmed(family), c.postal);
  const std::string filed = FilingFileBuilt(doc::kDeclarant).substr(LayoutPlace("ZPROV"), 2);
  switch (c.kept) {
    case Kept::kFiled:
      EXPECT_EQ(told(unknown) + told(contradicted), 0);
      EXPECT_EQ(kept, named);
      EXPECT_EQ(filed, c.code);
      break;
    case Kept::kEmptied:
      EXPECT_EQ(told(unknown), 1) << "told once, by name, where to choose the province";
      EXPECT_EQ(kept, "");
      EXPECT_EQ(filed, "00") << "no province filed";
      break;
    case Kept::kContradicted: {
      EXPECT_EQ(told(contradicted), 1) << "told once, naming the province and the postal code";
      EXPECT_EQ(kept, named) << "neither is thrown away";
      EXPECT_EQ(filed, "00") << "no province filed";
      // The filing stops at the finding: the member dialog answered with OK, the findings read.
      std::string listed;
      bool writable = true;
      std::function<int(QDialog&)> step = [&](QDialog& d) -> int {
        int answered = 0;
        if (apptest::AnswerBeforePrintDialog(d, answered)) {
          script.push_front(step);
          return answered;
        }
        auto* findings = dynamic_cast<checks::CAvisosErroresDlg*>(&d);
        EXPECT_NE(findings, nullptr) << "the findings window, not " << d.metaObject()->className();
        if (!findings) return QDialog::Rejected;
        findings->show();
        listed = apptest::FindingsListed(*findings);
        auto* write = qobject_cast<QAbstractButton*>(findings->Control(checks::CAvisosErroresDlg::kIdPrint));
        writable = write && write->isVisible() && write->isEnabled();
        QTest::mouseClick(qobject_cast<QAbstractButton*>(findings->Control(checks::CAvisosErroresDlg::kIdCancel)),
                          Qt::LeftButton);
        findings->hide();
        return findings->result();
      };
      script.push_back(step);
      Trigger(ID_FILE_SEND);
      EXPECT_NE(listed.find("100R161"), std::string::npos) << listed;
      EXPECT_FALSE(writable) << "an error: the file cannot be written from the findings window";
      break;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    FileProvinces, ImportedProvinceOf,
    testing::Values(FileProvince{"PALMA", "07001", Kept::kFiled, "07"},
                    FileProvince{"ALICANTE/ALACANT", "03001", Kept::kFiled, "03"},
                    FileProvince{"SANTA CRUZ DE TENERIFE", "38001", Kept::kFiled, "38"},
                    FileProvince{"LAS PALMAS DE GRAN CANARIA", "35001", Kept::kFiled, "35"},
                    FileProvince{"SAN SEBASTIÁN", "20001", Kept::kFiled, "20"},
                    FileProvince{"IRUÑA", "31001", Kept::kFiled, "31"},
                    FileProvince{"CASTELLÓ DE LA PLANA", "12001", Kept::kFiled, "12"},
                    FileProvince{"NAVA", "33520", Kept::kEmptied}, FileProvince{"SANTA CRUZ DE BEZANA", "", Kept::kEmptied},
                    FileProvince{"ALACANT", "46001", Kept::kContradicted}));

// "Datos fiscales incorporados" lists what the import stored for the member shown and prints it.
TEST_F(WiringTest, TheIncorporatedFiscalDataOfTheMemberShownArePrinted) {
  ASSERT_TRUE(Run({NewIncomeTax(kIncome)}));
  {
    const std::string listing = "0\tRENDIMIENTOS DEL TRABAJO\t\n1\tNIF pagador\tRetenciones\t\n2\tA28000001\t180,00\t\n";
    db::CAdoRecordset rs;
    rs.Open(CDatosFiscalesIncorporadosDlg::kTable, &assembly->Store().Connection());
    rs.SetDefaultBlockSize(0);
    ASSERT_TRUE(rs.PrepareNewRow() && rs.AddPendingValue("CLAVE", store::PadKey(Current()->Key())) &&
                rs.AddPendingValue("SUJETODECLA", "1") &&
                rs.AddPendingValue("TAMANOFICHEROSI", std::to_string(listing.size())) &&
                rs.AddPendingBlob("FICHEROSI", std::vector<std::uint8_t>(listing.begin(), listing.end())) &&
                rs.AddPendingValue("TAMANOFICHERONO", "0") && rs.AppendPendingRow());
  }
  auto& renta = dynamic_cast<doc::CRentaDoc&>(Current()->Document());
  renta.ShowMember(doc::kFamilyUnit);
  EXPECT_FALSE(Enabled(ID_FISCAL_DATA)) << "never for the family unit";
  renta.ShowMember(doc::kDeclarant);
  ASSERT_TRUE(Enabled(ID_FISCAL_DATA));

  const std::string pdf = data.Str() + "review.pdf";
  QStringList printed;
  script.push_back([&](QDialog& d) {
    auto& review = dynamic_cast<CDatosFiscalesIncorporadosDlg&>(d);
    review.show();
    EXPECT_EQ(review.List()->rowCount(), 3);
    EXPECT_EQ(review.List()->item(1, 1)->text(), "A28000001");
    script.push_front([&pdf](QDialog& p) {
      auto& dialog = dynamic_cast<QPrintDialog&>(p);
      dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
      dialog.printer()->setOutputFileName(QString::fromStdString(pdf));
      return static_cast<int>(QDialog::Accepted);
    });
    EXPECT_TRUE(review.OnImprimir());
    printed = review.PrintedTexts();
    review.hide();
    return static_cast<int>(ui::IDOK);
  });
  Trigger(ID_FISCAL_DATA);
  EXPECT_TRUE(printed.contains(QStringLiteral("DATOS FISCALES INCORPORADOS - NIF: 12345678Z")));
  EXPECT_TRUE(printed.contains(QStringLiteral("A28000001")));
  std::ifstream in(pdf, std::ios::binary);
  std::string head(5, '\0');
  in.read(head.data(), 5);
  EXPECT_EQ(head, "%PDF-");
}

}  // namespace
}  // namespace apptest::wiring
