/*
 * Turns charge plans into charge slips in two steps, within one modeless window. `load()` gathers
 * the boxes into a `PlanChoice` and fills the list with the lines that `chargesPlanned` finds for
 * it. The clerk then ticks and corrects them in the grid, and `save()` hands the same list to
 * `generateCharges`. Both steps and the grid share the cursor `lines_`, so what is corrected on
 * the screen is what gets charged.
 */
#include "cash/forms/batch_charge_form.h"

#include "cash/rules/charges.h"
#include "classes/forms/stdforms.h"
#include "core/station.h"

namespace nv {
namespace {

// The blank first entry lets the box stand unchosen, a case that `load()` leaves to
// `requirePlanType`.
const QStringList planTypes{"", "一年一次", "一月一次", "一季一次", "自定", "半年一次"};

/// Lists the plan lines that a selection takes, to be ticked and corrected, and makes one slip for each member.
class chargeall : public stdforms {
public:
    // `lines_` takes the columns of `chargei` at once, so the grid has fields to bind to before
    // anything is loaded.
    explicit chargeall(const Opening& opening)
        : stdforms(opening, "整批收費建立"), lines_(store().catalogue().table("chargei").columns),
          members_(range("會員代號 從", codes::customers)), items_(range("科目代號 從", codes::items)),
          kind_(choice("ckindno C(10)", "會員類別").from("ckind", "ckindno", "ckindno")),
          planType_(choice("plantype C(10)", "收費方式", planTypes).listOnly()), due_(box("exdate D", "預計收款日")),
          year_(part(
              "year C(4)", "年", [this] { return station().today().yearIn(station().dateFormat()); }, 4)),
          month_(part(
              "month C(2)", "月", [this] { return station().today().month(); }, 2)),
          day_(part(
              "day C(2)", "日", [this] { return station().today().day(); }, 2)) {
        setKind(WindowKind::Modeless);
        lines_.setAlias("chargeall_list");
        Panel& card = body().card();
        card.row(members_).row(items_);
        card.row(kind_.with(note("(空白表全部)")), planType_);
        card.row(due_, label("日期：").with(year_).with(month_).with(day_));
        card.line(button("getbtn", "帶入資料", [this] { load(); }), button("allbtn", "全選", [this] { tickAll(1); }),
                  button("nonebtn", "全不選", [this] { tickAll(0); }));
        // Member and item are read-only, which keeps a line tied to the plan it came from; due
        // date, amount, remark and tick are the clerk's to change.
        body().fill(grid(lines_)
                        .columns(box("ctmno", "會員代號").readOnly(),
                                 lookup("會員名稱", codes::customers, "ctmname").chars(16), box("exdate", "預計收款日"),
                                 box("itemno", "科目代號").readOnly(),
                                 lookup("科目名稱", codes::items, "itemname").chars(14), box("amount", "金額"),
                                 box("rem", "摘          要").chars(24), tick("clsmark", "選取"))
                        .fixedRows()
                        .visibleRows(12));
        footer().lineAtRight(iconButton("savebtn", "save", "存檔", [this] { save(); }),
                             iconButton("closebtn", "close", "結束", [this] { finish(); }));
    }

private:
    /// A part of the date, which takes today's when it is entered empty. Empty counts as 0.
    Entry& part(const QString& field, const QString& caption, std::function<int()> today, int digits) {
        // The date is asked for when the box gets the focus, not when the window opens. It is
        // padded with zeros to `digits`, so March in the month box becomes "03". A text already
        // there is left alone.
        Entry& entry = box(field, caption);
        return entry.onGotFocus([&entry, today = std::move(today), digits] {
            if (entry.text().trimmed().isEmpty())
                entry.setValue(QString("%1").arg(today(), digits, 10, QChar('0')));
        });
    }

    // Text that is no whole number also gives 0, as `toInt` does on failure.
    static int number(const Entry& part) { return part.text().trimmed().toInt(); }

    void load() {
        const PlanChoice choice{.firstMember = members_.from().text(),
                                .lastMember = members_.to().text(),
                                .memberKind = kind_.text(),
                                .planType = planType_.text(),
                                .firstItem = items_.from().text(),
                                .lastItem = items_.to().text(),
                                .dueDate = due_.date(),
                                .year = number(year_),
                                .month = number(month_),
                                .day = number(day_)};
        // Without a plan type the list stays as it was; a selection that finds nothing leaves it empty.
        requirePlanType(choice);
        // Cleared before the search, so that when `chargesPlanned` throws, no lines of an earlier
        // selection stay behind to be saved.
        lines_.clear();
        lines_ = chargesPlanned(station(), choice);
        lines_.setAlias("chargeall_list");
    }

    void tickAll(int tick) {
        lines_.setAll("clsmark", tick);
        lines_.goTop();
    }

    void save() {
        // Only a list without rows is refused here; the ticks are not looked at, and unticked rows
        // are handed on with the others.
        if (lines_.isEmpty())
            throw Refusal("S 無須要產生的收費資料");
        // Only a `StoreError` is reworded. The rows stay in the list, so the clerk can save again
        // without loading and correcting them anew.
        try {
            generateCharges(station(), lines_);
        } catch (const StoreError&) {
            lines_.goTop();
            throw Refusal("S存檔不成功!請重存!(00)");
        }
        // Going on empties the list, which also keeps the lines just charged from being charged a
        // second time.
        if (station().confirms("Y存檔完成,是否繼續"))
            lines_.clear();
        else
            finish();
    }

    Cursor lines_;
    Range& members_;
    Range& items_;
    combo& kind_;
    combo& planType_;
    Entry& due_;
    Entry& year_;
    Entry& month_;
    Entry& day_;
};

} // namespace

void registerBatchChargeForm(Registry& registry) {
    registry.add<chargeall>("chargeall");
}

} // namespace nv
