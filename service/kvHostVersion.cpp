/*
 * Copies what the host has registered with its Qt application object and answers lookups by item
 * name from that copy. Later changes by the host show only after another Read.
 */
#include "service/kvHostVersion.h"

#include <QCoreApplication>
#include <QVariant>

std::optional<TkvHostVersion> TkvHostVersion::Read()
{
    if (QCoreApplication::instance() == nullptr || QCoreApplication::applicationVersion().isEmpty()) {
        return std::nullopt;
    }
    TkvHostVersion version;
    version.FItems.insert(QStringLiteral("ProductName"), QCoreApplication::applicationName());
    version.FItems.insert(QStringLiteral("CompanyName"), QCoreApplication::organizationName());
    version.FItems.insert(QStringLiteral("ProductVersion"), QCoreApplication::applicationVersion());
    version.FItems.insert(QStringLiteral("FileVersion"), QCoreApplication::applicationVersion());
    const QList<QByteArray> names = QCoreApplication::instance()->dynamicPropertyNames();
    for (const QByteArray& name : names) {
        const QVariant value = QCoreApplication::instance()->property(name.constData());
        if (value.canConvert<QString>()) {
            version.FItems.insert(QString::fromUtf8(name), value.toString());
        }
    }
    return version;
}

std::optional<QString> TkvHostVersion::Item(const QString& name) const
{
    const QString value = FItems.value(name);
    if (value.isEmpty()) {
        return std::nullopt;
    }
    return value;
}

QString TkvHostVersion::Value(const QString& name) const
{
    return FItems.value(name);
}
