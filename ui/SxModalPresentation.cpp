/*
 * Moves a piece on and off the screen with one animator, whose change messages drive the next
 * step. present() places, adopts and drops the piece, then makes it modal; lift() stores what to
 * do afterwards and slides it out. When a slide ends, the lifting flag tells the two apart: a drop
 * pins the rest position, a lift runs the stored function.
 */
#include "ui/SxModalPresentation.h"

#include "ui/Ease.h"
#include "ui/SxBoundsText.h"
#include "ui/SxModalHost.h"

SxModalPresentation::SxModalPresentation (juce::Component& p, int drop, int liftDuration)
    : piece (p), dropMs (drop), liftMs (liftDuration)
{
    animator.addChangeListener (this);
}

SxModalPresentation::~SxModalPresentation()
{
    animator.removeChangeListener (this);
    animator.cancelAllAnimations (false);
}

bool SxModalPresentation::present (const juce::String& boundsText)
{
    auto* host = SxModalHost::getCurrent();
    auto* hostComponent = host != nullptr ? host->getHostComponent() : nullptr;

    if (hostComponent == nullptr)
        return false;

    hostComponent->addAndMakeVisible (piece, -1);
    SxBoundsText::apply (piece, boundsText);
    host->adoptPiece (&piece);

    const auto from = piece.getBounds();
    // For a dialog 150 px high placed at y = -151, the drop ends at -151 + 150 - 24 = -25.
    animator.animateComponent (&piece, from.withY (from.getY() + from.getHeight() - hiddenAtRest), 1.0f, dropMs, false,
                               0.5, 0.0, EaseType::backOut);
    host->showModalPanel (&piece, true);
    modal = true;
    return true;
}

void SxModalPresentation::lift (std::function<void()> whenUp)
{
    afterLift = std::move (whenUp);
    lifting = true;
    const auto from = animator.getComponentDestination (&piece);

    if (! piece.isShowing())
    {
        animator.cancelAllAnimations (false);
        // The function still runs from a later message, so the caller's code finishes before the
        // piece can be deleted.
        juce::MessageManager::callAsync ([weak = juce::Component::SafePointer<juce::Component> (&piece), this]
        {
            // The presentation lives as long as its piece.
            if (weak != nullptr)
                if (auto done = std::exchange (afterLift, nullptr))
                    done();
        });
        return;
    }

    animator.animateComponent (&piece, from.withY (from.getY() - from.getHeight() - liftBeyond), 1.0f, liftMs, false,
                               0.5, 0.0, EaseType::backIn);
}

void SxModalPresentation::endModalState()
{
    // The flag is cleared before the host is called, so a second call, as from the piece's
    // destructor, does nothing.
    if (! std::exchange (modal, false))
        return;

    if (auto* host = SxModalHost::getCurrent())
        host->dismissModalPanel (&piece);
    else
        piece.exitModalState (0);
}

void SxModalPresentation::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Both slides report here; only the lift has something waiting on it.
    if (animator.isAnimating())
        return;

    if (! lifting)
    {
        if (restBoundsText.isNotEmpty())
            SxBoundsText::apply (piece, restBoundsText);
        return;
    }

    // Moved out of the member first, because the function may delete the piece and this
    // presentation with it; nothing here may touch a member afterwards.
    if (auto done = std::exchange (afterLift, nullptr))
        done();
}
