#include "forms/pages/firma.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

#include "blocks/field.h"
#include "blocks/form100.h"
#include "blocks/form100_payment.h"
#include "blocks/form100_result.h"
#include "data/calc/form100_payment.h"
#include "data/doc/field_ref.h"
#include "forms/page_positions.h"
#include "forms/pages/page_declaration.h"
#include "ui/box_field.h"

namespace forms {

namespace {

namespace pay = f100::payment;

constexpr std::size_t kFam = f100::Family.offset, kQ = f100::SectionQ.offset;
// The spouses' compensation marks in the summary, one byte a member.

// An amount as an amount box shows it with the format "R8.2".
std::string Amount(double value) {
  CBoxField box;
  box.StrValidac = "R8.2";
  box.ApplyFormatSpec();
  doc::WorkingCopy amount("amount shown", blocks::F64::width);
  blocks::F64{0}.set(amount.Edit().data(), value);
  box.Bind(doc::BindBytes(amount, 0, blocks::F64::width));
  box.UpdateText();
  return box.displayText.toStdString();
}
// A value line: the label, blanks, the value ending in column 52.
std::string ValueLine(std::string_view label, const std::string& value) {
  std::string line(label);
  const std::size_t room = CFirma::kWidth > value.size() ? CFirma::kWidth - value.size() : 0;
  if (line.size() < room) line.append(room - line.size(), ' ');
  line.append(value);
  line.resize(std::min(line.size(), CFirma::kWidth));
  return line;
}
std::string FlagLine(std::string_view label) {
  std::string line(label);
  line.resize(50, ' ');
  line.append("SI");
  return line;
}
std::string Text(std::span<const std::uint8_t> b, std::size_t off, std::size_t width) {
  std::string s(blocks::Text{off, width}.raw(b.data()));
  return s.substr(0, s.find('\0'));
}
double ResultCopy(std::span<const std::uint8_t> b, int column) {
  return f100::section_n::ResultCopy.get(RecordIn(b, f100::SectionN), column);
}
bool Set(std::uint8_t mark) { return mark != 0 && mark != ' '; }
std::string AccountText(std::span<const std::uint8_t> b, const pay::Account& a) {
  std::string s;
  s.reserve(24);
  // Every part keeps its width, blank-padded on the left: an account left empty still reads as
  // an account of 20 places rather than as three dashes.
  for (const blocks::Text& t : {a.entity, a.branch, a.control, a.number}) {
    if (!s.empty()) s.push_back('-');
    const std::string part = Text(b, kQ + t.off, t.width);
    s.append(t.width - part.size(), ' ');
    s.append(part);
  }
  return s;
}

}  // namespace

std::array<std::string, CFirma::kLines> CFirma::ComposeLines(std::span<const std::uint8_t> b, int m) {
  std::array<std::string, kLines> lines{};
  if (b.size() < f100::kBlockSize || m < 1 || m > 5) return lines;
  const std::size_t slot = static_cast<std::size_t>(m - 1);
  const int column = m - 1;
  std::size_t k = 0;
  auto add = [&](std::string line) {
    if (k < lines.size()) lines[k++] = std::move(line);
  };
  auto nifLine = [&](std::string_view label, const blocks::Text& nif) {
    std::string line(label);
    line.resize(43, ' ');
    line.append(Text(b, kFam + nif.off + nif.width * slot, nif.width));
    return line;
  };
  add(nifLine("Primer declarante - NIF:", f100::family::HolderNif));
  if (m == 1) add(nifLine("Conyuge - NIF:", f100::family::SpouseNif));
  const std::uint8_t* family = RecordIn(b, f100::Family);
  const bool complementary = f100::family::ResultFromResultRecord(family, m);
  double result = 0;
  if (complementary) {
    result = f100::result::MemberResult.get(RecordIn(b, f100::Result), column);
    add(ValueLine("Resultado declaracion complementaria:", Amount(result)));
  } else {
    const double differential = f100::summary::DifferentialQuota.get(RecordIn(b, f100::Summary), column);
    add(ValueLine("Total cuota diferencial:", Amount(differential)));
    result = ResultCopy(b, column);
    add(ValueLine("Resultado a ingresar o a devolver:", Amount(result)));
  }
  // The kind follows what the payment document settles: a complementary return at or below 0
  // proposes no refund there, so it is none here either.
  const double settled = calc100::SettledResult(b, column);
  std::string status(m == 1 ? "CONJUNTA" : "INDIVIDUAL");
  status.push_back(' ');
  status.append(settled > 0 ? "A INGRESAR" : settled == 0 ? "NEGATIVA" : "A DEVOLVER");
  status.push_back(' ');
  if (complementary) status.append("COMPLEMENTARIA");
  else if (Set(Get(b, f100::Summary, f100::summary::CompensationMark(column)))) status.append("CON COMPENSACION");
  status.resize(kWidth, ' ');
  add(status);
  const std::uint8_t* q = RecordIn(b, f100::SectionQ);
  const double payment = pay::FirstPayment(m).get(q);
  if (payment > 0) {
    add(ValueLine("Importe del ingreso:", Amount(payment)));
    if (Set(pay::FirstByDebit(m).get(q))) add(ValueLine("Cuenta para el ingreso:", AccountText(b, pay::Account1(m))));
    if (Set(pay::PayInTwo(m).get(q))) {
      add(FlagLine("Fracciona el pago:"));
      add(ValueLine("Plazo 2 - Importe:", Amount(ResultCopy(b, column) - payment)));
      if (Set(pay::SecondByDebit(m).get(q))) {
        add(FlagLine("Plazo 2 - Domicilia:"));
        add(ValueLine("Plazo 2 - Domic. en cuenta:", AccountText(b, pay::Account2(m))));
      }
    }
  } else if (const double refund = pay::RefundAmount(m).get(q); refund > 0) {
    add(ValueLine("Importe de la devolucion:", Amount(refund)));
    if (Set(pay::RefundWithoutAccount(m).get(q)))
      add(FlagLine("Renuncia a la devolucion:"));
    else
      add(ValueLine("Cuenta para la devolucion:", AccountText(b, pay::Account3(m))));
  }
  return lines;
}

void CFirma::Bound(int rebind) {
  if (rebind) Boxes().ReleasePageData();
  const int m = std::max(1, ShownMember());
  const std::array<std::string, kLines> lines = ComposeLines(Block(), m);
  const std::span<std::uint8_t> shown = lines_.Edit();
  std::fill(shown.begin(), shown.end(), std::uint8_t{0});
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::size_t at = i * kLineBytes;
    std::memcpy(shown.data() + at, lines[i].data(), std::min(kWidth, lines[i].size()));
    if (CBoxField* box = Position(boxes::FIRMA::LINEA01 + static_cast<int>(i))) {
      box->Bind(doc::BindBytes(lines_, at, kWidth));
      box->SoloLectur = 1;
    }
  }
}

}  // namespace forms
