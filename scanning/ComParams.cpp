/*
 * Loads and saves the serial port settings. GetParams takes them from the one source that
 * TOMRSettingsSource settles on, passing each member's current value as the default, while
 * SetParams writes to the shared settings file. The port is held twice, as a number and as a name:
 * SetParams derives the name from the number, but reading sets the two separately.
 */
#include "scanning/ComParams.h"

#include <QFileInfo>

#include "foundation/MemIniFile.h"
#include "scanning/OMRIniFile.h"
#include "scanning/OMRSettingsSource.h"

namespace
{
    const QString CommunicationsSection = QStringLiteral("Communications");
}

// After a copy Com() still gives the target's old port name, until the next SetParams or
// GetParams.
void TComParams::Assign(const TComParams& other)
{
    Port = other.Port;
    Baud = other.Baud;
    Parity = other.Parity;
    DataBits = other.DataBits;
    StopBits = other.StopBits;
}

QString TComParams::Com() const
{
    return FCom;
}

bool TComParams::GetParams()
{
    const TOMRSettingsSource source(CommunicationsSection);
    AutoDetectPort = source.ReadBool(QStringLiteral("AutoDetectPort"), AutoDetectPort);
    switch (source.Kind()) {
    case TOMRSettingsSource::skFile:
        FCom = source.ReadString(QStringLiteral("Port"), FCom);
        Port = source.ReadInteger(QStringLiteral("PortNo"), Port);
        break;
    case TOMRSettingsSource::skMachineKey:
        // The machine key keeps the port's name under "PortNo"; the number stays as it was.
        FCom = source.ReadString(QStringLiteral("PortNo"), FCom);
        break;
    // The user key is asked for the name alone, so Port keeps the value it had before the call.
    case TOMRSettingsSource::skUserKey:
        FCom = source.ReadString(QStringLiteral("Port"), FCom);
        break;
    }
    Baud = source.ReadInteger(QStringLiteral("Baud"), Baud);
    const int parity = source.ReadInteger(QStringLiteral("Parity"), Parity);
    // The stored number is cast only when it names a parity, 0 to 4; any other, such as 7, leaves
    // Parity as it was.
    if (parity >= pNone && parity <= pSpace) {
        Parity = static_cast<TParity>(parity);
    }
    DataBits = source.ReadByte(QStringLiteral("DataBits"), DataBits);
    StopBits = source.ReadByte(QStringLiteral("StopBits"), StopBits);
    return true;
}

void TComParams::SetParams()
{
    // Rebuilt before the write so that "Port" and "PortNo" agree in the file: 3 gives "COM3" and
    // 3. The object keeps the new name even when saving fails.
    FCom = QStringLiteral("COM") + QString::number(Port);
    SaveOMRSection(QStringLiteral("Cannot save communications settings."), [this](TMemIniFile& ini) {
        ini.WriteBool(CommunicationsSection, QStringLiteral("AutoDetectPort"), AutoDetectPort);
        ini.WriteString(CommunicationsSection, QStringLiteral("Port"), FCom);
        ini.WriteInteger(CommunicationsSection, QStringLiteral("PortNo"), Port);
        ini.WriteInteger(CommunicationsSection, QStringLiteral("Baud"), Baud);
        ini.WriteInteger(CommunicationsSection, QStringLiteral("Parity"), Parity);
        ini.WriteInteger(CommunicationsSection, QStringLiteral("DataBits"), DataBits);
        ini.WriteInteger(CommunicationsSection, QStringLiteral("StopBits"), StopBits);
    });
}

std::optional<QStringList> TComParams::ParameterList() const
{
    // Read afresh from the file, so changes to the members that were not saved do not show.
    const std::optional<TMemIniFile> ini = ReadOMRIniFile();
    if (!ini) {
        return std::nullopt;
    }
    return QStringList {QLatin1Char('[') + CommunicationsSection + QLatin1Char(']'),
                        QStringLiteral("File Path=") + QFileInfo(ini->FileName()).absolutePath() + QLatin1Char('/')}
           + ini->ReadSectionValues(CommunicationsSection);
}
