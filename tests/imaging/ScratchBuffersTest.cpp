#include "imaging/ScratchBuffers.h"

#include <gtest/gtest.h>

namespace
{
TEST (ScratchBuffers, ALeaseGivenBackServesTheNextOneAndKeepsNoMoreThanThePeak)
{
    constexpr size_t size = size_t (5) << 20;
    uint8_t* first = nullptr;
    {
        const ScratchBuffers::Lease lease (size);
        first = lease.data();
        ASSERT_NE (first, nullptr);
        first[0] = 1;
        first[size - 1] = 2;
    }
    const size_t keptAfterOne = ScratchBuffers::keptBytes();
    EXPECT_GE (keptAfterOne, size);

    for (int round = 0; round < 3; ++round)
    {
        // The same size again: the same pages, nothing new is kept.
        const ScratchBuffers::Lease again (size);
        EXPECT_EQ (again.data(), first) << round;
        // A smaller one takes a buffer that fits while the first is out.
        const ScratchBuffers::Lease smaller (size / 2);
        EXPECT_NE (smaller.data(), again.data());
    }
    const size_t keptAfterRounds = ScratchBuffers::keptBytes();

    for (int round = 0; round < 3; ++round)
    {
        const ScratchBuffers::Lease a (size), b (size / 2);
    }
    EXPECT_EQ (ScratchBuffers::keptBytes(), keptAfterRounds) << "repeating the same uses keeps nothing more";

    {
        // Larger than anything kept: the largest kept is replaced, not added to.
        const ScratchBuffers::Lease large (size * 3);
        ASSERT_NE (large.data(), nullptr);
        large.data()[size * 3 - 1] = 3;
    }
    EXPECT_LE (ScratchBuffers::keptBytes(), keptAfterRounds - size + size * 3 + (size_t (64) << 10));
}
} // namespace
