// The signature page: the summary lines composed for the member of the printed form or the
// filing file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "blocks/field.h"
#include "blocks/form100.h"
#include "forms/pages/firma.h"

namespace {

using forms::CFirma;
// Fills a zeroed declaration block at fixed offsets, has the signature page compose its summary
// lines for one member, and compares them with exact texts or their opening labels. Values are
// kept per member, so an offset is a base plus the member number times the entry's width: 9 for a
// NIF, 8 for an amount.
constexpr std::size_t kFam = f100::Family.offset, kSum = f100::Summary.offset, kN = f100::SectionN.offset,
                      kQ = f100::SectionQ.offset;

struct Declaration {
  std::vector<std::uint8_t> block = std::vector<std::uint8_t>(f100::kBlockSize, 0);
  // Copies without the terminator; the zeroed block around the text ends it.
  void Text(std::size_t off, const char* text) { std::memcpy(block.data() + off, text, std::strlen(text)); }
  void Amount(std::size_t off, double v) { blocks::F64{off}.set(block.data(), v); }
};

// Searching backwards from position 0 can match only at the start of the line.
bool Starts(const std::string& line, const char* label) { return line.rfind(label, 0) == 0; }

TEST(SignaturePage, APaymentByDebitOfTheDeclarant) {
  Declaration d;
  const int m = 2;
  d.Text(kFam + 476 + 9 * m, "12345678Z");
  d.Amount(kSum + 9264 + 8 * m, 900.0);
  d.Amount(kN + 616 + 8 * m, 750.5);
  d.Amount(kQ + 7984 + 8 * m, 750.5);
  // One byte per member, hence no multiplier.
  d.block[kQ + 7886 + m] = 1;
  d.Text(kQ + 7888 + 4 * m, "2100");
  d.Text(kQ + 7908 + 4 * m, "0418");
  d.Text(kQ + 7930 + 2 * m, "45");
  d.Text(kQ + 7932 + 10 * m, "0200051332");
  const auto lines = CFirma::ComposeLines(d.block, m);
  // The label takes 24 columns and the NIF 9, so 19 blanks fill the line to 52.
  EXPECT_EQ(lines[0], std::string("Primer declarante - NIF:") + std::string(19, ' ') + "12345678Z");
  EXPECT_TRUE(Starts(lines[1], "Total cuota diferencial:"));
  EXPECT_TRUE(Starts(lines[2], "Resultado a ingresar o a devolver:"));
  EXPECT_EQ(lines[3].substr(0, 21), "INDIVIDUAL A INGRESAR");
  EXPECT_EQ(lines[3].size(), CFirma::kWidth);
  EXPECT_TRUE(Starts(lines[4], "Importe del ingreso:"));
  // Label and account are 23 columns each, the account being parts of 4, 4, 2 and 10 characters
  // joined by three dashes.
  EXPECT_EQ(lines[5], "Cuenta para el ingreso:" + std::string(52 - 23 - 23, ' ') + "2100-0418-45-0200051332");
  for (const std::string& l : {lines[1], lines[2], lines[4]}) EXPECT_EQ(l.size(), CFirma::kWidth) << l;
  EXPECT_TRUE(lines[6].empty());
}

TEST(SignaturePage, AZeroResultARefundWaivedAndTheFamilyUnit) {
  Declaration zero;
  // An untouched block has a zero result.
  EXPECT_NE(CFirma::ComposeLines(zero.block, 2)[3].find("NEGATIVA"), std::string::npos);

  Declaration refund;
  const int m = 3;
  // The result is negative for a refund, while the refund amount itself is stored positive.
  refund.Amount(kN + 616 + 8 * m, -200.0);
  refund.Amount(kQ + 8288 + 8 * m, 200.0);
  // This mark replaces the account line with the waiver.
  refund.block[kQ + 8183 + m] = 1;
  const auto lines = CFirma::ComposeLines(refund.block, m);
  EXPECT_NE(lines[3].find("A DEVOLVER"), std::string::npos);
  EXPECT_TRUE(Starts(lines[4], "Importe de la devolucion:"));
  EXPECT_EQ(lines[5], std::string("Renuncia a la devolucion:") + std::string(25, ' ') + "SI");
  EXPECT_TRUE(lines[6].empty()) << "no account line";

  // A refund to an account left empty, or filled in part: every part keeps its width.
  Declaration empty;
  empty.Amount(kN + 616 + 8 * m, -200.0);
  empty.Amount(kQ + 8288 + 8 * m, 200.0);
  const auto noAccount = CFirma::ComposeLines(empty.block, m);
  // Parts still zero in the block are shown as blanks, so the dashes stay in their columns.
  EXPECT_EQ(noAccount[5], "Cuenta para la devolucion:" + std::string(52 - 26 - 23, ' ') + "    -    -  -          ");
  empty.Text(kQ + 8190 + 4 * m, "21");
  empty.Text(kQ + 8234 + 10 * m, "1234");
  // Column 29 is where the account starts, after a label of 26 and 3 blanks. A short part is moved
  // to the right of its width, so 21 gets two blanks before it.
  EXPECT_EQ(CFirma::ComposeLines(empty.block, m)[5].substr(29), "  21-    -  -      1234");

  Declaration joint;
  // Member 1 is the family unit: its heading needs two NIFs, this one and the spouse's from a
  // second array.
  joint.Text(kFam + 476 + 9, "11111111H");
  joint.Text(kFam + 1266 + 9, "22222222J");
  const auto family = CFirma::ComposeLines(joint.block, 1);
  EXPECT_TRUE(Starts(family[1], "Conyuge - NIF:"));
  EXPECT_EQ(family[1].substr(43), "22222222J");
  EXPECT_TRUE(Starts(family[4], "CONJUNTA"));
}

}  // namespace
