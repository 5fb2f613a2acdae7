#pragma once

// Where the station sheet layout hands a finished page when it draws on a device that has no pages of its own
// (the page preview's bitmap): the sink keeps the page and clears the device for the next one.
class IStnPageSink
{
public:
    virtual ~IStnPageSink() = default;

    virtual void NewPage() = 0;
};
