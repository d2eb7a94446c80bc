#pragma once
// The run-wide office: makes Base documents whose embedded HSQLDB 1.8 database is the real engine,
// running in a JVM inside this process. Java is started at the first document.

#include "convert/run/BaseDocument.h"

namespace varrowmere {

class HsqldbOffice : public Office {
  public:
    // Removes the temporary database folders that killed or crashed runs left behind.
    // `stop`: the run's stop token (see Office).
    explicit HsqldbOffice(StopToken* stop = nullptr);
    // Starts Java and looks the engine's classes up now rather than at the first document, so
    // that several threads can go on to make documents at once. Throws EngineError.
    static void start();

    // Throws DocumentError when Java, the HSQLDB jar or the output folder is unusable.
    std::unique_ptr<BaseDocument> createDocument(const std::string& outputPath) override;
};

} // namespace varrowmere
