/*
 * Turns the hidden value table of an attachment or multi-value field into rows of its own.
 * describeComplexColumn inspects the hidden table's columns to choose the kind and the column
 * indexes, or a problem text. ComplexValueRows then wraps the hidden table's TableRows, copying
 * each current row into a Key column followed by either the attachment's name, type and decoded
 * file bytes, or the single value. Its position moves only with the wrapped reader, so row() is
 * refilled after each moveNext.
 */
#include "ComplexValueRows.h"

#include "AttachmentData.h"
#include "Catalog.h"

namespace varrowmere {

namespace {

bool sameName(const std::string& a, const char* b) {
    return sameNameIgnoringCase(a, b);
}

int indexNamed(const std::vector<JetColumn>& columns, const char* name) {
    for (size_t i = 0; i < columns.size(); ++i)
        if (sameName(columns[i].field.name, name)) return static_cast<int>(i);
    return -1;
}

} // namespace

ComplexColumn describeComplexColumn(const std::vector<JetColumn>& columns, std::string valueTable) {
    static const char* const AttachmentColumns[] = {"FileData",      "FileFlags", "FileName",
                                                    "FileTimeStamp", "FileType",  "FileURL"};
    ComplexColumn c;
    c.valueTable = std::move(valueTable);
    const int fileData = indexNamed(columns, "FileData");
    const int value = indexNamed(columns, "Value");
    // The key column: the Long Integer that is neither the table's own counter (named
    // "<table>_<field>") nor one of the attachment columns; Access names it "_<field>".
    for (size_t i = 0; i < columns.size(); ++i) {
        const std::string& name = columns[i].field.name;
        bool attachmentColumn = false;
        for (const char* a : AttachmentColumns)
            attachmentColumn = attachmentColumn || sameName(name, a);
        if (columns[i].jetType == JetType::LongInteger && !attachmentColumn && !name.empty() &&
            name[0] == '_') {
            c.keyColumn = static_cast<int>(i);
            break;
        }
    }
    // The checks run in order: a missing key column wins over everything else, and FileData takes
    // precedence over Value when both exist.
    if (c.keyColumn < 0) {
        c.problem = "its value table '" + c.valueTable + "' has no key column";
    } else if (fileData >= 0) {
        const int name = indexNamed(columns, "FileName");
        const int type = indexNamed(columns, "FileType");
        if (name < 0 || type < 0) {
            c.problem = "its value table '" + c.valueTable + "' lacks the file's name or type";
        } else {
            c.kind = ComplexKind::Attachment;
            c.columns = {name, type, fileData};
        }
    } else if (value >= 0) {
        // A Value column the reader cannot decode leaves the kind None and carries the field's own
        // problem text.
        if (!columns[size_t(value)].field.readable()) {
            c.problem = "its values cannot be read: " + columns[size_t(value)].field.problem;
        } else {
            c.kind = ComplexKind::MultiValue;
            c.columns = {value};
        }
    } else {
        // Append-only Memo fields keep their earlier texts this way; the Memo field itself
        // holds the current text.
        c.problem = "it holds the version history of an append-only Memo field, which is not "
                    "carried (the Memo field holds the current text)";
    }
    return c;
}

ComplexValueRows::ComplexValueRows(std::unique_ptr<TableRows> values, ComplexColumn column,
                                   std::string path, std::string field)
    : values_(std::move(values)), column_(std::move(column)), path_(std::move(path)),
      field_(std::move(field)) {
    // Key always comes first, so fill writes the parent key into index 0 for both kinds.
    Field key;
    key.name = "Key";
    key.type = FieldType::LongInteger;
    key.definedSize = 4;
    fields_.push_back(key);
    if (column_.kind == ComplexKind::Attachment) {
        Field name;
        name.name = "FileName";
        name.type = FieldType::Text;
        name.definedSize = 255;
        fields_.push_back(name);
        // FileType reuses the FileName field, keeping its Text type and 255 size.
        name.name = "FileType";
        fields_.push_back(name);
        Field data;
        data.name = "FileData";
        data.type = FieldType::OleObject;
        data.definedSize = 1073741823;
        fields_.push_back(data);
    } else {
        // A multi-value field keeps the hidden table's own description of its Value column.
        fields_.push_back(values_->fields().at(size_t(column_.columns.at(0))));
    }
    row_.resize(fields_.size());
    fill();
}

void ComplexValueRows::fill() {
    // Past the end, row_ is left as it was.
    if (values_->atEnd()) return;
    const Row& source = values_->row();
    row_[0] = source.at(size_t(column_.keyColumn));
    if (column_.kind == ComplexKind::Attachment) {
        row_[1] = source.at(size_t(column_.columns[0]));
        row_[2] = source.at(size_t(column_.columns[1]));
        const Value& stored = source.at(size_t(column_.columns[2]));
        // A null or otherwise non-binary FileData gives a null file rather than an error.
        if (stored.kind != Value::Kind::Binary) {
            row_[3].setNull();
        } else if (row_[3].kind = Value::Kind::Binary;
                   !attachedFileFromJet(stored.text, row_[3].text)) {
            throw SourceError("Cannot read the attachment '" + row_[1].text + "' of field '" +
                              field_ + "' in '" + path_ + "': its data is damaged.");
        }
    } else {
        row_[1] = source.at(size_t(column_.columns[0]));
    }
}

void ComplexValueRows::moveNext() {
    values_->moveNext();
    fill();
}

const std::vector<ReadFault>& ComplexValueRows::readFaults() const {
    const auto& faults = values_->readFaults();
    // With no faults, the wrapped reader's own vector is returned, avoiding a copy.
    if (faults.empty()) return faults;
    // Otherwise the faults are copied into the mutable member on each call and their field index
    // is cleared, since an index into the hidden table's columns would name the wrong field here.
    faults_ = faults;
    for (ReadFault& fault : faults_)
        fault.field = -1;
    return faults_;
}

} // namespace varrowmere
