#include "callerid/rules/message_search.h"

#include "platform/store/store.h"
#include "platform/values/big5.h"

namespace nv {

Cursor foundByFirstCriterion(Store& store, const QString& table, const std::vector<SearchCriterion>& criteria) {
    QString where = "1";
    Values parameters;
    for (const SearchCriterion& criterion : criteria) {
        if (criterion.text.trimmed().isEmpty())
            continue;
        where = criterion.field + (criterion.isCode ? " = ?" : " LIKE ?");
        parameters.push_back(criterion.isCode ? big5::trimmedRight(criterion.text)
                                              : '%' + criterion.text.trimmed() + '%');
        break;
    }
    return store.select("SELECT * FROM " + table + " WHERE " + where + " ORDER BY tradeno", parameters);
}

Cursor messagesOfCustomer(Store& store, const QString& ctmno) {
    return store.select("SELECT * FROM svevent WHERE ctmno = ? ORDER BY tradedate DESC, tradeno DESC", {ctmno});
}

Cursor messagesOfName(Store& store, const QString& name) {
    QString prefix = name.trimmed();
    prefix.replace("\\", "\\\\").replace("%", "\\%").replace("_", "\\_");
    return store.select("SELECT * FROM svevent WHERE ctmname LIKE ? ESCAPE '\\' ORDER BY tradeno", {prefix + '%'});
}

} // namespace nv
