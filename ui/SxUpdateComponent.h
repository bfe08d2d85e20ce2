#pragma once

/** Something that shows model values and can be told to read them again.
    updateFromModel() must not send any change notification: it only brings
    the display in line with the model after the model changed elsewhere. */
class SxUpdateComponent
{
public:
    virtual ~SxUpdateComponent() = default;

    virtual void updateFromModel() {}
};
