#pragma once

namespace juce
{
class MouseEvent;
}

/** Takes all mouse input of the document view while it is set on the view
    (the colour picker's eyedropper), instead of the current tool. The names
    carry "document" so that components which are also mouse listeners of
    their own can implement them without clashing. */
class GenericAppDocumentMouseInterceptCallback
{
public:
    virtual ~GenericAppDocumentMouseInterceptCallback() = default;

    virtual void documentMouseUp (const juce::MouseEvent&) {}
    virtual void documentMouseMove (const juce::MouseEvent&) {}
    virtual void documentMouseDown (const juce::MouseEvent&) {}
    virtual void documentMouseDrag (const juce::MouseEvent&) {}
    virtual void documentMouseEnter (const juce::MouseEvent&) {}
    virtual void documentMouseExit (const juce::MouseEvent&) {}
};
