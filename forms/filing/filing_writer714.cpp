/*
 * Writes the form-714 filing text on the same scheme as form 100, but for one set of pages without
 * a holder. The constructor probes pages 302 to 308 and excludes the empty ones; Generate runs the
 * layout and lets FinishFile fill the recorded places. The special fields come from the context,
 * the current page's boxes and the province look-up.
 */
#include "forms/filing/filing_writer714.h"

#include <cctype>

#include "data/util/province_names.h"
#include "data/util/utilities.h"
#include "forms/page_positions.h"
#include "platform/cp1252.h"

namespace forms {

namespace {

bool AlwaysInUse(int code) { return code == 301 || code >= 309; }

// The pages the record lays out only when they hold data; it always holds pages 301, 309, 310
// and 311.
constexpr int kPagesByContent714[] = {302, 303, 304, 305, 306, 307, 308};

}  // namespace

CFilingFileWriter714::CFilingFileWriter714(FilingContext context, std::string /*filter*/)
    : CSheetListWriter("internet_patrimonio", std::move(context), {kPagesByContent714, kFirstPage, kLastPage}) {
  SetFilter(UnusedPagesFilter());
}

bool CFilingFileWriter714::TextFiled(int pageCode, int position, const CBoxField* box) const {
  if (pageCode != kFirstPage || (position != boxes::PAT001::CODPOSTAL && position != boxes::PAT001::CPREP)) return true;
  const std::string code = BoundText(box);
  return provinces::IsBlankPostalCode(code) || provinces::IsPostalCode(code);
}

// Unlike the form-100 version, it returns whether the page is in use and lists the sheet only
// then. Selecting page 301 while another page is current also empties the list; Generate relies on
// this to drop what the constructor's probing listed.
bool CFilingFileWriter714::SelectPage(int pageCode) {
  if (current_ && pageCode == currentPage_) return true;
  if (current_ && pageCode == kFirstPage) sheets_.clear();
  currentPage_ = pageCode;
  current_ = pageCode >= kFirstPage && pageCode <= kLastPage ? Page(pageCode, 0) : nullptr;
  if (!current_) return inUse_;
  current_->SelectSheet(1, 0);
  if (AlwaysInUse(pageCode)) {
    inUse_ = true;
  } else {
    inUse_ = PageHoldsData(3, current_->BoxCount(), [this](int i) { return current_->BoxAt(i); });
  }
  if (inUse_) {
    // Page 302 is listed as "002"; page 311 adds "011FIN".
    sheets_ += SheetCode(pageCode - 300);
    if (pageCode == kLastPage) sheets_ += "FIN";
  }
  return inUse_;
}

void CFilingFileWriter714::GetSpecialFieldValue(int position, int pageCode, int /*rowOffset*/, std::string& value,
                                                int& length, const std::string& name) {
  if (RecordPlaces(position, length) || FillPrintMark(position, value, length)) return;
  if (position == kLanguagePosition) {
    value = std::string(1, RecordLanguage(ctx_.language));
    length = 1;
    return;
  }
  if (position == kFiscalDataPosition) {
    value.assign(1, ctx_.fiscalDataMarker != ' ' ? '1' : '0');
    length = 1;
    return;
  }
  if (pageCode != kFirstPage) return;
  if (name.find("JUSTIFI") != std::string::npos) {
    if (ctx_.filingFlag && *ctx_.filingFlag) {
      value = std::string(13, '0');
    } else {
      const std::string text = BoundText(CurrentBox(position));
      // Takes the first 12 characters and then the text's last one, so a 14-character text loses
      // the character between them. A shorter text is padded with blanks before its last character
      // is repeated in place 13; an empty one gives 13 blanks.
      std::string justification(13, ' ');
      text.copy(justification.data(), std::min<std::size_t>(12, text.size()));
      if (!text.empty()) justification[12] = text.back();
      value = justification;
    }
    length = 13;
  } else if (name.find("PROV") != std::string::npos) {
    // The postal code of the same address says which province a cut name is, and which it is not.
    std::string code;
    if (Local())
      code = CUtilities::LookUpProvinceCode(*Local(), platform::Cp1252ToUtf8(BoundText(CurrentBox(position))),
                                            BoundText(CurrentBox(boxes::PAT001::CODPOSTAL)));
    value = code.size() == 2 ? code : "00";
    length = 2;
  } else if (name == "REF") {
    // Replaces the 21st character; a shorter value stays as it is.
    if (value.size() > 20) value[20] = ctx_.versionLetter;
  }
}

bool CFilingFileWriter714::Generate(std::string& path, int mode) {
  filePosition_ = 0;
  if (!RunLayout(path, mode)) return false;
  return FinishFile(path, mode);
}

}  // namespace forms
