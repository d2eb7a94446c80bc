#include "SettingsStore.h"

#include <QSettings>
#include <cmath>
#include <limits>

namespace varrowmere {

namespace {

QString settingKey(const QString& key) {
    return QString::fromLatin1(SettingsStore::Group) + QLatin1Char('/') + key;
}

} // namespace

QString SettingsStore::readSetting(const QString& key, const QString& defaultValue) const {
    const QSettings settings(Organisation, Application);
    const QVariant value = settings.value(settingKey(key));
    return value.isValid() ? value.toString() : defaultValue;
}

void SettingsStore::writeSetting(const QString& key, const QString& value) {
    QSettings settings(Organisation, Application);
    settings.setValue(settingKey(key), value);
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw SettingError("Cannot write the setting " + key.toStdString());
}

void SettingsStore::removeSetting(const QString& key) {
    QSettings settings(Organisation, Application);
    settings.remove(settingKey(key));
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw SettingError("Cannot write the setting " + key.toStdString());
}

bool SettingsStore::hasSetting(const QString& key) const {
    const QSettings settings(Organisation, Application);
    return settings.contains(settingKey(key));
}

void SettingsStore::renameKeys(const std::vector<std::pair<QString, QString>>& oldToNew) {
    QSettings settings(Organisation, Application);
    bool changed = false;
    for (const auto& [oldKey, newKey] : oldToNew) {
        if (!settings.contains(settingKey(oldKey))) continue;
        if (!settings.contains(settingKey(newKey)))
            settings.setValue(settingKey(newKey), settings.value(settingKey(oldKey)));
        settings.remove(settingKey(oldKey));
        changed = true;
    }
    if (!changed) return;
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw SettingError("Cannot write the settings under their new names");
}

int SettingsStore::toWholeNumber(const QString& text) {
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number))
        throw SettingError("Type mismatch: \"" + text.toStdString() + "\" is not a number");
    const double rounded = std::nearbyint(number);
    if (rounded < std::numeric_limits<int>::min() || rounded > std::numeric_limits<int>::max())
        throw SettingError("Overflow: " + text.toStdString());
    return static_cast<int>(rounded);
}

bool SettingsStore::toBoolean(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
    if (trimmed.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
    bool ok = false;
    const double number = trimmed.toDouble(&ok);
    if (!ok || std::isnan(number))
        throw SettingError("Type mismatch: \"" + text.toStdString() + "\" is not a Boolean");
    return number != 0;
}

} // namespace varrowmere

namespace varrowmere {

QByteArray SettingsStore::readGeometry(const QString& window) const {
    const QSettings settings(Organisation, Application);
    return settings.value(QStringLiteral("geometry/") + window).toByteArray();
}

void SettingsStore::writeGeometry(const QString& window, const QByteArray& geometry) {
    // Geometry is a convenience: a store that cannot be written costs only the next start's size.
    QSettings settings(Organisation, Application);
    settings.setValue(QStringLiteral("geometry/") + window, geometry);
}

} // namespace varrowmere
