/*
 * Binds printed page 220 from two sources. Personal fields go straight to the declaration block
 * through the field table, while the descendant and ascendant cells go to filtered copies the page
 * holds itself. The copies are filled for the member printed before their cells are bound, so a
 * change of member needs the whole binding run again.
 */
#include "forms/pages/ord020.h"

#include "blocks/form100.h"
#include "blocks/form100_identification.h"
#include "forms/page_positions.h"
#include "forms/pages/ord001.h"

namespace forms {

namespace {

namespace ord020_box = boxes::ORD020;

// The own data of the person shown and the other spouse's data, then the further per-member
// fields of page 1 that the printed page carries.
constexpr FieldBinding kOrd020Fields[] = {
    {1, 773, 9},    {2, 893, 15},   {3, 968, 15},   {4, 818, 15},   {5, 1053, 2},
    {6, 1078, 20},  {7, 1178, 5},   {8, 1203, 2},   {9, 1213, 2},   {10, 1223, 2},
    {11, 1233, 25}, {12, 1358, 14}, {13, 1428, 5},  {14, 1043, 1},  {15, 1048, 1},
    {16, 733, 1},   {17, 738, 1},   {18, 753, 1},   {19, 758, 1},   {20, 763, 1},
    {21, 768, 1},   {22, 1473, 8},  {23, 1513, 1},  {24, 1063, 3},  {25, 1518, 9},
    {26, 1563, 9},  {27, 1683, 15}, {28, 1758, 15}, {29, 1608, 15}, {30, 1848, 2},
    {31, 1873, 20}, {32, 1973, 5},  {33, 1998, 2},  {34, 2008, 2},  {35, 2018, 2},
    {36, 2028, 25}, {37, 2153, 14}, {38, 2223, 5},  {39, 1833, 1},  {40, 1838, 1},
    {41, 2268, 8},  {42, 2308, 1},  {43, 1858, 3},  {44, 2313, 9},  {46, 693, 8},
    {47, 2363, 1},  {48, 2368, 1},  {133, 4472, 8}, {134, 4512, 8}, {135, 4552, 8},
    {136, 4592, 8}, {161, 4632, 2}, {162, 4644, 1}, {163, 5027, 1}, {164, 5032, 1},
    {165, 5037, 9}, {166, 5082, 32}, {167, 5242, 26}, {168, 5372, 4}, {169, 5392, 15},
    {170, 5467, 14}, {171, 5537, 5}, {172, 5562, 1}, {173, 5567, 1}, {175, 393, 60},
};

constexpr int kSpouseMark = ord020_box::DOMDISTIN;
constexpr int kOrd020CopyLabel = ord020_box::EJEMPLAR;

}  // namespace

std::span<const FieldBinding> ORD020::Fields() { return kOrd020Fields; }

void ORD020::Bound(int rebind) {
  UnbindAll(rebind);
  const std::span<const std::uint8_t> block = Block();
  // The offsets in the table count from the start of a whole block, so a shorter one binds nothing
  // and the page keeps its boxes cleared.
  if (block.size() < f100::kBlockSize) return;
  BindTable(kOrd020Fields, Occurrence());
  const int m = Member();
  // One byte per member, chosen by the member rather than by the occurrence.
  if (m >= 1 && m <= 5) BindBlock(kSpouseMark, f100::Family.offset + f100::identification::SpouseApart(static_cast<std::size_t>(m)).off, 1);
  BindSheetLabels(kOrd020CopyLabel, 0);

  // Filtering has to come before the cell loops, which bind to these two arrays. They are members
  // of the page, not locals, so the bound rows still exist after this method returns.
  family_tables::Filter(block.data(), m, PrintedDeclaration().HouseholdHasSeveralHolders(), descendants_, ascendants_);
  const auto bindIn = [this](std::span<const std::uint8_t> rows) {
    return [this, rows](int position, std::uint8_t* at) {
      // The box list takes a span and an offset, while the cell walk hands over a pointer;
      // subtracting the start converts it. A cell 40 bytes into the array is bound at offset 40.
      Boxes().BindShown(Position(position), rows, static_cast<std::size_t>(at - rows.data()));
    };
  };
  family_tables::ForEachCell(family_tables::kDescendants, ord020_box::DES1NIF, descendants_.data(), m, bindIn(descendants_));
  // The ascendants need their own call of bindIn: offsets are measured from the array it captures,
  // so passing the descendants' rows here would give meaningless positions.
  family_tables::ForEachCell(family_tables::kAscendants, ord020_box::ASC1NIF, ascendants_.data(), m, bindIn(ascendants_));
}

}  // namespace forms
