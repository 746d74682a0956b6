// The record of what a translation left out: each phrase once, in the order first noted, empty
// after it is taken; broken visits are told from visits that found nothing or went on.
#include "TranslationLosses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drains the shared record and turns each phrase into a std::string for comparison.
std::vector<std::string> taken() {
  std::vector<std::string> out;
  for (const ProEString& what : takeTranslationLosses()) out.push_back(what.GetString());
  return out;
}

TEST(TranslationLosses, KeepsEachPhraseOnceInTheOrderFirstNotedAndEmptiesWhenTaken) {
  // The record is shared across tests, so it is drained first.
  takeTranslationLosses();
  noteTranslationLoss("a body of PLATE");
  noteTranslationLoss("the 2D content of Sheet1");
  // A phrase already noted is not added again and keeps its first position.
  noteTranslationLoss("a body of PLATE");
  EXPECT_EQ(taken(), (std::vector<std::string>{"a body of PLATE", "the 2D content of Sheet1"}));
  // Taking empties the record, so a second take right away finds nothing.
  EXPECT_TRUE(taken().empty());
}

struct VisitCase {
  ProError status;
  bool broken;
};

class BrokenVisit : public testing::TestWithParam<VisitCase> {};

// The returned flag and the number of phrases noted must agree. A broken visit notes exactly one
// phrase, and any other status notes none.
TEST_P(BrokenVisit, IsNotedOnlyWhenTheHostBrokeItOff) {
  takeTranslationLosses();
  EXPECT_EQ(noteBrokenVisit(GetParam().status, "components of MOUNT"), GetParam().broken);
  EXPECT_EQ(taken().size(), GetParam().broken ? 1u : 0u);
}

// Success, not-found and continue count as normal endings. A general error or bad inputs count as
// broken.
INSTANTIATE_TEST_SUITE_P(Statuses, BrokenVisit,
                         testing::Values(VisitCase{PRO_TK_NO_ERROR, false},
                                         VisitCase{PRO_TK_E_NOT_FOUND, false},
                                         VisitCase{PRO_TK_CONTINUE, false},
                                         VisitCase{PRO_TK_GENERAL_ERROR, true},
                                         VisitCase{PRO_TK_BAD_INPUTS, true}));

// noteUnlessDone returns its first argument unchanged and notes the phrase only when that argument
// is false.
TEST(TranslationLosses, StepNotDoneIsNotedAndItsResultPassedOn) {
  takeTranslationLosses();
  EXPECT_TRUE(noteUnlessDone(true, "the colour of PLATE"));
  EXPECT_FALSE(noteUnlessDone(false, "the placement of SHAFT"));
  EXPECT_EQ(taken(), (std::vector<std::string>{"the placement of SHAFT"}));
}

}  // namespace
