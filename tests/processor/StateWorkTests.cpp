// The largest blocks any door takes, of every shape the instrument does not know, are read
// or refused with bounded work: the framework's tree and identifier pool see at most the
// reader's limits, never an amount that grows with the block. Counted, not timed; a
// program of its own, as it counts allocations.

#include "AllocationCounter.h"
#include "LargestStates.h"
#include "PluginProcessor.h"

#include <gtest/gtest.h>

TEST (StateWork, EveryShapeOfTheLargestBlockIsReadOrRefusedWithBoundedWork)
{
    // the reader's limits allow some tens of thousands of framework objects; a block of
    // sixteen megabytes holds millions of elements, attributes or names
    constexpr long kMostAllocations = 200000;

    for (const auto& shape : largest::shapes())
    {
        SCOPED_TRACE (shape.name);
        const auto block = largest::blockOf (shape);
        ASSERT_EQ (block.getSize(), zirod::kMaxStateBytes);

        ZereRiserProcessor p;
        zirod::test::startCountingAllocations();
        const auto refusal = p.loadState (block.getData(), block.getSize());
        const auto allocations = zirod::test::stopCountingAllocations();

        EXPECT_EQ (refusal.isEmpty(), shape.taken) << refusal;
        EXPECT_LT (allocations, kMostAllocations);

        // what was taken saves to a block the reader takes again
        juce::MemoryBlock saved;
        p.getStateInformation (saved);
        EXPECT_LE (saved.getSize(), zirod::kMaxStateBlockBytes);
        EXPECT_EQ (p.loadState (saved.getData(), saved.getSize()), "");
    }
}
