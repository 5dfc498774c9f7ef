// Annex dialogs laid out in each interface language (CheckLayout: every caption fits its control).
#pragma once

#include <gtest/gtest.h>

#include "annex_fixture.h"
#include "platform/strings.h"
#include "support/dialog_layout.h"

namespace annextest {

using qxtest::CheckLayout;

// An annex test run once per interface language given as its parameter.
class LanguageTest : public AnnexTest, public ::testing::WithParamInterface<char> {
 protected:
  void SetUp() override {
    AnnexTest::SetUp();
    platform::SetLanguage(GetParam());
  }
  void TearDown() override {
    platform::SetLanguage('e');
    AnnexTest::TearDown();
  }
};

}  // namespace annextest
