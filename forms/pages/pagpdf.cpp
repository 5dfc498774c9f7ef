/*
 * Binds the boxes of a printed sheet for one member: the fixed fields of a table first, then the
 * boxes whose source depends on the data or on the sheet being printed. Bound empties the two text
 * buffers and stops there when the block or the member cannot be used. Otherwise AccountShown
 * picks which row of account offsets is bound, and the print sheet's state decides on the marks,
 * the option text and the reference. The two texts are held in the page object because their boxes
 * are bound to those buffers and not to the block.
 */
#include "forms/pages/pagpdf.h"

#include <algorithm>
#include <cstring>

#include "blocks/form100.h"
#include "forms/page_positions.h"
#include "platform/texts.h"

namespace forms {

namespace {

using namespace printed;

// Every field at the first member's slot: the boxes pick the shown member's value themselves.
constexpr FieldBinding kPagpdfFields[] = {
    {1, F(485), 0},  {34, F(485), 0},  {2, F(605), 0},  {3, F(680), 0},  {4, F(530), 0},  {8, F(1275), 0},
    {36, F(1275), 0}, {9, F(1395), 0}, {10, F(1470), 0}, {11, F(1320), 0}, {16, Q(8042), 0}, {17, Q(8062), 0},
    {18, Q(8082), 0}, {19, Q(8092), 0}, {22, Q(7877), 0}, {23, Q(8037), 0}, {24, Q(8184), 0}, {25, S(9880), 0},
    {26, F(5284), 0}, {27, F(5304), 0}, {28, F(5306), 0}, {29, F(5316), 0}, {32, F(105), 0},
};
namespace pagpdf_box = boxes::PAGPDF;
constexpr int kChurch = pagpdf_box::IGLESIA, kSocial = pagpdf_box::FINESOC, kOption = pagpdf_box::OPCION, kAccount = pagpdf_box::CTA1,
              kPagpdfReference = pagpdf_box::NUMREF, kPagpdfResult = pagpdf_box::RESULTADO, kPagpdfCopyLabel = pagpdf_box::EJEMPLAR,
              kPagpdfDeclarantCode = pagpdf_box::IDENTIF, kSpouseCode = pagpdf_box::IDENTIFC;
// The account boxes must have consecutive positions from CTA1 on, since Bound reaches them as
// kAccount + i.
constexpr int kAccountBoxes = 4;

bool Empty(std::uint8_t c) { return c == 0 || c == ' '; }

}  // namespace

// Needs m from 1 to 5 and a full block; nothing is checked here. Section N wins when its mark is
// set and the first byte of all four account parts is filled. Parts are spaced by their widths:
// for m = 3, h is 2 and the tests read S(9882), N(288), N(308), N(324) and N(350).
int PAGPDF::AccountShown(const std::uint8_t* b, int m) {
  const std::size_t h = static_cast<std::size_t>(m - 1);
  const bool sectionN = b[S(9880 + h)] != 0 && !Empty(b[N(280 + 4 * h)]) && !Empty(b[N(300 + 4 * h)]) &&
                        !Empty(b[N(320 + 2 * h)]) && !Empty(b[N(330 + 10 * h)]);
  if (sectionN) return 1;
  // The amounts lie 8 bytes apart from Q(7992) for member 1; zero or less falls to the refund
  // account.
  return blocks::F64{Q(7984 + 8 * static_cast<std::size_t>(m))}.get(b) > 0 ? 2 : 3;
}

void PAGPDF::Bound(int rebind) {
  UnbindAll(rebind);
  // Emptied before the early return, so that no text of the member bound earlier stays behind.
  option_.fill(0);
  reference_.fill(0);
  const std::span<const std::uint8_t> block = Block();
  const int m = Member();
  if (block.size() < f100::kBlockSize || m < 1 || m > 5) return;
  const std::uint8_t* b = block.data();
  const std::size_t h = static_cast<std::size_t>(m - 1);
  BindTable(kPagpdfFields, 0);
  doc::CRentaDoc::PrintSheet& sheet = Sheet();

  // The assignment marks (the boxes pick the member's) and the option text print on every copy of
  // the sheet alike; nothing is bound while no sheet is being printed.
  if (sheet.copyKind != 0) {
    namespace family = f100::family;
    BindBlock(kChurch, F(family::ChurchTaxBox(doc::kFamilyUnit).off), 1);
    BindBlock(kSocial, F(family::SocialPurposeBox(doc::kFamilyUnit).off), 1);
    // A box ticked after "no assignment" was answered wins over the stale answer.
    const bool marked = Get(block, f100::Family, family::ChurchTaxBox(m)) != 0 || Get(block, f100::Family, family::SocialPurposeBox(m)) != 0;
    if (Get(block, f100::Family, family::NoAssignment(m)) != 0 && !marked) {
      const std::string text =
          platform::Text(sheet.language == 'g' ? kNoAssignmentStringGalician : kNoAssignmentString);
      // At most 9 of the 10 bytes are copied; the last stays 0 from the fill and ends the text.
      std::memcpy(option_.data(), text.data(), std::min(text.size(), option_.size() - 1));
    }
    Bind(kOption, option_);
  }

  static constexpr std::size_t kAccounts[3][kAccountBoxes] = {
      {N(280), N(300), N(320), N(330)}, {Q(7892), Q(7912), Q(7932), Q(7942)}, {Q(8194), Q(8214), Q(8234), Q(8244)}};
  const int account = AccountShown(b, m);
  constexpr std::size_t kPartWidths[kAccountBoxes] = {4, 4, 2, 10};
  // AccountShown answers from 1, the table's rows count from 0.
  for (int i = 0; i < kAccountBoxes; ++i)
    BindBlock(kAccount + i, kAccounts[account - 1][i], kPartWidths[static_cast<std::size_t>(i)]);

  if (!sheet.internetCopy) {
    if (doc::CRentaDoc* d = Document()) {
      const std::string text = d->GetReferenceText(static_cast<int>(h));
      std::memcpy(reference_.data(), text.data(), std::min<std::size_t>(text.size(), 13));
    }
    Bind(kPagpdfReference, reference_);
  }
  // The result has two possible sources, and the member's family record says which one holds it.
  const bool fromResult = f100::family::ResultFromResultRecord(f100::record(b, f100::Family), m);
  BindBlock(kPagpdfResult, fromResult ? R(80) : N(624), blocks::Vec5::width);
  BindSheetLabels(kPagpdfCopyLabel, kPagpdfDeclarantCode, kSpouseCode);
}

void PAGPDF::HolderModeApplied() {
  if (doc::CRentaDoc* d = Document()) d->FillHeaderIdentification();
}

}  // namespace forms
