/*
 * Reads and writes typed settings through a new QSettings for each call, under the Group prefix,
 * except window geometry, which lives under "geometry/". Value writes go through write(), which
 * syncs and throws SettingError on failure. Readers turn what the store gives back, often text,
 * into the type asked for and throw when they cannot.
 */
#include "SettingsStore.h"

#include <QSettings>

namespace varrowmere {

namespace {

QString settingKey(const QString& key) {
    // For example, the key "columns" becomes "Varrowmere/columns".
    return QString::fromLatin1(SettingsStore::Group) + QLatin1Char('/') + key;
}

SettingError unreadable(const QString& key, const QVariant& value, const char* kind) {
    return SettingError("The setting " + key.toStdString() + " holds \"" +
                        value.toString().toStdString() + "\", which is not " + kind);
}

} // namespace

QVariant SettingsStore::stored(const QString& key) const {
    const QSettings settings(Organisation, Application);
    return settings.value(settingKey(key));
}

bool SettingsStore::contains(const QString& key) const {
    const QSettings settings(Organisation, Application);
    return settings.contains(settingKey(key));
}

void SettingsStore::write(const QString& key, const QVariant& value) {
    QSettings settings(Organisation, Application);
    // An invalid QVariant means "remove the key"; remove() relies on this.
    if (value.isValid())
        settings.setValue(settingKey(key), value);
    else
        settings.remove(settingKey(key));
    // sync() flushes at once, so status() reports a failed write now rather than at some later
    // save.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw SettingError("Cannot write the setting " + key.toStdString());
}

void SettingsStore::remove(const QString& key) {
    write(key, QVariant());
}

QString SettingsStore::readText(const QString& key, const QString& byDefault) const {
    const QVariant value = stored(key);
    return value.isValid() ? value.toString() : byDefault;
}

void SettingsStore::writeText(const QString& key, const QString& value) {
    write(key, value);
}

// A file store keeps no types: a flag comes back as the text "true" or "false".
bool SettingsStore::readFlag(const QString& key, bool byDefault) const {
    const QVariant value = stored(key);
    if (!value.isValid()) return byDefault;
    if (value.typeId() == QMetaType::Bool) return value.toBool();
    const QString text = value.toString();
    if (text == QLatin1String("true")) return true;
    if (text == QLatin1String("false")) return false;
    // Any other text, such as "1" or "yes", throws instead of being guessed at.
    throw unreadable(key, value, "true or false");
}

void SettingsStore::writeFlag(const QString& key, bool value) {
    write(key, value);
}

int SettingsStore::readNumber(const QString& key, int byDefault) const {
    const QVariant value = stored(key);
    if (!value.isValid()) return byDefault;
    bool ok = false;
    // Going through text handles both a stored int and the text a file store returns. Text such as
    // "12abc", or an empty text, throws.
    const int number = value.toString().toInt(&ok);
    if (!ok) throw unreadable(key, value, "a whole number");
    return number;
}

void SettingsStore::writeNumber(const QString& key, int value) {
    write(key, value);
}

QStringList SettingsStore::readList(const QString& key) const {
    const QVariant value = stored(key);
    if (!value.isValid()) return {};
    // One value is stored as a plain text; an empty list as nothing at all.
    if (value.typeId() == QMetaType::QStringList) return value.toStringList();
    const QString text = value.toString();
    // Together with writeList, an empty text and a missing key both read back as an empty list.
    return text.isEmpty() ? QStringList() : QStringList{text};
}

void SettingsStore::writeList(const QString& key, const QStringList& values) {
    // An empty list as an empty text, which a file store keeps as such.
    write(key, values.isEmpty() ? QVariant(QString()) : QVariant(values));
}

QByteArray SettingsStore::readGeometry(const QString& window) const {
    const QSettings settings(Organisation, Application);
    // No Group prefix and no exception: a missing entry gives an empty array, which
    // placeAtRememberedSize treats as no remembered size.
    return settings.value(QStringLiteral("geometry/") + window).toByteArray();
}

void SettingsStore::writeGeometry(const QString& window, const QByteArray& geometry) {
    // Geometry is a convenience: a store that cannot be written costs only the next start's size.
    QSettings settings(Organisation, Application);
    // Unlike write(), there is no sync or status check, so this never throws.
    settings.setValue(QStringLiteral("geometry/") + window, geometry);
}

} // namespace varrowmere
