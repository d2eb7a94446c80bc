#pragma once
// The per-user settings store: typed values under organisation "Quenlow", application
// "Varrowmere", group "Varrowmere". Every write reaches the store at once.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <span>
#include <stdexcept>
#include <type_traits>

namespace varrowmere {

// A stored value that its reader cannot take (a flag that is neither true nor false, a choice
// that is none of the names), or a store that cannot be written.
class SettingError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The name under which one value of an enumeration is stored.
template <class Enum> struct ChoiceName {
    Enum value;
    const char* name;
};

class SettingsStore {
  public:
    static constexpr const char* Organisation = "Quenlow";
    static constexpr const char* Application = "Varrowmere";
    static constexpr const char* Group = "Varrowmere";

    // Each read gives `byDefault` when the key does not exist and throws SettingError when the
    // stored value is not of the kind asked for. Each write throws SettingError when the store
    // cannot be written.
    QString readText(const QString& key, const QString& byDefault = {}) const;
    void writeText(const QString& key, const QString& value);
    // A file or folder path, stored as it is.
    QString readPath(const QString& key, const QString& byDefault = {}) const {
        return readText(key, byDefault);
    }
    void writePath(const QString& key, const QString& path) { writeText(key, path); }
    bool readFlag(const QString& key, bool byDefault) const;
    void writeFlag(const QString& key, bool value);
    int readNumber(const QString& key, int byDefault) const;
    void writeNumber(const QString& key, int value);
    QStringList readList(const QString& key) const;
    void writeList(const QString& key, const QStringList& values);
    template <class Enum>
    Enum readChoice(const QString& key, Enum byDefault,
                    std::span<const ChoiceName<std::type_identity_t<Enum>>> names) const {
        const QVariant value = stored(key);
        if (!value.isValid()) return byDefault;
        const QString text = value.toString();
        for (const ChoiceName<Enum>& choice : names)
            if (text.compare(QLatin1String(choice.name), Qt::CaseInsensitive) == 0)
                return choice.value;
        throw SettingError("The setting " + key.toStdString() + " holds \"" + text.toStdString() +
                           "\", which is none of its choices");
    }
    template <class Enum>
    void writeChoice(const QString& key, Enum value,
                     std::span<const ChoiceName<std::type_identity_t<Enum>>> names) {
        for (const ChoiceName<Enum>& choice : names)
            if (choice.value == value) return writeText(key, QLatin1String(choice.name));
        throw std::logic_error("The setting " + key.toStdString() + " has no name for a choice");
    }

    bool contains(const QString& key) const;
    void remove(const QString& key);
    // The value as the store holds it (invalid when absent), for moving earlier settings.
    QVariant stored(const QString& key) const;

    // Where windows keep their size and place (QWidget::saveGeometry), per window name.
    QByteArray readGeometry(const QString& window) const;
    void writeGeometry(const QString& window, const QByteArray& geometry);

  private:
    void write(const QString& key, const QVariant& value);
};

} // namespace varrowmere
