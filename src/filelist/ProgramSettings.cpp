/*
 * Maps the program's settings to typed reads and writes on a SettingsStore, with each option under
 * its own key and default, and the choice enums stored under fixed names. moveEarlierSettings runs
 * once for a store that has no version key. It uses the local EarlierSettings helper to carry
 * values from older keys and older text forms over to the present keys, removes the old keys, and
 * then writes the version. Values that cannot be read as a flag are collected as messages for the
 * caller. The document options share a single read and a single write, routed through optionKey
 * and byDefault.
 */
#include "ProgramSettings.h"

#include <array>
#include <initializer_list>

namespace varrowmere {

namespace {

// The names passed with each choice to readChoice and writeChoice; the same tables serve both
// directions, so a choice is read under the name it was written with.
constexpr std::array<ChoiceName<OutputDestination>, 2> PlaceNames{
    {{OutputDestination::Folder, "folder"}, {OutputDestination::BesideSource, "besideSource"}}};
constexpr std::array<ChoiceName<PreviewMode>, 2> PreviewNames{
    {{PreviewMode::PerFile, "file"}, {PreviewMode::PerTable, "table"}}};
constexpr std::array<ChoiceName<DocumentEngine>, 3> EngineNames{
    {{DocumentEngine::Hsqldb, "HSQLDB"},
     {DocumentEngine::Firebird, "Firebird"},
     {DocumentEngine::Postgres, "PostgreSQL"}}};
// "Ask" is the absence of a choice.
enum class ExistingChoice { Ask, Replace, KeepBoth, Skip };
constexpr std::array<ChoiceName<ExistingChoice>, 4> ExistingNames{
    {{ExistingChoice::Ask, "Ask"},
     {ExistingChoice::Replace, "Replace"},
     {ExistingChoice::KeepBoth, "KeepBoth"},
     {ExistingChoice::Skip, "Skip"}}};

const QString& optionKey(DocumentOption option) {
    switch (option) {
    case DocumentOption::CarryDesign:
        return OptionKey::CarryDesign;
    case DocumentOption::AddKeyColumns:
        return OptionKey::AddKeyColumns;
    case DocumentOption::TextMapping:
        return OptionKey::TextMapping;
    case DocumentOption::CarryBinary:
        return OptionKey::CarryBinary;
    case DocumentOption::CarryQueries:
        return OptionKey::CarryQueries;
    case DocumentOption::MakeForms:
        return OptionKey::MakeForms;
    case DocumentOption::CarryModules:
        // Falls out of the switch, so CarryModules, and any value outside the enumerators, gets
        // the CarryModules key.
        break;
    }
    return OptionKey::CarryModules;
}

bool byDefault(DocumentOption option) {
    // Four options default to on and three to off; the same split is used by the check marks that
    // buildDocumentGroup sets.
    return option == DocumentOption::CarryDesign || option == DocumentOption::CarryQueries ||
           option == DocumentOption::MakeForms || option == DocumentOption::CarryModules;
}

// How earlier versions wrote a flag: "True"/"False" in any letter case, or a number (non-zero
// is true).
std::optional<bool> earlierFlag(const QString& stored) {
    const QString text = stored.trimmed();
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
    bool ok = false;
    const double number = text.toDouble(&ok);
    // A NaN compares unequal to itself, so a text that parses as NaN is refused rather than taken
    // as true; "2" and "-1" both read as true, and "0" reads as false.
    if (!ok || number != number) return std::nullopt;
    return number != 0;
}

// Reads the settings of an earlier store and writes them anew: a value under its present key
// wins over one under an earlier key, and the earlier keys go once the value is written.
class EarlierSettings {
  public:
    explicit EarlierSettings(SettingsStore& store) : store_(store) {}

    // The value under the first of `keys` that holds one.
    QVariant first(std::initializer_list<QString> keys) const {
        // Empty keys are skipped, which lets callers pass an optional earlier key as an empty
        // QString.
        for (const QString& key : keys)
            if (!key.isEmpty())
                if (const QVariant value = store_.stored(key); value.isValid()) return value;
        return {};
    }
    void removeAll(std::initializer_list<QString> keys) {
        for (const QString& key : keys)
            drop(key);
    }
    // The earlier flag under the first of `keys` that holds one; nothing (and a note in
    // `unreadable`) when it is not a flag.
    std::optional<bool> flag(std::initializer_list<QString> keys) {
        // Stops at the first key holding a value even when it is not a flag, so an unreadable
        // present value is never masked by a later earlier key.
        for (const QString& key : keys) {
            const QVariant value = key.isEmpty() ? QVariant() : store_.stored(key);
            if (!value.isValid()) continue;
            const std::optional<bool> flag = earlierFlag(value.toString());
            if (!flag)
                unreadable << QStringLiteral("The setting %1 holds \"%2\", which is neither true "
                                             "nor false")
                                  .arg(key, value.toString());
            return flag;
        }
        return std::nullopt;
    }
    void moveFlag(const QString& key, const QString& earlierKey = {}) {
        // When neither key holds anything, nothing is written or removed, and the setting keeps
        // its default.
        if (!first({key, earlierKey}).isValid()) return;
        // A readable flag is rewritten under the present key in the present form; an unreadable
        // one is dropped, so later reads start at the default instead of failing.
        if (const std::optional<bool> on = flag({key, earlierKey}))
            store_.writeFlag(key, *on);
        else
            drop(key);
        // The earlier key goes in both cases; drop ignores an empty key.
        drop(earlierKey);
    }
    void moveText(const QString& key, const QString& earlier) {
        const QVariant value = first({key, earlier});
        // The present key wins over the earlier one, and the value is rewritten as text under the
        // present key.
        if (value.isValid()) store_.writeText(key, value.toString());
        drop(earlier);
    }
    // A list written as one text, a path a line.
    void moveList(const QString& key) {
        const QVariant value = store_.stored(key);
        // A value that is already a string list is left alone; otherwise it is split at line
        // breaks with empty lines skipped, so "a\n\nb" becomes the list "a", "b".
        if (value.isValid() && value.typeId() != QMetaType::QStringList)
            store_.writeList(key, value.toString().split(QLatin1Char('\n'), Qt::SkipEmptyParts));
    }

    QStringList unreadable;

  private:
    // Checks contains first, so that remove is only called for keys the store holds.
    void drop(const QString& key) {
        if (!key.isEmpty() && store_.contains(key)) store_.remove(key);
    }

    SettingsStore& store_;
};

} // namespace

QStringList ProgramSettings::moveEarlierSettings() {
    // The version key marks a store already in the present layout, so the move happens only once.
    if (store_.contains(OptionKey::Version)) return {};
    EarlierSettings earlier(store_);
    earlier.moveText(OptionKey::OutputFolder, QStringLiteral("Text1"));
    earlier.moveText(OptionKey::LastFolder, QStringLiteral("LastFolderDot"));
    earlier.moveFlag(OptionKey::PreviewEnabled, QStringLiteral("Check1"));
    // Each radio button of a pair had a flag of its own; the second one's decides.
    const QString perFile = QStringLiteral("previewPerFile"),
                  perTable = QStringLiteral("previewPerTable");
    // The per-table flag is tried first: "False" under previewPerTable gives PerFile whatever
    // previewPerFile holds. Only when neither per-table key holds a flag does the per-file flag
    // decide, so Option1 "0" alone gives PerTable.
    if (const auto table = earlier.flag({perTable, QStringLiteral("Option2")}))
        setPreviewPer(*table ? PreviewMode::PerTable : PreviewMode::PerFile);
    else if (const auto file = earlier.flag({perFile, QStringLiteral("Option1")}))
        setPreviewPer(*file ? PreviewMode::PerFile : PreviewMode::PerTable);
    // All four pair keys go whatever was read, since the pair now lives under the single
    // PreviewPer choice.
    earlier.removeAll({perFile, perTable, QStringLiteral("Option1"), QStringLiteral("Option2")});
    const QString toFolder = QStringLiteral("saveToFolder"),
                  beside = QStringLiteral("saveBesideSource");
    // Same rule as the preview pair: the beside-source flag decides, and the folder flag is used
    // only when that one is absent or unreadable.
    if (const auto besideSource = earlier.flag({beside, QStringLiteral("Option4")}))
        setDocumentPlace(*besideSource ? OutputDestination::BesideSource
                                       : OutputDestination::Folder);
    else if (const auto folder = earlier.flag({toFolder, QStringLiteral("Option3")}))
        setDocumentPlace(*folder ? OutputDestination::Folder : OutputDestination::BesideSource);
    earlier.removeAll({toFolder, beside, QStringLiteral("Option3"), QStringLiteral("Option4")});
    // These flags had no other earlier key; moveFlag only rewrites them in the present form.
    // CarryModules is not in this list.
    for (const QString& key :
         {OptionKey::CarryDesign, OptionKey::AddKeyColumns, OptionKey::TextMapping,
          OptionKey::CarryBinary, OptionKey::CarryQueries, OptionKey::MakeForms})
        earlier.moveFlag(key);
    for (const QString& key :
         {OptionKey::RecentFiles, OptionKey::RecentFolders, OptionKey::SampleFiles})
        earlier.moveList(key);
    // An obscured list of the sample files, and a number mapping no longer offered.
    earlier.removeAll({QStringLiteral("Snapshot"), QStringLiteral("accessNumberTypes")});
    // Written last: if any write above throws SettingError, the version stays absent and the whole
    // move runs again at the next start.
    store_.writeNumber(OptionKey::Version, CurrentVersion);
    return earlier.unreadable;
}

OutputDestination ProgramSettings::documentPlace() const {
    return store_.readChoice(OptionKey::DocumentPlace, OutputDestination::Folder, PlaceNames);
}

void ProgramSettings::setDocumentPlace(OutputDestination place) {
    store_.writeChoice(OptionKey::DocumentPlace, place, PlaceNames);
}

PreviewMode ProgramSettings::previewPer() const {
    return store_.readChoice(OptionKey::PreviewPer, PreviewMode::PerFile, PreviewNames);
}

void ProgramSettings::setPreviewPer(PreviewMode per) {
    store_.writeChoice(OptionKey::PreviewPer, per, PreviewNames);
}

bool ProgramSettings::documentOption(DocumentOption option) const {
    return store_.readFlag(optionKey(option), byDefault(option));
}

void ProgramSettings::setDocumentOption(DocumentOption option, bool on) {
    store_.writeFlag(optionKey(option), on);
}

DocumentEngine ProgramSettings::documentEngine() const {
    return store_.readChoice(OptionKey::DocumentEngine, DocumentEngine::Hsqldb, EngineNames);
}

void ProgramSettings::setDocumentEngine(DocumentEngine engine) {
    store_.writeChoice(OptionKey::DocumentEngine, engine, EngineNames);
}

std::optional<ExistingDocuments> ProgramSettings::existingDocuments() const {
    // Ask, the stored default, becomes nullopt: the run asks each time.
    switch (store_.readChoice(OptionKey::ExistingDocuments, ExistingChoice::Ask, ExistingNames)) {
    case ExistingChoice::Replace:
        return ExistingDocuments::Replace;
    case ExistingChoice::KeepBoth:
        return ExistingDocuments::KeepBoth;
    case ExistingChoice::Skip:
        return ExistingDocuments::Skip;
    case ExistingChoice::Ask:
        break;
    }
    return std::nullopt;
}

void ProgramSettings::setExistingDocuments(std::optional<ExistingDocuments> choice) {
    // nullopt stays Ask, so clearing the choice stores the "Ask" name rather than removing the
    // key.
    ExistingChoice stored = ExistingChoice::Ask;
    if (choice == ExistingDocuments::Replace) stored = ExistingChoice::Replace;
    if (choice == ExistingDocuments::KeepBoth) stored = ExistingChoice::KeepBoth;
    if (choice == ExistingDocuments::Skip) stored = ExistingChoice::Skip;
    store_.writeChoice(OptionKey::ExistingDocuments, stored, ExistingNames);
}

} // namespace varrowmere
