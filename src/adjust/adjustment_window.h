#pragma once

#include "adjust/adjusted_forms.h"
#include "classes/forms/stdforms.h"

namespace nv {

/// The adjustment window `scr_<host>` of a form: it opens the form's adjustment program, and for a print form also
/// its layouts and its export program, in the editor, then checks the program. Every way in needs the right to
/// adjust of the window that opens it, since every station runs what is edited here.
///
/// Without a descriptor it is the common window `scr_stdadj`, which serves the form named by its first argument.
class AdjustmentWindow : public stdforms {
public:
    AdjustmentWindow(const Opening& opening, std::optional<AdjustedForm> served);

private:
    enum class Item { Report = 1, Screen = 2, Export = 3 };

    void declareEntryItems();
    void declarePrintItems();
    void act();
    void designLayout(const QString& layout);
    QString screenProgram();

    AdjustedForm served_;
    QString host_; ///< Also in `pfuture2`, from which the export program is named.
    bool common_;
    std::vector<Item> items_;
    Entry* item_ = nullptr;
    Entry* choice_ = nullptr; ///< Of the layout, or of the program of the open-messages list.
};

void registerAdjustmentWindow(Registry& registry);

} // namespace nv
