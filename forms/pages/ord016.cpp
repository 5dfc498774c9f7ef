#include "forms/pages/ord016.h"

namespace forms {

ORD016::ORD016(IPageHost& host, QWidget* parent)
    : CPage100(host, kCode,
               std::make_unique<CBoxesORD016>(kCode, HostBlock(host)),
               parent) {}

bool ORD016::InitPageControls() {
  CRentaVista::InitPageControls();
  setMouseTracking(true);  // tooltips over the boxes
  return true;
}

void ORD016::RecalculateAndRefresh() {
  CRentaVista::RecalculateAndRefresh();
  RepaintBoxes();
}

}  // namespace forms
