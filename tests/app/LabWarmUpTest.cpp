// The start-up warm-up: a preview asked for while it runs waits for it and
// comes out as any later render does, and quitting meanwhile ends cleanly.
#include "app/LabWarmUp.h"
#include "app/RenderDocument.h"
#include "layers/QuilletEffect.h"
#include "tests/imaging/SyntheticPhoto.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
using quillet::app::RenderDocument;

std::vector<uint8_t> renderBytes (RenderDocument& document)
{
    document.getManager().markAllDirty();
    RenderDocument::BufferHandle result (document.renderStack());
    if (result == nullptr)
        return {};
    return std::vector<uint8_t> (result->data, result->data + (size_t) result->width * (size_t) result->height * 4);
}
} // namespace

TEST (LabWarmUpTest, ARenderDuringTheWarmUpWaitsAndMatchesALaterOne)
{
    auto photo = quillet::test::makeSyntheticPhoto (96, 64);
    RenderDocument document (RenderDocument::BufferHandle (photo.release()), true);
    document.getEffect()->setParameters (QuilletEffectParameters());

    ASSERT_FALSE (QuilletEffect::isWarmedUp());
    LabWarmUpThread warmUp;
    warmUp.startThread();
    const auto during = renderBytes (document);
    warmUp.waitForThreadToExit (-1);
    EXPECT_TRUE (warmUp.isDone());
    EXPECT_TRUE (QuilletEffect::isWarmedUp());
    EXPECT_GT (warmUp.getSeconds(), 0.0);

    const auto later = renderBytes (document);
    ASSERT_FALSE (during.empty());
    EXPECT_TRUE (during == later) << "the render asked for during the warm-up differs from a later one";
}

TEST (LabWarmUpTest, QuittingWhileItRunsWaitsForItAndEndsCleanly)
{
    {
        LabWarmUpThread warmUp;
        warmUp.startThread();
    } // the destructor waits
    EXPECT_TRUE (QuilletEffect::isWarmedUp());
    QuilletEffect::warmUp(); // a second call has nothing left to do
}
