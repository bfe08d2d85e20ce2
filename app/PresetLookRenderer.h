#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <deque>
#include <map>
#include <memory>
#include <utility>

class SxImageRgbaBytes;

/** Renders each preset on a small copy of the open photo, so the strip shows
    every look on the user's own picture. A low-priority thread renders one
    small picture at a time and lets go of the render lock between them, so
    a preview waits at most one small render. The looks are kept until the
    photo or its crop changes (a new source). */
class PresetLookRenderer : private juce::Thread
{
public:
    /** The side of the enlarged look shown while the mouse rests on a thumbnail. */
    static constexpr int hoverSide = 300;

    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** On the message thread: a look was rendered for the current source. */
        virtual void presetLookReady (const juce::File& preset, int side, const juce::Image& look) = 0;
    };

    explicit PresetLookRenderer (Listener& listener);
    ~PresetLookRenderer() override;

    /** A new photo or crop: the looks rendered so far and the waiting
        requests go; the source is copied (null: no looks until the next). */
    void setSource (const SxImageRgbaBytes* source);
    bool hasSource() const;

    /** The kept look of the preset at side (pixels of its longer edge), or
        an invalid image after asking for it; urgent requests go first. */
    juce::Image lookFor (const juce::File& preset, int side, bool urgent);
    /** Forgets the waiting requests (the strip was rebuilt or hidden). */
    void cancelRequests();
    /** True while nothing waits and nothing renders (tests). */
    bool isIdle() const;

    /** The look of the preset on the source fitted into side x side: the
        same render the thread makes. Invalid when the preset cannot be read
        or the render fails. */
    static juce::Image render (const SxImageRgbaBytes& source, const juce::File& preset, int side);

private:
    using Key = std::pair<juce::String, int>;
    void run() override;
    bool takeJob (Key& job, std::shared_ptr<const SxImageRgbaBytes>& source, int& generation);

    Listener& listener;
    mutable juce::CriticalSection lock;
    std::shared_ptr<const SxImageRgbaBytes> source;
    int generation = 0;
    std::deque<Key> queue;
    std::map<Key, juce::Image> looks;
    bool working = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PresetLookRenderer)
    JUCE_DECLARE_NON_COPYABLE (PresetLookRenderer)
};
