// What a "Traslado de datos fiscales" page asks of the wizard that runs it. The wizard implements
// it; the pages know only this, so neither the pages nor the wizard depend on each other's header.
#pragma once

#include "wizards/fiscal_file.h"
#include "wizards/fiscal_import.h"
#include "wizards/fiscal_transfer.h"

class CDFTrabajo;

namespace fiscal {

class TransferPageHost {
 public:
  virtual FiscalTransfer& Transfer() = 0;
  virtual ImportSession& Session() = 0;
  virtual const ImportEnvironment& Environment() const = 0;
  virtual const fiscal::Layout& Layout() const = 0;
  virtual int Member() const = 0;
  // Called by a page after it collected its rows on leaving: on Finish, the last page's collect
  // stores and applies what the pages marked.
  virtual void PageCollected(const CDFTrabajo* page) = 0;

  // Set while a page collects, so that a collect does not run again inside itself.
  bool busy = false;

 protected:
  ~TransferPageHost() = default;
};

}  // namespace fiscal
