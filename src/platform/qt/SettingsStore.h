#pragma once
// The per-user settings store: text values under organisation "Quenlow", application
// "Varrowmere", group "Varrowmere". Every write reaches the store at once.

#include <QByteArray>
#include <QString>
#include <stdexcept>
#include <utility>
#include <vector>

namespace varrowmere {

// A stored text that its reader cannot convert.
class SettingError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class SettingsStore {
  public:
    static constexpr const char* Organisation = "Quenlow";
    static constexpr const char* Application = "Varrowmere";
    static constexpr const char* Group = "Varrowmere";

    // The stored text, or `defaultValue` when the key does not exist.
    QString readSetting(const QString& key, const QString& defaultValue) const;
    // Throws SettingError when the store cannot be written.
    void writeSetting(const QString& key, const QString& value);
    bool hasSetting(const QString& key) const;
    // Throws SettingError when the store cannot be written.
    void removeSetting(const QString& key);

    // Where windows keep their size and place (QWidget::saveGeometry), per window name.
    QByteArray readGeometry(const QString& window) const;
    void writeGeometry(const QString& window, const QByteArray& geometry);

    // Moves each stored value from its old key to its new one (a value already under the new
    // key is kept) and removes the old keys, so that stores written under earlier names keep
    // their values. Throws SettingError when the store cannot be written.
    void renameKeys(const std::vector<std::pair<QString, QString>>& oldToNew);

    // "12" -> 12, " 1.6 " -> 2 (rounded half to even); anything else throws SettingError.
    static int toWholeNumber(const QString& text);
    // "True"/"False" in any letter case, or a number (non-zero is true); else SettingError.
    static bool toBoolean(const QString& text);
    static QString fromBoolean(bool value) { return value ? "True" : "False"; }
};

} // namespace varrowmere
