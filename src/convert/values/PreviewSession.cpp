/*
 * Bounds-checked access to the two preview lists: every 1-based index the windows pass is checked
 * against 1..count() and shifted to a 0-based vector index, so a wrong index throws
 * std::out_of_range before any item is read or changed.
 */
#include "convert/values/PreviewSession.h"

#include <stdexcept>

namespace varrowmere {

StatementList::Item& StatementList::at(int i) {
    if (i < 1 || i > count())
        throw std::out_of_range("Statement list has no item " + std::to_string(i));
    return items_[static_cast<size_t>(i - 1)];
}

const StatementList::Item& StatementList::at(int i) const {
    return const_cast<StatementList*>(this)->at(i);
}

int StatementList::firstPending() const {
    int i = 1;
    // Stops at the first unrun item, even if later items ran; an empty list gives 1.
    while (i <= count() && items_[static_cast<size_t>(i - 1)].executed)
        ++i;
    return i;
}

const DatatypeRow& DatatypeList::row(int i) const {
    if (i < 1 || i > count())
        throw std::out_of_range("Datatype list has no item " + std::to_string(i));
    return rows_[static_cast<size_t>(i - 1)];
}

void DatatypeList::setSubItem(int i, int k, std::string text) {
    if (k < 1 || k > 3) throw std::out_of_range("Datatype rows have sub-items 1 to 3");
    const_cast<DatatypeRow&>(row(i)).subItems[static_cast<size_t>(k - 1)] = std::move(text);
}

void DatatypeList::setMarks(int i, std::string text) {
    const_cast<DatatypeRow&>(row(i)).marks = std::move(text);
}

} // namespace varrowmere
