#include "forms/pages/ord015.h"

#include <algorithm>
#include <string>
#include <vector>

#include "blocks/form100.h"
#include "forms/page_positions.h"
#include "forms/pages/page_declaration.h"

namespace forms {

namespace {

namespace box = boxes::ORD015;

// The boxes of one community, by its code.
struct CommunityGroup {
  const char* code;
  int positions[16];  // up to the first 0
};
constexpr CommunityGroup kGroups[] = {
    {"01", {box::AND1, box::AND2, box::AND3, box::AND4, box::AND5, box::AND6}},
    {"02", {box::ARA1}},
    {"03", {box::AST1, box::AST2, box::AST3, box::AST4, box::AST5, box::AST6, box::AST7, box::AST8}},
    {"04", {box::BAL1, box::BAL3, box::BAL4, box::BAL5, box::BAL7}},
    {"05", {box::CAN1, box::CAN2, box::CAN3, box::CAN4}},
    {"06", {box::CNT1}},
    {"07", {box::CLM1, box::CLM2, box::CLM3, box::CLM5, box::CLM6}},
    {"08", {box::CYL1, box::CYL2, box::CYL3, box::CYL4, box::CYL5}},
    {"09", {box::CAT1, box::CAT2, box::CAT3, box::CAT4, box::CAT5}},
    {"10", {box::EXT1, box::EXT3, box::EXT4}},
    {"11", {box::GAL1, box::GAL2, box::GAL3, box::GAL4}},
    {"12", {box::MAD1, box::MAD2, box::MAD3, box::MAD4, box::MAD5, box::MAD6, box::MAD7}},
    {"13", {box::MUR1, box::MUR2, box::MUR3}},
    {"16", {box::RIO1, box::RIO2, box::RIO3}},
    {"17",
     {box::VAL1, box::VAL2, box::VAL3, box::VAL4, box::VAL5, box::VAL6, box::VAL7, box::VAL8, box::VAL9, box::VAL10,
      box::VAL11, box::VAL12, box::VAL13, box::VAL14, box::VAL15}},
};

// The two-character community codes that count for member m.
std::vector<std::string> CommunitiesShown(std::span<const std::uint8_t> b, int m) {
  std::vector<std::string> codes;
  if (b.size() < f100::Family.offset + f100::Family.size || b.size() < f100::Personal.offset + f100::Personal.size)
    return codes;
  // The family unit counts every person's community, a member the copy the family record keeps.
  if (m == doc::kFamilyUnit) {
    for (int person = doc::kDeclarant; person <= doc::kChild2; ++person)
      codes.emplace_back(f100::personal::communityCode(person).raw(RecordIn(b, f100::Personal)));
  } else if (m >= doc::kDeclarant && m <= doc::kChild2) {
    const blocks::Text copy = f100::family::CommunityCodeCopy;
    const blocks::Text own{copy.off + copy.width * static_cast<std::size_t>(m - 1), copy.width};
    codes.emplace_back(own.raw(RecordIn(b, f100::Family)));
  }
  return codes;
}

}  // namespace

void ORD015::HolderModeApplied() {
  const std::vector<std::string> codes = CommunitiesShown(Block(), ShownMember());
  for (const CommunityGroup& g : kGroups) {
    const bool present = std::find(codes.begin(), codes.end(), g.code) != codes.end();
    for (int p : g.positions)
      if (CBoxField* box = Position(p)) box->SoloLectur = present && box->IsBound() ? 0 : 1;
  }
}

void ORD015::Refreshed() {
  if (Page().FirstEditableBox() == -1) {
    // No community of the member has boxes here: the editor closes.
    if (Page().Editing()) Page().EditBox(Page().EditedBox());
  } else if (!Page().Editing()) {
    Page().EditBox(-1);
  }
}

std::optional<int> ORD015::OnBoxSubDialogValue(int /*position*/) {
  // The regional deductions and the quota they lower depend on each other: twice.
  Page().Calculate(1);
  Page().Calculate(1);
  return 0;
}

std::optional<int> ORD015::OnBoxValueChanged(int /*position*/) {
  Page().Calculate(1);
  return 0;
}

}  // namespace forms
