#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace RtfTest
{
    // The fixture's bytes (fixtures are only read, never written).
    QByteArray Fixture(const QString& name);

    // One line per paragraph, table and character run with every format the RTF layer carries, so that two
    // documents with the same text and formats have the same signature.
    QString Signature(const QTextDocument& document);
} // namespace RtfTest
