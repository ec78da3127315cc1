// Builds the engine's precomputed tables once for the whole test binary.
#include <gtest/gtest.h>

#include "board/attacks.h"
#include "board/zobrist.h"
#include "eval/evaluate.h"

namespace {

class EngineTables : public ::testing::Environment {
   public:
    void SetUp() override {
        InitAttackTables();
        InitZobrist();
        InitEvalTables();
    }
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new EngineTables);

}  // namespace
