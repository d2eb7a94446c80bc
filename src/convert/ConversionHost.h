#pragma once
// What the conversion driver needs from the window (or terminal) that starts it.

#include <string>

namespace varrowmere {

// The database engine inside the written documents.
enum class DocumentEngine { Hsqldb, Firebird };

struct ConversionOptions {
    std::string outputFolder;      // Text1
    bool saveToFolder = true;      // Option3: "Save results to this folder:"
    bool saveBesideSource = false; // Option4: "Save results in folder of original file"
    bool preview = false;          // Check1 ticked
    bool previewPerFile = true;    // Option1
    bool previewPerTable = false;  // Option2
    DocumentEngine engine = DocumentEngine::Hsqldb;
};

class ConversionHost {
  public:
    virtual ~ConversionHost() = default;

    // The file list, read when the driver asks (items numbered from 1).
    virtual int fileCount() = 0;
    virtual std::string fileAt(int index) = 0; // throws std::out_of_range past the end
    virtual ConversionOptions options() = 0;

    virtual void setProgressValue(int percent) = 0;
    virtual void setProgressText(const std::string& text) = 0;
    virtual void setBusy(bool busy) = 0;                   // hourglass pointer on/off
    virtual void processEvents() = 0;                      // one turn of the message loop
    virtual void showMessage(const std::string& text) = 0; // modal, OK only
    virtual void reportError(const std::string& description, const std::string& location,
                             int line) = 0;
    // Shows the SQL Preview window modally and returns when it has been closed.
    virtual void showPreview() = 0;
};

} // namespace varrowmere
