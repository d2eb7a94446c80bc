/*
 * AccessWriter owns one FileWriter and forwards each call to it. Calls that can fail run through
 * withContext, so a JetWriterError reaches the caller with the file's path in front. tableId and
 * rowCount read the FileWriter without that wrapper. The destructor deletes the file unless the
 * FileWriter reports it closed.
 */
#include "jetwriter/AccessWriter.h"

#include "FileWriter.h"

#include <system_error>

namespace varrowmere::jet {

namespace {
// Only JetWriterError is caught, and it is rethrown as a new error prefixed with the path, for
// example "out.mdb: " followed by the original message. Any other exception passes through
// unchanged.
template <typename F> void withContext(FileWriter& w, F&& f) {
    try {
        f();
    } catch (const JetWriterError& e) {
        throw JetWriterError(w.path().string() + ": " + e.what());
    }
}
} // namespace

AccessWriter::AccessWriter(const std::filesystem::path& path, Format format)
    : impl_(std::make_unique<FileWriter>(path, format)) {}

AccessWriter::AccessWriter(const std::filesystem::path& path, Format format,
                           const Protection& protection)
    : impl_(std::make_unique<FileWriter>(path, format, protection)) {}

AccessWriter::~AccessWriter() {
    if (impl_ && !impl_->closed()) {
        // The path is copied first because impl_ is reset on the next line. Resetting it destroys
        // the FileWriter before its file is removed.
        const std::filesystem::path path = impl_->path();
        impl_.reset();
        // Passing an error_code keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
}

void AccessWriter::beginTable(const std::string& name, const std::vector<Column>& columns) {
    withContext(*impl_, [&] { impl_->beginTable(name, columns); });
}

void AccessWriter::beginSystemTable(const std::string& name, const std::vector<Column>& columns) {
    // Empty rules, with the last argument flagging the table as a system table.
    withContext(*impl_, [&] { impl_->beginTable(name, columns, {}, true); });
}

std::int32_t AccessWriter::tableId(const std::string& name) const {
    return impl_->catalog().tableId(name);
}

void AccessWriter::beginTable(const std::string& name, const std::vector<Column>& columns,
                              const TableRules& rules) {
    withContext(*impl_, [&] { impl_->beginTable(name, columns, rules); });
}

void AccessWriter::addRelationship(const RelationshipPlan& relationship) {
    withContext(*impl_, [&] { impl_->addRelationship(relationship); });
}

void AccessWriter::addRow(const std::vector<Cell>& cells) {
    withContext(*impl_, [&] { impl_->addRow(cells); });
}

std::uint64_t AccessWriter::rowCount() const {
    return impl_->rowCount();
}

void AccessWriter::endTable() {
    withContext(*impl_, [&] { impl_->endTable(); });
}

void AccessWriter::addLinkedTable(const std::string& name, const std::string& foreignName,
                                  const std::string& databasePath) {
    withContext(*impl_, [&] { impl_->catalog().addLinkedTable(name, foreignName, databasePath); });
}

void AccessWriter::addLinkedOdbcTable(const std::string& name, const std::string& foreignName,
                                      const std::string& connectString) {
    withContext(*impl_,
                [&] { impl_->catalog().addLinkedOdbcTable(name, foreignName, connectString); });
}

void AccessWriter::addQuery(const std::string& name, QueryKind kind,
                            const std::vector<QueryRow>& rows, bool hidden) {
    withContext(*impl_, [&] { impl_->addQuery(name, kind, rows, hidden); });
}

void AccessWriter::addApplicationObject(const std::string& name, int type) {
    withContext(*impl_, [&] {
        // The type is narrowed to 16 bits; catalog types such as -32768 and -32761 fit.
        impl_->catalog().addApplicationObject(name, static_cast<std::int16_t>(type));
    });
}

void AccessWriter::close() {
    // The destructor keeps the file only when impl_->closed() reports true afterwards.
    withContext(*impl_, [&] { impl_->close(); });
}

} // namespace varrowmere::jet
