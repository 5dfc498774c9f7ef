/*
 * Binds the boxes of printed page 218 straight to the stored block and the document's print data,
 * calculating nothing itself. The field table gives each position its place and width, and the
 * occurrence picks the member's slot. Labels and barcode come from outside that table.
 */
#include "forms/pages/ord018.h"

#include "blocks/form100.h"
#include "forms/page_positions.h"

namespace forms {

namespace {

using namespace printed;

namespace ord018_box = boxes::ORD018;
constexpr int kReferenceCode = ord018_box::REFCODIGO, kCopyLabel = ord018_box::EJEMPLAR, kDeclarantCode = ord018_box::IDENTIF,
              kPaymentBarcode = ord018_box::CODBARRAS;

// Place and date keep one byte of stride, as the payment document binds them on paper.
constexpr FieldBinding kOrd018Fields[] = {
    {2, F(485), 9}, {3, F(605), 15}, {4, F(680), 15}, {5, F(530), 15}, {6, F(790), 20},
    {7, F(890), 5}, {8, F(915), 2}, {9, F(925), 2}, {10, F(935), 2}, {11, F(1230), 9},
    {12, F(945), 25}, {13, F(1070), 14}, {14, F(1140), 5}, {15, F(1275), 9}, {16, F(1395), 15},
    {17, F(1470), 15}, {18, F(1320), 15}, {19, N(624), 8}, {20, S(9880), 1}, {21, R(80), 8},
    {22, Q(7872), 1}, {23, Q(7992), 8}, {24, Q(7882), 1}, {25, Q(7887), 1}, {26, Q(7892), 4},
    {27, Q(7912), 4}, {28, Q(7932), 2}, {29, Q(7942), 10}, {30, Q(8032), 1}, {31, Q(8037), 1},
    {32, Q(8144), 8}, {33, Q(8042), 4}, {34, Q(8062), 4}, {35, Q(8082), 2}, {36, Q(8092), 10},
    {37, Q(8184), 1}, {38, Q(8189), 1}, {39, Q(8296), 8}, {40, Q(8194), 4}, {41, Q(8214), 4},
    {42, Q(8234), 2}, {43, Q(8244), 10}, {44, F(5284), 1}, {45, F(5304), 1}, {46, F(5306), 1},
    {47, F(5316), 1}, {49, F(105), 60}, {50, F(485), 0},
};

}  // namespace

std::span<const FieldBinding> ORD018::Fields() { return kOrd018Fields; }

void ORD018::Bound(int rebind) {
  // Clearing first matters for the boxes bound conditionally below: on an internet copy the
  // reference code stays empty instead of keeping an earlier binding.
  UnbindAll(rebind);
  const int k = Occurrence();
  BindTable(kOrd018Fields, k);
  // The reference code is not printed on the copy of an internet filing.
  if (!Sheet().internetCopy) {
    // A table of one row, so the code is placed by the same occurrence as the other fields.
    const FieldBinding reference[] = {{kReferenceCode, F(5), 20}};
    BindTable(reference, k);
  }
  BindSheetLabels(kCopyLabel, kDeclarantCode);
  // The document pointer may be null, as the constructor's default is; the barcode box then stays
  // unbound.
  if (doc::CRentaDoc* d = Document()) Bind(kPaymentBarcode, d->BarcodeArea());
}

}  // namespace forms
