#pragma once

// Who gets mailing labels, and how many.

#include "customers/rules/custom_condition.h"
#include "customers/rules/ticked_rows.h"

namespace nv {

class Settings;

/// The customers of `plabelc`. Codes include their ends; a blank choice keeps everybody.
struct LabelCriteria {
    QString firstCode, lastCode;
    QString address; ///< Contained in `addressc`, where "%" and "_" stand for any run and any one character.
    QString customerClass, district, postalCode;
    std::vector<ConditionRow> conditions;
};

/// The fields of `ctm` that a label shows.
inline const QStringList labelFields{"ctmno", "ctmname", "attention", "addressc", "areano"};

/// Rows of `ctm` in stored order, with `prnqty`: 1 each, or 0 where the office presets no copies. They hold the
/// fields that a label shows; `fields` (every field for "*"), such as those that a site's label layout names, are
/// there too but blank, as a label fills only its own.
/// They are read from the store a chunk at a time, and the clerk's copies kept for the rows that the clerk changes.
std::shared_ptr<TickedRows> labelledCustomers(Store& store, const Settings& settings, const LabelCriteria& criteria,
                                              const QStringList& fields = {"*"});

/// The prospects of `plabelp` and `plabelp1`. Every range includes its ends.
struct ProspectCriteria {
    QString firstCode, lastCode;
    Date createdFrom, createdUntil;
    QString firstGrade, lastGrade;
    QString firstMarket, lastMarket;
    QString source; ///< Contained in `comeinno`; blank keeps every prospect.
};

/// The fields of `ctmp` that a prospect's label shows.
inline const QStringList prospectLabelFields{"ctmno", "ctmname", "addressc", "attention", "areano"};

/// Rows of `ctmp` in stored order, of the fields named (every field for "*").
Cursor selectedProspects(Store& store, const ProspectCriteria& criteria, const QStringList& fields);

/// One row to each label: `copiesField` rows of each row with a code, one after another, as `rows` holds them. It
/// keeps 4 bytes for each row of `rows` and reads a row when one of its labels is asked for, so a million customers
/// on a label each cost what their list costs.
class LabelRows : public RowList {
public:
    LabelRows(std::shared_ptr<const RowList> rows, const QString& copiesField);

    const Columns& columns() const override { return rows_->columns(); }
    int count() const override { return ends_.empty() ? 0 : static_cast<int>(ends_.back()); }
    /// The reference holds as long as one that `rows` gives does.
    const Row& at(int index) const override;

private:
    std::shared_ptr<const RowList> rows_;
    std::vector<quint32> ends_; ///< The labels of the rows up to and including each.
};

} // namespace nv
