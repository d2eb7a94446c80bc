/*
 * Moves a file's saved queries into its Base document. carry rebuilds each query's Jet SQL,
 * translates it, has the document's statement check it, and lets the document store only those
 * that pass, giving one QueryOutcome per query. notes turns those outcomes into report lines.
 * translations gives the SQL Preview its texts without the engine's check. The count of hidden
 * form queries is kept in the object from carry to notes, so notes must follow the carry it
 * describes.
 */
#include "convert/run/QueryCarrier.h"

#include "convert/jetsql/JetExpression.h"
#include "convert/jetsql/JetSqlText.h"
#include "convert/jetsql/QueryParts.h"
#include "convert/jetsql/QueryTranslator.h"

#include <cctype>

namespace varrowmere {

namespace {

bool isFormQuery(const SavedQuery& query) {
    // rfind from position 0 can only match at the start, so this is a prefix test for "~sq_".
    return query.name.rfind("~sq_", 0) == 0;
}

} // namespace

std::string QueryCarrier::withParametersAsNull(const std::string& sql) {
    std::string out;
    char quote = 0;
    for (size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        // Inside quotes everything is copied, and only the same quote ends it; a doubled '' closes
        // and reopens, so ':x' inside quotes is never touched.
        if (quote) {
            out += c;
            if (c == quote) quote = 0;
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
            out += c;
            continue;
        }
        auto wordChar = [](char ch) {
            const auto u = static_cast<unsigned char>(ch);
            return std::isalnum(u) || u == '_' || u >= 0x80;
        };
        // A colon starts a parameter only when a word character follows, and bytes from 0x80 count
        // as word characters, so a UTF-8 name is replaced whole. E.g. "a = :Min OR b = ':x'"
        // becomes "a = NULL OR b = ':x'".
        const bool starts = c == ':' && i + 1 < sql.size() && wordChar(sql[i + 1]);
        if (!starts) {
            out += c;
            continue;
        }
        size_t end = i + 1;
        while (end < sql.size() && wordChar(sql[end]))
            ++end;
        out += "NULL";
        // The loop's ++i then resumes at the first character after the name.
        i = end - 1;
    }
    return out;
}

std::vector<QueryOutcome> QueryCarrier::carry(const std::vector<SavedQuery>& queries,
                                              BaseDocument& document) {
    // Reset so that notes counts only the form queries of this call.
    formQueries_ = 0;
    Statement& statement = document.statement();
    // The translator reads a crosstab's pivot values through this callback, from the document
    // being written.
    QueryTranslator translator(
        dialect_, queries,
        [&statement](const std::string& sql) { return statement.columnValues(sql); },
        numbersAsText_);
    translator.setRenamedNames(names_);
    translator.setCatalog(catalog_);
    std::vector<QueryOutcome> outcomes;
    for (const SavedQuery& query : queries) {
        if (isFormQuery(query)) {
            ++formQueries_;
            continue;
        }
        QueryOutcome outcome{query.name, query.kind, false, {}, {}, {}};
        try {
            outcome.jetSql = jetSql(query);
            // Trailing NUL bytes are trimmed so they do not reach the notes.
            while (!outcome.jetSql.empty() && outcome.jetSql.back() == '\0')
                outcome.jetSql.pop_back();
        } catch (const QueryFormatError& error) {
            outcome.reason = error.what();
            outcomes.push_back(std::move(outcome));
            continue;
        }
        try {
            const TranslatedQuery translated = translator.translate(query);
            outcome.translated = translated.text();
            const auto edited = edited_.find(query.name);
            // An edited text replaces the translation, but translation still runs first, so a
            // query that cannot be translated is not carried even when edited.
            if (edited != edited_.end()) outcome.translated = edited->second;
            // A SqlError from the check jumps to its catch, leaving carried false; the code below
            // runs only for a query the engine took.
            const std::string checked = withParametersAsNull(outcome.translated);
            // The engine reads and plans the query as it would to run it, so one it refuses
            // is caught, without the cost of running it over the rows.
            statement.checkQuery(checked);
            // Only Base's parser turns named parameters into questions; every other query
            // goes to the engine as it ran here.
            BaseQuery stored{query.name, outcome.translated, checked != outcome.translated, {}};
            // An edited text may show other columns: its fields' formats are not known.
            if (edited == edited_.end())
                for (const ScopeColumn& c : translated.columns)
                    if (!c.dataStyle.empty())
                        stored.columnStyles.emplace_back(c.document, c.dataStyle);
            // The third field of stored is true only when the text held a named parameter, because
            // only then did replacing parameters change it.
            document.addQuery(std::move(stored));
            outcome.carried = true;
            // Access asks for a field its table lacks as a parameter: carried the same way,
            // but the user learns that the query is broken in Access itself.
            if (!translated.missingFields.empty()) {
                outcome.brokenInAccess = true;
                std::string names;
                for (const std::string& name : translated.missingFields)
                    names += (names.empty() ? "\"" : ", \"") + name + "\"";
                // E.g. missing Price and Qty give "it names "Price", "Qty", fields its table or
                // query does not hold: Access asks for them as a parameter, and so does Base".
                outcome.reason = "it names " + names +
                                 (translated.missingFields.size() > 1 ? ", fields" : ", a field") +
                                 " its table or query does not hold: Access asks for " +
                                 (translated.missingFields.size() > 1 ? "them" : "it") +
                                 " as a parameter, and so does Base";
            }
        } catch (const MissingSourceName& error) {
            outcome.reason = std::string("it fails in Access itself: ") + error.what();
            outcome.brokenInAccess = true;
        } catch (const UntranslatableExpression& error) {
            outcome.reason = std::string("cannot be translated: ") + error.what();
        } catch (const JetSyntaxError& error) {
            outcome.reason = std::string("cannot be read: ") + error.what();
        } catch (const QueryFormatError& error) {
            outcome.reason = error.what();
        } catch (const SqlError& error) {
            outcome.reason = std::string("the database refuses it: ") + error.what();
        }
        // A DocumentError, or any type not caught above, leaves carry altogether, and the outcomes
        // gathered so far go with it.
        outcomes.push_back(std::move(outcome));
    }
    return outcomes;
}

std::vector<std::pair<std::string, std::string>>
QueryCarrier::translations(const std::vector<SavedQuery>& queries, Statement& statement) const {
    QueryTranslator translator(
        dialect_, queries,
        [&statement](const std::string& sql) { return statement.columnValues(sql); },
        numbersAsText_);
    translator.setRenamedNames(names_);
    translator.setCatalog(catalog_);
    std::vector<std::pair<std::string, std::string>> list;
    for (const SavedQuery& query : queries) {
        // Only select-like queries are listed; every failure is dropped here without a word.
        if (isFormQuery(query) || !isSelectLike(query.kind)) continue;
        try {
            list.emplace_back(query.name, translator.translate(query).text());
        } catch (const UntranslatableExpression&) {
        } catch (const MissingSourceName&) {
        } catch (const JetSyntaxError&) {
        } catch (const QueryFormatError&) {
        } catch (const SqlError&) {
        } catch (const DocumentError&) {
        } // said in the notes when the queries are carried
    }
    return list;
}

std::vector<QueryNote> QueryCarrier::notes(const std::vector<QueryOutcome>& outcomes) const {
    std::vector<QueryNote> lines;
    for (const QueryOutcome& o : outcomes) {
        if (o.carried) {
            if (o.brokenInAccess)
                lines.push_back(
                    {true, "query \"" + o.name + "\" (" + queryKindName(o.kind) +
                               ") carried, but it fails in Access itself: " + o.reason});
            continue;
        }
        std::string line = "query \"" + o.name + "\" (" + queryKindName(o.kind) + ") not carried";
        // A query that does not read data gets this fixed reason in place of its own.
        if (!isSelectLike(o.kind))
            line += ": Base keeps only queries that read data";
        else if (!o.reason.empty())
            line += ": " + o.reason;
        if (!o.jetSql.empty()) line += "; its Jet SQL: " + o.jetSql;
        if (!o.translated.empty()) line += "; translated: " + o.translated;
        lines.push_back({o.brokenInAccess, std::move(line)});
    }
    // formQueries_ comes from the last carry call, not from `outcomes`.
    if (formQueries_ > 0)
        lines.push_back({false, std::to_string(formQueries_) +
                                    " hidden queries of forms and reports (~sq_…) not carried"});
    return lines;
}

} // namespace varrowmere
