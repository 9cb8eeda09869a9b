/*
 * Lets the clerk tick rows of a cursor supplied by the caller and returns the codes of the ticked
 * rows as one text. One window class serves both lists; captions and field names come from the
 * setup given at registration.
 */
#include "cash/forms/tick_lists.h"

#include "classes/forms/stdforms.h"

namespace nv {
namespace {

struct TickListSetup {
    QString caption;
    ListColumn code;
    ListColumn name;
};

class TickList : public stdforms {
public:
    TickList(const Opening& opening, const TickListSetup& setup)
        : stdforms(opening, setup.caption), rows_(offered(request())), codeField_(setup.code.field) {
        const Action accept = [this] { handBack(); };
        body().fill(grid(rows_)
                        .columns(box(codeField_, setup.code.caption).readOnly(),
                                 box(setup.name.field, setup.name.caption).chars(30).readOnly(),
                                 tick("selmark", "選取"))
                        .fixedRows()
                        .visibleRows(14)
                        .onChoose(codeField_, accept)
                        .onChoose(setup.name.field, accept));
        footer().lineAtRight(okButton(accept), cancelButton());
    }

private:
    static Cursor& offered(const Request& request) {
        // The check comes before the reference is formed, since rows_ cannot be null. The window
        // keeps only this reference, so the caller's cursor has to live until the window is done.
        if (!request.rows)
            throw Error("沒有可選取的資料");
        return *request.rows;
    }

    // Ticked codes "A01 " and "B02" give "A01,B02,"; with nothing ticked the text is empty.
    void handBack() {
        QString codes;
        for (const Row& row : rows_)
            if (row.flag("selmark"))
                codes += row.text(codeField_).trimmed() + ',';
        finish(codes);
    }

    Cursor& rows_;
    QString codeField_;
};

} // namespace

void registerTickLists(Registry& registry) {
    registry.add<TickList>("ctmsel", TickListSetup{"會員資料選取視窗", {"會員代號", "ctmno"}, {"會員名稱", "ctmname"}});
    registry.add<TickList>("costisel",
                           TickListSetup{"科目資料選取視窗", {"科目代號", "itemno"}, {"科目名稱", "itemname"}});
}

} // namespace nv
