#pragma once

#include "classes/forms/stdforms.h"

namespace nv {

/// A field that the rows lack: it is read from the row of `list` whose code they hold in its key field.
struct NameLookUp {
    QString field;
    CodeList list;
};

struct ListSetup {
    QString caption;
    std::vector<ListColumn> columns;
    /// For a pick list: the look-up view, which lists its keys from the first argument on.
    /// Without one the window is a result list, of the rows that its caller hands it.
    QString view;
    /// The result for a chosen row, where that is not what the first column shows.
    std::function<Value(const Row&)> result;
    /// A list that is only looked at has no OK button.
    bool chooses = true;
    std::vector<NameLookUp> names;
    /// The name of its site programs, where that is not its own.
    QString programName;
};

/// A pick list or a result list: the clerk chooses a row, and the window hands back its key.
///
/// A pick list takes a start value, a row and a column to stand at, and then any further parameters of its view.
class ListWindow : public stdforms {
public:
    ListWindow(const Opening& opening, ListSetup setup);

private:
    std::unique_ptr<RowList> ownRows_;
};

} // namespace nv
