// A complementary return: a single declarant's first return filed and printed, interest added
// after, and page 1's complementary-return dialog told what the first return paid. One that pays
// more is printed and filed; one whose result is 0 or below is stopped at 100R079, no file and
// no paper made; page 17's payment barcode box shows the result of the return as it stands, and
// page 17 of a complementary return proposes no refund.
#include "wiring_fixture.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include <filesystem>
#include <string>
#include <vector>

#include "annex/deccomp_dlg.h"
#include "blocks/form100.h"
#include "blocks/form100_a.h"
#include "blocks/form100_b.h"
#include "blocks/form100_payment.h"
#include "blocks/form100_result.h"
#include "checks/avisos_model.h"
#include "forms/page_positions.h"
#include "support/filed_box.h"
#include "support/focus_typist.h"
#include "support/model_access.h"
#include "ui/avisos_errores_dlg.h"
#include "ui/box_field.h"

namespace apptest::wiring {
namespace {

class ComplementaryReturn : public WiringTest {
 protected:
  // Page 1's complementary-return box opened with F7: the declarant's mark a) typed when `mark`,
  // then what the first return paid typed over the declarant's "Resultados a ingresar"; OK.
  void TypePaidBefore(const char* paid, bool mark) {
    ASSERT_TRUE(Run({ShowPage(1, 201), EditBox(forms::boxes::ORD001::COMPLEM1 - 1),
                     Opens<CDeccompDlg>(Qt::Key_F7, [&](CDeccompDlg& d) {
                       // A click into the field, what it holds selected from its start to its end,
                       // then the keys.
                       const auto typeInto = [&d](int id, const QString& keys) {
                         QWidget* field = d.GetDlgItem(id);
                         ASSERT_TRUE(field && field->isEnabled()) << id;
                         qxtest::ClickGivesKeyboard(field);
                         QTest::mouseClick(field, Qt::LeftButton);
                         using K = qxtest::FocusTypist;
                         std::vector<K::Key> typed{K::Plain(Qt::Key_Home), K::Plain(Qt::Key_End, Qt::ShiftModifier)};
                         for (const K::Key& k : K::KeysOf(keys)) typed.push_back(k);
                         ASSERT_TRUE(qxtest::TypeAtFocus(typed)) << id;
                       };
                       if (mark) typeInto(CDeccompDlg::kEarlier[1], QStringLiteral("x\t"));
                       typeInto(CDeccompDlg::kToPay[1], QString::fromLatin1(paid) + u'\t');
                       QTest::mouseClick(d.Item<QAbstractButton>(ui::IDOK), Qt::LeftButton);
                     })}));
  }

  // The findings window met on the way, by its own button, or stopping the way: `seen` lists its
  // codes when it stopped, and it is closed by "Cancelar".
  Step StoppedOrGoesOn(std::string& seen, Step next) {
    return [this, &seen, next](QDialog& d) -> int {
      if (auto* findings = dynamic_cast<checks::CAvisosErroresDlg*>(&d)) {
        findings->show();
        auto* button = qobject_cast<QAbstractButton*>(findings->Control(checks::CAvisosErroresDlg::kIdPrint));
        if (button && button->isEnabled()) {
          script.push_front(StoppedOrGoesOn(seen, next));
          QTest::mouseClick(button, Qt::LeftButton);
        } else {
          seen = FindingsListed(*findings);
          for (const checks::AvisosListRow& row : findings->Model().Rows())
            if (row.code == "100R079") {
              EXPECT_EQ(row.severity, 1) << "100R079 is an error";
            }
          QTest::mouseClick(qobject_cast<QAbstractButton*>(findings->Control(checks::CAvisosErroresDlg::kIdCancel)),
                            Qt::LeftButton);
        }
        findings->hide();
        return findings->result();
      }
      int answered = 0;
      if (AnswerBeforePrintDialog(d, answered)) {
        script.push_front(StoppedOrGoesOn(seen, next));
        return answered;
      }
      return next(d);
    };
  }

  // The return filed into `path` through the filing command; the findings that stopped it.
  std::string File(const std::string& path) {
    std::string seen;
    script.push_back(MemberProposed());
    script.push_back(StoppedOrGoesOn(seen, [&](QDialog& d) { return FillFilingDialog(d, path, false); }));
    Trigger(ID_FILE_SEND);
    script.clear();
    return seen;
  }
  // The return printed into the PDF file `path` through the print command; the findings that
  // stopped it.
  std::string Print(const std::string& path) {
    std::string seen;
    script.push_back(MemberProposed());
    script.push_back(StoppedOrGoesOn(seen, PrintFlow(script, path)));
    Trigger(ID_FILE_PRINT);
    script.clear();
    return seen;
  }

  // The field of page `page`'s box `position` in the filing file `text`.
  std::string PageField(const std::string& text, int page, int position) {
    return qxtest::FiledBox(*Current()->LocalDatabase(), text, page, position);
  }
  // The amount (13 integer and 2 decimal digits) of page 12's box `position`.
  std::string Page12Amount(const std::string& text, int position) { return PageField(text, 212, position); }
};

TEST_F(ComplementaryReturn, OneThatPaysMoreIsPrintedAndFiledAndOneThatDoesNotIsStoppedAt100R079) {
  // The first return: wages of 18.000 with 2.500 withheld, 68 to pay; filed and printed.
  ASSERT_TRUE(Run({NewIncomeTax(kIncome), Writes("wages", [](std::uint8_t* block) {
                     std::uint8_t* a = f100::record(block, f100::SectionA);
                     f100::sec_a::Holder.set(a, doc::kDeclarant);
                     f100::sec_a::MoneyPay.set(a, 18000.0);
                     f100::sec_a::MoneyPayWithholding.set(a, 2500.0);
                   })}));
  testfix::AnnounceAll(Current()->Document().Model());
  Current()->Document().Calculate(1);
  ASSERT_DOUBLE_EQ(f100::section_n::ResultCopy.get(f100::record(Block(), f100::SectionN), doc::kDeclarant - 1), 68.0)
      << "the first return's result";
  const std::string first = (data.Path() / "primera.100").string();
  EXPECT_EQ(File(first), "");
  ASSERT_TRUE(std::filesystem::exists(first)) << "the first return filed";
  ASSERT_GT(PrintToPdf((data.Path() / "primera.pdf").string()), 0u) << "the first return printed";

  // 600 of interest with 90 withheld come to light: a complementary return of the first.
  ASSERT_TRUE(Run({Writes("interest", [](std::uint8_t* block) {
    namespace b = f100::sec_b;
    std::uint8_t* sb = f100::record(block, f100::SectionB);
    b::G1.holder(0, b::kRowSize).set(sb, doc::kDeclarant);
    b::G1.amount(0, b::kRowSize).set(sb, 600.0);
    b::G1.withholding(0, b::kRowSize).set(sb, 90.0);
  })}));
  testfix::AnnounceAll(Current()->Document().Model());
  Current()->Document().Calculate(1);

  struct Case {
    const char* paid;     // what the first return paid, typed
    double result;        // what the complementary return then comes to
    bool goesOut;         // printed and filed
  };
  bool mark = true;
  int n = 0;
  for (const Case& c : {Case{"68", 54.0, true}, Case{"122", 0.0, false}, Case{"200", -78.0, false}}) {
    SCOPED_TRACE(testing::Message() << c.paid << " paid before");
    TypePaidBefore(c.paid, mark);
    mark = false;
    const std::uint8_t* result = f100::record(Block(), f100::Result);
    ASSERT_DOUBLE_EQ(f100::summary::DeclarationResult.get(f100::record(Block(), f100::Summary), doc::kDeclarant - 1), 122.0)
        << "the return's own result";
    ASSERT_DOUBLE_EQ(f100::result::MemberResult.get(result, doc::kDeclarant - 1), c.result) << "the complementary result";

    const std::string file = (data.Path() / ("complementaria" + std::to_string(++n) + ".100")).string();
    const std::string pdf = (data.Path() / ("complementaria" + std::to_string(n) + ".pdf")).string();
    const std::string filingStopped = File(file);
    const std::string printStopped = Print(pdf);
    if (c.goesOut) {
      EXPECT_EQ(filingStopped, "") << "the filing was stopped";
      EXPECT_EQ(printStopped, "") << "the print was stopped";
      ASSERT_TRUE(std::filesystem::exists(file)) << "no filing file";
      const std::string filed = ReadText(file);
      EXPECT_EQ(Page12Amount(filed, forms::boxes::ORD012::RESCOMP), "000000000005400") << "page 12's complementary result filed";
      EXPECT_EQ(Page12Amount(filed, forms::boxes::ORD012::INGORIG), "000000000006800") << "what the first return paid, filed";
      EXPECT_GT(PdfSheets(pdf), 0u) << "nothing printed";
    } else {
      EXPECT_NE(filingStopped.find("100R079"), std::string::npos) << "the filing's findings: " << filingStopped;
      EXPECT_NE(printStopped.find("100R079"), std::string::npos) << "the print's findings: " << printStopped;
      EXPECT_FALSE(std::filesystem::exists(file)) << "a filing file written";
      EXPECT_FALSE(std::filesystem::exists(pdf)) << "a paper return printed";
    }
  }
}

// Page 17's payment barcode box, once printed, shows the result of the return as it stands: the
// complementary return's 54, not the 68 of the first return printed.
TEST_F(ComplementaryReturn, Page17sBarcodeBoxFollowsTheCurrentResult) {
  ASSERT_TRUE(Run({NewIncomeTax(kIncome), Writes("wages", [](std::uint8_t* block) {
                     std::uint8_t* a = f100::record(block, f100::SectionA);
                     f100::sec_a::Holder.set(a, doc::kDeclarant);
                     f100::sec_a::MoneyPay.set(a, 18000.0);
                     f100::sec_a::MoneyPayWithholding.set(a, 2500.0);
                   })}));
  testfix::AnnounceAll(Current()->Document().Model());
  Current()->Document().Calculate(1);
  ASSERT_GT(PrintToPdf((data.Path() / "primera.pdf").string()), 0u) << "the first return printed";
  const auto shown = [this] {
    const CBoxField* box = Page() ? Page()->GetBox(forms::boxes::ORD017::CODBARRAS - 1) : nullptr;
    return box ? box->displayText.trimmed().toStdString() : std::string();
  };
  ASSERT_TRUE(Run({ShowPage(17, 217)}));
  // Paid at once: the amount coded twice, eleven digits each, before "030A".
  ASSERT_EQ(shown().substr(shown().size() - 15), "00000006800030A") << "the first return's 68: " << shown();

  ASSERT_TRUE(Run({Writes("interest", [](std::uint8_t* block) {
    namespace b = f100::sec_b;
    std::uint8_t* sb = f100::record(block, f100::SectionB);
    b::G1.holder(0, b::kRowSize).set(sb, doc::kDeclarant);
    b::G1.amount(0, b::kRowSize).set(sb, 600.0);
    b::G1.withholding(0, b::kRowSize).set(sb, 90.0);
  })}));
  testfix::AnnounceAll(Current()->Document().Model());
  TypePaidBefore("68", true);
  ASSERT_TRUE(Run({ShowPage(17, 217)}));
  const std::string text = shown();
  ASSERT_GE(text.size(), 15u) << "box 51 is empty";
  EXPECT_EQ(text.substr(text.size() - 15), "00000005400030A") << "box 51 shows " << text;
}

// A complementary return that comes to less than the first return paid (68 paid, 200 typed as paid:
// -78) is refused at 100R079 and proposes no refund: on page 17 the refund choices and account 3
// stay locked and empty, the refund amount 0, box 51's payment code no refund code, and the record
// the filing writer makes carries neither the refund mark nor an amount. The same return taken as
// an ordinary one (the complementary mark cleared) proposes its refund again.
TEST_F(ComplementaryReturn, Page17OfAComplementaryReturnOffersNoRefund) {
  namespace ord017_at = forms::boxes::ORD017;
  namespace pay = f100::payment;
  ASSERT_TRUE(Run({NewIncomeTax(kIncome), Writes("wages and interest", [](std::uint8_t* block) {
                     std::uint8_t* a = f100::record(block, f100::SectionA);
                     f100::sec_a::Holder.set(a, doc::kDeclarant);
                     f100::sec_a::MoneyPay.set(a, 18000.0);
                     f100::sec_a::MoneyPayWithholding.set(a, 2500.0);
                     namespace b = f100::sec_b;
                     std::uint8_t* sb = f100::record(block, f100::SectionB);
                     b::G1.holder(0, b::kRowSize).set(sb, doc::kDeclarant);
                     b::G1.amount(0, b::kRowSize).set(sb, 600.0);
                     b::G1.withholding(0, b::kRowSize).set(sb, 90.0);
                   })}));
  testfix::AnnounceAll(Current()->Document().Model());
  Current()->Document().Calculate(1);
  // A paper copy made before, so that box 51 keeps a payment code that follows the result.
  ASSERT_GT(PrintToPdf((data.Path() / "primera.pdf").string()), 0u);
  TypePaidBefore("200", true);
  ASSERT_DOUBLE_EQ(f100::result::MemberResult.get(f100::record(Block(), f100::Result), doc::kDeclarant - 1), -78.0)
      << "the complementary result";
  ASSERT_TRUE(Run({ShowPage(17, 217)}));

  const auto shownCode = [this] {
    const CBoxField* box = Page()->GetBox(ord017_at::CODBARRAS - 1);
    return box ? box->displayText.trimmed().toStdString() : std::string();
  };
  const auto locked = [this](int position) { return Page()->GetBox(position - 1)->SoloLectur != 0; };
  const std::uint8_t* q = f100::record(Block(), f100::SectionQ);
  const int m = doc::kDeclarant;
  EXPECT_EQ(pay::RefundToAccount(m).get(q), 0) << "DEVCTA";
  EXPECT_EQ(pay::RefundWithoutAccount(m).get(q), 0) << "DEVSINCTA";
  EXPECT_EQ(pay::RefundAmount(m).get(q), 0.0) << "IMPDEVOL";
  for (int p : {ord017_at::DEVSINCTA, ord017_at::DEVCTA, ord017_at::CTA31, ord017_at::CTA31 + 1, ord017_at::CTA31 + 2,
                ord017_at::CTA34})
    EXPECT_TRUE(locked(p)) << "box " << p << " is open";
  // The payment code: "90558", the kind (1 and 4 refund) and the code ("12" refund).
  const std::string code = shownCode();
  ASSERT_GE(code.size(), 8u) << "box 51 is empty";
  EXPECT_EQ(code.substr(5, 3), "301") << "box 51 shows " << code;
  const std::string filed = FilingFileBuilt(m);
  EXPECT_EQ(PageField(filed, 217, ord017_at::DEVCTA), "0");
  EXPECT_EQ(PageField(filed, 217, ord017_at::IMPDEVOL), "000000000000000");

  // Taken as an ordinary return, its own result of 122 is to pay: no refund either; with the first
  // return's withholding raised by 200 it is a refund of 78, proposed into account 3.
  ASSERT_TRUE(Run({Writes("the mark cleared, 200 more withheld", [](std::uint8_t* block) {
    std::uint8_t* family = f100::record(block, f100::Family);
    f100::family::ResultSelection1(doc::kDeclarant).set(family, 0);
    f100::result::PaidBefore.set(f100::record(block, f100::Result), doc::kDeclarant - 1, 0.0);
    f100::sec_a::MoneyPayWithholding.set(f100::record(block, f100::SectionA), 2700.0);
  })}));
  testfix::AnnounceAll(Current()->Document().Model());
  Current()->Document().Calculate(1);
  ASSERT_TRUE(Run({ShowPage(17, 217)}));
  q = f100::record(Block(), f100::SectionQ);
  EXPECT_EQ(pay::RefundToAccount(m).get(q), 1);
  EXPECT_EQ(pay::RefundAmount(m).get(q), 78.0);
  EXPECT_FALSE(locked(ord017_at::DEVCTA));
  EXPECT_FALSE(locked(ord017_at::CTA31));
  EXPECT_EQ(shownCode().substr(5, 3), "112");
  const std::string refund = FilingFileBuilt(m);
  EXPECT_EQ(PageField(refund, 217, ord017_at::DEVCTA), "1");
  EXPECT_EQ(PageField(refund, 217, ord017_at::IMPDEVOL), "000000000007800");
}

}  // namespace
}  // namespace apptest::wiring
