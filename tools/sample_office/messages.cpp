/*
 * Fills two tables with things the office has to react to: callers' messages in `svevent` and
 * tasks in `wkmsg`. Both adders are callbacks for addOverTheYear, which hands them a day and an
 * index in date order, so the serial numbers rise with the dates. The index decides the fixed
 * variations, and the dice shared through the office decides the rest. A row starts in its open
 * state; where isSettled says so, a second fill adds or overwrites the closing fields before the
 * row is inserted.
 */
#include "sample_office/office.h"

namespace nv::sample {
namespace {

void addCallerMessage(Office& office, Date day, int index) {
    Dice& dice = office.dice;
    Row row = office.newRow(
        "svevent",
        {{"tradeno", office.nextNumber(numbering::messages)}, {"tradedate", day}, {"tradetime", timeOfDay(dice)}});
    // Places 4, 9, 14 and so on are missed calls. They hold a number to ring back but no customer,
    // so no customer is drawn for them.
    if (index % 5 == 4) {
        fill(row, {{"askmemo", "未接來電"}, {"tel", mobileNumber(dice).remove('-')}});
    } else {
        const Customer& caller = office.customerOn(day);
        fill(row, {{"ctmno", caller.code},
                   {"ctmname", caller.name},
                   {"attention", caller.contact},
                   {"tel", caller.telephone},
                   {"fax", caller.fax},
                   {"address", caller.address},
                   {"email", caller.email},
                   {"askmemo", dice.oneOf({"詢問本期應繳金額，請回電。", "想借用投影機，請確認檔期。",
                                           "通訊地址已變更，請協助修改。"})},
                   {"salesno", dice.oneOf(staff).code},
                   {"tsalesno", staff[0].code},
                   {"svokdate", day.addDays(1)}});
    }
    // Has to follow the branch above: for a known caller it moves `svokdate` from the next day
    // back to the day of the call.
    if (isSettled(day, index))
        fill(row,
             {{"clsmark", 1}, {"clsdate", day}, {"svokdate", day}, {"wksos", "已回電說明。"}, {"clsdata", "處理完畢"}});
    office.add("svevent", std::move(row));
}

void addToDo(Office& office, Date day, int index) {
    struct Task {
        const char* kind;
        const char* subject;
        const char* text;
    };
    constexpr Task tasks[] = {{"帳務", "核對銀行存款明細", "比對本月入帳與繳款單是否相符。"},
                              {"會務", "寄發繳費通知單", "列印並寄出下月到期的通知單。"},
                              {"總務", "盤點租借器材", "清點數量，故障品送修。"},
                              {"活動", "預訂聯誼餐會場地", "約十二桌，需有舞台與音響。"}};
    Dice& dice = office.dice;
    const Task& task = dice.oneOf(tasks);
    const QString time = timeOfDay(dice) + ":00";
    Row row = office.newRow("wkmsg", {{"tradeno", office.nextNumber(numbering::todoItems)},
                                      {"tradedate", day},
                                      {"tradetime", time},
                                      {"kindno", task.kind},
                                      {"wksub", task.subject},
                                      {"wkmemo", task.text},
                                      {"tsalesno", staff[0].code},
                                      {"salesno", dice.oneOf(staff).code},
                                      {"pshipdate", day.addDays(dice.below(8))},
                                      {"pshiptime", "17:30:00"},
                                      {"impmark", dice.below(10)},
                                      {"rcdate", day},
                                      {"rctime", time},
                                      {"msgtype", "處理中"}});
    // Overwrites the `msgtype` set above. timeOfDay ends at 16:59, so 17:30 on the same day is
    // still later than the time at which the task was entered.
    if (isSettled(day, index))
        fill(row, {{"okmark", 1},
                   {"okdate", day},
                   {"oktime", "17:30:00"},
                   {"msgtype", "已完成"},
                   {"okmemo", "如期完成。"},
                   {"wkhour", 10 * dice.between(1, 3)}});
    office.add("wkmsg", std::move(row));
}

} // namespace

void addMessages(Office& office) {
    office.addOverTheYear(3, addCallerMessage);
    office.addOverTheYear(10, addToDo);
    // Left from a month, before the sample year, in which the office numbered both by month.
    office.add("sveseqno", {{"seqno", "13010027"}});
    office.add("crwkseqno", {{"seqno", "13010008"}});
}

} // namespace nv::sample
