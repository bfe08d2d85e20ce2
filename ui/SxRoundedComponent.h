#pragma once

#include "ui/SxComponent.h"

/** A rounded panel background with an optional header band, inner well and
    drop shadow. The shadow is rendered once, at the first non-empty size,
    and kept. */
class SxRoundedComponent : public SxComponent
{
public:
    SxRoundedComponent (const juce::String& name, bool header, bool shadow, bool inner);

    /** Works the outline, header and inner paths out again from the size and
        renders the shadow if it is due. */
    virtual void rebuildPaths();

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::Rectangle<float> getOutlineRectangle() const noexcept { return outlineRectangle; }
    const juce::Path& getOutlinePath() const noexcept { return outlinePath; }
    const juce::Path& getHeaderPath() const noexcept { return headerPath; }
    const juce::Path& getInnerPath() const noexcept { return innerPath; }
    const juce::Image& getShadowImage() const noexcept { return shadowImage; }

    static constexpr float cornerRadius = 10.0f;
    static constexpr float headerHeight = 25.0f;
    static constexpr int shadowMargin = 30;
    static constexpr int shadowRadius = 25;

protected:
    float strokeThickness = 3.0f;
    float bottomInset = 30.0f;

private:
    const bool hasHeader;
    const bool hasShadow;
    const bool hasInner;
    juce::Rectangle<float> outlineRectangle;
    juce::Path outlinePath, headerPath, innerPath;
    juce::Image shadowImage;
};
