#pragma once
// A written document reopened through its own engine (HSQLDB or Firebird), for the tests that
// check the same things in both engines' documents: rows, keys, constraints, indexes, column
// rules. Each engine's catalog is read in its own way and answered in one form.

#include "convert/run/ConversionHost.h"
#include "support/FirebirdOdb.h"
#include "support/OdbDatabase.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace varrowmere::test {

using Rows = std::vector<TextRow>;

inline const char* engineName(DocumentEngine engine) {
    return engine == DocumentEngine::Firebird ? "firebird" : "hsqldb";
}

class EngineDocument {
  public:
    // With `writable`, execute() may change the private copy (never the document).
    static EngineDocument open(DocumentEngine engine, const std::string& path,
                               bool writable = false) {
        EngineDocument document;
        if (engine == DocumentEngine::Firebird)
            document.firebird_ = std::make_unique<FirebirdOdb>(FirebirdOdb::open(path));
        else
            document.hsqldb_ = std::make_unique<OdbDatabase>(OdbDatabase::open(path, writable));
        return document;
    }

    // Values as text: numbers in their shortest form, booleans true/false, Null as nullopt.
    Rows query(const std::string& sql) {
        if (hsqldb_) return hsqldb_->query(sql);
        Rows rows;
        for (const Row& row : firebird_->query(sql)) {
            rows.emplace_back();
            for (const Value& v : row)
                rows.back().push_back(text(v));
        }
        return rows;
    }
    void execute(const std::string& sql) {
        if (hsqldb_)
            hsqldb_->execute(sql);
        else
            firebird_->execute(sql);
    }

    // Columns of a table in order: name and type without length ("VARCHAR", "INTEGER").
    std::vector<std::pair<std::string, std::string>> columns(const std::string& table) {
        std::vector<std::pair<std::string, std::string>> out;
        if (hsqldb_) {
            for (const ColumnInfo& c : hsqldb_->columns(table))
                out.emplace_back(c.name, c.type);
        } else {
            for (const FirebirdColumn& c : firebird_->columns(table))
                out.emplace_back(c.name, c.type.substr(0, c.type.find('(')));
        }
        return out;
    }

    // Table, column, position (from 1) of every primary key.
    Rows primaryKeys() {
        if (hsqldb_)
            return query("SELECT TABLE_NAME, COLUMN_NAME, KEY_SEQ FROM "
                         "INFORMATION_SCHEMA.SYSTEM_PRIMARYKEYS WHERE TABLE_SCHEM = 'PUBLIC' "
                         "ORDER BY TABLE_NAME, KEY_SEQ");
        return query("SELECT TRIM(c.RDB$RELATION_NAME), TRIM(s.RDB$FIELD_NAME), "
                     "s.RDB$FIELD_POSITION + 1 FROM RDB$RELATION_CONSTRAINTS c JOIN "
                     "RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = c.RDB$INDEX_NAME "
                     "WHERE c.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' ORDER BY 1, 3");
    }

    // Referencing table, column, referenced table, column, update rule, delete rule (CASCADE,
    // NO ACTION, SET NULL), by referencing table, constraint and key position.
    Rows foreignKeys() {
        Rows rows;
        if (hsqldb_) {
            rows = query("SELECT FKTABLE_NAME, FKCOLUMN_NAME, PKTABLE_NAME, PKCOLUMN_NAME, "
                         "UPDATE_RULE, DELETE_RULE FROM INFORMATION_SCHEMA.SYSTEM_CROSSREFERENCE "
                         "ORDER BY FKTABLE_NAME, FK_NAME, KEY_SEQ");
        } else {
            rows = query(
                "SELECT TRIM(c.RDB$RELATION_NAME), TRIM(fs.RDB$FIELD_NAME), "
                "TRIM(p.RDB$RELATION_NAME), TRIM(ps.RDB$FIELD_NAME), TRIM(r.RDB$UPDATE_RULE), "
                "TRIM(r.RDB$DELETE_RULE) FROM RDB$RELATION_CONSTRAINTS c "
                "JOIN RDB$REF_CONSTRAINTS r ON r.RDB$CONSTRAINT_NAME = c.RDB$CONSTRAINT_NAME "
                "JOIN RDB$RELATION_CONSTRAINTS p ON p.RDB$CONSTRAINT_NAME = r.RDB$CONST_NAME_UQ "
                "JOIN RDB$INDEX_SEGMENTS fs ON fs.RDB$INDEX_NAME = c.RDB$INDEX_NAME "
                "JOIN RDB$INDEX_SEGMENTS ps ON ps.RDB$INDEX_NAME = p.RDB$INDEX_NAME AND "
                "ps.RDB$FIELD_POSITION = fs.RDB$FIELD_POSITION "
                "WHERE c.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY' "
                "ORDER BY c.RDB$RELATION_NAME, c.RDB$CONSTRAINT_NAME, fs.RDB$FIELD_POSITION");
        }
        for (TextRow& row : rows)
            for (size_t i : {4u, 5u})
                row[i] = ruleName(row[i].value_or(""));
        return rows;
    }

    // Name and type (PRIMARY KEY, UNIQUE, FOREIGN KEY) of a table's constraints, by name.
    Rows constraints(const std::string& table) {
        if (hsqldb_)
            return query("SELECT CONSTRAINT_NAME, CONSTRAINT_TYPE FROM "
                         "INFORMATION_SCHEMA.SYSTEM_TABLE_CONSTRAINTS WHERE TABLE_NAME = '" +
                         table +
                         "' AND CONSTRAINT_TYPE IN ('PRIMARY KEY', 'UNIQUE', 'FOREIGN KEY') "
                         "ORDER BY CONSTRAINT_NAME");
        return query("SELECT TRIM(RDB$CONSTRAINT_NAME), TRIM(RDB$CONSTRAINT_TYPE) FROM "
                     "RDB$RELATION_CONSTRAINTS WHERE RDB$RELATION_NAME = '" +
                     table +
                     "' AND RDB$CONSTRAINT_TYPE IN ('PRIMARY KEY', 'UNIQUE', 'FOREIGN KEY') "
                     "ORDER BY 1");
    }

    // Indexes made by CREATE INDEX (none behind a constraint): table, index, "true" when not
    // unique, column; by index name and position.
    Rows indexes() {
        if (hsqldb_)
            return query("SELECT TABLE_NAME, INDEX_NAME, NON_UNIQUE, COLUMN_NAME FROM "
                         "INFORMATION_SCHEMA.SYSTEM_INDEXINFO WHERE INDEX_NAME NOT LIKE 'SYS%' "
                         "ORDER BY INDEX_NAME, ORDINAL_POSITION");
        return query("SELECT TRIM(i.RDB$RELATION_NAME), TRIM(i.RDB$INDEX_NAME), "
                     "TRIM(CASE WHEN i.RDB$UNIQUE_FLAG = 1 THEN 'false' ELSE 'true' END), "
                     "TRIM(s.RDB$FIELD_NAME) FROM RDB$INDICES i JOIN RDB$INDEX_SEGMENTS s ON "
                     "s.RDB$INDEX_NAME = i.RDB$INDEX_NAME WHERE COALESCE(i.RDB$SYSTEM_FLAG, 0) = 0 "
                     "AND NOT EXISTS (SELECT 1 FROM RDB$RELATION_CONSTRAINTS c WHERE "
                     "c.RDB$INDEX_NAME = i.RDB$INDEX_NAME) ORDER BY 2, s.RDB$FIELD_POSITION");
    }

    // Table, column, nullable (YES/NO) and default (as written after DEFAULT) of every user
    // column that is NOT NULL or has a default, by table and column order.
    Rows rules() {
        if (hsqldb_)
            return query("SELECT TABLE_NAME, COLUMN_NAME, IS_NULLABLE, COLUMN_DEF FROM "
                         "INFORMATION_SCHEMA.SYSTEM_COLUMNS WHERE TABLE_SCHEM = 'PUBLIC' AND "
                         "(IS_NULLABLE = 'NO' OR COLUMN_DEF IS NOT NULL) "
                         "ORDER BY TABLE_NAME, ORDINAL_POSITION");
        Rows rows = query(
            "SELECT TRIM(f.RDB$RELATION_NAME), TRIM(f.RDB$FIELD_NAME), "
            "TRIM(CASE WHEN f.RDB$NULL_FLAG = 1 THEN 'NO' ELSE 'YES' END), f.RDB$DEFAULT_SOURCE "
            "FROM RDB$RELATION_FIELDS f JOIN RDB$RELATIONS r ON "
            "r.RDB$RELATION_NAME = f.RDB$RELATION_NAME WHERE COALESCE(r.RDB$SYSTEM_FLAG, 0) = 0 "
            "AND (f.RDB$NULL_FLAG = 1 OR f.RDB$DEFAULT_SOURCE IS NOT NULL) "
            "ORDER BY f.RDB$RELATION_NAME, f.RDB$FIELD_POSITION");
        for (TextRow& row : rows)
            if (row[3] && row[3]->rfind("DEFAULT ", 0) == 0) row[3] = row[3]->substr(8);
        return rows;
    }

  private:
    EngineDocument() = default;

    static std::optional<std::string> text(const Value& v) {
        switch (v.kind) {
        case Value::Kind::Null:
            return std::nullopt;
        case Value::Kind::Integer:
            return std::to_string(v.integer);
        case Value::Kind::Boolean:
            return v.integer ? "true" : "false";
        case Value::Kind::Single:
        case Value::Kind::Double: {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%.17g", v.real);
            return std::string(buffer);
        }
        case Value::Kind::DateTime: {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", v.date.year,
                          v.date.month, v.date.day, v.date.hour, v.date.minute, v.date.second);
            return std::string(buffer);
        }
        case Value::Kind::Binary: {
            static constexpr char digits[] = "0123456789abcdef"; // as HSQLDB shows bytes
            std::string hex;
            for (const unsigned char b : v.text)
                hex += {digits[b >> 4], digits[b & 15]};
            return hex;
        }
        default:
            return v.text;
        }
    }

    // JDBC's rule numbers and Firebird's words as one set of words. Firebird records a rule
    // left out as RESTRICT, which acts as NO ACTION.
    static std::string ruleName(const std::string& rule) {
        if (rule == "0" || rule == "CASCADE") return "CASCADE";
        if (rule == "2" || rule == "SET NULL") return "SET NULL";
        if (rule == "3" || rule == "RESTRICT" || rule == "NO ACTION") return "NO ACTION";
        return "unknown rule " + rule;
    }

    std::unique_ptr<OdbDatabase> hsqldb_;
    std::unique_ptr<FirebirdOdb> firebird_;
};

} // namespace varrowmere::test
