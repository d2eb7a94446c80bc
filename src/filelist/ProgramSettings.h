#pragma once
// The program's settings under names that say what they are, each with its type: flags,
// choices of the run's own enumerations, paths and lists of paths.

#include "convert/run/ConversionHost.h"
#include "platform/qt/SettingsStore.h"

#include <optional>

namespace varrowmere {

// The keys of the settings store.
namespace OptionKey {
inline const QString Version = QStringLiteral("settingsVersion");
inline const QString OutputFolder = QStringLiteral("outputFolder");
inline const QString DocumentPlace = QStringLiteral("documentPlace");
inline const QString PreviewEnabled = QStringLiteral("previewEnabled");
inline const QString PreviewPer = QStringLiteral("previewPer");
inline const QString LastFolder = QStringLiteral("lastBrowsedFolder");
inline const QString CarryDesign = QStringLiteral("carryDesign");
inline const QString AddKeyColumns = QStringLiteral("addKeyColumns");
inline const QString TextMapping = QStringLiteral("textMapping");
inline const QString CarryBinary = QStringLiteral("carryBinary");
inline const QString CarryQueries = QStringLiteral("carryQueries");
inline const QString MakeForms = QStringLiteral("makeForms");
inline const QString CarryModules = QStringLiteral("carryModules");
inline const QString DocumentEngine = QStringLiteral("documentEngine");
inline const QString ExistingDocuments = QStringLiteral("existingDocuments");
inline const QString RecentFiles = QStringLiteral("recentFiles");
inline const QString RecentFolders = QStringLiteral("recentFolders");
inline const QString SampleFiles = QStringLiteral("sampleFiles");
inline const QString ServerHost = QStringLiteral("serverHost");
inline const QString ServerPort = QStringLiteral("serverPort");
inline const QString ServerDatabase = QStringLiteral("serverDatabase");
inline const QString ServerUser = QStringLiteral("serverUser");
} // namespace OptionKey

// The options a document carries, each one flag of the store.
enum class DocumentOption {
    CarryDesign,
    AddKeyColumns,
    TextMapping,
    CarryBinary,
    CarryQueries,
    MakeForms,
    CarryModules
};

// The lists of the File menu's recent entries.
enum class RecentList { Files, Folders };

// Reads throw SettingError for a stored value of the wrong kind (the caller keeps its default);
// writes throw SettingError when the store cannot be written.
class ProgramSettings {
  public:
    // The layout of the store this program writes; stores without it were written by earlier
    // versions, as text under other keys.
    static constexpr int CurrentVersion = 2;

    explicit ProgramSettings(SettingsStore& store) : store_(store) {}

    // Moves the settings of earlier versions to their present keys and types, once: the old
    // keys are read, written anew and removed, and the store is marked as moved. Returns what
    // could not be read (those settings start at their defaults).
    QStringList moveEarlierSettings();

    QString outputFolder(const QString& byDefault) const {
        return store_.readPath(OptionKey::OutputFolder, byDefault);
    }
    void setOutputFolder(const QString& folder) {
        store_.writePath(OptionKey::OutputFolder, folder);
    }
    OutputDestination documentPlace() const;
    void setDocumentPlace(OutputDestination place);
    // The preview's switch and its granularity (PerFile or PerTable) are kept apart, so that
    // the granularity survives while the preview is off.
    bool previewEnabled() const { return store_.readFlag(OptionKey::PreviewEnabled, true); }
    void setPreviewEnabled(bool on) { store_.writeFlag(OptionKey::PreviewEnabled, on); }
    PreviewMode previewPer() const;
    void setPreviewPer(PreviewMode per);
    QString lastBrowsedFolder() const { return store_.readPath(OptionKey::LastFolder); }
    void setLastBrowsedFolder(const QString& folder) {
        store_.writePath(OptionKey::LastFolder, folder);
    }

    bool documentOption(DocumentOption option) const;
    void setDocumentOption(DocumentOption option, bool on);
    DocumentEngine documentEngine() const;
    void setDocumentEngine(DocumentEngine engine);
    // What a run does with documents that exist already; nothing when it asks each time.
    std::optional<ExistingDocuments> existingDocuments() const;
    void setExistingDocuments(std::optional<ExistingDocuments> choice);

    // The Access files, or the folders, added last, newest first.
    QStringList recent(RecentList list) const { return store_.readList(keyOf(list)); }
    void setRecent(RecentList list, const QStringList& paths) {
        store_.writeList(keyOf(list), paths);
    }
    // The sample files found at the first start.
    QStringList sampleFiles() const { return store_.readList(OptionKey::SampleFiles); }
    void setSampleFiles(const QStringList& paths) {
        store_.writeList(OptionKey::SampleFiles, paths);
    }

    SettingsStore& store() { return store_; }

  private:
    static const QString& keyOf(RecentList list) {
        return list == RecentList::Files ? OptionKey::RecentFiles : OptionKey::RecentFolders;
    }

    SettingsStore& store_;
};

} // namespace varrowmere
