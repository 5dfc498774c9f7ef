// What both forms' filing writers share: the open declaration and the program's services they
// read, the pages they build, the sheet list (the codes of the sheets the file holds) and the
// finish of the file (the sheet list and the seal written at the places the layout reserved).
#pragma once

#include <cctype>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>

#include "forms/filing/filing_writer.h"

namespace forms {

// Special box positions that both layouts use.
enum SpecialPosition : int {
  kSheetListPosition = -74,
  kSealPosition = -75,
  kLanguagePosition = -555,
  kFiscalDataPosition = -789,
  kPrintMarkPosition = -35,
};

// The language letter a record carries: the interface language the taxpayer worked in, in upper
// case. The texts filed (the month, a look-up's row) stay Castellano whatever it is.
inline char RecordLanguage(char interfaceLanguage) {
  return static_cast<char>(std::toupper(static_cast<unsigned char>(interfaceLanguage)));
}

// The place in a record of the mark that tells a printed record ("P") from a filing file's.
inline constexpr std::size_t kPrintMarkPlace = 35;

// Whether the boxes of a page of form `kind` (2 form 100, 3 form 714) hold something that puts the
// page into a filing record: an amount not 0 or a text with a value, among the page's own data
// (form 100 from its third box up to its foot, form 714 from its fourth; boxes shown on screen
// only, the foot texts and the place and date of the declaration left aside). The print prints
// the same pages, so that the printed set is the sheet list of its record.
bool PageHoldsData(int kind, int boxCount, const std::function<const CBoxField*(int)>& boxAt);

inline constexpr std::size_t kSealBufferSize = 14;
inline constexpr std::size_t kSealChars = 12;

struct FilingContext {
  db::CAdoConnection* local = nullptr;         // layout tables, provinces
  db::CAdoConnection* declarations = nullptr;  // form 100: the fiscal-data table
  IMessageService* messages = nullptr;
  std::span<const std::uint8_t> block;  // Form100Data or Form714Data of the open declaration
  std::string key;                // the declaration's key
  int member = 2;                 // form 100: the print selection member
  int* filingFlag = nullptr;      // the document's filing flag, cleared when the writer goes
  // Form 100: sets the document's shown member and returns the one it replaced.
  std::function<int(int)> showMember;
  char language = 'e';            // interface language letter (IdiomaV): the record's language letter
  char fiscalDataMarker = ' ';    // form 714: not a blank once fiscal data were incorporated
  char versionLetter = 'O';       // the system letter (GetWindowsVersionCode)
  FilingPageFactory pages;
  // Fills the first 12 bytes of the buffer with the seal of the finished file.
  std::function<int(const std::string& path, char* seal, int position)> seal;
};

class CSheetListWriter : public CFilingFileWriter {
 public:
  ~CSheetListWriter() override;
  const std::string& SheetList() const { return sheets_; }
  // Selects the page and tells whether it holds data (pages always laid out count as in use).
  bool IsPageInUse(int pageCode);
  // Whether the record holds page `pageCode`: a page laid out only with data when it holds data
  // of the record (IsPageInUse), any other page of the record always. The print of the same
  // declaration prints these pages, so that a paper return holds every page its filing holds.
  bool HoldsPage(int pageCode);

 protected:
  // `byContent`: the pages the record lays out only when they hold data; `first` to `last` and
  // `more` the pages it holds.
  struct Pages {
    std::span<const int> byContent;
    int first = 0, last = 0, more = 0;
  };
  CSheetListWriter(std::string table, FilingContext context, Pages pages);

  // FALSE when the page has no further continuation sheet; else the label's last three
  // characters join the sheet list.
  bool ContinueRepeat(const std::string& label, int counter, int count) override;
  // "!code " for each page laid out only with data that holds none: the writers' own page filter.
  std::string UnusedPagesFilter();
  // Records where the sheet list and the seal go; TRUE when `position` was one of the two.
  bool RecordPlaces(int position, int length);
  // The print mark's field: a blank in what the writer lays out, which a print marks afterwards;
  // TRUE when `position` is that field.
  static bool FillPrintMark(int position, std::string& value, int& length);
  // Mode 2: the sheet list over the text. Modes 0 and 1: the sheet list and the seal into the
  // file. FALSE when the sheet list does not fit the place reserved for it or the file cannot
  // be reopened.
  bool FinishFile(std::string& path, int mode);
  // The page of `pageCode` (built on first use through the context's factory); null outside
  // [first, last] or when the factory builds none.
  IFilingPage* Page(int pageCode, int member);
  // A sheet's code in the sheet list: the page number in three digits ("001").
  static std::string SheetCode(int pageNumber);

  FilingContext ctx_;
  std::string sheets_;
  int sheetsPosition_ = -1;
  int sheetsLength_ = 0;
  int sealPosition_ = -1;
  int currentPage_ = 0;
  bool inUse_ = false;

 private:
  Pages held_;
  std::map<int, std::unique_ptr<IFilingPage>> pages_;
};

}  // namespace forms
