#pragma once

class TMemIniFile;

// The program's list of remembered window placements as the session object keeps it: the windows library owns
// the real list and hands the session object this view of it, which reads and writes it with the user's settings.
class IFormPlacements
{
public:
    virtual ~IFormPlacements() = default;

    virtual int Count() const = 0;
    virtual void ReadIni(const TMemIniFile& ini) = 0;
    virtual void WriteIni(TMemIniFile& ini) const = 0;

protected:
    IFormPlacements() = default;
};
