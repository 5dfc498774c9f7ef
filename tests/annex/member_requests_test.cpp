// The certificate, pre-filled-return and change-of-address requests, opened from their page box:
// the marks of the household's members, the family unit's mark that OK derives, a member with at
// most one of the address marks, OK writing only the marks and Cancel nothing, in every view.
#include <QAbstractButton>

#include <cstring>

#include "support/test_bytes.h"
#include "annex/cambpdf_dlg.h"
#include "blocks/form100.h"
#include "blocks/form100_identification.h"
#include "annex/certificado_dlg.h"
#include "annex_fixture.h"
#include "launch_support.h"
#include "render_support.h"
#include "support/member_view.h"
#include "ui/box_field.h"
#include "ui/sub_dialog_edit.h"

namespace {

namespace rq = annex::requests;
namespace cambpdf = annex::cambpdf;
using annextest::FixtureDeclaration;

using qxtest::kCouple;
using qxtest::kFamily;
// Positions are counted from the start of the declaration: the section's offset plus the field's
// offset inside it. Each field is five bytes, with the family unit's mark in byte 0 and members 0
// to 3 in bytes 1 to 4.
constexpr std::size_t kAddressMarks = f100::Family.offset + f100::identification::AddressMarks.off;
constexpr std::size_t kFirstReturnMarks = f100::Family.offset + f100::identification::FirstDeclarationMarks.off;

// The page box that opens `name`: its option word is the marks' field, or the pair of fields.
struct RequestBox {
  // The box of a page in the window `over`.
  RequestBox(const char* name, const ui::Handing& option, QWidget* over) {
    // The descriptor, title and format are filled in and the option is handed over before the edit
    // is built on the box, so the edit starts from a complete definition.
    box.NombreVent = name;
    box.TituloVent = "Solicitud de borrador de declaración";
    box.StrValidac = "B1*5";
    box.ApplyFormatSpec();
    box.HandOver(option);
    edit = std::make_unique<CSubDialogEdit>(&box);
    // The edit has two owners, the window and the unique_ptr. This works because the RequestBox is
    // destroyed before the window: deleting the edit first takes it out of its parent's list of
    // children.
    edit->setParent(over);
  }
  // Declared before edit, which keeps a pointer to it. Members are destroyed in reverse order, so
  // the box outlives the edit.
  CBoxField box;
  std::unique_ptr<CSubDialogEdit> edit;
};

// Runs act inside the modal dialog that the box opens. The callback has to be registered first,
// because OpenSubDialog returns only once the dialog has closed.
void Open(RequestBox& b, const std::function<void(ui::CAnnexDlg&)>& act) {
  bool opened = false;
  qxtest::WhenModal([&](QWidget* m) {
    auto* d = dynamic_cast<ui::CAnnexDlg*>(m);
    ASSERT_NE(d, nullptr);
    // Set only after the cast has succeeded, so the final check fails both when no dialog appears
    // and when the modal window is of another type.
    opened = true;
    act(*d);
    // If act leaves the dialog open it is cancelled here, otherwise the modal loop would go on
    // waiting.
    if (d->isVisible()) d->Item<QAbstractButton>(ui::IDCANCEL)->click();
  });
  b.edit->OpenSubDialog();
  EXPECT_TRUE(opened);
}

// The assertions return from this helper alone; the calling test carries on after a failure. The
// box must be enabled, because a disabled one would ignore the key and the error would surface
// later as a wrong byte.
void Mark(ui::CAnnexDlg& d, int id) {
  QWidget* e = d.GetDlgItem(id);
  ASSERT_NE(e, nullptr) << id;
  ASSERT_TRUE(e->isEnabled()) << id;
  e->setFocus();
  QTest::keyClick(e, Qt::Key_X);
  EXPECT_EQ(QApplication::focusWidget(), e) << "the focus stays on the box that changed";
}

class MemberRequests : public annextest::AnnexTest {
 protected:
  void SetUp() override {
    AnnexTest::SetUp();
    // The marks the fixture may hold are cleared, so that the expected bytes come from the typed
    // marks alone. The base class is set up first.
    for (std::size_t at : {rq::kCertificateMarks, rq::kDraftMarks, kAddressMarks, kFirstReturnMarks})
      std::memset(decl.at(at), 0, 5);
  }
  FixtureDeclaration decl;
};

TEST_F(MemberRequests, TheFamilyUnitAsksWithTheDeclarantOrTheSpouseOkWritesTheMarksCancelNothing) {
  // typed holds member indexes from 0, while expected has the family unit's mark in front: member
  // k is found in byte k + 1.
  struct Case {
    const char* what;
    const char* dialog;
    std::size_t marks;
    int shown;
    std::array<int, 5> household;
    std::vector<int> typed;  // members 0..3
    std::array<std::uint8_t, 5> expected;
  };
  // In the first row child 1 is index 2, so byte 3 is set and byte 0 stays 0. In the second the
  // spouse is index 1, so byte 2 is set and OK derives a 1 in byte 0. Children alone do not bring
  // in the family unit.
  const Case cases[] = {
      {"certificate, child 1 alone", "IDD_CERTIFICADO*1", rq::kCertificateMarks, 1, kFamily, {2}, {0, 0, 0, 1, 0}},
      {"pre-filled return, the spouse alone", "IDD_BORRADOR", rq::kDraftMarks, 1, kCouple, {1}, {1, 0, 1, 0, 0}},
      {"certificate in the declarant's view", "IDD_CERTIFICADO", rq::kCertificateMarks, 2, kCouple, {0}, {1, 1, 0, 0, 0}},
      {"pre-filled return in child 2's view", "IDD_BORRADOR", rq::kDraftMarks, 5, kFamily, {3, 2}, {0, 0, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    for (bool ok : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (ok ? ", OK" : ", Cancel"));
      // The views here include 2 and 5, and the marks stay editable in them. What is offered
      // depends on the household, not on the member shown.
      qxtest::MemberView view(c.shown, c.household);
      // The whole declaration is copied, so a write outside the five marks is noticed too.
      const std::vector<std::uint8_t> before = decl.bytes;
      RequestBox b(c.dialog, ui::RecordBytes{qxtest::InDeclaration(decl.Host(), decl.at(c.marks), 5)}, decl.Host());
      Open(b, [&](ui::CAnnexDlg& d) {
        EXPECT_EQ(d.windowTitle(), c.marks == rq::kDraftMarks ? QStringLiteral("Solicitud de borrador de declaración")
                                                              : QStringLiteral("SOLICITUD DEL CERTIFICADO FISCAL"));
        // Slot 0 of the household is not a member with a mark of its own, hence the shift by one.
        for (int k = 0; k < 4; ++k)
          EXPECT_EQ(d.GetDlgItem(CCertificadoDlg::kMarks[k])->isEnabled(), c.household[k + 1] != 0) << k;
        for (int k : c.typed) Mark(d, CCertificadoDlg::kMarks[k]);
        d.Item<QAbstractButton>(ok ? ui::IDOK : ui::IDCANCEL)->click();
        EXPECT_FALSE(d.isVisible());
      });
      std::vector<std::uint8_t> expected = before;
      if (ok) std::memcpy(expected.data() + c.marks, c.expected.data(), 5);
      EXPECT_TRUE(decl.bytes == expected);
      // The declaration lives for the whole test and several rows use the same field, so the marks
      // written by OK must not reach the next row.
      std::memset(decl.at(c.marks), 0, 5);
    }
  }
}

TEST_F(MemberRequests, TheDialogShowsTheMarksTheDeclarationHolds) {
  qxtest::MemberView view(1, kFamily);
  decl.at(rq::kCertificateMarks)[3] = 1;  // child 1 asked
  // The handed bytes are all 1 on purpose, to differ from the declaration. If the dialog read
  // them, four X would appear instead of one.
  std::array<std::uint8_t, 5> handed{1, 1, 1, 1, 1};
  qxtest::TestBytes handedBytes(handed);
  RequestBox b("IDD_CERTIFICADO", ui::RecordBytes{qxtest::Handed(handedBytes, 0, handed.size())}, decl.Host());
  Open(b, [&](ui::CAnnexDlg& d) {
    const QString shown[] = {QStringLiteral(""), QStringLiteral(""), QStringLiteral("X"), QStringLiteral("")};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(d.Edit(CCertificadoDlg::kMarks[k])->text().trimmed(), shown[k]) << k;
    d.Item<QAbstractButton>(ui::IDOK)->click();
  });
  // OK replaces all five handed bytes with the marks on show. Byte 0 becomes 0 because neither the
  // declarant nor the spouse asked.
  EXPECT_EQ(handed, (std::array<std::uint8_t, 5>{0, 0, 0, 1, 0}));
}

TEST_F(MemberRequests, AMemberHasAtMostOneAddressMarkAndEachRowsFamilyMarkFollowsTheDeclarant) {
  // typed holds control ids here, not member indexes, since each member has a box in both rows.
  struct Case {
    const char* what;
    int shown;
    std::array<int, 5> household;
    std::array<std::uint8_t, 5> address, firstReturn;  // held before
    std::vector<int> typed;
    std::array<std::uint8_t, 5> expectedAddress, expectedFirst;
  };
  // In the first row the spouse's new address mark sets byte 2 of address and clears byte 2 of
  // firstReturn. OK also sets byte 0 of firstReturn, because the declarant holds that mark. Byte 0
  // of address stays 0: here the spouse alone does not set the family mark, unlike in the
  // certificate.
  const Case cases[] = {
      {"the spouse's change of address clears its first return", 1, kFamily, {0, 0, 0, 0, 0}, {0, 1, 1, 0, 1},
       {CCambpdfDlg::kAddress[1]}, {0, 0, 1, 0, 0}, {1, 1, 0, 0, 1}},
      {"the declarant's first return clears its change of address", 2, kCouple, {1, 1, 0, 0, 0}, {0, 0, 0, 0, 0},
       {CCambpdfDlg::kFirstReturn[0]}, {0, 0, 0, 0, 0}, {1, 1, 0, 0, 0}},
      {"a child's marks leave the family marks alone", 4, kFamily, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
       {CCambpdfDlg::kAddress[2], CCambpdfDlg::kFirstReturn[3]}, {0, 0, 0, 1, 0}, {0, 0, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    for (bool ok : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (ok ? ", OK" : ", Cancel"));
      qxtest::MemberView view(c.shown, c.household);
      // Both fields are seeded anew for every pass, since an earlier OK has changed them. The copy
      // is taken after seeding, so Cancel must bring back exactly these marks, including a family
      // mark that OK would have recalculated.
      std::memcpy(decl.at(kAddressMarks), c.address.data(), 5);
      std::memcpy(decl.at(kFirstReturnMarks), c.firstReturn.data(), 5);
      const std::vector<std::uint8_t> before = decl.bytes;
      // The box is given the address of this pair, so the pair is declared before the box and
      // outlives it.
      ui::FieldPair marks{qxtest::InDeclaration(decl.Host(), decl.at(kAddressMarks), 5),
                          qxtest::InDeclaration(decl.Host(), decl.at(kFirstReturnMarks), 5)};
      RequestBox b("IDD_CAMBPDF", &marks, decl.Host());
      Open(b, [&](ui::CAnnexDlg& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("CAMBIO DE DOMICILIO O PRIMERA DECLARACIÓN FISCAL"));
        // Both boxes of a member are offered or refused together, according to whether the
        // household has that member.
        for (int k = 0; k < 4; ++k)
          for (int id : {CCambpdfDlg::kAddress[k], CCambpdfDlg::kFirstReturn[k]})
            EXPECT_EQ(d.GetDlgItem(id)->isEnabled(), c.household[k + 1] != 0) << id;
        for (int id : c.typed) Mark(d, id);
        d.Item<QAbstractButton>(ok ? ui::IDOK : ui::IDCANCEL)->click();
        EXPECT_FALSE(d.isVisible());
      });
      std::vector<std::uint8_t> expected = before;
      if (ok) {
        std::memcpy(expected.data() + kAddressMarks, c.expectedAddress.data(), 5);
        std::memcpy(expected.data() + kFirstReturnMarks, c.expectedFirst.data(), 5);
      }
      EXPECT_TRUE(decl.bytes == expected);
    }
  }
}

class MemberRequestsRender : public annextest::LanguageTest {};

TEST_P(MemberRequestsRender, EveryDialogFitsItsTexts) {
  qxtest::MemberView view(1, kFamily);
  // Each pair joins the class name the factory looks up with the name under which the layout check
  // files its picture.
  for (const auto& [className, picture] : {std::pair{"CCertificadoDlg", "certificado"}, std::pair{"CBorradorDlg", "borrador"},
                                           std::pair{"CCambpdfDlg", "cambpdf"}}) {
    auto d = ui::CreateAnnexDialog(className, {view.Host(), 0, 0, view.Declaration()});
    ASSERT_NE(d, nullptr) << className;
    // The dialog is not run modally here, so its controls have to be created explicitly before
    // their layout can be measured.
    d->Dialog().EnsureCreated();
    annextest::CheckLayout(d->Dialog(), QString::fromLatin1(picture), GetParam());
  }
}

// Every language is a separate test instance, and GetParam passes its letter on to the layout
// check.
INSTANTIATE_TEST_SUITE_P(Languages, MemberRequestsRender, ::testing::Values('e', 'c'));

}  // namespace
