/*
 * Holds what the two form writers share: deciding whether a page has data, keeping the loaded
 * pages, and building the list of sheets. The list is complete only after the pass, and the seal
 * is made from the written file, so RecordPlaces notes where both belong while the rows are
 * emitted. FinishFile then overwrites those places, which must keep their width.
 */
#include "forms/filing/sheet_list_writer.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <initializer_list>
#include <string_view>

#include "blocks/field.h"

#include "platform/seal.h"

namespace forms {

namespace {

// The box's text (up to its zero byte, at most its width) holds something besides blanks, white
// space and the filler byte 0xCD.
bool TextHasValue(const CBoxField& box) {
  if (!box.Bound() || box.width <= 0) return false;
  for (char c : blocks::Text{0, static_cast<std::size_t>(box.width)}.str(box.Bound())) {
    const auto u = static_cast<unsigned char>(c);
    if (u != 0xCD && !std::isspace(u)) return true;
  }
  return false;
}

// Amounts ('F', 'R') not 0 and texts ('D', 'L', 'S') with a value count as data.
bool BoxHoldsData(const CBoxField& box) {
  switch (box.TypeLetter()) {
    case 'F':
    case 'R':
      return box.Bound() && blocks::F64{0}.get(box.Bound()) != 0.0;
    case 'D':
    case 'L':
    case 'S':
      return TextHasValue(box);
    default:
      return false;
  }
}

bool Listed(std::string_view id, std::initializer_list<std::string_view> list) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

// Stops at the first box with data. Kind 3 starts at box 3 and passes over its reference boxes;
// other kinds start at box 2, pass over the place and date boxes, and end the search at a
// reference box, so nothing behind it counts.
bool PageHoldsData(int kind, int boxCount, const std::function<const CBoxField*(int)>& boxAt) {
  const bool wealth = kind == 3;
  for (int i = wealth ? 3 : 2; i < boxCount; ++i) {
    const CBoxField* box = boxAt(i);
    if (!box || box->PintarEn == 1) continue;
    if (wealth) {
      if (Listed(box->Identifica, {"REFERENCIA", "EJEMPLAR"})) continue;
    } else {
      if (Listed(box->Identifica, {"ZAPEND", "LUGARDECLP", "MMDECLARP", "DDDECLARP", "AADECLARP", "LUGARDECLN",
                                   "MMDECLARN", "DDDECLARN", "AADECLARN"}))
        continue;
      if (Listed(box->Identifica, {"REFERENCIA", "HOJACOM", "ET_PRUEBAS", "EJEMPLAR"})) break;
    }
    if (BoxHoldsData(*box)) return true;
  }
  return false;
}

// The base reads context.local and context.messages before ctx_ takes the context over, as bases
// are initialised first.
CSheetListWriter::CSheetListWriter(std::string table, FilingContext context, Pages pages)
    : CFilingFileWriter(std::move(table), {}, context.local, context.messages), ctx_(std::move(context)), held_(pages) {
  if (!ctx_.seal) ctx_.seal = platform::SelloPos;
}

CSheetListWriter::~CSheetListWriter() {
  // current_ points into pages_, so it is cleared before the pages are destroyed.
  current_ = nullptr;
  pages_.clear();
  if (ctx_.filingFlag) *ctx_.filingFlag = 0;
}

// Loads a page once and keeps it, a null result included. The member counts only on the first call
// for a code; a later call with another member gets the same page.
IFilingPage* CSheetListWriter::Page(int pageCode, int member) {
  auto it = pages_.find(pageCode);
  if (it == pages_.end()) {
    std::unique_ptr<IFilingPage> page = ctx_.pages ? ctx_.pages(pageCode, member) : nullptr;
    it = pages_.emplace(pageCode, std::move(page)).first;
  }
  return it->second.get();
}

bool CSheetListWriter::IsPageInUse(int pageCode) {
  SelectPage(pageCode);
  return inUse_;
}

bool CSheetListWriter::HoldsPage(int pageCode) {
  if (std::find(held_.byContent.begin(), held_.byContent.end(), pageCode) != held_.byContent.end())
    return IsPageInUse(pageCode);
  return (pageCode >= held_.first && pageCode <= held_.last) || (held_.more != 0 && pageCode == held_.more);
}

// Gives, for example, "!202 !205 ". The subclass constructors call it, because it needs their
// SelectPage.
std::string CSheetListWriter::UnusedPagesFilter() {
  std::string filter;
  for (int code : held_.byContent)
    if (!IsPageInUse(code)) {
      filter += '!';
      filter += std::to_string(code);
      filter += ' ';
    }
  return filter;
}

std::string CSheetListWriter::SheetCode(int pageNumber) {
  std::string s = std::to_string(pageNumber);
  if (s.size() < 3) s.insert(0, 3 - s.size(), '0');
  return s;
}

// Counter 0 asks for sheet 2, as SelectPage has already chosen sheet 1. The sheet is listed, by
// the last three characters of the label, only once it could be selected.
bool CSheetListWriter::ContinueRepeat(const std::string& label, int counter, int /*count*/) {
  if (!current_ || current_->ContinuationSheets() < counter || !current_->SelectSheet(counter + 2, 0)) return false;
  sheets_ += label.size() > 3 ? label.substr(label.size() - 3) : label;
  return true;
}

// filePosition_ still counts only what precedes this field. The value is left alone, so the pass
// writes the room that FinishFile fills.
bool CSheetListWriter::RecordPlaces(int position, int length) {
  if (position == kSheetListPosition) {
    sheetsPosition_ = filePosition_;
    sheetsLength_ = length;
    return true;
  }
  if (position == kSealPosition) {
    sealPosition_ = filePosition_;
    return true;
  }
  return false;
}

bool CSheetListWriter::FillPrintMark(int position, std::string& value, int& length) {
  if (position != kPrintMarkPosition) return false;
  value.assign(1, ' ');
  length = 1;
  return true;
}

bool CSheetListWriter::FinishFile(std::string& path, int mode) {
  // A longer list would overwrite the data after its place.
  if (sheetsPosition_ >= 0 && static_cast<int>(sheets_.size()) > sheetsLength_) return false;
  if (mode == kFilingTextOnly) {
    if (sheetsPosition_ >= 0 && static_cast<std::size_t>(sheetsPosition_) < path.size()) {
      const std::size_t n = std::min(sheets_.size(), path.size() - static_cast<std::size_t>(sheetsPosition_));
      path.replace(static_cast<std::size_t>(sheetsPosition_), n, sheets_, 0, n);
    }
    return true;
  }
  char seal[kSealBufferSize];
  std::fill(seal, seal + kSealBufferSize, ' ');
  // The seal function gets the file before the sheet list is written into it, and an absolute
  // place: with 1000 characters already there and the seal at 250, it is 1250.
  ctx_.seal(path, seal, static_cast<int>(passStart_) + sealPosition_);
  seal[kSealChars] = ctx_.versionLetter;
  seal[kSealChars + 1] = '\0';
  // Opens for update without truncating, in binary so that offsets match bytes.
  std::FILE* f = std::fopen(path.c_str(), "r+b");
  if (!f) return false;
  bool ok = true;
  if (sheetsPosition_ >= 0)
    ok = std::fseek(f, passStart_ + sheetsPosition_, SEEK_SET) == 0 &&
         std::fwrite(sheets_.data(), 1, sheets_.size(), f) == sheets_.size();
  if (ok && sealPosition_ >= 0)
    ok = std::fseek(f, passStart_ + sealPosition_, SEEK_SET) == 0 &&
         std::fwrite(seal, 1, std::char_traits<char>::length(seal), f) == std::char_traits<char>::length(seal);
  // The file is closed even after a failed write, and a failing close counts as failure.
  return std::fclose(f) == 0 && ok;
}

}  // namespace forms
