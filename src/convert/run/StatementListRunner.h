#pragma once
// Runs the items of a statement list in a document's database, as Execute SQL in the preview
// does: one item, or a range of items handed to the database as one series.

#include "convert/run/BaseDocument.h"
#include "convert/values/PreviewSession.h"

namespace varrowmere {

class StatementListRunner : public StatementRunner {
  public:
    // `target` may be null: every item then fails with DocumentError.
    StatementListRunner(StatementList& list, Statement* target) : list_(list), target_(target) {}

    void execute(int i) override;
    void executeRange(int first, int last) override;

    void setTarget(Statement* target) { target_ = target; }

  protected:
    const StatementList& statements() const { return list_; }
    // Item i ran in the database (it is marked executed already).
    virtual void ran(int i) { (void)i; }
    // The database rejected an item (an SqlError follows).
    virtual void rejected() {}

  private:
    Statement& target() const;
    // Items first..last, none of them a saved query, as one series.
    void executeSeries(int first, int last);

    StatementList& list_;
    Statement* target_;
};

} // namespace varrowmere
