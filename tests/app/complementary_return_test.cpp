// A complementary return: a single declarant's first return filed and printed, interest added
// after, and page 1's complementary-return dialog told what the first return paid. One that pays
// more is printed and filed; one whose result is 0 or below is stopped at 100R079, no file and
// no paper made; page 17's payment barcode box shows the result of the return as it stands.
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
#include "blocks/form100_result.h"
#include "checks/avisos_model.h"
#include "forms/page_positions.h"
#include "support/filing_layout_walk.h"
#include "support/focus_typist.h"
#include "support/model_access.h"
#include "ui/avisos_errores_dlg.h"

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

  // The amount (13 integer and 2 decimal digits) of page 12's box `position` in the filing file
  // `text`, where the layout lays it after the record's "<P212".
  std::string Page12Amount(const std::string& text, int position) {
    std::size_t place = 0;
    for (const qxtest::LayoutStep& r : qxtest::ReadLayoutSteps(*Current()->LocalDatabase(), "internet")) {
      if (r.page != " 212") continue;
      if (r.position == position && r.kind == 'D') {
        const std::size_t record = text.find("<P212");
        return record == std::string::npos ? "no page 12" : text.substr(record + place, 15);
      }
      place += static_cast<std::size_t>(r.kind == 'D' ? r.length + r.decimals : r.kind == 'R' ? 2 : r.length);
    }
    return "no box " + std::to_string(position) + " in the layout";
  }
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

}  // namespace
}  // namespace apptest::wiring
