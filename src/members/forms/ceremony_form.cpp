/*
 * Lets the clerk enter, find and list ceremonies. The form keeps one record at a time and works
 * out its total from the gift amounts, both as the clerk leaves an amount and in prepare(). The
 * search dialog turns its criteria into a selection that the list window `lookmpack` shows, and
 * the form opens that same list for the history of one party. The windows refer to each other by
 * name, so a name changed in the registration must change in the form's setup and in the calls
 * that open it too.
 */
#include "members/forms/ceremony_form.h"

#include "classes/forms/entry_form.h"
#include "classes/forms/list_window.h"
#include "classes/forms/search_dialog.h"
#include "customers/forms/address_pad.h"
#include "members/rules/ceremonies.h"

namespace nv {
namespace {

/// The ceremonies of customers and members, one record at a time: when and where, the party, the representatives,
/// and the four gifts with their total.
class mpack : public EntryForm {
public:
    explicit mpack(const Opening& opening)
        : EntryForm(opening, {.caption = "紅白禮儀建立系統",
                              .master = "mpack",
                              .keys = codes::ceremonies,
                              .numbering = &numbering::ceremonies,
                              .searchWindow = "mpacksfmt",
                              .browseWindow = "lookmpabrs",
                              .printWindow = "pdaympack"}) {
        // A modeless window leaves the others usable while it is open.
        setKind(WindowKind::Modeless);
        Panel& sheet = body().card();
        sheet.row(keyBox("單據編號"), date("datadate", "建檔日期").todayWhenEmpty(),
                  options("mpacktype", "禮儀類別", {"紅禮", "白禮", "其他"}).span(2));
        sheet.row(date("obsdate", "舉行日期"), box("obsbtime", "舉行時間").with(note("至")).with(box("obsetime")),
                  box("mpackacy", "禮儀性質").phrases().span(2));
        Entry& place = box("obsplace", "舉行地點").phrases();
        // The button is handed the box that it belongs to, so the box must be made first, on the
        // line above.
        sheet.row(place.with(addressPadButton(place)));
        sheet.section("當事人");
        // The customer's code is the only one of these that is a field of its own here; the boxes
        // made by party() show what that code leads to.
        sheet.row(code("ctmno", "當事人代號", codes::customers), party("當事人名稱", "ctmname").span(2),
                  party("與我關係", "affined"));
        sheet.row(party("電        話", "tel1"), party("行動電話", "motel2"),
                  party("地        址", "addressc").span(2));
        sheet.section("禮品");
        std::vector<Control*> agents;
        // The number in the field name comes from the size before the box is added: the first pass
        // finds 0 and makes `agentno1`, the fourth finds 3 and makes `agentno4`.
        for (const QString digit : {"一", "二", "三", "四"})
            agents.push_back(&box(QString("agentno%1").arg(agents.size() + 1), "代表人" + digit));
        sheet.row(std::move(agents));
        sheet.row(box("courway", "遞送方式"));
        sheet.row(gift(1), amount(1), gift(2), amount(2));
        sheet.row(gift(3), amount(3), gift(4), amount(4));
        // The three empty places push the total into the fourth column, under the amounts.
        sheet.row({nullptr, nullptr, nullptr, &box("tamount", "總        計").readOnly()});
        sheet.row(memo("remark", "備        註", 3).phrases());
        body().line({&button("historybtn", "歷史記錄", [this] { showHistory(); }).icon("browse")}, {});
    }

private:
    Entry& party(const QString& caption, const QString& field) {
        // The value is looked up among the customers by the `ctmno` of this record. The prefix
        // sets the control's name apart from the field's: `tel1` is shown by `party_tel1`.
        return lookup(caption, codes::customers, field, "ctmno").named("party_" + field);
    }

    Entry& gift(int number) {
        // `number` runs from 1 to 4 while mid() counts from 0: gift 3 takes the character at 2,
        // "三", and the field `gauditem3`.
        return box(QString("gauditem%1").arg(number), "禮品" + QString("一二三四").mid(number - 1, 1));
    }

    Entry& amount(int number) {
        // The total is worked out afresh from the record each time, not added to, so leaving a box
        // twice does no harm.
        return box(QString("amount%1").arg(number), "金        額").onLeave([this] { totalCeremony(head()); });
    }

    void started() override {
        head().set("datadate", station().today());
        // The field holds the kind as a number, so the values of CeremonyKind and the order of the
        // options in the constructor must stay in step.
        head().set("mpacktype", static_cast<int>(CeremonyKind::Celebration));
    }

    // Totals once more, so that the result does not depend on the clerk having left an amount box.
    void prepare() override { totalCeremony(head()); }

    /// "歷史記錄": every ceremony of this party, from which the clerk may go to one.
    void showHistory() {
        // Refused before the store is read, since without a code there is no party whose history
        // could be listed.
        if (head().isBlank("ctmno"))
            throw Refusal("S請先輸入當事人代號");
        Cursor history = ceremoniesOf(store(), head().text("ctmno"));
        if (history.isEmpty())
            throw Refusal("S此當事人尚無紅白禮儀記錄");
        // The list reads `history` through a pointer to this local, which stays alive because
        // run() returns only with the clerk's choice.
        const auto chosen = run("lookmpack", {.rows = &history});
        // The form stays on its record while it is being edited, even if the clerk picks a
        // ceremony: going to another would take the unfinished entry off the screen.
        if (chosen && !chosen->isEmpty() && !isEditing())
            goTo(*chosen);
    }
};

/// Finds a ceremony by its number, or lists those held in a period, of one party and kind if chosen.
void mpacksfmt(SearchDialog& dialog) {
    const Date today = dialog.station().today();
    // The period starts as this year so far: opened on 20 May, it runs from 1 January to 20 May.
    Range& held = dialog.range("舉行日期 從").initial(Date(today.year(), 1, 1), today);
    Entry& party = dialog.code("ctmno C(10)", "當事人代號", codes::customers);
    // The options count from 1, so 4 is "全部", and the search starts with every kind.
    Entry& kind = dialog.options("kind N(1)", "禮儀類別", {"紅禮", "白禮", "其他", "全部"}).initial(4);
    Entry& number = dialog.code("tradeno C(10)", "單據編號", codes::ceremonies);
    dialog.criteria().row(dialog.byKey(number, {&held, &party, &kind})).row(held).row(party).row(kind);
    // The lambda takes the boxes by reference and reads them when the list is asked for, so it
    // sees what the clerk has typed by then.
    dialog.lists("lookmpack", [&] {
        const QString code = party.text();
        // The selection takes a range of parties; the same code at both ends narrows it to one.
        return selectCeremonies(dialog.store(), {.firstParty = code,
                                                 .lastParty = code,
                                                 .from = held.from().date(),
                                                 .until = held.to().date(),
                                                 .kind = static_cast<CeremonyKind>(kind.integer())});
    });
}

} // namespace

void registerCeremonyForm(Registry& registry) {
    registry.add<mpack>("mpack");
    registry.add<SearchDialog>("mpacksfmt", "紅白禮儀查詢處理", mpacksfmt);
    // The second text of each pair is the column that the rows must bring. Both selectCeremonies()
    // and ceremoniesOf() feed this list, so a column added here must come from both.
    registry.add<ListWindow>("lookmpack", ListSetup{"紅白禮儀資料瀏覽",
                                                    {{"單據編號", "tradeno"},
                                                     {"單據日期", "datadate"},
                                                     {"禮儀類別", "kindname"},
                                                     {"舉行日期", "obsdate"},
                                                     {"禮儀性質", "mpackacy"},
                                                     {"當事人代號", "ctmno"},
                                                     {"當事人名稱", "ctmname"},
                                                     {"總計", "tamount"}}});
}

} // namespace nv
