/*
 * Opens and locks the community boxes of page 215 by where the member shown lives. Each row of the
 * lock table pairs a community's boxes with its code, and the predicate looks that code up in a
 * list rebuilt from the declaration block, so the table, not the predicate, knows the boxes. Once
 * a refresh is done, the page opens or closes its editor to match what the locks left editable.
 * Stored values then start a recalculation, two passes after an annex dialog and one after a typed
 * value.
 */
#include "forms/pages/ord015.h"

#include <algorithm>
#include <string>
#include <vector>

#include "blocks/form100.h"
#include "forms/page_positions.h"
#include "forms/pages/page_declaration.h"

namespace forms {

namespace {

namespace ord015_box = boxes::ORD015;

// The two-character community codes that count for member m.
std::vector<std::string> Ord015CommunitiesShown(std::span<const std::uint8_t> b, int m) {
  std::vector<std::string> codes;
  // Both records must lie whole inside the block before either is read. A shorter block gives an
  // empty list, which matches no row, so the community boxes stay locked.
  if (b.size() < f100::Family.offset + f100::Family.size || b.size() < f100::Personal.offset + f100::Personal.size)
    return codes;
  // The family unit counts every person's community, a member the copy the family record keeps.
  if (m == doc::kFamilyUnit) {
    // Two people in the same community add its code twice. That is harmless, as the lookup asks
    // just whether a code is present.
    for (int person = doc::kDeclarant; person <= doc::kChild2; ++person)
      codes.emplace_back(f100::personal::communityCode(person).raw(RecordIn(b, f100::Personal)));
  } else if (m >= doc::kDeclarant && m <= doc::kChild2) {
    const blocks::Text copy = f100::family::CommunityCodeCopy;
    // Member m's copy lies m - 1 widths past the first one: with a width of 2, member 3 is read 4
    // bytes after copy.off. The range check above keeps the subtraction from going below zero.
    const blocks::Text own{copy.off + copy.width * static_cast<std::size_t>(m - 1), copy.width};
    codes.emplace_back(own.raw(RecordIn(b, f100::Family)));
  }
  return codes;
}

// A community's boxes take input while the member shown lives there.
bool Ord015CommunityShown(const LockFacts& facts, std::string_view code) {
  const std::vector<std::string> codes = Ord015CommunitiesShown(facts.block, facts.member);
  // The whole code has to be equal, so a blank or unlisted one opens nothing: a member with "14"
  // matches no row of the table below.
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// The boxes of each community, by its code.
constexpr BoxLock kOrd015Locks[] = {
    {{ord015_box::AND1, ord015_box::AND2, ord015_box::AND3, ord015_box::AND4, ord015_box::AND5, ord015_box::AND6}, Ord015CommunityShown, "01"},
    {{ord015_box::ARA1}, Ord015CommunityShown, "02"},
    {{ord015_box::AST1, ord015_box::AST2, ord015_box::AST3, ord015_box::AST4, ord015_box::AST5, ord015_box::AST6, ord015_box::AST7, ord015_box::AST8},
     Ord015CommunityShown, "03"},
    {{ord015_box::BAL1, ord015_box::BAL3, ord015_box::BAL4, ord015_box::BAL5, ord015_box::BAL7}, Ord015CommunityShown, "04"},
    {{ord015_box::CAN1, ord015_box::CAN2, ord015_box::CAN3, ord015_box::CAN4}, Ord015CommunityShown, "05"},
    {{ord015_box::CNT1}, Ord015CommunityShown, "06"},
    {{ord015_box::CLM1, ord015_box::CLM2, ord015_box::CLM3, ord015_box::CLM5, ord015_box::CLM6}, Ord015CommunityShown, "07"},
    {{ord015_box::CYL1, ord015_box::CYL2, ord015_box::CYL3, ord015_box::CYL4, ord015_box::CYL5}, Ord015CommunityShown, "08"},
    {{ord015_box::CAT1, ord015_box::CAT2, ord015_box::CAT3, ord015_box::CAT4, ord015_box::CAT5}, Ord015CommunityShown, "09"},
    {{ord015_box::EXT1, ord015_box::EXT3, ord015_box::EXT4}, Ord015CommunityShown, "10"},
    {{ord015_box::GAL1, ord015_box::GAL2, ord015_box::GAL3, ord015_box::GAL4}, Ord015CommunityShown, "11"},
    {{ord015_box::MAD1, ord015_box::MAD2, ord015_box::MAD3, ord015_box::MAD4, ord015_box::MAD5, ord015_box::MAD6, ord015_box::MAD7},
     Ord015CommunityShown, "12"},
    {{ord015_box::MUR1, ord015_box::MUR2, ord015_box::MUR3}, Ord015CommunityShown, "13"},
    {{ord015_box::RIO1, ord015_box::RIO2, ord015_box::RIO3}, Ord015CommunityShown, "16"},
    {{ord015_box::VAL1, ord015_box::VAL2, ord015_box::VAL3, ord015_box::VAL4, ord015_box::VAL5, ord015_box::VAL6, ord015_box::VAL7,
      ord015_box::VAL8, ord015_box::VAL9, ord015_box::VAL10, ord015_box::VAL11, ord015_box::VAL12, ord015_box::VAL13, ord015_box::VAL14,
      ord015_box::VAL15},
     Ord015CommunityShown, "17"},
};

}  // namespace

// The table has static storage, so it outlives the pages built on it.
ORD015::ORD015() : CPageRules(kCode, {.locks = kOrd015Locks}) {}

void ORD015::Refreshed() {
  if (Page().FirstEditableBox() == -1) {
    // No community of the member has boxes here: the editor closes.
    if (Page().Editing()) Page().EditBox(Page().EditedBox());
  } else if (!Page().Editing()) {
    // The -1 names no particular box and leaves the choice to the page. An editor that is already
    // open is not moved, so a refresh does not pull the user out of the box being typed in.
    Page().EditBox(-1);
  }
}

std::optional<int> ORD015::OnBoxSubDialogValue(int /*position*/) {
  // The regional deductions and the quota they lower depend on each other: twice.
  Page().Calculate(1);
  // This pass starts from the quota the first one left; without it the deductions would still rest
  // on the earlier quota.
  Page().Calculate(1);
  return 0;
}

std::optional<int> ORD015::OnBoxValueChanged(int /*position*/) {
  Page().Calculate(1);
  return 0;
}

}  // namespace forms
