// The pages the filing writers read in the program: each page's own box list (the one its view
// shows: bindings, row tables, continuation sheets) loaded from the box definitions without
// coordinates, fixed to the member of the file (form 100) or to the declaration (form 714).
#pragma once

#include <cstdint>
#include <span>

#include "data/doc/declaration_ref.h"
#include "forms/filing/filing_page.h"
#include "forms/filing/sheet_list_writer.h"
#include "forms/view/box_list.h"

namespace doc {
class DeclarationModel;
}

namespace forms {

// Form 100 pages are fixed to the member the writer asks for; form-714 pages (301 ...) follow
// no member. A page without box definitions is built without boxes and without a message.
// `declaration`: the declaration the pages ask about the household and the member shown.
FilingPageFactory BindingTableFilingPages(BoxTables tables, std::span<const std::uint8_t> block,
                                          doc::DeclarationRef declaration = {});

// The pages of `context` read a private copy of the declaration `open` (form 100 when `form100`),
// built from the box definitions of `tables`: building and scanning them changes nothing in the
// open declaration, whichever pages were shown. Form 100's copy shows the member whose pages are
// scanned (the context's showMember), so that a row counts, and a page goes on over further
// sheets, by its holder.
void ReadPrivateCopy(FilingContext& context, const doc::DeclarationModel& open, bool form100, BoxTables tables);

}  // namespace forms
