/*
 * Builds the page around a box list made over the host's block.
 */
#include "forms/pages/ord016.h"

namespace forms {

ORD016::ORD016(IPageHost& host, QWidget* parent)
    : CPage100(host, kCode, std::make_unique<CBoxesORD016>(kCode, HostBlock(host)), parent) {}
}  // namespace forms
